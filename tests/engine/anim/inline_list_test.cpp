#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/anim/inline_list.h"

using engine::InlineList;

namespace {

// Lists of every length a clip player meets (none, the usual one, several)
// keep their elements through a copy, a move and a second assignment.
TEST(InlineListTest, KeepsItsElementsThroughCopyMoveAndReassignment) {
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(5)}) {
        SCOPED_TRACE("length " + std::to_string(n));
        InlineList<std::string> list(n);
        ASSERT_EQ(list.size(), n);
        EXPECT_EQ(list.empty(), n == 0);
        EXPECT_EQ(size_t(list.end() - list.begin()), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_TRUE(list[i].empty());
            list[i] = "a long name that does not fit a string's own room #" + std::to_string(i);
        }
        const InlineList<std::string> copy = list;
        InlineList<std::string> moved = std::move(list);
        auto holdsTheNames = [n](const InlineList<std::string>& l) {
            ASSERT_EQ(l.size(), n);
            for (size_t i = 0; i < n; ++i)
                EXPECT_EQ(l[i], "a long name that does not fit a string's own room #" + std::to_string(i));
        };
        holdsTheNames(copy);
        holdsTheNames(moved);
        // The copy's elements are its own: writing one leaves the other list alone.
        if (n > 0) {
            moved[0] = "changed";
            EXPECT_NE(copy[0], "changed");
        }
        // Made again at another length, nothing of the old elements remains.
        moved.Assign(n == 1 ? 3 : 1);
        for (const std::string& s : moved) EXPECT_TRUE(s.empty());
    }
}

}  // namespace
