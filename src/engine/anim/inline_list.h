// InlineList: a list whose length is fixed when it is made, kept in place
// when it holds one element and on the heap only when it holds more. A
// level's clip players nearly all play one clip moving one entity; in this
// list they bind it without a heap block of their own, so a large scene is
// made and discarded without one allocation per player.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class InlineList {
public:
    InlineList() = default;
    // `n` default-made elements, replacing what the list held.
    explicit InlineList(size_t n) { Assign(n); }
    void Assign(size_t n) {
        one_ = T{};
        many_.clear();
        if (n > 1) many_.resize(n);
        size_ = n;
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return size_ > 1 ? many_.data() : &one_; }
    T* end() { return begin() + size_; }
    const T* begin() const { return size_ > 1 ? many_.data() : &one_; }
    const T* end() const { return begin() + size_; }
    T& operator[](size_t i) { return begin()[i]; }
    const T& operator[](size_t i) const { return begin()[i]; }

private:
    T one_{};
    std::vector<T> many_;
    size_t size_ = 0;
};

}  // namespace engine
