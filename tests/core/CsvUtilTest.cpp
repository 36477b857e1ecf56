/*
 * Exercises the table look-ups on small CSV files written for each test, then on the tables the
 * program ships with, and checks the small container classes beside them. A fixture test writes
 * its files under a temporary data folder, calls CsvUtil::Init to load them and then queries. The
 * loaded tables are static state, so Init must follow each change of files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/CsvUtil.h"
#include "core/DictEnumKeyGenericVal.h"
#include "core/IntKeyComparer.h"
#include "core/ReadOnlyDictionary.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// Points Resources at a private folder for the length of one test and puts the earlier folder back
// afterwards.
class CsvUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        saved_ = engine::Resources::DataFolder();
        // Seed and test name keep the folders of different tests apart; remove_all then clears
        // what an earlier run under the same name left behind.
        dir_ = fs::temp_directory_path() / ("csvutil_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "table");
        engine::Resources::SetDataFolder(dir_.string());
    }
    void TearDown() override {
        engine::Resources::SetDataFolder(saved_);
        fs::remove_all(dir_);
        // Must come after the folder is restored, so that the static tables are loaded from there
        // and do not keep the rows of a finished test.
        CsvUtil::Init();
        engine::Log::SetConsole(true);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "table" / name) << text;
    }

    std::string saved_;
    fs::path dir_;
};

}  // namespace

TEST_F(CsvUtilTest, AchievementLookups) {
    // Columns are found by name, so their order and extra columns don't matter.
    Write("achievement.csv", "note,prizeId,condition\nx,5,101=3\ny,6,101=10\nz,7,102=1\n");
    Write("DaySign.csv", "Days,Items\n");
    CsvUtil::Init();
    auto list = CsvUtil::GetAchievementIdListByCondition(101);
    ASSERT_EQ(list.size(), 2u);
    // The cell 101=3 splits at the equals sign into condition 101 and value 3; the prize id 5
    // comes from its own column.
    EXPECT_EQ(list[0], (AchievementConfig{101, 3, 5}));
    EXPECT_EQ(list[1], (AchievementConfig{101, 10, 6}));
    EXPECT_TRUE(CsvUtil::GetAchievementIdListByCondition(103).empty());
    // The reverse look-up goes from prize id to condition, with -1 for an unknown id.
    EXPECT_EQ(CsvUtil::GetClaimCondition(7), 102);
    EXPECT_EQ(CsvUtil::GetClaimCondition(99), -1);
}

TEST_F(CsvUtilTest, MonthRewardLastRowWinsAndMissingDayGivesOneOne) {
    Write("achievement.csv", "condition,prizeId\n");
    Write("DaySign.csv", "Days,Items\n1,1=20\n3,1003=1\n3,1004=2\n");
    CsvUtil::Init();
    EXPECT_EQ(CsvUtil::GetMonthDayRewardConfig(1), (RewardConfig{1, 20}));
    // Day 3 has two rows, 1003=1 and 1004=2; the later one wins.
    EXPECT_EQ(CsvUtil::GetMonthDayRewardConfig(3), (RewardConfig{1004, 2}));
    EXPECT_EQ(CsvUtil::GetMonthDayRewardConfig(31), (RewardConfig{1, 1}));
    // Header-only and missing tables take the not-found answers.
    EXPECT_TRUE(CsvUtil::GetAchievementIdListByCondition(101).empty());
    EXPECT_EQ(CsvUtil::GetClaimCondition(10101), -1);
}

TEST_F(CsvUtilTest, MissingTablesAndMalformedCellsAreLoggedNotFatal) {
    int errors = 0;
    int id = engine::Log::AddListener([&](engine::LogLevel l, const std::string&) { errors += l == engine::LogLevel::Error; });
    CsvUtil::Init();  // neither file exists
    EXPECT_GE(errors, 2);
    EXPECT_EQ(CsvUtil::GetMonthDayRewardConfig(1), (RewardConfig{1, 1}));

    // The first row has no equals sign and the second has a value that is no number, so just the
    // third can answer.
    Write("achievement.csv", "condition,prizeId\n101,5\n101=x,6\n101=4,7\n");
    Write("DaySign.csv", "Days,Items\n2,oops\n");
    CsvUtil::Init();
    // Cleared after Init, so the two errors expected below come from the look-up itself, one for
    // each bad achievement row.
    errors = 0;
    auto list = CsvUtil::GetAchievementIdListByCondition(101);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (AchievementConfig{101, 4, 7}));
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(CsvUtil::GetMonthDayRewardConfig(2), (RewardConfig{1, 1}));
    engine::Log::RemoveListener(id);
}

// Runs outside the fixture on the data folder in force, so an edit to the first 101 row, prize
// 10101 or day 3 of the shipped tables must be matched here.
TEST(CsvUtilShippedTest, ShippedTablesAnswer) {
    CsvUtil::Init();
    auto passLevels = CsvUtil::GetAchievementIdListByCondition(101);
    ASSERT_FALSE(passLevels.empty());
    EXPECT_EQ(passLevels[0], (AchievementConfig{101, 10, 10101}));
    EXPECT_EQ(CsvUtil::GetClaimCondition(10101), 101);
    EXPECT_EQ(CsvUtil::GetMonthDayRewardConfig(3), (RewardConfig{1003, 1}));
}

TEST(ContainersTest, EnumKeyedMapAndComparers) {
    enum class Kind { A = 3, B = 7 };
    DictEnumKeyGenericVal<std::string> names;
    names[static_cast<int>(Kind::A)] = "a";
    EXPECT_EQ(names.Get(Kind::A), "a");
    // The enum and its integer value reach the same entry.
    EXPECT_EQ(names.Get(3), "a");
    engine::Log::SetConsole(false);
    EXPECT_EQ(names.Get(Kind::B), "");  // the caller's error: logged, default value
    engine::Log::SetConsole(true);

    EXPECT_EQ(&IntKeyComparer::Instance(), &IntKeyComparer::Instance());
    EXPECT_TRUE(IntKeyComparer::Instance().Equals(4, 4));
    EXPECT_FALSE(IntKeyComparer::Instance().Equals(4, 5));
    // The hash is the key itself, sign included.
    EXPECT_EQ(IntKeyComparer::Instance().GetHashCode(-9), -9);
    EXPECT_EQ(ByteKeyComparer::Instance().GetHashCode(255), 255);
    EXPECT_TRUE(ByteKeyComparer::Instance().Equals(200, 200));
}

TEST(ContainersTest, ReadOnlyDictionaryRefusesEveryChange) {
    ReadOnlyDictionary<std::string, int> d(std::map<std::string, int>{{"a", 1}, {"b", 2}});
    EXPECT_TRUE(d.IsReadOnly());
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d["b"], 2);
    int v = 0;
    EXPECT_TRUE(d.TryGetValue("a", v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(d.TryGetValue("z", v));
    EXPECT_TRUE(d.Contains({"a", 1}));
    EXPECT_FALSE(d.Contains({"a", 2}));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.Values(), (std::vector<int>{1, 2}));
    std::vector<std::pair<std::string, int>> copy(1);
    // The copy starts at index 1 and grows the vector: one existing element plus two entries gives
    // size 3, with b at index 2.
    d.CopyTo(copy, 1);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[2], (std::pair<std::string, int>{"b", 2}));

    // Passes when the change throws a logic_error with this exact text; a change that returns
    // normally is recorded as a failure, and the remaining changes still run.
    auto expectRefused = [](auto&& change) {
        try {
            change();
            ADD_FAILURE() << "change was accepted";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "This dictionary is read-only");
        }
    };
    expectRefused([&] { d.Set("a", 5); });
    expectRefused([&] { d.Add("c", 3); });
    expectRefused([&] { d.Add({"c", 3}); });
    expectRefused([&] { d.Remove("a"); });
    expectRefused([&] { d.Remove(std::pair<std::string, int>{"a", 1}); });
    expectRefused([&] { d.Clear(); });
    // A refused change must leave the entries as they were, hence the count, value and sum are
    // read again.
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d["a"], 1);
    int n = 0;
    for (const auto& kv : d) n += kv.second;
    EXPECT_EQ(n, 3);
}
