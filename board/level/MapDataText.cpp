// The level record's text: the goals and mode options, and building a level from its records.
#include <limits>

#include "board/level/LevelText.h"
#include "board/level/MapData.h"
#include "board/level/MapDataTextInternal.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "engine/Log.h"

using namespace leveltext;

namespace {

// Reader and writer share these limits, so a value that one of them accepts also passes the
// other's check.
constexpr int kMaxMoves = 999;
constexpr int kMaxKeepShow = 99;
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// The place of a part in the text is the index of its goal. A text with an empty first part fills
// goal 1 and leaves goal 0 untouched.
void ReadCollect(MapData& m, const std::string& text) {
    const std::vector<std::string> parts = Split(text, ',');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty()) continue;  // a goal left out keeps its place
        InContext("goal " + std::to_string(i) + " " + Quote(part), [&] {
            const std::vector<std::string> kv = Split(part, ':');
            if (kv.size() != 2) Fail("is not code:count");
            // This guards the array write below. It comes after the skip of empty parts, so extra
            // commas at the end of the text do no harm, while a goal named past the last place
            // fails.
            if (i >= static_cast<std::size_t>(MapData::MaxCollect))
                Fail("a level has at most " + std::to_string(MapData::MaxCollect) + " goals");
            if (MapDataCollectBlock::GetCollectBlockTypeFromString(kv[0]) == CollectBlockType::Null)
                Fail("unknown goal code " + Quote(kv[0]));
            const int count = Lenient(kv[1]);
            CheckRange(count, 1, MapDataCollectBlock::MaxGoalCount, "count");
            m.collectBlocks[i] = MapDataCollectBlock(kv[0], count);
        });
    }
}

std::string WriteCollect(const MapData& m) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < m.collectBlocks.size(); ++i) {
        const MapDataCollectBlock& c = m.collectBlocks[i];
        if (c.blockType.empty() || c.count == 0) {
            // An empty part holds the place of an unset goal. With goals 0 and 2 set and goal 1
            // unset, the text has two commas in a row, and ReadCollect puts both goals back in
            // their old places.
            parts.emplace_back();
            continue;
        }
        parts.push_back(InContext("goal " + std::to_string(i), [&] { return Unwrap(c.GetJsonFormat()); }));
    }
    // Goals keep their places; only the empty tail is left out.
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    return Join(parts, ",");
}

// These two modes share their map_mode options and the bring-down cells, so reader, writer and
// level build all ask here.
bool IsBringDownMode(GoalTarget t) { return t == GoalTarget::BringDown || t == GoalTarget::CollectCracker; }

// Values are taken by position. Too few leave the remaining weights as they were, and values past
// N are ignored: "5/10" for three weights sets the first two and keeps the third. Messages count
// weights from 1.
template <std::size_t N>
void ReadWeights(std::array<int32_t, N>& weights, std::string_view text, const std::string& field) {
    const std::vector<std::string> values = Split(text, '/');
    for (std::size_t i = 0; i < values.size() && i < N; ++i) {
        const int w = Lenient(values[i]);
        CheckRange(w, 0, MapDataGeneratorSpecialDrop::MaxWeight, field + " weight " + std::to_string(i + 1));
        weights[i] = w;
    }
}

// Which options are read depends on m.target, so ReadLevelHeader must have run before. Parts that
// fit no option of the mode are ignored.
void ReadParam(MapData& m, const std::string& text) {
    for (const std::string& part : Split(text, ',')) {
        if (StartsWith(part, "ReducingMoveCount")) {
            // The offset is the length of the name plus one for the separator: 17 + 1 here, and
            // likewise 8 + 1 for KeepShow and 4 + 1 for Prob. Renaming an option means changing
            // its offset too. This option is read in every mode.
            const int v = Lenient(After(part, 18));
            CheckRange(v, 0, kMaxMoves, "ReducingMoveCount");
            m.reducingMoveCount = v;
        }
        if (IsBringDownMode(m.target)) {
            if (StartsWith(part, "KeepShow")) {
                const int v = Lenient(After(part, 9));
                CheckRange(v, 0, kMaxKeepShow, "KeepShow");
                m.keepShowBringDownObjectCount = v;
            } else if (StartsWith(part, "Prob")) {
                ReadWeights(m.dropBringDownProb, After(part, 5), "Prob");
            }
        } else if (m.target == GoalTarget::RescueVS) {
            if (StartsWith(part, "ThrowProb")) ReadWeights(m.bossThrowObsProbs, After(part, 10), "ThrowProb");
        } else if (m.target == GoalTarget::Digging) {
            if (StartsWith(part, "Direction")) {
                const int v = Lenient(After(part, 10));
                CheckRange(v, 1, 4, "Direction");
                m.diggingScrollDirection = v;
            }
        }
    }
}

// Writes the full array, zeros included, so that reading it back sets each weight by its position.
// Slashes separate the values because commas already separate the options of map_mode.
template <std::size_t N>
std::string WriteWeights(const std::array<int32_t, N>& weights, const std::string& field) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < N; ++i) {
        CheckRange(weights[i], 0, MapDataGeneratorSpecialDrop::MaxWeight, field + " weight " + std::to_string(i + 1));
        parts.push_back(std::to_string(weights[i]));
    }
    return Join(parts, "/");
}

std::string WriteParam(const MapData& m) {
    std::string text;
    CheckRange(m.reducingMoveCount, 0, kMaxMoves, "ReducingMoveCount");
    // A zero is left out. In a mode without options of its own, a value of 2 gives
    // "ReducingMoveCount:2," and the comma at the end is harmless, since ReadParam finds no option
    // name after it.
    if (m.reducingMoveCount > 0) text += "ReducingMoveCount:" + std::to_string(m.reducingMoveCount) + ",";
    if (IsBringDownMode(m.target)) {
        CheckRange(m.keepShowBringDownObjectCount, 0, kMaxKeepShow, "KeepShow");
        text += "KeepShow:" + std::to_string(m.keepShowBringDownObjectCount) +
                ",Prob:" + WriteWeights(m.dropBringDownProb, "Prob");
    } else if (m.target == GoalTarget::RescueVS) {
        text += "ThrowProb:" + WriteWeights(m.bossThrowObsProbs, "ThrowProb");
    } else if (m.target == GoalTarget::Digging) {
        CheckRange(m.diggingScrollDirection, 1, 4, "Direction");
        text += "Direction:" + std::to_string(m.diggingScrollDirection);
    }
    return text;
}

// Steps of a level record that come before its sub-boards.
void ReadLevelHeader(MapData& m, const PacketGameLevelData& r) {
    CheckRange(r.gid, 1, kIntMax, "gid");
    CheckRange(r.game_mode, static_cast<int>(GoalTarget::NotAssign), static_cast<int>(GoalTarget::CollectCracker),
               "game_mode");
    CheckRange(r.move_count, 0, kMaxMoves, "move_count");
    CheckRange(r.map_count, 0, MapData::MaxSubMapCount, "map_count");
    CheckRange(r.res_level, 0, kIntMax, "res_level");
    CheckRange(r.res_star, 0, kIntMax, "res_star");
    CheckRange(r.star_point_1, 0, kIntMax, "star_point_1");
    CheckRange(r.star_point_2, 0, kIntMax, "star_point_2");
    CheckRange(r.star_point_3, 0, kIntMax, "star_point_3");
    m.receivedServerMapCount = r.map_count;
    m.gid = r.gid;
    m.target = static_cast<GoalTarget>(r.game_mode);
    m.moveCount = m.orgMoveCount = r.move_count;
    // Zero moves is a warning and not an error, so such a level still loads.
    if (r.move_count == 0) Warn("move_count is 0; the level gives no moves");
    m.scorePoint = {r.star_point_1, r.star_point_2, r.star_point_3};
    m.bonusOpenConditionLevel = r.res_level;
    m.bonusOpenConditionStarCount = r.res_star;
    InContext("collect_data", [&] {
        if (!r.collect_data.empty()) ReadCollect(m, r.collect_data);
        bool goal = false;
        // The goals are looked at after reading, since a text made only of commas is not empty and
        // still names none.
        for (const MapDataCollectBlock& c : m.collectBlocks) goal = goal || !c.blockType.empty();
        if (!goal) Warn(r.collect_data.empty() ? "is empty; the level has no goals" : "names no goal; the level has none");
    });
    // A new MapData already holds a sub-board, which Load relies on for a new level. It is removed
    // here so that the list holds just the boards read from records.
    m.listBoardData.clear();
    m.currentBoardDataIndex = 0;
    m.currentLineDataIndex = 0;
}

// The order matters: the header sets the target and empties the board list, the maps fill it, and
// map_mode is read by the target. A failure in any step carries the level and map in its message.
MapData BuildFromRecords(const PacketGameLevelData& r, const std::vector<std::shared_ptr<PacketGameMapData>>& maps) {
    return InContext("level " + std::to_string(r.gid), [&] {
        MapData m;
        ReadLevelHeader(m, r);
        for (const std::shared_ptr<PacketGameMapData>& map : maps) {
            // Null places are skipped and leave no gap, so a sub-board's index can be lower than
            // its mid minus one. With only mid 2 present, that map becomes sub-board 0.
            if (!map) continue;
            MapBoardData b = InContext("map " + std::to_string(map->mid), [&] { return ReadMapRecord(*map); });
            m.listBoardData.push_back(std::make_unique<MapBoardData>(std::move(b)));
        }
        if (m.listBoardData.empty()) Fail("has no map records");
        if (!r.map_mode.empty()) InContext("map_mode", [&] { ReadParam(m, r.map_mode); });
        // Bring-down cells belong to the two bring-down modes; the text carries them only there.
        if (!IsBringDownMode(m.target)) {
            for (auto& b : m.listBoardData) {
                b->bringDownGenerator.Fill(false);
                b->bringDownGoal.Fill(false);
            }
        }
        m.isNewLevel = false;
        return m;
    });
}

// A level can have an entry whose places are all null, for example when the mids of its records
// were out of range. That counts as having no maps.
bool HasMapRecords(int gid) {
    auto it = MapData::dicArrayServerMapData.find(gid);
    if (it == MapData::dicArrayServerMapData.end()) return false;
    for (const auto& map : it->second)
        if (map) return true;
    return false;
}

}  // namespace

namespace leveltext {

// Applies the limits that ReadLevelHeader checks, so the numbers written here pass when the record
// is read again. A failed check throws, so callers run this inside Guard.
PacketGameLevelData WriteLevelRecord(const MapData& m) {
    CheckRange(m.gid, 1, kIntMax, "gid");
    CheckRange(static_cast<int>(m.target), static_cast<int>(GoalTarget::NotAssign),
               static_cast<int>(GoalTarget::CollectCracker), "game_mode");
    CheckRange(m.moveCount, 0, kMaxMoves, "move_count");
    CheckRange(m.SubMapCount(), 0, MapData::MaxSubMapCount, "map_count");
    CheckRange(m.bonusOpenConditionLevel, 0, kIntMax, "res_level");
    CheckRange(m.bonusOpenConditionStarCount, 0, kIntMax, "res_star");
    for (int i = 0; i < 3; ++i) CheckRange(m.scorePoint[i], 0, kIntMax, "star_point_" + std::to_string(i + 1));
    PacketGameLevelData p;
    p.gid = m.gid;
    p.game_mode = static_cast<int>(m.target);
    p.move_count = m.moveCount;
    // The count comes from the sub-boards held now, not from receivedServerMapCount, so boards
    // added or removed in the editor are counted.
    p.map_count = m.SubMapCount();
    p.res_level = m.bonusOpenConditionLevel;
    p.res_star = m.bonusOpenConditionStarCount;
    p.star_point_1 = m.scorePoint[0];
    p.star_point_2 = m.scorePoint[1];
    p.star_point_3 = m.scorePoint[2];
    p.collect_data = InContext("collect_data", [&] { return WriteCollect(m); });
    p.map_mode = InContext("map_mode", [&] { return WriteParam(m); });
    p.ab_test = "a";
    p.arrival_time = 0;
    return p;
}

}  // namespace leveltext

// Uses the same writer as WriteLevelRecord, so this text and the collect_data of a full record
// agree. A failed check comes back in the result and is not thrown.
LevelResult<std::string> MapData::GetCollectJsonFormat() const {
    return Guard([&] { return InContext("collect_data", [&] { return WriteCollect(*this); }); });
}

LevelResult<std::string> MapData::GetParamJsonFormat() const {
    return Guard([&] { return InContext("map_mode", [&] { return WriteParam(*this); }); });
}

// Builds a level from the records passed in and leaves the tables alone. A failure is logged here
// and also returned, so callers need not log it again.
LevelResult<MapData> MapData::FromRecords(const PacketGameLevelData& record,
                                          const std::vector<std::shared_ptr<PacketGameMapData>>& maps) {
    auto result = Guard([&] { return BuildFromRecords(record, maps); });
    if (!result) engine::Log::Error("Level text: " + result.error());
    return result;
}

LevelResult<MapData> MapData::Load(int newGid) {
    auto result = Guard([&]() -> MapData {
        // With no level table at all the result is a fresh level marked as new, not an error. An
        // id missing from a filled table does fail, just below.
        if (dicServerGameData.empty()) {
            MapData m;
            m.isNewLevel = true;
            m.listBoardData[0]->isNewMap = true;
            return m;
        }
        auto it = dicServerGameData.find(newGid);
        if (it == dicServerGameData.end() || !it->second)
            Fail("level " + std::to_string(newGid) + " is not in the level table");
        // Outside the editor a level without maps goes on to BuildFromRecords, which fails with
        // "has no map records".
        if (!HasMapRecords(newGid) && hooks.isMapToolScene && hooks.isMapToolScene()) {
            // The editor keeps the level's rules and lets its user rebuild the board.
            MapData m;
            // Reading the header empties the board list, so the level returned here has no
            // sub-boards, and code that uses one must add it first.
            InContext("level " + std::to_string(newGid), [&] { ReadLevelHeader(m, *it->second); });
            if (hooks.onMapToolBoardDataLost) hooks.onMapToolBoardDataLost();
            return m;
        }
        auto maps = dicArrayServerMapData.find(newGid);
        // A named empty list lets both sides of the choice below be references, so the level's map
        // list is passed on without being copied.
        static const std::vector<std::shared_ptr<PacketGameMapData>> none;
        return BuildFromRecords(*it->second, maps == dicArrayServerMapData.end() ? none : maps->second);
    });
    if (!result) engine::Log::Error("Level text: " + result.error());
    return result;
}
