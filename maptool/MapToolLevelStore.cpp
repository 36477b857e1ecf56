/*
 * Answers load and save requests from two tables, levels and maps, held in memory and kept as JSON
 * files in one folder. A save starts with save_game, which stages the level record, and continues
 * with save_map requests until map_count maps have arrived. Commit then builds new tables, writes
 * both through StagePair and FinishPair, and replaces those in memory last. The commit mark
 * between these two steps lets Open finish an interrupted write or drop it, so the two files
 * change together. Seed uses the same steps to fill a new folder.
 */
#include "maptool/MapToolLevelStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "board/level/TableText.h"
#include "engine/Log.h"

namespace vantrel::qm::maptool {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

const char* const kLevelStoreTempSuffix = ".new";

LevelResult<bool> LevelStoreFail(std::string text) {
    engine::Log::Error("Level store: " + text);
    return LevelResult<bool>::Fail(std::move(text));
}

// Writes text to path and flushes it to the disk before returning.
LevelResult<bool> LevelStoreWriteFlushed(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return LevelStoreFail("cannot write " + path.string() + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A call interrupted by a signal is repeated. A short write is normal too: if 4 of 10
        // bytes were taken, the next call sends the remaining 6 from offset 4.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is taken before close, which may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return LevelStoreFail("cannot write " + path.string() + ": " + why);
        }
        done += static_cast<size_t>(n);
    }
    // Both calls are made in any case, so a failed flush still closes the descriptor.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) return LevelStoreFail("cannot flush " + path.string());
    return LevelResult<bool>::Ok(true);
}

// Makes the renames and removals in folder durable.
void LevelStoreSyncFolder(const fs::path& folder) {
    // Flushing a file does not by itself make its folder entry durable, so the folder is flushed
    // as well. Failure is not reported to the callers.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

LevelResult<Json> LevelStoreReadTable(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return LevelResult<Json>::Fail("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad text gives a discarded value, which the next line turns into
    // an ordinary failure.
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_array()) return LevelResult<Json>::Fail(path.string() + " is not a JSON array");
    return LevelResult<Json>::Ok(std::move(j));
}

// The temporary file lies beside its table, so the later rename stays within one file system and
// replaces the table in one step.
fs::path LevelStoreTemp(const fs::path& folder, const char* table) {
    return folder / (std::string(table) + kLevelStoreTempSuffix);
}

// The optional "gid" of a load request; 0 for all levels.
int LevelStoreRequestedGid(const Json& request) {
    // A gid that is not an integer counts as missing. For the loads that means all levels; for
    // save_map it means failure, as SaveGame does not stage a gid of 0.
    auto it = request.find("gid");
    if (it == request.end() || !it->is_number_integer()) return 0;
    return it->get<int>();
}

std::string LevelStoreRequestType(const Json& request) {
    auto it = request.find("type");
    return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

LevelResult<bool> MapToolLevelStore::StagePair(const fs::path& folder, const std::string& levelText,
                                               const std::string& mapText) {
    // A mark left from before would make a later open rename these half-written files.
    std::error_code ec;
    fs::remove(folder / kCommitMark, ec);
    if (auto r = LevelStoreWriteFlushed(LevelStoreTemp(folder, kLevelTable), levelText); !r) return r;
    if (auto r = LevelStoreWriteFlushed(LevelStoreTemp(folder, kMapTable), mapText); !r) return r;
    // Written last, after both files are flushed, so the mark means that both are whole. After a
    // stop before this line Open finds no mark and removes the temporary files.
    if (auto r = LevelStoreWriteFlushed(folder / kCommitMark, "LevelData MapData\n"); !r) return r;
    LevelStoreSyncFolder(folder);
    return LevelResult<bool>::Ok(true);
}

// Can be run again after a stop partway. If LevelData was already renamed, its temporary file is
// gone, so the second run skips it and renames just MapData.
LevelResult<bool> MapToolLevelStore::FinishPair(const fs::path& folder) {
    std::error_code ec;
    for (const char* table : {kLevelTable, kMapTable}) {
        const fs::path temp = LevelStoreTemp(folder, table);
        if (!fs::exists(temp, ec)) continue;  // renamed before a stop
        fs::rename(temp, folder / table, ec);
        if (ec) return LevelStoreFail("cannot replace " + (folder / table).string() + ": " + ec.message());
    }
    // The renames must be durable before the mark goes. Otherwise a power loss could keep the
    // removal and lose a rename, and Open would then discard the new table.
    LevelStoreSyncFolder(folder);
    fs::remove(folder / kCommitMark, ec);
    if (ec) return LevelStoreFail("cannot remove " + (folder / kCommitMark).string() + ": " + ec.message());
    LevelStoreSyncFolder(folder);
    return LevelResult<bool>::Ok(true);
}

LevelResult<bool> MapToolLevelStore::Seed(const fs::path& folder, const fs::path& shipped) {
    std::error_code ec;
    // Ok(false) means the folder was left alone. A mark counts as content too, since Open can
    // still finish that pair.
    if (fs::exists(folder / kLevelTable, ec) || fs::exists(folder / kCommitMark, ec)) return LevelResult<bool>::Ok(false);
    fs::create_directories(folder, ec);
    if (ec) return LevelStoreFail("cannot make " + folder.string() + ": " + ec.message());
    // Both sources are read before either table is written, so an unreadable one leaves no
    // half-seeded pair.
    std::string texts[2];
    int i = 0;
    for (const char* table : {kLevelTable, kMapTable}) {
        std::ifstream in(shipped / table, std::ios::binary);
        if (!in) return LevelStoreFail("cannot read " + (shipped / table).string());
        std::stringstream text;
        text << in.rdbuf();
        texts[i++] = text.str();
    }
    if (auto r = StagePair(folder, texts[0], texts[1]); !r) return r;
    if (auto r = FinishPair(folder); !r) return r;
    return LevelResult<bool>::Ok(true);
}

LevelResult<std::unique_ptr<MapToolLevelStore>> MapToolLevelStore::Open(const fs::path& folder) {
    using R = LevelResult<std::unique_ptr<MapToolLevelStore>>;
    std::error_code ec;
    // This must come before the tables are read: with a mark, the newest data may still be in the
    // temporary files.
    if (fs::exists(folder / kCommitMark, ec)) {
        if (auto r = FinishPair(folder); !r) return R::Fail(r.error());
    } else {
        for (const char* table : {kLevelTable, kMapTable}) fs::remove(LevelStoreTemp(folder, table), ec);
    }
    auto store = std::unique_ptr<MapToolLevelStore>(new MapToolLevelStore());
    store->folder_ = folder;
    auto levels = LevelStoreReadTable(folder / kLevelTable);
    if (!levels) return R::Fail(levels.error());
    auto maps = LevelStoreReadTable(folder / kMapTable);
    if (!maps) return R::Fail(maps.error());
    // One bad record fails the whole opening. Skipping it would lose it for good, because Commit
    // writes the full tables back from memory.
    for (const Json& j : levels.value()) {
        auto p = PacketGameLevelData::FromJson(j);
        if (!p) return R::Fail(kLevelTable + std::string(": ") + p.error());
        store->levels_.push_back(p.take());
    }
    for (const Json& j : maps.value()) {
        auto p = PacketGameMapData::FromJson(j);
        if (!p) return R::Fail(kMapTable + std::string(": ") + p.error());
        store->maps_.push_back(p.take());
    }
    return R::Ok(std::move(store));
}

LevelResult<Json> MapToolLevelStore::Handle(const std::string& subUrl, const Json& request) {
    if (!request.is_object()) return LevelResult<Json>::Fail("request \"" + subUrl + "\" is not a JSON object");
    if (subUrl == "load_game") return LoadGame(request);
    if (subUrl == "load_map") return LoadMap(request);
    if (subUrl == "save_game") return SaveGame(request);
    if (subUrl == "save_map") return SaveMap(request);
    engine::Log::Error("Level store: no request \"" + subUrl + "\"");
    return LevelResult<Json>::Fail("no request \"" + subUrl + "\"");
}

// Answers from the committed tables, so a staged save is not visible yet. An unknown gid gives an
// empty list, not a failure.
LevelResult<Json> MapToolLevelStore::LoadGame(const Json& request) const {
    const int gid = LevelStoreRequestedGid(request);
    Json list = Json::array();
    for (const auto& level : levels_)
        if (gid == 0 || level.gid == gid) list.push_back(level.ToJson());
    Json reply;
    reply["game"] = std::move(list);
    return LevelResult<Json>::Ok(std::move(reply));
}

LevelResult<Json> MapToolLevelStore::LoadMap(const Json& request) const {
    const int gid = LevelStoreRequestedGid(request);
    Json list = Json::array();
    for (const auto& map : maps_)
        if (gid == 0 || map.gid == gid) list.push_back(map.ToJson());
    Json reply;
    reply["map"] = std::move(list);
    return LevelResult<Json>::Ok(std::move(reply));
}

LevelResult<Json> MapToolLevelStore::SaveGame(const Json& request) {
    auto level = PacketGameLevelData::FromJson(request);
    if (!level) return LevelResult<Json>::Fail(level.error());
    PacketGameLevelData record = level.take();
    const std::string type = LevelStoreRequestType(request);
    // May be the end iterator; it is dereferenced only for "UP", after that case has been ruled
    // out.
    const auto held = std::find_if(levels_.begin(), levels_.end(), [&](const auto& l) { return l.gid == record.gid; });
    const std::string where = "level " + std::to_string(record.gid);
    if (record.gid <= 0) return LevelResult<Json>::Fail(where + ": no such gid");
    if (record.map_count < 0) return LevelResult<Json>::Fail(where + ": map_count below 0");
    if (type == "IN") {
        if (held != levels_.end()) return LevelResult<Json>::Fail(where + " is already there (\"IN\")");
    } else if (type == "UP") {
        if (held == levels_.end()) return LevelResult<Json>::Fail(where + " is not there (\"UP\")");
        // Not a field of the save: the table's own value stays.
        record.arrival_time = held->arrival_time;
    } else {
        return LevelResult<Json>::Fail(where + ": type \"" + type + "\" is neither \"IN\" nor \"UP\"");
    }
    // A save of this gid that never got all its maps is dropped: this one starts over.
    staged_[record.gid] = Staged{record, type == "IN", false, {}};
    // Without maps to wait for, the save is already complete; otherwise SaveMap commits it when
    // the last one arrives.
    if (record.map_count == 0) {
        if (auto r = Commit(record.gid); !r) return LevelResult<Json>::Fail(r.error());
    }
    Json reply;
    reply["mid"] = "";
    return LevelResult<Json>::Ok(std::move(reply));
}

LevelResult<Json> MapToolLevelStore::SaveMap(const Json& request) {
    const int gid = LevelStoreRequestedGid(request);
    const std::string where = "maps of level " + std::to_string(gid);
    auto staged = staged_.find(gid);
    if (staged == staged_.end()) return LevelResult<Json>::Fail(where + ": no level record before them");
    Staged& save = staged->second;
    Json reply;
    auto del = request.find("del");
    if (del != request.end() && del->is_number_integer() && del->get<int>() == 1) {
        // A clear is accepted only ahead of the first map record. It is just noted here, and
        // Commit does the removing.
        if (!save.maps.empty()) return LevelResult<Json>::Fail(where + ": clear after a map record");
        save.clearAll = true;
        reply["mid"] = "";
        return LevelResult<Json>::Ok(std::move(reply));
    }
    if (static_cast<int>(save.maps.size()) >= save.level.map_count)
        return LevelResult<Json>::Fail(where + ": more than map_count " + std::to_string(save.level.map_count));
    auto map = PacketGameMapData::FromJson(request);
    if (!map) return LevelResult<Json>::Fail(map.error());
    PacketGameMapData record = map.take();
    const std::string type = LevelStoreRequestType(request);
    // A mid of 0 asks for a new map and needs "IN"; a positive one names its map and needs "UP".
    const std::string wantType = record.mid == 0 ? "IN" : "UP";
    if (record.mid < 0 || type != wantType)
        return LevelResult<Json>::Fail(where + ": mid " + std::to_string(record.mid) + " with type \"" + type + "\"");
    if (record.mid == 0) {
        // The next free mid over what stays of the level and what this save has added.
        int top = 0;
        if (!save.clearAll && !save.isNew)
            for (const auto& m : maps_)
                if (m.gid == gid) top = std::max(top, m.mid);
        // With stored mids 1, 2 and 5 and a staged 6, the next new map gets 7. After a clear the
        // stored ones no longer count, so the first new map gets 1.
        for (const auto& m : save.maps) top = std::max(top, m.mid);
        record.mid = top + 1;
    }
    // Read before the record is moved into the list on the next line.
    reply["mid"] = std::to_string(record.mid);
    save.maps.push_back(std::move(record));
    // The reply to the last map is sent only after the tables are on disk, so a failed commit
    // shows up as the failure of this request.
    if (static_cast<int>(save.maps.size()) == save.level.map_count) {
        if (auto r = Commit(gid); !r) return LevelResult<Json>::Fail(r.error());
    }
    return LevelResult<Json>::Ok(std::move(reply));
}

LevelResult<bool> MapToolLevelStore::Commit(int gid) {
    // Taken out of staged_ before anything is written, so the save is used up even if writing
    // fails, and a retry has to begin with save_game. The gid must be staged, as at() throws
    // otherwise.
    Staged save = std::move(staged_.at(gid));
    staged_.erase(gid);
    // The work is done on copies, so a failed write leaves the tables in memory as they were.
    std::vector<PacketGameLevelData> levels = levels_;
    std::vector<PacketGameMapData> maps = maps_;

    auto held = std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l.gid == gid; });
    if (held != levels.end()) {
        *held = save.level;
    } else {
        auto at = std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l.gid > gid; });
        // Goes before the first higher gid: with levels 1 and 3 held, level 2 lands between them.
        levels.insert(at, save.level);
    }
    // Runs before the new maps are merged, or it would remove them too.
    if (save.clearAll) std::erase_if(maps, [&](const auto& m) { return m.gid == gid; });
    for (const auto& map : save.maps) {
        auto same = std::find_if(maps.begin(), maps.end(), [&](const auto& m) { return m.gid == gid && m.mid == map.mid; });
        if (same != maps.end()) {
            *same = map;
            continue;
        }
        // After the level's last map, or before the first map of a later level.
        auto at = std::find_if(maps.begin(), maps.end(),
                               [&](const auto& m) { return m.gid > gid || (m.gid == gid && m.mid > map.mid); });
        // With maps (gid 2, mid 1), (2, 3) and (3, 1), a new (2, 2) goes before (2, 3), and a new
        // (2, 4) before (3, 1).
        maps.insert(at, map);
    }

    Json levelTable = Json::array();
    for (const auto& l : levels) levelTable.push_back(l.ToJson());
    Json mapTable = Json::array();
    for (const auto& m : maps) mapTable.push_back(m.ToJson());
    if (auto r = StagePair(folder_, LevelTableText(levelTable), LevelTableText(mapTable)); !r) return r;
    if (auto r = FinishPair(folder_); !r) return r;
    // Reached only when both files are in place, so the loads do not serve a save whose write was
    // reported as failed.
    levels_ = std::move(levels);
    maps_ = std::move(maps);
    return LevelResult<bool>::Ok(true);
}

}  // namespace vantrel::qm::maptool
