/*
 * Sets the win rate a level should have and moves its move count and goal size towards it from
 * measured plays. TargetBand gives the range to hit, and StepSearch takes the result of plays at
 * the count in MoveSearch::moves, then either settles or puts the next count to try there. The
 * search state lives wholly in that struct, so results must be fed in one at a time, each measured
 * at the current count. The remaining functions turn goal percents and move counts into table or
 * calibration text and back.
 */
#include "tools/level-report/Calibrate.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace levelreport {

// The centre falls in a straight line from 0.96 in episode 1 to 0.55 in episode 35, and within an
// episode from 0.04 above to 0.04 below. The first level of episode 35 thus has centre 0.59 and
// band 0.51 to 0.67.
Band TargetBand(int level, bool hard) {
    constexpr int kEpisodes = 35;
    const int episode = std::clamp(EpisodeOf(level), 1, kEpisodes);
    const double t = static_cast<double>(episode - 1) / (kEpisodes - 1);
    const double episodeCentre = 0.96 - 0.41 * t;
    // From a little easier than the episode's centre at its first level to a little harder at
    // its last.
    const double q = static_cast<double>((level - 1) % kLevelsPerEpisode) / (kLevelsPerEpisode - 1);
    double centre = episodeCentre + 0.04 - 0.08 * q;
    // A hard level ignores its place in the episode: in episode 35 its centre is 0.35, wherever it
    // stands.
    if (hard) centre = episodeCentre - 0.2;
    Band b{std::max(0.05, centre - 0.08), std::min(1.0, centre + 0.08)};
    // Episode 1 as a whole must stay at 90 % or more.
    if (episode == 1 && !hard) b.low = std::max(b.low, 0.9);
    return b;
}

void StepSearch(MoveSearch& s, const Band& band, double winRate, const std::vector<int>& winScores) {
    const double miss = winRate < band.low ? band.low - winRate : winRate > band.high ? winRate - band.high : 0.0;
    // The comparison is strict, so of two counts equally far off the earlier one is kept, together
    // with its own scores.
    if (miss < s.bestMiss) {
        s.bestMiss = miss;
        s.bestMoves = s.moves;
        s.bestWinScores = winScores;
    }
    if (miss == 0) {
        s.settled = true;
        return;
    }
    // The search assumes that more moves make a level easier. `tooHard` is the largest count seen
    // to be too hard and `tooEasy` the smallest seen to be too easy, with 0 meaning none yet.
    const bool tooHard = winRate < band.low;
    if (tooHard)
        s.tooHard = std::max(s.tooHard, s.moves);
    else
        s.tooEasy = s.tooEasy == 0 ? s.moves : std::min(s.tooEasy, s.moves);

    int next;
    if (s.tooHard > 0 && s.tooEasy > 0) {
        // Bracketed: halve the gap; no count left between them means the best one stands.
        if (s.tooEasy - s.tooHard <= 1) {
            s.settled = true;
            return;
        }
        next = (s.tooHard + s.tooEasy) / 2;
    } else {
        // A step that grows with how far the rate is off, at most half the moves.
        const int step = std::clamp(static_cast<int>(std::lround(s.moves * miss * 1.5)), 1, std::max(1, s.moves / 2));
        // With 30 moves and a rate 0.2 below the band the step is 9, giving 39. A tiny miss that
        // rounds to 0 still moves by 1, so the search cannot stall.
        next = tooHard ? s.moves + step : s.moves - step;
    }
    next = std::clamp(next, kMinMoves, kMaxMoves);
    // The clamp can push the next count back to the one just played; playing it again would tell
    // nothing new, so the best count stands.
    if (next == s.moves) {
        s.settled = true;
        return;
    }
    s.moves = next;
}

// Counts wins that reach the first star point, but divides by all plays, losses included: 5 such
// wins in 10 plays give 0.5. Wins too few or unfit for star points give 0.
double StarredWinRate(int plays, const std::vector<int>& winScores) {
    if (plays <= 0) return 0;
    auto stars = StarPoints(winScores);
    if (!stars) return 0;
    int starred = 0;
    for (int s : winScores) starred += s >= (*stars)[0];
    return static_cast<double>(starred) / plays;
}

// Having no wins is tested first, since a median over no wins means nothing. Integer division
// rounds down: 100 drops to 75, then 56, while an easy level goes from 100 to 150. A tutorial
// level can be lowered but is never raised here.
int NextGoalPercent(int percent, bool tutorial, int wins, int medianWinMoves, bool easyAtFewest) {
    int next = percent;
    if (wins == 0)
        next = percent * 3 / 4;
    else if (!tutorial && (medianWinMoves < kMinMedianWinMoves || easyAtFewest))
        next = percent * 3 / 2;
    return std::clamp(next, kMinGoalPercent, kMaxGoalPercent);
}

bool ReadGoalPercents(const std::string& text, std::map<int, int>& out, std::string& error) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("levels") || !root["levels"].is_array()) {
        error = "the calibration file has no \"levels\" list";
        return false;
    }
    for (const auto& e : root["levels"]) {
        if (!e.is_object() || !e.contains("gid") || !e["gid"].is_number_integer()) {
            error = "a calibration entry without a gid";
            return false;
        }
        // Levels without the key are left out of the map, so the caller has to supply the default
        // for them.
        if (!e.contains("goal_percent")) continue;
        if (!e["goal_percent"].is_number_integer()) {
            error = "calibration level " + std::to_string(e["gid"].get<int>()) + ": goal_percent is not an integer";
            return false;
        }
        out[e["gid"].get<int>()] = e["goal_percent"].get<int>();
    }
    return true;
}

std::string CalibrationJson(const std::vector<CalibrationEntry>& entries) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const CalibrationEntry& e : entries) {
        nlohmann::ordered_json j;
        j["gid"] = e.gid;
        j["move_count"] = e.moveCount;
        j["star_points"] = {e.starPoints[0], e.starPoints[1], e.starPoints[2]};
        // 100 is left out because the generator's reader takes a missing goal_percent as 100.
        if (e.goalPercent != 100) j["goal_percent"] = e.goalPercent;
        levels.push_back(std::move(j));
    }
    nlohmann::ordered_json root;
    root["levels"] = std::move(levels);
    return root.dump(1) + "\n";
}

// Rows whose gid is not in `moves` keep their values, and the ordered JSON type keeps the columns
// in place. `out` is assigned only after all rows have passed, so a failure leaves it unchanged.
bool ReplaceMoveCounts(const std::string& levelData, const std::map<int, int>& moves, std::string& out,
                       std::string& error, bool starsFree) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::parse(levelData, nullptr, false);
    if (rows.is_discarded() || !rows.is_array()) {
        error = "the LevelData table is not a JSON array";
        return false;
    }
    for (auto& row : rows) {
        if (!row.is_object() || !row.contains("gid") || !row["gid"].is_number_integer()) {
            error = "a LevelData row without a gid";
            return false;
        }
        auto it = moves.find(row["gid"].get<int>());
        if (it == moves.end()) continue;
        row["move_count"] = it->second;
        // 1, 2, 3 are the lowest whole numbers that still rise from above 0.
        if (starsFree) row["star_point_1"] = 1, row["star_point_2"] = 2, row["star_point_3"] = 3;
    }
    out = rows.dump(1) + "\n";
    return true;
}

}  // namespace levelreport
