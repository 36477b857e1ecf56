// Reading the plan, the calibration and the fixed levels: every value is checked, and a bad
// file gives one error naming the entry.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "board/level/TableText.h"
#include "tools/level-generator/LevelGenerator.h"

namespace levelgen {

namespace {

using Json = nlohmann::ordered_json;

// A missing key counts as success and leaves `out` as it was, so whatever the caller put there
// beforehand is the default. `error` is written only on failure, which lets callers tell a bad
// value from a check that never got this far.
bool Int(const Json& j, const char* key, int& out, std::string& error, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer()) {
        error = where + ": \"" + key + "\" is not an integer";
        return false;
    }
    // The value is read wide and bounded before it is narrowed to int, so the cast at the end
    // cannot change it.
    const int64_t v = it->get<int64_t>();
    if (v < -1000000 || v > 1000000) {
        error = where + ": \"" + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// As with Int, a missing key keeps both of the caller's defaults. Equal ends are accepted, so [20,
// 20] fixes the value at 20, while [30, 20] is refused. Later range checks lean on this order.
bool Pair(const Json& j, const char* key, int& lo, int& hi, std::string& error, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer()) {
        error = where + ": \"" + key + "\" is not a pair of integers";
        return false;
    }
    lo = (*it)[0].get<int>();
    hi = (*it)[1].get<int>();
    if (lo > hi) {
        error = where + ": \"" + key + "\" runs backwards";
        return false;
    }
    return true;
}

// Accepted names are appended to `out` in file order, repeats included. A failure part way leaves
// the earlier names in `out`, which does no harm here because ReadPlan gives up the whole plan on
// any error.
bool Names(const Json& j, const char* key, std::vector<std::string>& out, const std::vector<std::string>& known,
           std::string& error, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_array()) {
        error = where + ": \"" + key + "\" is not a list";
        return false;
    }
    for (const Json& n : *it) {
        if (!n.is_string()) {
            error = where + ": \"" + key + "\" holds a value that is no name";
            return false;
        }
        const std::string name = n.get<std::string>();
        bool found = false;
        for (const std::string& k : known) found = found || k == name;
        if (!found) {
            error = where + ": unknown name \"" + name + "\" in \"" + key + "\"";
            return false;
        }
        out.push_back(name);
    }
    return true;
}

}  // namespace

// The reading order matters: levels_per_episode comes first because introductions and hard levels
// are bounded by it, and the redraw list comes last because its bound, LevelCount(), needs the
// full list of episodes. The first problem found ends the read, so a caller gets either a complete
// plan or one error.
LevelResult<Plan> ReadPlan(const Json& json) {
    using R = LevelResult<Plan>;
    if (!json.is_object()) return R::Fail("plan: not a JSON object");
    Plan plan;
    std::string error;
    if (!Int(json, "levels_per_episode", plan.levelsPerEpisode, error, "plan")) return R::Fail(error);
    if (plan.levelsPerEpisode < 1 || plan.levelsPerEpisode > 100) return R::Fail("plan: levels_per_episode out of range");
    auto eps = json.find("episodes");
    if (eps == json.end() || !eps->is_array() || eps->empty()) return R::Fail("plan: no \"episodes\" list");
    for (std::size_t i = 0; i < eps->size(); ++i) {
        const Json& e = (*eps)[i];
        const std::string where = "plan episode " + std::to_string(i + 1);
        if (!e.is_object()) return R::Fail(where + ": not an object");
        EpisodePlan p;
        // An episode's number is its place in the list. The "episode" key is optional and merely
        // confirms it: `number` starts at the expected value, so a missing key passes, while a 5
        // written on the third entry is refused.
        p.episode = static_cast<int>(i) + 1;
        int number = p.episode;
        if (!Int(e, "episode", number, error, where)) return R::Fail(error);
        if (number != p.episode) return R::Fail(where + ": numbered " + std::to_string(number));
        // The chain stops at the first reader that fails, so `error` holds the message of that one
        // key.
        if (!Int(e, "colours", p.colours, error, where) || !Pair(e, "moves", p.movesMin, p.movesMax, error, where) ||
            !Pair(e, "goal", p.goalMin, p.goalMax, error, where) ||
            !Names(e, "shapes", p.shapes, ShapeNames(), error, where) ||
            !Names(e, "reuse", p.reuse, FeatureNames(), error, where))
            return R::Fail(error);
        // These range checks run on the final values, so defaults pass through them too. Pair has
        // already ensured that each minimum is no larger than its maximum, which is why testing
        // the low end of one and the high end of the other bounds both.
        if (p.colours < 3 || p.colours > MapData::MaxBlockColor) return R::Fail(where + ": colours must be 3 to 6");
        if (p.movesMin < 10 || p.movesMax > 60) return R::Fail(where + ": moves must lie in 10 to 60");
        if (p.goalMin < 1 || p.goalMax > 200) return R::Fail(where + ": goal must lie in 1 to 200");
        // Shapes have no default, so a missing key and an empty list both end here.
        if (p.shapes.empty()) return R::Fail(where + ": no shapes");
        if (auto in = e.find("introduce"); in != e.end()) {
            if (!in->is_array()) return R::Fail(where + ": \"introduce\" is not a list");
            for (const Json& n : *in) {
                Introduction intro;
                if (!n.is_object() || !n.contains("feature") || !n["feature"].is_string())
                    return R::Fail(where + ": an introduction without \"feature\"");
                std::vector<std::string> one;
                // The single name is wrapped in a one-element list so that Names can check it
                // against the known features with the same error text. Once Names succeeds, `one`
                // holds exactly one entry and one[0] is valid.
                Json wrap = Json::object();
                wrap["f"] = Json::array({n["feature"]});
                if (!Names(wrap, "f", one, FeatureNames(), error, where)) return R::Fail(error);
                intro.feature = one[0];
                // Without "at" the feature arrives at the episode's first level, the default in
                // Introduction.
                if (!Int(n, "at", intro.at, error, where)) return R::Fail(error);
                if (intro.at < 1 || intro.at > plan.levelsPerEpisode)
                    return R::Fail(where + ": \"" + intro.feature + "\" introduced outside the episode");
                p.introduce.push_back(intro);
            }
        }
        if (auto h = e.find("hard"); h != e.end()) {
            if (!h->is_object()) return R::Fail(where + ": \"hard\" is not an object");
            if (!Int(*h, "level", p.hardLevel, error, where) || !Int(*h, "res_level", p.hardRes, error, where))
                return R::Fail(error);
            if (p.hardLevel < 0 || p.hardLevel > plan.levelsPerEpisode)
                return R::Fail(where + ": the hard level lies outside the episode");
            // A level of 0 means the episode has no hard level, and then res_level is not looked
            // at. With a hard level, res_level must be written out, since its default of 0 fails
            // this test.
            if (p.hardLevel > 0 && p.hardRes != 1 && p.hardRes != 3)
                return R::Fail(where + ": the hard level's res_level must be 1 or 3");
            // The default is set before the key is read, so an explicit "colours" replaces it. An
            // episode of 4 colours gets 5 on its hard level; one already at the maximum stays
            // there.
            p.hardColours = std::min(MapData::MaxBlockColor, p.colours + 1);
            if (!Int(*h, "colours", p.hardColours, error, where)) return R::Fail(error);
            // Its goals keep to the episode's colours, which must all fall.
            if (p.hardColours < p.colours || p.hardColours > MapData::MaxBlockColor)
                return R::Fail(where + ": the hard level's colours must lie between the episode's and 6");
        }
        // The first level needs something to aim for. Reused features are available from the
        // start, but an introduced one counts only when it arrives at level 1: a goal feature
        // introduced at level 2 with no reused goal fails the plan.
        bool anyGoal = false;
        for (const std::string& f : p.reuse) anyGoal = anyGoal || IsGoalFeature(f);
        for (const Introduction& f : p.introduce) anyGoal = anyGoal || (IsGoalFeature(f.feature) && f.at == 1);
        if (!anyGoal) return R::Fail(where + ": no goal kind is available at its first level");
        plan.episodes.push_back(std::move(p));
    }
    if (auto rd = json.find("redraw"); rd != json.end()) {
        if (!rd->is_array()) return R::Fail("plan: \"redraw\" is not a list");
        for (const Json& e : *rd) {
            int level = 0, draw = 0, board = 0;
            // An entry that is not an object stops the chain before Int runs, so `error` is still
            // empty and the fallback text is used. Otherwise Int has already named the faulty key.
            if (!e.is_object() || !Int(e, "level", level, error, "plan redraw") || !Int(e, "draw", draw, error, "plan redraw") ||
                !Int(e, "board", board, error, "plan redraw"))
                return R::Fail(error.empty() ? "plan redraw: an entry is not an object" : error);
            const std::string where = "plan redraw of level " + std::to_string(level);
            if (level < 1 || level > plan.LevelCount()) return R::Fail(where + ": no such level in the plan");
            // Presence is tested by key because a missing number and a written 0 both leave 0 in
            // the variable. This way a written 0 is reported as an error and not taken as absent.
            if (!e.contains("draw") && !e.contains("board")) return R::Fail(where + ": neither \"draw\" nor \"board\"");
            if (e.contains("draw") && draw < 1) return R::Fail(where + ": \"draw\" must be 1 or more");
            if (e.contains("board") && board < 1) return R::Fail(where + ": \"board\" must be 1 or more");
            // One entry may carry both "draw" and "board", but a level may have just one entry.
            // Splitting the two keys over two entries is refused as well.
            if (plan.redraw.count(level) || plan.boardRedraw.count(level)) return R::Fail(where + ": given twice");
            // Zero here means the key was absent. It is not stored, so the maps list just the
            // levels that really are drawn afresh.
            if (draw > 0) plan.redraw.emplace(level, draw);
            if (board > 0) plan.boardRedraw.emplace(level, board);
        }
    }
    return R::Ok(std::move(plan));
}

// Move count and star points are required in each entry, while goal_percent falls back to 100.
// Levels are not compared with a plan here, since none is passed in.
LevelResult<Calibration> ReadCalibration(const Json& json) {
    using R = LevelResult<Calibration>;
    Calibration out;
    if (!json.is_object() || !json.contains("levels") || !json["levels"].is_array())
        return R::Fail("calibration: no \"levels\" list");
    for (const Json& e : json["levels"]) {
        std::string error;
        int gid = 0;
        CalibrationEntry c;
        if (!e.is_object() || !Int(e, "gid", gid, error, "calibration") ||
            !Int(e, "move_count", c.moveCount, error, "calibration"))
            return R::Fail(error.empty() ? "calibration: an entry is not an object" : error);
        const std::string where = "calibration level " + std::to_string(gid);
        // A missing gid leaves 0 and is caught here, just as a missing move_count leaves 0 and
        // fails the range check below.
        if (gid < 1) return R::Fail("calibration: an entry without a gid");
        if (c.moveCount < 10 || c.moveCount > 60) return R::Fail(where + ": move_count must lie in 10 to 60");
        auto s = e.find("star_points");
        if (s == e.end() || !s->is_array() || s->size() != 3) return R::Fail(where + ": star_points is not three numbers");
        for (int i = 0; i < 3; ++i) {
            if (!(*s)[i].is_number_integer()) return R::Fail(where + ": star_points is not three numbers");
            c.starPoints[i] = (*s)[i].get<int>();
        }
        // The points must rise strictly: 100, 200, 300 passes, while 100, 100, 300 fails because
        // two stars would fall at the same score.
        if (c.starPoints[0] <= 0 || c.starPoints[0] >= c.starPoints[1] || c.starPoints[1] >= c.starPoints[2])
            return R::Fail(where + ": star_points must rise from above 0");
        if (e.contains("goal_percent")) {
            if (!Int(e, "goal_percent", c.goalPercent, error, where)) return R::Fail(error);
            if (c.goalPercent < kMinGoalPercent || c.goalPercent > kMaxGoalPercent)
                return R::Fail(where + ": goal_percent must lie in " + std::to_string(kMinGoalPercent) + " to " +
                               std::to_string(kMaxGoalPercent));
        }
        // Checked before the assignment, which would otherwise let a later entry silently replace
        // an earlier one.
        if (out.count(gid)) return R::Fail(where + ": given twice");
        out[gid] = c;
    }
    return R::Ok(std::move(out));
}

// Map records are grouped by gid first, so the two lists may come in any order. Each level record
// is then matched with its group, and a last pass looks for groups no level claimed.
LevelResult<std::map<int, MapData>> ReadFixedLevels(const Json& json) {
    using R = LevelResult<std::map<int, MapData>>;
    if (!json.is_object() || !json.contains("LevelData") || !json.contains("MapData") ||
        !json["LevelData"].is_array() || !json["MapData"].is_array())
        return R::Fail("fixed levels: not an object of \"LevelData\" and \"MapData\" lists");
    std::map<int, std::vector<std::shared_ptr<PacketGameMapData>>> maps;
    for (const Json& j : json["MapData"]) {
        auto m = PacketGameMapData::FromJson(j);
        if (!m) return R::Fail("fixed levels: " + m.error());
        auto& list = maps[m.value().gid];
        const int mid = m.value().mid;
        if (mid < 1 || mid > MapData::MaxSubMapCount)
            return R::Fail("fixed level " + std::to_string(m.value().gid) + ": map record with mid " + std::to_string(mid));
        // `mid` counts from 1 and picks the slot, so records may arrive out of order. The list
        // grows with null slots: mid 3 followed by mid 1 gives three slots with the second still
        // null, to be filled later or caught below.
        if (static_cast<int>(list.size()) < mid) list.resize(mid);
        list[mid - 1] = std::make_shared<PacketGameMapData>(m.take());
    }
    std::map<int, MapData> out;
    for (const Json& j : json["LevelData"]) {
        auto r = PacketGameLevelData::FromJson(j);
        if (!r) return R::Fail("fixed levels: " + r.error());
        const int gid = r.value().gid;
        const std::string where = "fixed level " + std::to_string(gid);
        if (out.count(gid)) return R::Fail(where + ": given twice");
        // A level without map records gets an empty list here, so a map_count above 0 then fails
        // the size test.
        auto& list = maps[gid];
        if (static_cast<int>(list.size()) != r.value().map_count) return R::Fail(where + ": map records do not match map_count");
        // The size alone does not prove the set complete: records with mid 1 and 3 give a list of
        // three and match a map_count of 3, yet slot 2 is null.
        for (const auto& m : list)
            if (!m) return R::Fail(where + ": a map record is missing");
        auto level = MapData::FromRecords(r.value(), list);
        if (!level) return R::Fail(where + ": " + level.error());
        out.emplace(gid, level.take());
    }
    // Lists created by the lookup in the loop above belong to levels already in `out`, so what
    // remains unmatched here came from the MapData list alone.
    for (const auto& [gid, list] : maps)
        if (!out.count(gid)) return R::Fail("fixed levels: map records of level " + std::to_string(gid) + " without its level record");
    return R::Ok(std::move(out));
}

// Parsing runs with exceptions turned off, so malformed text comes back as a discarded value and
// becomes an ordinary error naming the path.
LevelResult<Json> ReadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return LevelResult<Json>::Fail("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) return LevelResult<Json>::Fail(path + " is not valid JSON");
    return LevelResult<Json>::Ok(std::move(j));
}

std::string TableText(const Json& table) { return LevelTableText(table); }

}  // namespace levelgen
