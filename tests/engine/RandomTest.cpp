/*
 * Checks that reseeding repeats the same draws and that integer ranges leave out the upper end,
 * while float ranges may reach it.
 */
#include <gtest/gtest.h>

#include "engine/Random.h"

TEST(RandomTest, SeededSourceRepeatsAndIntRangeExcludesUpperEnd) {
    engine::Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) first.push_back(engine::Random::Range(0, 3));
    engine::Random::InitState(42);
    for (int i = 0; i < 200; ++i) {
        int v = engine::Random::Range(0, 3);
        EXPECT_EQ(v, first[i]);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    float f = engine::Random::Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
}
