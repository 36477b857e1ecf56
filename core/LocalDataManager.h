#pragma once
// The table files: each name is the shipped resource "table/" + name, which the game reads,
// and the file of an enciphered copy in the persistent folder, which is written after a table
// arrives from the game server and never read back.
#include <optional>
#include <string>
#include <string_view>

#include "core/ResPacket.h"

namespace engine {
enum class SystemLanguage;
}

class LocalDataManager {
public:
    static constexpr const char* FILE_NAME_TABLE_VERSION = "TableVersion";
    static constexpr const char* FILE_NAME_TABLE_SPEC_COIN = "SpecCoin";
    static constexpr const char* FILE_NAME_TABLE_SPEC_ITEM = "SpecItem";
    static constexpr const char* FILE_NAME_TABLE_OPTION = "Option";
    static constexpr const char* FILE_NAME_TABLE_LEVEL_DATA = "LevelData";
    static constexpr const char* FILE_NAME_TABLE_MAP_DATA = "MapData";

    // "Lang" + the language's file code.
    static std::string GetLangFileName(engine::SystemLanguage language);
    // The shipped "table/" + fileName, "" when there is none. The persistent folder is never
    // read, whatever the flag.
    // When set, "LevelData" and "MapData" are read from this folder instead of the shipped
    // "table/" (the level editor's tables).
    static inline std::string levelTableFolder;
    static std::string GetFileContents(std::string_view fileName, bool onlyPersistentPath = false);
    // The state of the shipped "table/" + fileName (Resources::TextStamp): equal answers mean
    // its contents are as they were. Nullopt when there is none, or when the file changed
    // so lately (within the last seconds) that its times could not tell a new write apart.
    static std::optional<std::string> GetFileStamp(std::string_view fileName);
    // The shipped table-version record; none when its text is empty or does not parse.
    static std::optional<ResPacketCheckTableVersion> GetTableVersion();
    static void SaveTableVersion(ResPacketCheckTableVersion version);
    // Writes the enciphered copy of a table into the persistent folder (replacing one there).
    // Nothing for an empty name or text; a failure is logged and leaves no copy.
    static void SaveFile(bool isResourcesFolder, std::string_view fileName, std::string_view jsonData);
    // Whether the copy of a game-server table ("coin", "item", "option", "game", "map") exists.
    static bool ExistLocalTableFile(std::string_view tableName);
    static std::string RemoveFileNameExtension(std::string_view name);
};
