// The server's limits: the Get/Set pairs, the sign cooldown's log line and the level-up packet
// interval.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "monetization/FunctionLimitData.h"

namespace {

class FunctionLimitDataTest : public ::testing::Test {
protected:
    // The limits are static members, so a value set in one test would still be there in the next.
    // Resetting them before and after each test keeps the order of the tests from mattering, also
    // for suites that run later in the same process.
    void SetUp() override { Defaults(); }
    void TearDown() override { Defaults(); }
    static void Defaults() {
        FunctionLimitData::RedpackSignCooling = -1;
        FunctionLimitData::RedpackDialMaxTimes = -1;
        FunctionLimitData::AutoSynthesisCooling = FunctionLimitData::AutoSynthesisMax = 0;
        FunctionLimitData::SpeedUpCooling = FunctionLimitData::SpeedUpMaxTime = 0;
        FunctionLimitData::IllustrationCooling = 0;
        FunctionLimitData::MinLevelUpRedTime = FunctionLimitData::MaxLevelUpRedTime = 60;
    }
};

}  // namespace

TEST_F(FunctionLimitDataTest, SettersWriteWhatGettersRead) {
    FunctionLimitData::SetAutoSynthesisCooling(1);
    FunctionLimitData::SetAutoSynthesisMax(2);
    FunctionLimitData::SetSpeedUpCooling(3);
    FunctionLimitData::SetSpeedUpMaxTime(4);
    FunctionLimitData::SetIllustrationCooling(5);
    FunctionLimitData::SetRedpackDialMaxTimes(6);
    FunctionLimitData::SetMinLevelUpRedTime(7);
    FunctionLimitData::SetMaxLevelUpRedTime(8);
    EXPECT_EQ((std::vector<int>{FunctionLimitData::GetAutoSynthesisCooling(), FunctionLimitData::GetAutoSynthesisMax(),
                                FunctionLimitData::GetSpeedUpCooling(), FunctionLimitData::GetSpeedUpMaxTime(),
                                FunctionLimitData::GetIllustrationCooling(), FunctionLimitData::GetRedpackDialMaxTimes(),
                                FunctionLimitData::GetMinLevelUpRedTime(), FunctionLimitData::GetMaxLevelUpRedTime()}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(FunctionLimitDataTest, TheSignCooldownSetterSaysTheValueAtErrorLevel) {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // The listener writes into the local vector by reference, so it has to be removed before the
    // test returns. It is taken off before the checks because a failing ASSERT_EQ leaves the
    // function at once.
    const int listener =
        engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
    FunctionLimitData::SetRedpackSignCooling(45);
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(FunctionLimitData::GetRedpackSignCooling(), 45);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, engine::LogLevel::Error);
    EXPECT_NE(lines[0].second.find("cooling:45"), std::string::npos) << lines[0].second;
}

// A seeded run of draws covers the range: the minimum is reached, the maximum never.
struct IntervalCase {
    // min and max go into the setters; lowest and highest are the smallest and largest value the
    // draws must produce.
    int min, max;
    int lowest, highest;
};

class LevelUpRedIntervalTest : public FunctionLimitDataTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(LevelUpRedIntervalTest, DrawsFromTheMinimumUpToButNotIncludingTheMaximum) {
    const IntervalCase& c = GetParam();
    // The fixed seed makes the 2000 draws the same on each run. With 30 to 90 there are 60
    // possible values, about 33 draws for each, enough to meet them all.
    engine::Random::InitState(11);
    FunctionLimitData::SetMinLevelUpRedTime(c.min);
    FunctionLimitData::SetMaxLevelUpRedTime(c.max);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(FunctionLimitData::GetLevelUpRedInterval());
    EXPECT_EQ(*seen.begin(), c.lowest);
    EXPECT_EQ(*seen.rbegin(), c.highest);
    // For 30 and 90 the set must hold 90 - 30 = 60 values; with the ends at 30 and 89 that leaves
    // no gap. An equal or reversed pair, such as 90 and 30, has no range to count: lowest and
    // highest are both the minimum, so each draw gave 90.
    if (c.max > c.min) {
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, LevelUpRedIntervalTest,
                         ::testing::Values(IntervalCase{30, 90, 30, 89}, IntervalCase{60, 60, 60, 60},
                                           IntervalCase{90, 30, 90, 90}, IntervalCase{10, 11, 10, 10}));
