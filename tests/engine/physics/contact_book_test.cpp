// The trigger-contact bookkeeping on its own: begins, contacts that persist,
// ends, departures and parties that come back, each case a short history of
// collision passes and departures with what each one reports.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/contact_book.h"

using engine::ContactBook;

namespace {

// One history step: "touch A-B C-D" (a pass where these pairs touch; "touch"
// alone is a pass where none does), "depart A", "rejoin A" (A comes back
// under a new serial) or "clear". `expect` is what the step reports: the
// pass's ends then begins ("end A-B", "begin C-D", the earlier joiner first),
// or a departure's owed exits ("owe B<A": B is owed its exit from A).
struct Step {
    std::string op;
    std::string expect;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

class History {
public:
    std::string Run(const std::string& op) {
        std::istringstream in(op);
        std::string verb;
        in >> verb;
        std::ostringstream out;
        if (verb == "touch") {
            book_.BeginPass();
            for (std::string pair; in >> pair;) {
                const std::string a = pair.substr(0, pair.find('-')), b = pair.substr(pair.find('-') + 1);
                const uint32_t sa = Serial(a), sb = Serial(b);
                book_.Touch(sa, a, sb, b);
            }
            book_.EndPass();
            for (const auto& p : book_.Ends()) out << " end " << p.a << "-" << p.b;
            for (const auto& p : book_.Begins()) out << " begin " << p.a << "-" << p.b;
            book_.ClearChanges();
        } else if (verb == "depart") {
            std::string who;
            in >> who;
            book_.Depart(Serial(who));
            for (const auto& o : book_.OwedExits()) out << " owe " << o.receiver << "<" << o.departed;
            book_.ClearOwed();
        } else if (verb == "rejoin") {
            std::string who;
            in >> who;
            serials_[who] = next_++;
        } else if (verb == "clear") {
            book_.Clear();
        } else {
            ADD_FAILURE() << "unknown step " << op;
        }
        const std::string s = out.str();
        return s.empty() ? s : s.substr(1);
    }
    size_t Open() const { return book_.OpenCount(); }

private:
    // Parties join in the order they are first named.
    uint32_t Serial(const std::string& who) {
        auto it = serials_.find(who);
        if (it == serials_.end()) it = serials_.emplace(who, next_++).first;
        return it->second;
    }
    ContactBook<std::string> book_;
    std::map<std::string, uint32_t> serials_;
    uint32_t next_ = 1;
};

TEST(ContactBook, HistoriesReportWhatChanged) {
    const Case cases[] = {
        {"a touch begins once, persists silently, ends once",
         {{"touch A-B", "begin A-B"}, {"touch A-B", ""}, {"touch B-A", ""}, {"touch", "end A-B"}, {"touch", ""}}},
        {"a pair reported twice and both ways in one pass is one contact",
         {{"touch A-B B-A A-B", "begin A-B"}}},
        {"changes come ends first, each in join order",
         {{"touch A-B C-D", "begin A-B begin C-D"},
          {"touch", "end A-B end C-D"},
          {"touch D-C B-A", "begin A-B begin C-D"},
          {"touch A-C", "end A-B end C-D begin A-C"}}},
        {"a contact that ends and begins again begins afresh",
         {{"touch A-B", "begin A-B"}, {"touch", "end A-B"}, {"touch A-B", "begin A-B"}}},
        {"a departure owes each other side its exit and ends nothing later",
         {{"touch A-B A-C B-C", "begin A-B begin A-C begin B-C"},
          {"depart A", "owe B<A owe C<A"},
          {"touch B-C", ""},
          {"touch", "end B-C"}}},
        {"the departed side of a later pair is owed nothing",
         {{"touch A-B", "begin A-B"}, {"depart B", "owe A<B"}, {"depart A", ""}}},
        {"a party without contacts departs quietly", {{"touch A-B", "begin A-B"}, {"depart C", ""}}},
        {"a party that comes back starts fresh contacts, as the later joiner",
         {{"touch A-B C-D", "begin A-B begin C-D"},
          {"depart A", "owe B<A"},
          {"rejoin A", ""},
          {"touch A-B C-D", "begin B-A"},
          {"touch C-D", "end B-A"}}},
        {"clearing forgets open contacts without reporting them",
         {{"touch A-B", "begin A-B"}, {"clear", ""}, {"touch", ""}, {"touch A-B", "begin A-B"}}},
    };
    for (const Case& c : cases) {
        History h;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(h.Run(c.steps[i].op), c.steps[i].expect) << c.name << ", step " << i << ": " << c.steps[i].op;
    }
}

TEST(ContactBook, OpenCountFollowsPassesAndDepartures) {
    History h;
    h.Run("touch A-B A-C");
    EXPECT_EQ(h.Open(), 2u);
    h.Run("depart B");
    EXPECT_EQ(h.Open(), 1u);
    h.Run("rejoin B");
    h.Run("touch A-C B-C");
    EXPECT_EQ(h.Open(), 2u);
    h.Run("clear");
    EXPECT_EQ(h.Open(), 0u);
}

}  // namespace
