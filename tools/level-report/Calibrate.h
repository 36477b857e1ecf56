#pragma once
// Moves per level adjusted toward the win rate of the level's place on the difficulty curve,
// then star scores from the bot's winning scores.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/level-report/LevelReport.h"

namespace levelreport {

struct Band {
    double low = 0;
    double high = 1;
};

// The win rate a level should have: episode 1 around 96 % falling to about 55 % in episode
// 35, rising in difficulty through each episode, a hard level 20 points below its place.
Band TargetBand(int level, bool hard);

// One level's search for its moves: the counts known too hard and too easy close in on a
// count inside the band.
struct MoveSearch {
    int moves = 0;       // the count to play next
    int tooHard = 0;     // the most moves known to win too rarely (0: none)
    int tooEasy = 0;     // the fewest moves known to win too often (0: none)
    bool settled = false;
    // The measured count nearest the band, with its winning scores.
    int bestMoves = 0;
    double bestMiss = 2;
    std::vector<int> bestWinScores;
    std::vector<int> bestWinMoves;
    // The most moves measured, with the scores of all its plays: a level never won keeps
    // those moves, and stars its lost plays reached.
    int mostMoves = 0;
    std::vector<int> mostMovesScores;
};

// The share of the plays that are won with star 1 as the won plays set it (the 10th
// percentile of their scores): the rate the level will have once its stars are set.
double StarredWinRate(int plays, const std::vector<int>& winScores);

// A level's free goals for the next tables, as a percent of the plan's: raised by half for a
// level after the tutorials that its wins take fewer than kMinMedianWinMoves moves at the
// median, or that is won too often even with the fewest moves (`easyAtFewest`); lowered by a
// quarter for one never won; within kMinGoalPercent to kMaxGoalPercent.
constexpr int kMinGoalPercent = 50;
constexpr int kMaxGoalPercent = 400;
int NextGoalPercent(int percent, bool tutorial, int wins, int medianWinMoves, bool easyAtFewest = false);

// Takes one measurement of `search.moves` (win rate and winning scores) and picks the next
// count, or settles.
void StepSearch(MoveSearch& search, const Band& band, double winRate, const std::vector<int>& winScores);

// The moves a shipped level may give (the level check and the generator refuse others).
constexpr int kMinMoves = 10;
constexpr int kMaxMoves = 60;

struct CalibrationEntry {
    int gid = 0;
    int moveCount = 0;
    std::array<int, 3> starPoints{};
    int goalPercent = 100;
};

// The calibration file: {"levels": [{"gid", "move_count", "star_points": [1, 2, 3]}, ...]},
// "goal_percent" in an entry whose goals are not the plan's.
std::string CalibrationJson(const std::vector<CalibrationEntry>& entries);
// The goal percents of a calibration file, by gid (levels without one are left out).
bool ReadGoalPercents(const std::string& json, std::map<int, int>& out, std::string& error);

// LevelData table text with the move counts replaced for the gids in `moves`; with
// `starsFree`, their star scores set to 1, 2 and 3 as well, so that every play reaching the
// goals is a win and its score counts toward the stars.
bool ReplaceMoveCounts(const std::string& levelData, const std::map<int, int>& moves, std::string& out,
                       std::string& error, bool starsFree = false);

}  // namespace levelreport
