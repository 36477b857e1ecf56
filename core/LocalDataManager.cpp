/*
 * Reads tables from the shipped resources, or the level tables from levelTableFolder when it is
 * set, and writes enciphered copies to the persistent folder. GetFileContents and GetFileStamp
 * test for the level folder in the same way, so no stamp is given for text that comes from there.
 * SaveTableVersion goes through SaveFile, and ExistLocalTableFile looks in the place where
 * SaveFile writes.
 */
#include "core/LocalDataManager.h"

#include "core/DataEncryption.h"
#include "core/LangCode.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

std::string LocalDataManager::GetLangFileName(engine::SystemLanguage language) {
    return "Lang" + LangCodeOf(language);
}

namespace {
bool IsLevelTableName(std::string_view fileName) {
    return fileName == LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA || fileName == LocalDataManager::FILE_NAME_TABLE_MAP_DATA;
}
}  // namespace

std::string LocalDataManager::GetFileContents(std::string_view fileName, bool /*onlyPersistentPath*/) {
    if (!levelTableFolder.empty() && IsLevelTableName(fileName)) {
        auto text = engine::Files::ReadText(levelTableFolder + "/" + std::string(fileName));
        // A failed read here gives "" and does not fall back to the shipped table.
        return text ? *text : std::string();
    }
    auto text = engine::Resources::LoadText("table/" + std::string(fileName));
    return text ? *text : std::string();
}

std::optional<std::string> LocalDataManager::GetFileStamp(std::string_view fileName) {
    // Tables outside the data folder are edited while the game runs: never taken as unchanged.
    if (!levelTableFolder.empty() && IsLevelTableName(fileName)) return std::nullopt;
    auto stamp = engine::Resources::TextStamp("table/" + std::string(fileName));
    if (!stamp) return std::nullopt;
    // File times move in steps of a few milliseconds: a file changed in the last seconds could
    // be written again with the same times, so its stamp tells nothing yet.
    constexpr int64_t kSettledNs = 3'000'000'000;
    const int64_t nowNs = static_cast<int64_t>(engine::DateTime::UnixSeconds()) * 1'000'000'000;
    // With the clock at 100 s, a change at 97.5 s is too recent and one at 96 s is settled. A
    // change time ahead of the clock also gives no stamp.
    if (stamp->changedUnixNs > nowNs - kSettledNs) return std::nullopt;
    return std::move(stamp->key);
}

std::optional<ResPacketCheckTableVersion> LocalDataManager::GetTableVersion() {
    std::string text = GetFileContents(FILE_NAME_TABLE_VERSION);
    if (text.empty()) return std::nullopt;
    return engine::ParseRecord<ResPacketCheckTableVersion>(text, "table/TableVersion");
}

void LocalDataManager::SaveTableVersion(ResPacketCheckTableVersion version) {
    // A record without a data version is not written, so a copy saved earlier stays as it is.
    if (version.m_DATA_VERSION.empty()) return;
    // The record is a by-value parameter, so clearing this field leaves the caller's record
    // untouched.
    version.originalJson.clear();
    SaveFile(false, FILE_NAME_TABLE_VERSION, engine::RecordToText(version));
}

void LocalDataManager::SaveFile(bool /*isResourcesFolder*/, std::string_view fileName, std::string_view jsonData) {
    if (fileName.empty() || jsonData.empty()) return;
    // The name is joined through JoinInside, and a refused name ends the save before anything is
    // enciphered or written.
    auto path = engine::Paths::JoinInside(engine::Paths::PersistentDataPath(), fileName);
    if (!path) {
        engine::Log::Error("Vexmarrow LocalDataManager.SaveFile ex: refused file name " + std::string(fileName));
        return;
    }
    // Enciphered first, then written over the old copy in one step, so a failure keeps it.
    std::string cipher = vantrel::DataEncryption::EncryptString(jsonData);
    // An empty cipher text counts as a failure; writing it would replace a good copy with an empty
    // file.
    if (cipher.empty()) {
        engine::Log::Error("Vexmarrow LocalDataManager.SaveFile ex: " + std::string(fileName) + " was not enciphered");
        return;
    }
    if (!engine::Files::WriteText(*path, cipher)) {
        engine::Log::Error("Vexmarrow LocalDataManager.SaveFile ex: cannot write " + *path);
    }
}

bool LocalDataManager::ExistLocalTableFile(std::string_view tableName) {
    const char* file = nullptr;
    if (tableName == "coin") file = FILE_NAME_TABLE_SPEC_COIN;
    else if (tableName == "item") file = FILE_NAME_TABLE_SPEC_ITEM;
    else if (tableName == "option") file = FILE_NAME_TABLE_OPTION;
    else if (tableName == "game") file = FILE_NAME_TABLE_LEVEL_DATA;
    else if (tableName == "map") file = FILE_NAME_TABLE_MAP_DATA;
    // An unknown table name answers false without a look at the disk.
    if (!file) return false;
    auto path = engine::Paths::JoinInside(engine::Paths::PersistentDataPath(), file);
    return path && engine::Files::FileExists(*path);
}

// Cuts the last four characters, meant for a dot and a three-letter extension: "Coin.txt" gives
// "Coin". A name of four characters or fewer gives "".
std::string LocalDataManager::RemoveFileNameExtension(std::string_view name) {
    if (name.size() < 5) return "";
    return std::string(name.substr(0, name.size() - 4));
}
