#pragma once
// The level generator: a plan of episodes and a seed give the level tables, every record
// written through the level writer. Same plan, fixed levels, calibration and seed give the
// same bytes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/level/LevelResult.h"
#include "board/level/MapData.h"

struct PacketGameLevelData;
struct PacketGameMapData;

namespace levelgen {

struct Introduction {
    std::string feature;
    int at = 1;  // level of the episode, from 1
};

struct EpisodePlan {
    int episode = 0;
    int colours = 4;
    int movesMin = 20, movesMax = 30;
    int goalMin = 10, goalMax = 20;
    std::vector<std::string> shapes;
    std::vector<Introduction> introduce;
    std::vector<std::string> reuse;
    int hardLevel = 0;  // level of the episode, 0 for none
    int hardRes = 0;    // "res_level" of the hard level: 1 or 3
    int hardColours = 0;  // colours falling on the hard level (default: the episode's plus one)
};

struct Plan {
    int levelsPerEpisode = 20;
    std::vector<EpisodePlan> episodes;
    // Levels drawn afresh: gid -> draw number (a level not listed is draw 0).
    std::map<int, int> redraw;
    // Levels whose board alone is drawn afresh: gid -> board draw (0 for the first). The level
    // keeps its features and goal kinds; its shape, cells and variants are drawn again, and every
    // other level stays byte for byte as it was.
    std::map<int, int> boardRedraw;
    int LevelCount() const { return levelsPerEpisode * static_cast<int>(episodes.size()); }
};

struct CalibrationEntry {
    int moveCount = 0;
    int starPoints[3] = {0, 0, 0};
    // The level's free goals (colours, specials to make, jelly to paint) at this percent of
    // the plan's: raised for a level the bot wins in a few moves, lowered for one it never wins.
    int goalPercent = 100;
};
constexpr int kMinGoalPercent = 50;
constexpr int kMaxGoalPercent = 400;
using Calibration = std::map<int, CalibrationEntry>;

// The two tables as JSON arrays of records, in gid order.
struct Tables {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    nlohmann::ordered_json maps = nlohmann::ordered_json::array();
    // Per level {"gid", "features"}: the features the generator put on its boards, for the
    // check that the built boards show each of them.
    nlohmann::ordered_json plan = nlohmann::ordered_json::array();
};

// Feature names a plan may use, and whether each sets a level's goal kind.
const std::vector<std::string>& FeatureNames();
bool IsGoalFeature(const std::string& feature);
// Shape names a plan may use.
const std::vector<std::string>& ShapeNames();

LevelResult<Plan> ReadPlan(const nlohmann::ordered_json& json);
LevelResult<Calibration> ReadCalibration(const nlohmann::ordered_json& json);
// Scales the goals of `level` whose counts the board leaves free (colours, specials to make,
// jelly to paint) to `percent` of their count; a jelly goal grows or shrinks the jelly on the
// boards with it, within three eighths of the cells a match can paint. False when the level has
// no such goal.
bool ScaleFreeGoals(MapData& level, int percent);
// A file of {"LevelData": [...], "MapData": [...]}, read into levels by gid.
LevelResult<std::map<int, MapData>> ReadFixedLevels(const nlohmann::ordered_json& json);

// Why a level cannot ship, each problem a line naming the level and the rule: the game's level
// check of its records (with every warning the reader gave), modes the game does not play, and
// a milk path whose milk reaches a friend (or a later board's gate) before the first move, a
// jelly goal larger than the cells left to paint, rock candy asked for on a jelly level, and
// rock candy over a block.
std::vector<std::string> CheckRecords(const PacketGameLevelData& record,
                                      const std::vector<std::shared_ptr<PacketGameMapData>>& maps);
// The same for a level as built: written through the writer, then checked; empty when it ships,
// else its problems joined by "; ".
std::string CheckLevel(const MapData& level);
// The goal kinds of a level (one name per goal code family), in goal order.
std::vector<std::string> GoalKinds(const MapData& level);

struct GenerateOptions {
    uint64_t seed = 1;
    std::vector<std::string>* notes = nullptr;  // fixed levels left out, and why
};
LevelResult<Tables> Generate(const Plan& plan, const std::map<int, MapData>& fixed, const Calibration& calibration,
                             const GenerateOptions& options);

// The checks of whole tables against their plan: every level as above, in gid order, the
// plan's count; no two levels with the same board and drop lists; no goal kind more than three
// levels running; per episode at least three goal kinds, two board shapes, and the plan's hard
// level with its res_level. Each problem a line naming the level or episode; empty when sound.
std::vector<std::string> CheckTables(const Plan& plan, const Tables& tables);

// The text of a table file (board/level/TableText.h).
std::string TableText(const nlohmann::ordered_json& table);

// Reads a JSON file; fails with a text naming the file.
LevelResult<nlohmann::ordered_json> ReadJsonFile(const std::string& path);

}  // namespace levelgen
