// ContactBook: the bookkeeping of trigger contacts between parties (entities),
// with no physics in it. Each party has a serial, given in the order parties
// joined; a contact is one unordered pair of serials. A collision pass reports
// the pairs touching now; the book compares them with the contacts open before
// and lists what ended and what began, each in join order (by the pair's lower
// serial, then its higher). A pair that touches in both is still open and
// reports nothing. A party that departs closes its open contacts at once: each
// other side is owed an exit, the departed side gets none. A party that comes
// back does so under a new serial, so its contacts start afresh.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class Party>
class ContactBook {
public:
    // `a` joined before `b`.
    struct Pair {
        Party a, b;
    };
    // An exit owed to `receiver` because `departed` left.
    struct Owed {
        Party receiver, departed;
    };

    // --- one collision pass
    void BeginPass() { found_.clear(); }
    // The two parties touch in this pass; reporting a pair twice is harmless.
    void Touch(uint32_t serialA, const Party& a, uint32_t serialB, const Party& b) {
        if (serialA > serialB) found_.push_back(Found{Key(serialA, serialB), b, a});
        else found_.push_back(Found{Key(serialA, serialB), a, b});
    }
    // Closes the pass: Ends() and Begins() list the changes, in join order.
    void EndPass() {
        std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
        found_.erase(std::unique(found_.begin(), found_.end(),
                                 [](const Found& x, const Found& y) { return x.key == y.key; }),
                     found_.end());
        ends_.clear();
        begins_.clear();
        next_.clear();
        size_t i = 0, j = 0;
        while (i < open_.size() || j < found_.size()) {
            if (j == found_.size() || (i < open_.size() && open_[i].key < found_[j].key)) {
                ends_.push_back(Pair{open_[i].a, open_[i].b});
                ++i;
            } else if (i == open_.size() || found_[j].key < open_[i].key) {
                begins_.push_back(Pair{found_[j].a, found_[j].b});
                next_.push_back(Contact{found_[j].key, found_[j].a, found_[j].b});
                ++j;
            } else {
                next_.push_back(open_[i]);
                ++i;
                ++j;
            }
        }
        open_.swap(next_);
    }
    const std::vector<Pair>& Ends() const { return ends_; }
    const std::vector<Pair>& Begins() const { return begins_; }
    void ClearChanges() {
        ends_.clear();
        begins_.clear();
    }

    // --- departures
    // The party of `serial` left: its open contacts close, and each other side
    // is owed its exit (in join order of the pairs).
    void Depart(uint32_t serial) {
        auto keep = open_.begin();
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            const uint32_t lo = uint32_t(it->key >> 32), hi = uint32_t(it->key);
            if (lo != serial && hi != serial) {
                *keep++ = *it;
                continue;
            }
            owed_.push_back(lo == serial ? Owed{it->b, it->a} : Owed{it->a, it->b});
        }
        open_.erase(keep, open_.end());
    }
    // Exits owed and not yet handed out; whoever hands them out may meanwhile
    // cause more departures, which append here.
    const std::vector<Owed>& OwedExits() const { return owed_; }
    void ClearOwed() { owed_.clear(); }

    size_t OpenCount() const { return open_.size(); }
    // Forgets everything: open contacts, changes and owed exits.
    void Clear() {
        open_.clear();
        found_.clear();
        owed_.clear();
        ClearChanges();
    }
    // Room for `pairs` contacts in every list a pass fills.
    void Reserve(size_t pairs) {
        for (auto* v : {&open_, &next_})
            if (v->capacity() < pairs) v->reserve(pairs);
        if (found_.capacity() < pairs) found_.reserve(pairs);
        if (ends_.capacity() < pairs) ends_.reserve(pairs);
        if (begins_.capacity() < pairs) begins_.reserve(pairs);
        if (owed_.capacity() < pairs / 4) owed_.reserve(pairs / 4);
    }

private:
    struct Contact {
        uint64_t key;
        Party a, b;
    };
    struct Found {
        uint64_t key;
        Party a, b;
    };
    static uint64_t Key(uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        return (uint64_t(a) << 32) | b;
    }

    std::vector<Contact> open_, next_;
    std::vector<Found> found_;
    std::vector<Pair> ends_, begins_;
    std::vector<Owed> owed_;
};

}  // namespace engine
