#pragma once
// The bot's plays over many levels, summed up per level: the table, the plot, the difficulty
// bands the curve must keep, and the star scores measured from the winning plays.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Bitmap.h"

namespace levelreport {

constexpr int kLevelsPerEpisode = 20;

// One result line of the app's --autoplay.
struct Play {
    int level = 0;
    int seed = 0;
    std::string result;  // "win", "loss", "refused" or "hang"
    int movesLeft = 0;
    int score = 0;
    int stars = 0;
    int movesUsed = 0;  // 0 when the line does not say
};

// Parses one JSON result line; nullopt (and `error`) for anything else.
std::optional<Play> ParseResultLine(const std::string& line, std::string& error);

// What the level tables say of a level.
struct LevelInfo {
    int mode = 0;
    std::string goals;  // the record's collect_data
    int moveCount = 0;
    bool hard = false;  // res_level 1 or 3
    int starPoints[3] = {0, 0, 0};
    bool tutorial = false;  // a board of the level shows a tutorial (MapData's "Tutorial" param)
};

// Reads a LevelData table file, by gid.
std::optional<std::map<int, LevelInfo>> ReadLevelTable(const std::string& path, std::string& error);

struct LevelSummary {
    int level = 0;
    LevelInfo info;
    int plays = 0;
    int wins = 0;
    int failures = 0;        // refused or hung plays
    double movesLeft = 0;    // mean over the wins
    double stars = 0;        // mean over the wins
    std::vector<int> winScores;
    std::vector<int> winMoves;  // moves used by each win
    double WinRate() const { return plays > 0 ? static_cast<double>(wins) / plays : 0.0; }
};

// Per level, in level order. A level without table entry keeps a default LevelInfo.
std::vector<LevelSummary> Summarize(const std::vector<Play>& plays, const std::map<int, LevelInfo>& table);

const char* ModeName(int mode);
inline int EpisodeOf(int level) { return (level - 1) / kLevelsPerEpisode + 1; }

// Marks the tutorial levels of a MapData table file in `table` (false: the file does not read).
bool ReadTutorials(const std::string& mapDataPath, std::map<int, LevelInfo>& table, std::string& error);

// The bot's median moves of a level's wins (the lower middle of an even count); 0 without wins.
int MedianWinMoves(const LevelSummary& s);
// A level after the tutorials whose wins take fewer moves than this, at the median, is too quick.
constexpr int kMinMedianWinMoves = 5;
bool TooQuick(const LevelSummary& s);

// What the boards of a level hold, read from the MapData table: its block kinds, the shape of
// each board (the cells, as a mask) and its layout (the board text and drop lists).
struct LevelBoards {
    std::vector<int> blockKinds;
    std::vector<std::string> shapes, layouts;
};
std::optional<std::map<int, LevelBoards>> ReadLevelBoards(const std::string& mapDataPath, std::string& error);

// Per episode: the modes, block kinds, board shapes and distinct layouts of its levels, and
// the bot's median moves to win and its levels that fall to fewer than kMinMedianWinMoves;
// a summary line of the whole run closes it.
std::string FormatVarietyTable(const std::vector<LevelSummary>& levels, const std::map<int, LevelBoards>& boards);

// The text table, one line a level under a header line.
std::string FormatTable(const std::vector<LevelSummary>& levels);

struct Verdict {
    std::string name;
    bool ok = true;
    bool measured = true;  // false: the run has no levels the band speaks of
    std::string detail;
};

// The bands of the difficulty curve: episode 1 won at 90 % or more, the last episode (35) at
// 35-75 %, each hard level below its neighbours, every level won at least once, no play
// refused or hung; no level after the tutorials won in fewer than kMinMedianWinMoves moves at
// the median of its wins.
std::vector<Verdict> CheckBands(const std::vector<LevelSummary>& levels);
bool AllHold(const std::vector<Verdict>& verdicts);
std::string FormatVerdicts(const std::vector<Verdict>& verdicts);

// Star scores from the winning scores: star 1 at the 10th percentile (reached by about 90 %
// of the wins), star 2 at the median, star 3 at the 90th (reached by about 10 %); nearest
// rank, raised where needed so that the three strictly increase. nullopt without wins.
constexpr int kStarPercentiles[3] = {10, 50, 90};
std::optional<std::array<int, 3>> StarPoints(std::vector<int> winScores);
// Nearest-rank percentile of sorted values (p in 0..100); values must not be empty.
int Percentile(const std::vector<int>& sorted, int p);

// The plot: win rate (left axis, %) and moves left of the wins (right axis) per level, with
// episode ticks and a legend.
engine::Bitmap DrawPlot(const std::vector<LevelSummary>& levels);
bool WritePng(const engine::Bitmap& bitmap, const std::string& path, std::string& error);

}  // namespace levelreport
