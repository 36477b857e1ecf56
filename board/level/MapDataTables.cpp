// The static level and map tables: intake, queries, and the editor's level and sub-board edits.
#include <algorithm>

#include "board/level/LevelText.h"
#include "board/level/MapData.h"
#include "board/level/MapDataTextInternal.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "engine/Log.h"

using namespace leveltext;

// ---- intake ----

// Each load of a table fills the tables anew with the same ids (the bot loads them twice a
// play): the entries of the tables before are taken over (node handles), not freed and made
// again. What the tables hold afterwards is as if they were cleared first.
namespace {

// The key must be greater than the keys already in the map; callers test this first and use a
// plain emplace otherwise. The key of an extracted node may be changed because the node is outside
// any tree at that moment. Once the spare nodes run out, new entries are allocated.
template <class Map, class Value>
typename Map::iterator PutAtEnd(Map& map, Map& spare, int key, const Value& value) {
    if (spare.empty()) return map.emplace_hint(map.end(), key, value);
    auto node = spare.extract(spare.begin());
    node.key() = key;
    node.mapped() = value;
    return map.insert(map.end(), std::move(node));
}

using MapList = std::vector<std::shared_ptr<PacketGameMapData>>;

// An entry of `count` empty map places.
std::map<int, MapList>::iterator PutMapsAtEnd(std::map<int, MapList>& map, std::map<int, MapList>& spare, int key,
                                              std::size_t count) {
    if (spare.empty()) return map.try_emplace(map.end(), key, count);
    auto node = spare.extract(spare.begin());
    node.key() = key;
    // Assigning nulls drops the old map records but lets the vector keep its storage, which is the
    // gain over a new entry. Without it, places with no record this time would still show maps of
    // the earlier load.
    node.mapped().assign(count, nullptr);
    return map.insert(map.end(), std::move(node));
}

}  // namespace

// Replaces the whole level table and then works out MaxEpisode from it. Null records are skipped.
void MapData::ReceiveServerGameData(const std::vector<std::shared_ptr<PacketGameLevelData>>& lists) {
    auto spare = std::move(dicServerGameData);
    // A moved-from map is only promised to be valid, not empty, so it is cleared before the new
    // entries go in.
    dicServerGameData.clear();
    MaxEpisode = 1;
    // The first record of an id wins; the tables list ids in order, so each goes at the end.
    for (const auto& record : lists) {
        if (!record) continue;
        // An id that is not above the last one is out of order or a duplicate and takes the plain
        // emplace, which leaves a present entry alone. With ids 5, 7, 7 the second 7 ends here and
        // the first record stays.
        if (!dicServerGameData.empty() && record->gid <= dicServerGameData.rbegin()->first)
            dicServerGameData.emplace(record->gid, record);
        else
            PutAtEnd(dicServerGameData, spare, record->gid, record);
    }
    spare.clear();
    int highest = 0;
    // Levels with ids of 10000 and above stay in the table but do not raise MaxEpisode.
    for (const auto& [id, record] : dicServerGameData)
        if (id < 10000) highest = std::max(highest, id);
    MaxEpisode = GetEpsidoeNoByLevel(highest);
}

// Sorts the map records into one list per level, with as many places as the level's map_count.
// Places without a record stay null, so readers of the table must expect null entries.
void MapData::ReceiveServerMapData(const std::vector<std::shared_ptr<PacketGameMapData>>& lists) {
    auto spare = std::move(dicArrayServerMapData);
    dicArrayServerMapData.clear();
    // The level table has to be there first, because a map is kept only if its level is known and
    // map_count sets the size of its list.
    if (dicServerGameData.empty() && hooks.loadGameLevelDataFromLocalFile) hooks.loadGameLevelDataFromLocalFile();
    // The maps of a level stand together and levels in order: the last level's entry is
    // looked at first, and a new one goes at the end.
    auto last = dicArrayServerMapData.end();
    for (const auto& record : lists) {
        if (!record) continue;
        if (last != dicArrayServerMapData.end() && last->first == record->gid) {
            auto& maps = last->second;
            // The mid counts from 1, so mid 2 of a level with map_count 3 goes to place 1. A mid
            // outside the list is dropped without a message, and a repeated mid replaces the
            // earlier record, unlike the level table, where the first one wins.
            if (record->mid >= 1 && record->mid <= static_cast<int>(maps.size())) maps[record->mid - 1] = record;
            continue;
        }
        auto level = dicServerGameData.find(record->gid);
        if (level == dicServerGameData.end() || !level->second) continue;
        const int mapCount = level->second->map_count;
        // This must come before the cast to size_t below, where a negative count would turn into a
        // huge size. No entry is made for such a level, so the message appears again for its other
        // maps.
        if (mapCount < 0 || mapCount > MaxSubMapCount) {
            engine::Log::Error("Level table: level " + std::to_string(record->gid) + " map_count " +
                               std::to_string(mapCount) + " out of range 0.." + std::to_string(MaxSubMapCount) +
                               "; its map " + std::to_string(record->mid) + " is skipped");
            continue;
        }
        // If a level's maps come back after another level's, try_emplace returns the entry that is
        // already there, and the maps read before are kept.
        if (!dicArrayServerMapData.empty() && record->gid <= dicArrayServerMapData.rbegin()->first)
            last = dicArrayServerMapData.try_emplace(record->gid, static_cast<std::size_t>(mapCount)).first;
        else
            last = PutMapsAtEnd(dicArrayServerMapData, spare, record->gid, static_cast<std::size_t>(mapCount));
        auto& maps = last->second;
        if (record->mid >= 1 && record->mid <= mapCount) maps[record->mid - 1] = record;
    }
}

// Replaces the record of a level that is already in the table; an unknown gid returns false
// without a message and adds nothing. Only the first record of the reply is used.
bool MapData::UpdateServerGameData(int gid, const std::vector<std::shared_ptr<PacketGameLevelData>>& game) {
    auto it = dicServerGameData.find(gid);
    if (it == dicServerGameData.end()) return false;
    if (game.empty() || !game[0]) {
        engine::Log::Error("Level table: the level reply for level " + std::to_string(gid) + " holds no record");
        return false;
    }
    it->second = game[0];
    return true;
}

bool MapData::UpdateServerMapData(int gid, const std::vector<std::shared_ptr<PacketGameMapData>>& map) {
    auto level = dicServerGameData.find(gid);
    if (level == dicServerGameData.end() || !level->second) {
        engine::Log::Error("Level table: map reply for level " + std::to_string(gid) + ", which has no level record");
        return false;
    }
    // The shorter of map_count and the reply decides the size, and a negative map_count counts as
    // 0. With map_count 3 and a reply of two maps the list has two places, and their mids must be
    // 1 or 2. Records past the count are not looked at.
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(0, level->second->map_count)), map.size());
    // The new list is built aside and moved into the table at the very end, so a bad record leaves
    // the level's present maps as they were.
    std::vector<std::shared_ptr<PacketGameMapData>> maps(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& record = map[i];
        if (!record || record->mid < 1 || static_cast<std::size_t>(record->mid) > count) {
            engine::Log::Error("Level table: map reply for level " + std::to_string(gid) + " has a map record mid " +
                               (record ? std::to_string(record->mid) : std::string("none")) + " outside 1.." +
                               std::to_string(count));
            return false;
        }
        maps[record->mid - 1] = record;
    }
    dicArrayServerMapData[gid] = std::move(maps);
    return true;
}

bool MapData::AddNewServerData(int newGid, const MapData& mapData) {
    if (dicServerGameData.count(newGid)) {
        engine::Log::Error("Level table: level " + std::to_string(newGid) + " already exists");
        return false;
    }
    // Both records are written before either table is touched, so a level that fails a check adds
    // nothing to them.
    auto records = Guard([&] {
        return InContext("level " + std::to_string(newGid), [&] {
            PacketGameLevelData level = WriteLevelRecord(mapData);
            // WriteLevelRecord has taken and checked the gid of mapData itself, so that one must
            // be in range too, even though newGid replaces it here.
            level.gid = newGid;
            if (mapData.listBoardData.empty()) Fail("has no sub-board");
            PacketGameMapData map = InContext("map 1", [&] {
                return WriteMapRecord(newGid, 1, mapData.target, *mapData.listBoardData[0]);
            });
            return std::make_pair(level, map);
        });
    });
    if (!records) {
        engine::Log::Error("Level text: " + records.error());
        return false;
    }
    dicServerGameData[newGid] = std::make_shared<PacketGameLevelData>(records.value().first);
    dicArrayServerMapData[newGid] = {std::make_shared<PacketGameMapData>(records.value().second)};
    return true;
}

// ---- queries ----

GoalTarget MapData::GetGoalTarget(int level) {
    auto it = dicServerGameData.find(level);
    if (it == dicServerGameData.end() || !it->second) return GoalTarget::Score;
    return static_cast<GoalTarget>(it->second->game_mode);
}

// Looks for one of four goal codes in the raw collect_data of a Score level. One match is enough,
// and the count beside the code is not examined.
bool MapData::IsCollectMakeSpecial(int level) {
    auto it = dicServerGameData.find(level);
    if (it == dicServerGameData.end() || !it->second || it->second->game_mode != static_cast<int>(GoalTarget::Score))
        return false;
    for (const std::string& part : Split(it->second->collect_data, ',')) {
        const std::vector<std::string> kv = Split(part, ':');
        // A part that is not code:count is passed over here, whereas ReadCollect fails on one that
        // is not empty.
        if (kv.size() != 2) continue;
        if (kv[0] == "N0B" || kv[0] == "N0H" || kv[0] == "N0L" || kv[0] == "N0W") return true;
    }
    return false;
}

bool MapData::IsHardLevel(int level) {
    auto it = dicServerGameData.find(level);
    if (it == dicServerGameData.end() || !it->second) return false;
    return it->second->res_level == 1 || it->second->res_level == 3;
}

// One is taken off before the division so that the last level of an episode stays in it. If an
// episode had 20 levels, level 20 would give 19 / 20 + 1 = 1 and level 21 would give 20 / 20 + 1 =
// 2.
int MapData::GetEpsidoeNoByLevel(int level) { return (level - 1) / LEVEL_NORMAL_COUNT_PER_EPISODE + 1; }

// ---- editor edits ----

void MapData::AddNewSubMap() {
    // The board goes at the end, so the indexes of the other boards and the current selection do
    // not change.
    listBoardData.push_back(std::make_unique<MapBoardData>());
    listBoardData.back()->isNewMap = true;
}

void MapData::RemoveSubMap(int subMapIndex) {
    // The last remaining sub-board cannot be removed, and an index outside the list is ignored.
    if (SubMapCount() <= 1 || subMapIndex < 0 || subMapIndex >= SubMapCount()) return;
    listBoardData.erase(listBoardData.begin() + subMapIndex);
    // After the erase the old index may lie past the end or name another board, so the selection
    // goes back to the first one.
    currentBoardDataIndex = 0;
    currentLineDataIndex = 0;
}

void MapData::SetCurrentOneMap() {
    MapBoardData& current = CurrentMapBoardData();
    std::unique_ptr<MapBoardData> kept;
    // The current board is moved out before the list is cleared; otherwise the clear would destroy
    // it. The loop compares addresses, so it finds the board wherever it stands in the list.
    for (auto& b : listBoardData)
        if (b.get() == &current) kept = std::move(b);
    listBoardData.clear();
    listBoardData.push_back(std::move(kept));
}

void MapData::MapToolReset() {
    // Only the first goal is replaced; goals in the other places stay.
    collectBlocks[0] = MapDataCollectBlock("O2.1", 555);
    MapBoardData& board = CurrentMapBoardData();
    // Gives the cell with the highest y in each column a generator drop list.
    for (int x = 0; x < MaxWidth; ++x) board.AddGeneratorDropList(BoardPosition(x, MaxHeight - 1));
}

// Pastes one level's content into the editor under another level's id. The tables lend their
// places only while the editor's level is built, so on success the result is in main, or wherever
// the level-change hook puts it, and toGid's table entries are as before. Failures return before
// the tables are changed.
bool MapData::CopyAndPasteGameData(int toGid, int fromGid) {
    auto toRecord = dicServerGameData.find(toGid);
    auto fromRecord = dicServerGameData.find(fromGid);
    if (toRecord == dicServerGameData.end() || !toRecord->second || fromRecord == dicServerGameData.end() ||
        !fromRecord->second) {
        engine::Log::Error("Level paste: level " + std::to_string(toGid) + " or " + std::to_string(fromGid) +
                           " is not in the level table");
        return false;
    }
    auto from = Load(fromGid);
    if (!from) return false;
    // The source goes through a full load and write, so its level record is checked against the
    // reader's and the writer's limits before anything is swapped.
    auto pasted = Guard([&] { return WriteLevelRecord(from.value()); });
    if (!pasted) {
        engine::Log::Error("Level paste: " + pasted.error());
        return false;
    }
    const int pastedMapCount = fromRecord->second->map_count;

    // 1.-2. the pasted records stand in for toGid's while the editor builds the level
    std::shared_ptr<PacketGameLevelData> oldRecord = toRecord->second;
    // The written record carries the source's gid; the target's gid is put back so that the built
    // level keeps its own identity.
    pasted.value().gid = oldRecord->gid;
    toRecord->second = std::make_shared<PacketGameLevelData>(pasted.value());

    auto oldMapsIt = dicArrayServerMapData.find(toGid);
    // Remembers whether toGid had an entry at all, so that the last step can tell restoring a list
    // from removing an entry that was added here.
    const bool hadMaps = oldMapsIt != dicArrayServerMapData.end();
    std::vector<std::shared_ptr<PacketGameMapData>> oldMaps;
    if (hadMaps) oldMaps = std::move(oldMapsIt->second);
    std::vector<std::shared_ptr<PacketGameMapData>> clones(static_cast<std::size_t>(std::max(0, pastedMapCount)));
    if (auto fromMaps = dicArrayServerMapData.find(fromGid); fromMaps != dicArrayServerMapData.end()) {
        for (std::size_t i = 0; i < clones.size() && i < fromMaps->second.size(); ++i) {
            if (!fromMaps->second[i]) continue;
            // The maps are cloned because their gid is rewritten on the next line; sharing them
            // would change the source level's own records.
            clones[i] = fromMaps->second[i]->Clone();
            clones[i]->gid = toGid;
        }
    }
    dicArrayServerMapData[toGid] = std::move(clones);

    // 3. the editor switches to its level, built from the stand-ins
    const int editorGid = main ? main->gid : toGid;
    if (hooks.changeMapToolLevel) {
        // The hook takes the switch over when it is set. Without it the level is loaded here, and
        // if that load fails main keeps the level it had.
        hooks.changeMapToolLevel(editorGid);
    } else if (auto level = Load(editorGid)) {
        main = std::make_shared<MapData>(level.take());
    }

    // 4. sub-boards past the old level's count are new to it
    if (main) {
        // The build took this count from the pasted record, so it is set back to the old level's.
        // With an old count of 1 and a pasted count of 3, sub-boards 1 and 2 are marked new and
        // sub-board 0 is not.
        main->receivedServerMapCount = oldRecord->map_count;
        for (int i = std::max(0, oldRecord->map_count); i < pastedMapCount && i < main->SubMapCount(); ++i)
            main->listBoardData[i]->isNewMap = true;
    }

    // 5. the tables get their own records back
    dicServerGameData[toGid] = oldRecord;
    if (hadMaps) dicArrayServerMapData[toGid] = std::move(oldMaps);
    else dicArrayServerMapData.erase(toGid);
    return true;
}
