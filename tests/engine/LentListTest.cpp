// The scratch lists of per-frame passes: a warm use gets the room of the last one, and a use
// nested in another gets a list of its own, so the outer list is never written under it.
#include <gtest/gtest.h>

#include "engine/LentList.h"

using engine::detail::LentList;

TEST(LentListTest, KeepsRoomBetweenUsesAndLendsNestedUsesTheirOwn) {
    struct Site;
    {
        LentList<int, Site> first;
        for (int i = 0; i < 100; ++i) first->push_back(i);
    }
    {
        LentList<int, Site> outer;
        EXPECT_TRUE(outer->empty());
        EXPECT_GE(outer->capacity(), 100u);
        outer->push_back(7);
        {
            LentList<int, Site> inner;
            EXPECT_TRUE(inner->empty());
            inner->push_back(8);
            EXPECT_NE(&*inner, &*outer);
        }
        ASSERT_EQ(outer->size(), 1u);
        EXPECT_EQ((*outer)[0], 7);
    }
    LentList<int, Site> again;
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 100u);

    struct OtherSite;
    LentList<int, OtherSite> other;
    EXPECT_EQ(other->capacity(), 0u);
}
