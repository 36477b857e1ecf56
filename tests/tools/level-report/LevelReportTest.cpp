/*
 * Tests how levels are shared out over bot processes, how JSON result lines become plays, and how
 * plays become tables, band verdicts, star scores, a plot and calibration values. Much of it runs
 * on made-up data: ResultLine writes one result line, MakePlays parses such lines into plays with
 * a chosen number of wins per level, and Summarize turns plays into the per-level figures that the
 * tables, bands and plot take. The parameterized suites keep their cases in small structs whose
 * name field becomes the test name. The plot and runner fixtures work in a fresh temporary folder
 * that they remove afterwards, and the runner tests at the end start child processes.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/ui/Texture.h"
#include "tools/level-report/Calibrate.h"
#include "tools/level-report/LevelReport.h"
#include "tools/level-report/Runner.h"

namespace {
namespace fs = std::filesystem;
using namespace levelreport;

// The result word is pasted in without escaping, so callers must pass plain words such as "win".
// The moves used are fixed at 10, which keeps wins made from these lines clear of the rule on wins
// in fewer than 5 moves; QuickWins overwrites the count where a test needs quick ones.
std::string ResultLine(int level, int seed, const std::string& result, int movesLeft = 0, int score = 0,
                       int stars = 0) {
    return "{\"level\":" + std::to_string(level) + ",\"seed\":" + std::to_string(seed) + ",\"result\":\"" + result +
           "\",\"reason\":\"None\",\"moves_used\":10,\"moves_left\":" + std::to_string(movesLeft) +
           ",\"score\":" + std::to_string(score) + ",\"stars\":" + std::to_string(stars) +
           ",\"shuffles\":0,\"sim_seconds\":12.5}";
}

// ---- the split of the levels over the bot processes ----

struct SplitCase {
    // Must be letters, digits or underscores and unique within the suite, because the
    // instantiation uses it as the test's name.
    const char* name;
    std::vector<int> levels;
    int jobs;
    // One entry per share, in the order the shares are handed out. A share is a list of inclusive
    // ranges, and it holds more than one range when its levels have gaps.
    std::vector<std::vector<LevelRange>> expected;
};

class SplitLevelsTest : public ::testing::TestWithParam<SplitCase> {};

// Comparing the whole result pins the order and the cut points, not just the coverage. A share is
// the levels still left divided by twice the jobs, rounded up: 22 levels over 8 jobs give 22/16,
// 20/16 and 18/16, so 2 each time, then 16/16 and below, so single levels from 7 on.
TEST_P(SplitLevelsTest, SharesShrinkAndCoverEveryLevelOnce) {
    const SplitCase& c = GetParam();
    const auto shares = SplitLevels(c.levels, c.jobs);
    EXPECT_EQ(shares, c.expected);
}

// Inclusive at both ends; a last below first gives an empty list.
std::vector<int> Levels(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

// Each level becomes a share of its own, holding the single range from the level to itself.
std::vector<std::vector<LevelRange>> Singles(int first, int last) {
    std::vector<std::vector<LevelRange>> v;
    for (int i = first; i <= last; ++i) v.push_back({{i, i}});
    return v;
}

// Appends the later groups of shares to the first in argument order. The first parameter has a
// fixed type, so a braced list can be passed for it; the later ones are deduced and need a typed
// value, such as the result of Singles.
template <class... More>
std::vector<std::vector<LevelRange>> Then(std::vector<std::vector<LevelRange>> head, More... more) {
    (head.insert(head.end(), more.begin(), more.end()), ...);
    return head;
}

// The case with gaps also covers unsorted and repeated input: 10, 1, 2, 5, 6, 7, 2 is six distinct
// levels, cut for one job into 3, 2 and 1. The first cut takes 1, 2 and 5, which are two ranges.
// Zero jobs count as one, so 4 levels are cut into 2, 1 and 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLevelsTest,
    ::testing::Values(
        SplitCase{"TwentyTwoOverEight", Levels(1, 22), 8, Then({{{1, 2}}, {{3, 4}}, {{5, 6}}}, Singles(7, 22))},
        SplitCase{"FewerLevelsThanJobs", Levels(5, 7), 8, Singles(5, 7)},
        SplitCase{"GapsMakeSeveralRanges", {10, 1, 2, 5, 6, 7, 2}, 1, {{{1, 2}, {5, 5}}, {{6, 7}}, {{10, 10}}}},
        SplitCase{"NoJobsMeansOne", Levels(1, 4), 0, Then({{{1, 2}}}, Singles(3, 4))},
        SplitCase{"NoLevels", {}, 8, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// A plain TEST may use the name of the parameterized suite, since the instantiated cases run under
// the prefix Cases/.
TEST(SplitLevelsTest, SevenHundredLevelsOverEightJobsShrinkToSingleLevels) {
    const auto shares = SplitLevels(Levels(1, 700), 8);
    // The level the next share has to start at. Checking it for every share shows that there is no
    // gap and no overlap, and its final value of 701 shows that the last level was reached.
    int next = 1;
    size_t previous = 700;
    for (const auto& share : shares) {
        // Levels without gaps must give one range per share. The check is fatal because the lines
        // below index that range.
        ASSERT_EQ(share.size(), 1u);
        EXPECT_EQ(share[0].first, next);
        const size_t size = static_cast<size_t>(share[0].last - share[0].first + 1);
        EXPECT_LE(size, previous);
        previous = size;
        next = share[0].last + 1;
    }
    EXPECT_EQ(next, 701);
    EXPECT_EQ(shares.front()[0].last, 44);  // 700 over 16, rounded up
    EXPECT_EQ(shares.back()[0].first, 700);
}

// ---- the result lines of one process ----

struct CollectCase {
    const char* name;
    std::vector<std::string> lines;
    bool ok;
    // Text that the error must contain; it is not looked at when the case is expected to succeed.
    const char* errorPart;
};

class CollectPlaysTest : public ::testing::TestWithParam<CollectCase> {};

// Each case asks for levels 3 and 4 with seeds 1 and 2, so exactly four plays are right. A refused
// set must leave the output list empty, so that a caller cannot go on with half a result.
TEST_P(CollectPlaysTest, AcceptsExactlyThePlaysAskedFor) {
    const CollectCase& c = GetParam();
    std::vector<Play> plays;
    std::string error;
    EXPECT_EQ(CollectPlays(c.lines, {3, 4}, 2, plays, error), c.ok) << error;
    if (c.ok) {
        EXPECT_EQ(plays.size(), 4u);
    } else {
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_TRUE(plays.empty());
    }
}

// In the cases Twice and NotAskedFor one wanted play is absent as well, yet the error has to name
// the repeated or foreign line: the lines themselves are judged before the gaps are.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectPlaysTest,
    ::testing::Values(
        CollectCase{"All", {ResultLine(3, 1, "win"), ResultLine(3, 2, "loss"), ResultLine(4, 1, "win"),
                            ResultLine(4, 2, "hang")}, true, ""},
        CollectCase{"Missing", {ResultLine(3, 1, "win"), ResultLine(3, 2, "loss"), ResultLine(4, 1, "win")}, false,
                    "no result line for level 4 seed 2"},
        CollectCase{"Twice", {ResultLine(3, 1, "win"), ResultLine(3, 1, "win"), ResultLine(4, 1, "win"),
                              ResultLine(4, 2, "win")}, false, "two results for level 3 seed 1"},
        CollectCase{"NotAskedFor", {ResultLine(3, 1, "win"), ResultLine(3, 2, "win"), ResultLine(4, 1, "win"),
                                    ResultLine(5, 1, "win")}, false, "level 5 seed 1 that was not asked for"},
        CollectCase{"NotJson", {"Vexmarrow: level 3 starts"}, false, "not a JSON object"},
        CollectCase{"NoScore", {"{\"level\":3,\"seed\":1,\"result\":\"win\"}"}, false, "without"},
        CollectCase{"Nothing", {}, false, "no result line for level 3 seed 1"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- the table and the bands ----

// Plays of `levels` levels starting at `first`, 20 a level, `wins(level)` of them won.
template <class Wins>
std::vector<Play> MakePlays(int first, int count, Wins wins) {
    // Seeds 1 to w win and the rest lose, so wins(level) is out of 20 and 15 means a rate of 0.75.
    // Winning scores are 1000 plus the seed, hence distinct and rising, while a loss has no moves
    // left, no score and no stars.
    std::vector<Play> out;
    for (int level = first; level < first + count; ++level) {
        const int w = wins(level);
        for (int seed = 1; seed <= 20; ++seed) {
            std::string error;
            const bool won = seed <= w;
            auto p = ParseResultLine(ResultLine(level, seed, won ? "win" : "loss", won ? 5 : 0, won ? 1000 + seed : 0,
                                                won ? 2 : 0),
                                     error);
            // Dereferenced without a check, which relies on ResultLine giving a line that the
            // parser accepts.
            out.push_back(*p);
        }
    }
    return out;
}

struct BandCase {
    const char* name;
    // Made when the case runs: 14,000 plays a case, read from their result lines, would
    // otherwise be made as the cases are listed, in every process of the suite's executable.
    std::vector<Play> (*plays)();
    // Levels flagged as hard in the level table. The flag alone changes no win rate, so a case has
    // to lower the level's wins itself.
    std::set<int> hard;
    // The verdicts expected, in the order CheckBands gives them: episode 1, episode 35, hard
    // levels, every level won, no failed play, no level after the tutorials won in fewer than
    // 5 moves. 'o' holds, 'x' fails, '-' is not measured.
    const char* marks;
    std::set<int> tutorials = {};
};

class BandTest : public ::testing::TestWithParam<BandCase> {};

// Puts only the flags the case names into the table, summarizes the plays with it and turns the
// six verdicts into a string of marks that can be compared at once.
TEST_P(BandTest, VerdictsFollowTheCurve) {
    const BandCase& c = GetParam();
    std::map<int, LevelInfo> table;
    for (int h : c.hard) table[h].hard = true;
    for (int t : c.tutorials) table[t].tutorial = true;
    const auto verdicts = CheckBands(Summarize(c.plays(), table));
    ASSERT_EQ(verdicts.size(), 6u);
    std::string marks;
    // Whether a band was measured is asked first, so an unmeasured one shows as '-' whatever its
    // ok field holds.
    for (const Verdict& v : verdicts) marks += !v.measured ? '-' : v.ok ? 'o' : 'x';
    EXPECT_EQ(marks, c.marks) << FormatVerdicts(verdicts);
    // An unmeasured band does not count as a failure: "oo-ooo" must still hold overall, and only
    // an 'x' makes the whole fail.
    EXPECT_EQ(AllHold(verdicts), marks.find('x') == std::string::npos);
}

std::vector<Play> Join(std::vector<Play> a, const std::vector<Play>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The full curve below, the wins of one level taking the given moves in turn.
std::vector<Play> QuickWins(int level, const std::vector<int>& moves);

// Episode 1 at 19 of 20, levels 21-680 at 15, episode 35 (681-700) at 11 of 20.
std::vector<Play> FullCurve() {
    // The rates are 0.95, 0.75 and 0.55. No level is flagged hard here, which is why the cases
    // built on this curve expect '-' in third place.
    return MakePlays(1, 700, [](int level) { return level <= 20 ? 19 : level <= 680 ? 15 : 11; });
}

// Changes only the moves used by the wins of one level, so the win rates and the other five
// verdicts stay those of the full curve. The moves list must not be empty, because its size is the
// divisor when the entries are taken in turn.
std::vector<Play> QuickWins(int level, const std::vector<int>& moves) {
    std::vector<Play> plays = FullCurve();
    std::size_t k = 0;
    for (Play& p : plays)
        if (p.level == level && p.result == "win") p.movesUsed = moves[k++ % moves.size()];
    return plays;
}

// The cases move one part of the curve at a time. In the first episode 19 of 20 holds and 17 of 20
// fails; in the last, 11 of 20 holds while 16 and 6 of 20 fail on either side. The curves are
// lambdas without captures, since only those convert to the plain function pointer in BandCase.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandTest,
    ::testing::Values(
        BandCase{"AllMet", FullCurve, {}, "oo-ooo"},
        BandCase{"HardLevelBelowNeighbours",
                 [] { return MakePlays(1, 700, [](int level) { return level == 50 ? 6 : level <= 20 ? 19 : level <= 680 ? 15 : 11; }); },
                 {50}, "oooooo"},
        BandCase{"HardLevelNotBelowANeighbour",
                 [] { return MakePlays(1, 700, [](int level) { return level == 51 ? 6 : level <= 20 ? 19 : level <= 680 ? 15 : 11; }); },
                 {50}, "ooxooo"},
        BandCase{"HardNeighboursCompareWithTheEasyOnes",
                 [] {
                     // Levels 50 and 51 have the same rate, so neither is below the other. The
                     // case holds only if a hard level is compared with the nearest levels that
                     // are not hard, here 49 and 52 at 15 of 20.
                     return MakePlays(1, 700, [](int level) {
                         return level == 50 || level == 51 ? 6 : level <= 20 ? 19 : level <= 680 ? 15 : 11;
                     });
                 },
                 {50, 51}, "oooooo"},
        BandCase{"EpisodeOneTooHard", [] { return MakePlays(1, 700, [](int level) { return level <= 20 ? 17 : 11; }); }, {},
                 "xo-ooo"},
        BandCase{"LastEpisodeTooEasy", [] { return MakePlays(1, 700, [](int level) { return level <= 20 ? 20 : 16; }); }, {},
                 "ox-ooo"},
        BandCase{"LastEpisodeTooHard", [] { return MakePlays(1, 700, [](int level) { return level <= 680 ? 20 : 6; }); }, {},
                 "ox-ooo"},
        BandCase{"ALevelNeverWon",
                 [] { return MakePlays(1, 700, [](int level) { return level == 333 ? 0 : level <= 20 ? 19 : 11; }); }, {},
                 "oo-xoo"},
        BandCase{"ShortRunMeasuresWhatItHas", [] { return MakePlays(1, 22, [](int) { return 20; }); }, {}, "o--ooo"},
        BandCase{"ARefusedPlay",
                 [] {
                     // Level 4 has one refused play and one win. The win keeps the verdict on
                     // levels never won at 'o', so the refused play shows up only in the verdict
                     // on failed plays.
                     return Join(MakePlays(1, 3, [](int) { return 20; }),
                                 {Play{4, 1, "refused", 0, 0, 0}, Play{4, 2, "win", 3, 900, 1}});
                 },
                 {}, "o--oxo"},
        // Wins of level 40 take 3, 4 and 6 moves in turn, 4 at the median: too quick unless a
        // tutorial; 5 and 5 and 2 have 5 at the median.
        BandCase{"ALevelWonInFewerThanFiveMoves", [] { return QuickWins(40, {3, 4, 6}); }, {}, "oo-oox"},
        BandCase{"ATutorialMayBeWonQuickly", [] { return QuickWins(4, {1, 2, 9}); }, {}, "oo-ooo", {4}},
        BandCase{"FiveMovesAreEnough", [] { return QuickWins(40, {5, 5, 2}); }, {}, "oo-ooo"}),
    [](const auto& param) { return std::string(param.param.name); });

// With 15 wins of 20 the row must show 75%. MakePlays gives every win 5 moves left and 2 stars,
// hence the means 5.0 and 2.00.
TEST(LevelTableTest, RowsShowModeGoalsRateMovesAndStars) {
    std::map<int, LevelInfo> table;
    table[7] = LevelInfo{8, "J:15", 25, true, {1, 2, 3}};
    std::vector<Play> plays = MakePlays(7, 1, [](int) { return 15; });
    const std::string text = FormatTable(Summarize(plays, table));
    for (const char* part : {"level", "mode", "goals", "win rate", "moves left", "stars"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Skips the header line, so that a match has to come from the level's own row and not from a
    // column title.
    const std::string row = text.substr(text.find('\n') + 1);
    for (const char* part : {"7 ", "yes", "Jelly", "J:15", " 20 ", "75%", "5.0", "2.00"})
        EXPECT_NE(row.find(part), std::string::npos) << part << " in " << row;
}

// The sixteen losses carry zeros. If they were counted, the means would come out as 1.0 moves and
// 0.4 stars instead of 5 and 2.
TEST(LevelTableTest, MeansOfMovesAndStarsCountOnlyTheWins) {
    std::vector<Play> plays = MakePlays(1, 1, [](int) { return 4; });
    const auto levels = Summarize(plays, {});
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].wins, 4);
    EXPECT_DOUBLE_EQ(levels[0].WinRate(), 0.2);
    EXPECT_DOUBLE_EQ(levels[0].movesLeft, 5.0);
    EXPECT_DOUBLE_EQ(levels[0].stars, 2.0);
    EXPECT_EQ(levels[0].winScores, (std::vector<int>{1001, 1002, 1003, 1004}));
}

// Two episodes: the variety table counts each episode's modes, block kinds (by family: crunky
// of any strength is one kind), board shapes and distinct layouts, and names the level after
// the tutorials whose median win took fewer than 5 moves.
TEST(VarietyTableTest, CountsKindsShapesAndLayoutsPerEpisodeAndNamesQuickLevels) {
    std::map<int, LevelInfo> table;
    // Level 1 is a tutorial and level 21 is not, though both are won in 3 moves; level 2 takes 6.
    // So level 21 alone may be named as quick.
    table[1] = LevelInfo{0, "N1:10", 20, false, {1, 2, 3}};
    table[1].tutorial = true;
    table[2] = LevelInfo{8, "J:5", 20, false, {1, 2, 3}};
    table[21] = LevelInfo{2, "O5:1", 20, false, {1, 2, 3}};
    std::vector<Play> plays;
    for (int level : {1, 2, 21})
        for (int seed = 1; seed <= 3; ++seed) plays.push_back(Play{level, seed, "win", 5, 100, 1, level == 2 ? 6 : 3});
    std::map<int, LevelBoards> boards;
    // Block kinds 9 and 10 belong to one family and must appear as a single "crunky"; a second
    // mention in the row is an error.
    boards[1] = LevelBoards{{9, 10}, {"full"}, {"a"}};
    boards[2] = LevelBoards{{1}, {"holes"}, {"b"}};
    boards[21] = LevelBoards{{15}, {"full", "full"}, {"c", "d"}};
    const std::string text = FormatVarietyTable(Summarize(plays, table), boards);
    // Returns the first line that begins with the given text, without its newline, or an empty
    // string if there is none. The search includes the preceding newline, so a number in the
    // middle of a line is not taken for an episode, and the very first line of the text cannot
    // match.
    const auto row = [&](const std::string& start) {
        const std::size_t at = text.find("\n" + start);
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    const std::string one = row("1 "), two = row("2 ");
    for (const char* part : {"Jelly,Score", "crunky,jail", " 2 ", "2/2", " 3 "}) EXPECT_NE(one.find(part), std::string::npos) << part << " in " << one;
    EXPECT_EQ(one.find("crunky,crunky"), std::string::npos) << one;
    EXPECT_NE(one.find("  -"), std::string::npos) << "the tutorial's quick wins count not: " << one;
    for (const char* part : {"Lollimere", "friend", " 1 ", "1/1", " 21"}) EXPECT_NE(two.find(part), std::string::npos) << part << " in " << two;
    EXPECT_NE(text.find("1 after the tutorials won in fewer than 5 moves"), std::string::npos) << text;
}

TEST(VarietyTableTest, ReadsKindsShapesAndTutorialsFromTheMapTable) {
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("vex-variety-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "MapData").string();
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    std::string board;
    // Builds 81 cells separated by commas: two with a block, one "0" at the end and plain cells
    // between. The "0" is the only cell that is not part of the board, so the shape must hold 80
    // '#' marks; a cell with a block still counts as board.
    for (int i = 0; i < 81; ++i) board += std::string(i ? "," : "") + (i == 0 ? "R:O9" : i == 1 ? "R:O10" : i == 80 ? "0" : "R");
    rows.push_back({{"gid", 3}, {"mid", 1}, {"road", "-1-1:-1-1"}, {"board_data", board}, {"moving", ""},
                    {"rotation", ""}, {"drop_block_prob", "25,25,25,25,0,0"}, {"drop", ""}, {"map_param", "Tutorial:1,1,1,1"}});
    ASSERT_TRUE(engine::Files::WriteText(path, rows.dump()));
    std::string error;
    auto boards = ReadLevelBoards(path, error);
    ASSERT_TRUE(boards) << error;
    ASSERT_EQ(boards->count(3), 1u);
    EXPECT_EQ(boards->at(3).blockKinds, (std::vector<int>{36, 39})) << "the text's O9 and O10: slime and milk carton";
    ASSERT_EQ(boards->at(3).shapes.size(), 1u);
    EXPECT_EQ(std::count(boards->at(3).shapes[0].begin(), boards->at(3).shapes[0].end(), '#'), 80);
    // The table starts empty, so ReadTutorials has to add the entry for level 3 by itself, going
    // by the row's map_param.
    std::map<int, LevelInfo> table;
    ASSERT_TRUE(ReadTutorials(path, table, error)) << error;
    EXPECT_TRUE(table[3].tutorial);
    EXPECT_FALSE(ReadLevelBoards((dir / "none").string(), error));
    fs::remove_all(dir);
}

// ---- star scores ----

struct StarCase {
    const char* name;
    std::vector<int> scores;
    // The lowest scores for one, two and three stars, in that order.
    std::array<int, 3> expected;
};

class StarPointsTest : public ::testing::TestWithParam<StarCase> {};

// Besides the exact values, this checks what must hold for any input: the three thresholds rise
// strictly, even when the scores are all alike.
TEST_P(StarPointsTest, MostWinsReachStarOneFewReachStarThree) {
    const StarCase& c = GetParam();
    auto points = StarPoints(c.scores);
    ASSERT_TRUE(points);
    EXPECT_EQ(*points, c.expected);
    EXPECT_LT((*points)[0], (*points)[1]);
    EXPECT_LT((*points)[1], (*points)[2]);
    const auto reaching = [&](int threshold) {
        return std::count_if(c.scores.begin(), c.scores.end(), [&](int s) { return s >= threshold; });
    };
    // With fewer than ten wins the shares cannot be relied on: two scores of 0 give a first
    // threshold of 1, which neither reaches. From ten on, nine tenths must reach star 1 and at
    // most a fifth star 3. For the scores 100 to 1000, all ten reach 100 and two reach 900.
    if (c.scores.size() >= 10) {
        EXPECT_GE(reaching((*points)[0]) * 10, static_cast<long>(c.scores.size()) * 9);
        EXPECT_LE(reaching((*points)[2]) * 10, static_cast<long>(c.scores.size()) * 2);
    }
}

// The thresholds are the 10th, 50th and 90th percentile by nearest rank. Twenty scores give ranks
// 2, 10 and 18, so 20, 100 and 180. Where ranks fall on equal scores, each threshold is lifted to
// one above the last, as in 4200, 4201, 4202, and the first is at least 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, StarPointsTest,
    ::testing::Values(StarCase{"TenInOrder", {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, {100, 500, 900}},
                      StarCase{"Shuffled", {900, 100, 500, 300, 700, 1000, 200, 800, 400, 600}, {100, 500, 900}},
                      StarCase{"Twenty",
                               {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190,
                                200},
                               {20, 100, 180}},
                      StarCase{"OneWin", {4200}, {4200, 4201, 4202}},
                      StarCase{"AllAlike", {3000, 3000, 3000}, {3000, 3001, 3002}},
                      StarCase{"ZeroScores", {0, 0}, {1, 2, 3}}),
    [](const auto& param) { return std::string(param.param.name); });

// An empty list has no percentile, so the result is empty and not three zeros.
TEST(StarScoreTest, NoWinsGiveNoStars) { EXPECT_FALSE(StarPoints({})); }

// ---- the plot ----

class PlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A local array and not a pointer to a literal, because mkdtemp writes the folder's final
        // name over the X characters.
        char pattern[] = "/tmp/level-report-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

TEST_F(PlotTest, WritesAPictureWithBothSeriesAndLabels) {
    std::map<int, LevelInfo> table;
    table[60].hard = true;
    // Integer division makes the curve fall in steps, from 20 wins below level 50 to 6 at level
    // 700, with the hard level 60 dropping to 4. The plot thus has a changing line and a hard
    // level to mark.
    auto plays = MakePlays(1, 700, [](int level) { return level == 60 ? 4 : 20 - level / 50; });
    const engine::Bitmap plot = DrawPlot(Summarize(plays, table));
    const std::string path = dir_ + "/levels.png";
    std::string error;
    ASSERT_TRUE(WritePng(plot, path, error)) << error;
    // Reads the size back from the file, so a picture that was drawn well but written with other
    // dimensions is caught.
    auto size = engine::PngSize(path);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->first, plot.width());
    EXPECT_EQ(size->second, plot.height());
    EXPECT_GE(plot.width(), 800);

    // Not blank: the win-rate blue, the moves orange, the hard-level red and dark ink all
    // appear.
    std::set<std::tuple<int, int, int>> colours;
    // The first three colours are compared exactly, so changing one in the plot code means
    // changing it here too. Ink is a range of dark values and tolerates a different shade.
    bool blue = false, orange = false, red = false, ink = false;
    for (int y = 0; y < plot.height(); ++y) {
        for (int x = 0; x < plot.width(); ++x) {
            const engine::DrawColor c = plot.At(x, y);
            colours.insert({c.r, c.g, c.b});
            blue = blue || (c.r == 33 && c.g == 102 && c.b == 192);
            orange = orange || (c.r == 226 && c.g == 112 && c.b == 20);
            red = red || (c.r == 196 && c.g == 30 && c.b == 58);
            ink = ink || (c.r < 60 && c.g < 60 && c.b < 70);
        }
    }
    EXPECT_TRUE(blue && orange && red && ink);
    EXPECT_GT(colours.size(), 20u);  // antialiased text gives many shades
}

// The folder is not created on the way: a missing one must give an error. The empty summary also
// checks that DrawPlot returns a picture when there are no levels at all.
TEST_F(PlotTest, AnUnwritableFolderIsAnError) {
    std::string error;
    EXPECT_FALSE(WritePng(DrawPlot({}), dir_ + "/missing/levels.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

// ---- calibration ----

TEST(TargetBandTest, FollowsTheCurve) {
    for (int level = 1; level <= 20; ++level) EXPECT_GE(TargetBand(level, false).low, 0.9) << level;
    for (int level = 681; level <= 700; ++level) {
        const Band b = TargetBand(level, false);
        EXPECT_GE(b.low, 0.35) << level;
        EXPECT_LE(b.high, 0.75) << level;
    }
    // Harder through an episode and from one episode to the next; a hard level below both
    // its neighbours.
    EXPECT_GT(TargetBand(41, false).high, TargetBand(60, false).high);
    // Levels 60 and 400 are both the last of their episode of 20, so this compares episodes
    // without the rise in difficulty inside an episode getting in the way.
    EXPECT_GT(TargetBand(60, false).high, TargetBand(400, false).high);
    // The whole band of the hard level lies under the whole band of each neighbour. Any rates
    // inside the bands therefore keep the hard level below, not only those in the middle.
    EXPECT_LT(TargetBand(305, true).high, TargetBand(304, false).low);
    EXPECT_LT(TargetBand(305, true).high, TargetBand(306, false).low);
}

struct SearchCase {
    const char* name;
    MoveSearch start;
    double winRate;
    int moves;  // the next count
    // True when the search has nothing more to try. That does not imply the rate is in the band:
    // it also ends when no untried count is left.
    bool settled;
    // The count with the smallest miss so far, which may differ from the current count when the
    // search ends.
    int bestMoves;
};

class StepSearchTest : public ::testing::TestWithParam<SearchCase> {};

// One step per case, against a band from 0.5 to 0.7. The state goes in with the count just played,
// and the step records how that count did before it picks the next one.
TEST_P(StepSearchTest, ClosesInOnTheBand) {
    const SearchCase& c = GetParam();
    MoveSearch s = c.start;
    StepSearch(s, Band{0.5, 0.7}, c.winRate, {100});
    EXPECT_EQ(s.moves, c.moves);
    EXPECT_EQ(s.settled, c.settled);
    EXPECT_EQ(s.bestMoves, c.bestMoves);
}

// Zero for tooHard or tooEasy stands for no such count known yet. The starting miss of 2 is larger
// than any miss between rates of 0 to 1, so the first count played always becomes the best.
MoveSearch At(int moves, int tooHard = 0, int tooEasy = 0, int bestMoves = 0, double bestMiss = 2) {
    MoveSearch s;
    s.moves = moves;
    s.tooHard = tooHard;
    s.tooEasy = tooEasy;
    s.bestMoves = bestMoves;
    s.bestMiss = bestMiss;
    return s;
}

// The step grows with the miss. Rates of 0.2 and 0.4 lie 0.3 and 0.1 under the band and add 9 and
// 3 moves; 1.0 lies 0.3 above and takes 9. Once 20 is known as too hard and 30 proves too easy,
// the next is the midpoint, 25. Between 20 and 21 nothing is left: 21 misses by 0.1, so 20 with
// its 0.05 stays the best. The largest count is not settled on arrival, as it has yet to be
// played.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepSearchTest,
    ::testing::Values(SearchCase{"InBand", At(20), 0.6, 20, true, 20},
                      SearchCase{"TooHardAddsMoves", At(20), 0.2, 29, false, 20},
                      SearchCase{"SlightlyTooHardAddsLittle", At(20), 0.4, 23, false, 20},
                      SearchCase{"TooEasyTakesMoves", At(20), 1.0, 11, false, 20},
                      SearchCase{"TooEasyAboveAKnownHardCountHalvesTheGap", At(30, 20), 0.9, 25, false, 30},
                      SearchCase{"NoCountLeftBetween", At(21, 20, 0, 20, 0.05), 0.8, 21, true, 20},
                      SearchCase{"KeepsWithinTheLimits", At(kMinMoves), 1.0, kMinMoves, true, kMinMoves},
                      SearchCase{"NeverPastTheMost", At(kMaxMoves - 1), 0.0, kMaxMoves, false, kMaxMoves - 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CalibrationFileTest, ReplacesOnlyTheGivenMoveCounts) {
    const std::string table =
        "[\n {\"gid\": 1, \"game_mode\": 0, \"move_count\": 20},\n {\"gid\": 2, \"game_mode\": 8, \"move_count\": 25}\n]";
    std::string out, error;
    ASSERT_TRUE(ReplaceMoveCounts(table, {{2, 31}}, out, error)) << error;
    auto rows = nlohmann::json::parse(out);
    EXPECT_EQ(rows[0]["move_count"], 20);
    EXPECT_EQ(rows[1]["move_count"], 31);
    EXPECT_EQ(rows[1]["game_mode"], 8);
    // Both refusals come with nothing to replace, so the shape of the table is checked in any
    // case: it must be an array and each row needs its gid.
    EXPECT_FALSE(ReplaceMoveCounts("{\"gid\": 1}", {}, out, error));
    EXPECT_FALSE(ReplaceMoveCounts("[{\"move_count\": 1}]", {}, out, error));
}

// The first entry is compared as a whole object, so an extra key would fail the test. An entry
// built without a goal percent must therefore be written without that key.
TEST(CalibrationFileTest, WritesTheAgreedFormat) {
    const std::string text = CalibrationJson({{1, 20, {800, 1600, 2400}}, {2, 22, {1, 2, 3}}});
    auto j = nlohmann::json::parse(text);
    ASSERT_EQ(j["levels"].size(), 2u);
    EXPECT_EQ(j["levels"][0], nlohmann::json::parse(R"({"gid": 1, "move_count": 20, "star_points": [800, 1600, 2400]})"));
    EXPECT_EQ(j["levels"][1]["gid"], 2);
}

struct GoalCase {
    const char* name;
    int percent;
    bool tutorial;
    int wins;
    // Is 0 when there are no wins, which must not be read as a very quick win.
    int medianWinMoves;
    int next;
};

class GoalPercentTest : public ::testing::TestWithParam<GoalCase> {};

// The outcome depends on the order of the questions: with no wins the goals go down, and only a
// level that has been won can be raised for being quick.
TEST_P(GoalPercentTest, RaisesQuickLevelsAndLowersLevelsNeverWon) {
    const GoalCase& c = GetParam();
    EXPECT_EQ(NextGoalPercent(c.percent, c.tutorial, c.wins, c.medianWinMoves), c.next);
}

// A median of 9 moves would leave the goals alone. The last argument alone makes the difference,
// and a tutorial stays at 100 even then.
TEST(GoalPercentTest, ALevelTooEasyWithTheFewestMovesTakesMoreGoals) {
    EXPECT_EQ(NextGoalPercent(100, false, 18, 9, true), 150);
    EXPECT_EQ(NextGoalPercent(100, true, 18, 9, true), 100);
    EXPECT_EQ(NextGoalPercent(100, false, 18, 9, false), 100);
}

// A raise multiplies by 1.5 and a cut by 0.75, with fractions dropped: 225 becomes 168, not
// 168.75. A raise and a cut thus do not cancel out. The limits apply last: 60 would fall to 45 and
// 300 would rise to 450, and both end at the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoalPercentTest,
    ::testing::Values(GoalCase{"FiveMovesStand", 100, false, 10, 5, 100},
                      GoalCase{"FourMovesRaiseByHalf", 100, false, 10, 4, 150},
                      GoalCase{"RaisedAgainFromTheLastRaise", 150, false, 3, 2, 225},
                      GoalCase{"ATutorialStands", 100, true, 10, 2, 100},
                      GoalCase{"NeverWonLowersByAQuarter", 100, false, 0, 0, 75},
                      GoalCase{"ARaiseTakenBackWhenNeverWon", 225, false, 0, 0, 168},
                      GoalCase{"NeverBelowHalf", 60, false, 0, 0, kMinGoalPercent},
                      GoalCase{"NeverAboveFourTimes", 300, false, 5, 1, kMaxGoalPercent}),
    [](const auto& param) { return std::string(param.param.name); });

// The first argument is the number of plays and the list holds the scores of the wins. Zero plays
// must give 0 and not a division by zero.
TEST(StarredWinRateTest, CountsTheWinsThatReachStarOne) {
    EXPECT_DOUBLE_EQ(StarredWinRate(10, {}), 0.0);
    EXPECT_DOUBLE_EQ(StarredWinRate(0, {5}), 0.0);
    // Up to ten wins star 1 is the lowest winning score: every win counts.
    EXPECT_DOUBLE_EQ(StarredWinRate(8, {300, 100, 200, 400}), 0.5);
    // Of twenty wins the two lowest fall below star 1 (the 10th percentile, nearest rank).
    std::vector<int> scores;
    for (int i = 1; i <= 20; ++i) scores.push_back(i * 100);
    // Star 1 is the second lowest score, 200, and a score equal to it counts as reaching it. Only
    // the 100 drops out, which leaves 19 of 20.
    EXPECT_DOUBLE_EQ(StarredWinRate(20, scores), 19.0 / 20);
}

TEST(CalibrationFileTest, FreesTheStarsOfThePlayedLevelsOnly) {
    const std::string table =
        "[{\"gid\": 1, \"move_count\": 20, \"star_point_1\": 900, \"star_point_2\": 1800, \"star_point_3\": 2700},"
        " {\"gid\": 2, \"move_count\": 25, \"star_point_1\": 500, \"star_point_2\": 1000, \"star_point_3\": 1500}]";
    std::string out, error;
    // The last argument asks for the star points to be reset along with the moves. Level 1 is not
    // in the map and keeps its 900; level 2 gets 1, 2 and 3, the lowest thresholds that still
    // rise.
    ASSERT_TRUE(ReplaceMoveCounts(table, {{2, 30}}, out, error, true)) << error;
    auto rows = nlohmann::json::parse(out);
    EXPECT_EQ(rows[0]["star_point_1"], 900);
    EXPECT_EQ(rows[1]["move_count"], 30);
    EXPECT_EQ(rows[1]["star_point_1"], 1);
    EXPECT_EQ(rows[1]["star_point_2"], 2);
    EXPECT_EQ(rows[1]["star_point_3"], 3);
}

// A percent of 100 is left out of the file, so reading it back gives an entry for level 4 alone.
// Whoever reads the map has to take a missing level as 100.
TEST(CalibrationFileTest, GoalPercentsGoBothWays) {
    const std::string text = CalibrationJson({{4, 20, {800, 1600, 2400}, 150}, {5, 22, {1, 2, 3}, 100}});
    auto j = nlohmann::json::parse(text);
    EXPECT_EQ(j["levels"][0]["goal_percent"], 150);
    EXPECT_FALSE(j["levels"][1].contains("goal_percent")) << "the plan's goals need no entry";
    std::map<int, int> percents;
    std::string error;
    ASSERT_TRUE(ReadGoalPercents(text, percents, error)) << error;
    EXPECT_EQ(percents, (std::map<int, int>{{4, 150}}));
    EXPECT_FALSE(ReadGoalPercents("[]", percents, error));
    // A percent that is not a number is refused, and the error must name the level so that the
    // entry can be found.
    EXPECT_FALSE(ReadGoalPercents(R"({"levels": [{"gid": 1, "goal_percent": "more"}]})", percents, error));
    EXPECT_NE(error.find("level 1"), std::string::npos) << error;
}

// ---- the data folder and the bot processes ----

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/level-report-runner-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Creates the parent folders first, since tests write to nested paths in an empty folder. The
    // assertion ends only this helper, not the test that called it.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories(fs::path(dir_ + "/" + rel).parent_path());
        ASSERT_TRUE(engine::Files::WriteText(dir_ + "/" + rel, text));
    }
    std::string Read(const std::string& path) { return engine::Files::ReadText(path).value_or("<none>"); }
    std::string dir_;
};

// The arguments are the data folder, a folder to take the tables from (empty for the data folder's
// own), an optional text to use as LevelData, and the target, which the test creates beforehand.
// What is not replaced must still be reachable through the overlay, such as Option.json and the
// art.
TEST_F(RunnerTest, OverlayTakesTheTablesFromElsewhere) {
    Write("data/table/LevelData", "data levels");
    Write("data/table/MapData", "data maps");
    Write("data/table/Option.json", "options");
    Write("data/Art/x.svg", "art");
    Write("other/LevelData", "other levels");
    Write("other/MapData", "other maps");
    fs::create_directory(dir_ + "/a");
    fs::create_directory(dir_ + "/b");
    std::string error;
    ASSERT_TRUE(MakeDataOverlay(dir_ + "/data", dir_ + "/other", nullptr, dir_ + "/a", error)) << error;
    EXPECT_EQ(Read(dir_ + "/a/table/LevelData"), "other levels");
    EXPECT_EQ(Read(dir_ + "/a/table/MapData"), "other maps");
    EXPECT_EQ(Read(dir_ + "/a/table/Option.json"), "options");
    EXPECT_EQ(Read(dir_ + "/a/Art/x.svg"), "art");

    const std::string edited = "edited levels";
    // The edited text stands in for LevelData only; MapData still comes from the data folder.
    ASSERT_TRUE(MakeDataOverlay(dir_ + "/data", "", &edited, dir_ + "/b", error)) << error;
    EXPECT_EQ(Read(dir_ + "/b/table/LevelData"), "edited levels");
    EXPECT_EQ(Read(dir_ + "/b/table/MapData"), "data maps");
    // The source stays as it was.
    EXPECT_EQ(Read(dir_ + "/data/table/LevelData"), "data levels");

    fs::create_directory(dir_ + "/c");
    // A table folder that exists but has no LevelData is refused, so a mistyped path does not
    // quietly fall back to the tables of the data folder.
    EXPECT_FALSE(MakeDataOverlay(dir_ + "/data", dir_ + "/data/Art", nullptr, dir_ + "/c", error));
    EXPECT_NE(error.find("no LevelData"), std::string::npos) << error;
}

struct FailCase {
    const char* name;
    const char* app;
    const char* errorPart;
};

// The parameter comes in through WithParamInterface, because RunnerTest already derives from the
// Test class and TestWithParam would bring in a second one.
class RunnerFailureTest : public RunnerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(RunnerFailureTest, AProcessThatFailsOrSaysNothingIsReported) {
    RunOptions o;
    o.app = GetParam().app;
    // The empty temporary folder will do, since none of the three programs gets as far as reading
    // data.
    o.dataDir = dir_;
    o.levels = {1, 2, 3};
    o.plays = 2;
    o.jobs = 2;
    o.progress = false;
    std::string error;
    EXPECT_FALSE(RunPlays(o, error));
    EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
}

// A program that succeeds without printing has to fail as well: an exit status of 0 is no proof
// that the plays were made.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerFailureTest,
                         ::testing::Values(FailCase{"Exits", "/bin/false", "exited with status 1"},
                                           FailCase{"SilentSuccess", "/bin/true", "no result line for level"},
                                           FailCase{"Missing", "/nonexistent/vexmarrow", "no bot executable"}),
                         [](const auto& param) { return std::string(param.param.name); });

// A stand-in for the app that answers every play it is asked for with a win: whatever shares
// the levels are cut into and however the jobs take them, each play comes back once.
TEST_F(RunnerTest, EveryPlayComesBackOnceWhateverTheSharesAndJobs) {
    // The script finds its input by position: the level range is the fourth argument and the seeds
    // the sixth, so changing the order in which the runner passes them breaks it. A range of 4-9
    // is cut at the dash into 4 and 9, and a lone 5 gives 5 for both ends. From seeds 1-3 it takes
    // 3 as the number of plays.
    Write("fake-bot.sh",
          "#!/bin/sh\n"
          "range=$4; seeds=$6\n"
          "first=${range%-*}; last=${range#*-}; plays=${seeds#1-}\n"
          "level=$first\n"
          "while [ $level -le $last ]; do\n"
          "  seed=1\n"
          "  while [ $seed -le $plays ]; do\n"
          "    echo \"{\\\"level\\\":$level,\\\"seed\\\":$seed,\\\"result\\\":\\\"win\\\",\\\"reason\\\":\\\"Clear\\\","
          "\\\"moves_used\\\":3,\\\"moves_left\\\":7,\\\"score\\\":1000,\\\"stars\\\":1,\\\"shuffles\\\":0,"
          "\\\"sim_seconds\\\":9.5}\"\n"
          "    seed=$((seed + 1))\n"
          "  done\n"
          "  level=$((level + 1))\n"
          "done\n");
    fs::permissions(dir_ + "/fake-bot.sh", fs::perms::owner_all);
    std::vector<int> gappy;
    for (int level = 1; level <= 90; ++level)
        if (level % 7 != 3) gappy.push_back(level);
    const struct {
        std::vector<int> levels;
        int jobs;
    } cases[] = {{{5}, 4}, {{1, 2, 3}, 8}, {gappy, 1}, {gappy, 3}, {gappy, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels.size()) + " levels, " + std::to_string(c.jobs) + " jobs");
        RunOptions o;
        o.app = dir_ + "/fake-bot.sh";
        o.dataDir = dir_;
        o.levels = c.levels;
        o.plays = 3;
        o.jobs = c.jobs;
        o.progress = false;
        std::string error;
        auto plays = RunPlays(o, error);
        ASSERT_TRUE(plays) << error;
        std::set<std::pair<int, int>> got;
        // The insertion fails on a pair already present, which is how a play returned twice is
        // noticed; the set alone would hide it. Comparing the sets afterwards finds plays that are
        // missing or were not asked for.
        for (const Play& p : *plays) EXPECT_TRUE(got.insert({p.level, p.seed}).second) << p.level << "/" << p.seed;
        std::set<std::pair<int, int>> want;
        for (int level : c.levels)
            for (int seed = 1; seed <= 3; ++seed) want.insert({level, seed});
        EXPECT_EQ(got, want);
    }
}

// Two levels, two seeds through the real app, when it is built next to this test.
TEST_F(RunnerTest, PlaysShippedLevelsThroughTheApp) {
    std::error_code ec;
    // Looks beside the running test itself, so the working directory does not matter. If the link
    // cannot be read the path is empty, no app is found there, and the test is skipped rather than
    // failed.
    const std::string app = fs::read_symlink("/proc/self/exe", ec).parent_path().string() + "/vexmarrow";
    if (access(app.c_str(), X_OK) != 0) GTEST_SKIP() << "no app at " << app;
    fs::create_directory(dir_ + "/data");
    std::string error;
    // The app runs on an overlay in the temporary folder instead of on the source tree's data
    // folder.
    ASSERT_TRUE(MakeDataOverlay(std::string(VEX_SOURCE_DIR) + "/data", "", nullptr, dir_ + "/data", error)) << error;
    RunOptions o;
    o.app = app;
    o.dataDir = dir_ + "/data";
    o.levels = {1, 2};
    o.plays = 2;
    o.jobs = 2;
    o.progress = false;
    auto plays = RunPlays(o, error);
    ASSERT_TRUE(plays) << error;
    ASSERT_EQ(plays->size(), 4u);
    auto table = ReadLevelTable(o.dataDir + "/table/LevelData", error);
    ASSERT_TRUE(table) << error;
    const auto levels = Summarize(*plays, *table);
    ASSERT_EQ(levels.size(), 2u);
    for (const LevelSummary& l : levels) {
        EXPECT_EQ(l.plays, 2);
        EXPECT_EQ(l.failures, 0);
        // Shows that Summarize joined each level with its own row of the table, which a mix-up of
        // the two levels would break if their move counts differ.
        EXPECT_EQ(l.info.moveCount, table->at(l.level).moveCount);
    }
}

}  // namespace
