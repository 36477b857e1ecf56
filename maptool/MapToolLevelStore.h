#pragma once
// The editor's level store: the level tables "LevelData" and "MapData" of one folder, and the
// answers to the editor's requests over them ("load_game", "load_map", "save_game",
// "save_map"). The folder comes from the editor's settings; the store only ever writes its two
// table files (and their temporaries and commit mark) inside it.
//
// A save is staged per gid: the level record, then (when asked) the clear of its maps, then
// "map_count" map records; only when the last map has come do the level and its maps land, in
// one replace of both files. A chain cut short leaves the tables as they were.
//
// Both files are replaced together: each new text goes to a flushed temporary file, then a
// commit mark is written, then the temporaries are renamed over the tables and the mark is
// removed. Opening a folder with a mark finishes the renames; temporaries without a mark are
// dropped. Either way the pair on disk is whole.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/level/LevelResult.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"

namespace vantrel::qm::maptool {

class MapToolLevelStore {
public:
    static constexpr const char* kLevelTable = "LevelData";
    static constexpr const char* kMapTable = "MapData";
    static constexpr const char* kCommitMark = "tables.commit";

    // Opens the tables of folder, first finishing or dropping a replace that was stopped.
    static LevelResult<std::unique_ptr<MapToolLevelStore>> Open(const std::filesystem::path& folder);
    // Copies the two tables of shipped into folder when folder has none yet.
    static LevelResult<bool> Seed(const std::filesystem::path& folder, const std::filesystem::path& shipped);

    // Writes the temporaries and the commit mark of a replace (the first half of WritePair).
    static LevelResult<bool> StagePair(const std::filesystem::path& folder, const std::string& levelText,
                                       const std::string& mapText);
    // Renames staged temporaries over the tables and removes the mark (the second half).
    static LevelResult<bool> FinishPair(const std::filesystem::path& folder);

    // The reply to one request: subUrl is the request's sub-URL without the query ("load_game",
    // ...), request its record. Fails with a text for an unknown sub-URL, a record that does
    // not read, a save out of order or a write that failed; the tables are then unchanged.
    LevelResult<nlohmann::ordered_json> Handle(const std::string& subUrl, const nlohmann::ordered_json& request);

    const std::vector<PacketGameLevelData>& Levels() const { return levels_; }
    const std::vector<PacketGameMapData>& Maps() const { return maps_; }
    const std::filesystem::path& Folder() const { return folder_; }
    // True while a save of gid has its level record but not yet all its maps.
    bool IsStaged(int gid) const { return staged_.count(gid) != 0; }

private:
    struct Staged {
        PacketGameLevelData level;
        bool isNew = false;
        bool clearAll = false;
        std::vector<PacketGameMapData> maps;
    };

    LevelResult<nlohmann::ordered_json> LoadGame(const nlohmann::ordered_json& request) const;
    LevelResult<nlohmann::ordered_json> LoadMap(const nlohmann::ordered_json& request) const;
    LevelResult<nlohmann::ordered_json> SaveGame(const nlohmann::ordered_json& request);
    LevelResult<nlohmann::ordered_json> SaveMap(const nlohmann::ordered_json& request);
    // Lands a complete staged save: both tables rebuilt, written, then kept.
    LevelResult<bool> Commit(int gid);

    std::filesystem::path folder_;
    std::vector<PacketGameLevelData> levels_;  // table order
    std::vector<PacketGameMapData> maps_;      // table order
    std::map<int, Staged> staged_;
};

}  // namespace vantrel::qm::maptool
