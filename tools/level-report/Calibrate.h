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
};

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
};

// The calibration file: {"levels": [{"gid", "move_count", "star_points": [1, 2, 3]}, ...]}.
std::string CalibrationJson(const std::vector<CalibrationEntry>& entries);

// LevelData table text with the move counts replaced for the gids in `moves`.
bool ReplaceMoveCounts(const std::string& levelData, const std::map<int, int>& moves, std::string& out,
                       std::string& error);

}  // namespace levelreport
