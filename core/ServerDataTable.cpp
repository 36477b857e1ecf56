/*
 * Fills the tables for coins, items, options, levels, maps and texts from local files or a server
 * reply, and answers look-ups on them. For coins, items and options both sources end in the same
 * LoadTableSpec methods, which note the table's name in listLoadedTable. Once a name is there,
 * LoadTableFromLocalFile no longer reads that file; for those three it writes the copy from a held
 * reply to disk instead. Level and map records are handed on to MapData. Parsed files are kept in
 * static storage, so they outlive a single ServerDataTable.
 */
#include "core/ServerDataTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/Format.h"
#include "core/GlobalSetting.h"
#include "core/LangCode.h"
#include "core/LocalDataManager.h"
#include "core/PlayerDataManager.h"
#include "engine/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Text.h"

using engine::SystemLanguage;

namespace {

constexpr const char* kLog = "Vexmarrow ServerDataTable.";

// Returns a view into the caller's characters, so the text behind it must outlive the result. Text
// made of blanks alone becomes empty.
std::string_view TrimTableText(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "ba" into "baa" and stops. An empty search text would
// match forever, hence the early return.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Null records are left out, so the array may be shorter than the list. The ordered type keeps
// fields in the order in which ToJson adds them.
template <class Record>
nlohmann::ordered_json RecordsToJson(const std::vector<std::shared_ptr<Record>>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& r : list)
        if (r) out.push_back(r->ToJson());
    return out;
}

// Level or map records of a shipped table: a JSON array, or a reply object holding the array
// under `replyKey`. Records that do not read are skipped and make the answer false.
template <class Record>
bool ReadLevelRecords(const std::string& text, const char* replyKey, const std::string& what,
                      std::vector<std::shared_ptr<Record>>& out, bool& replyForm) {
    auto json = engine::ParseJson(text, what);
    if (!json) {
        engine::Log::Error(std::string(kLog) + what + " ex:the text is no JSON");
        return false;
    }
    const engine::Json* list = nullptr;
    replyForm = json->is_object();
    if (replyForm) {
        // The list pointer refers into the parsed document, which lives until the function
        // returns.
        auto it = json->find(replyKey);
        if (it != json->end() && it->is_array()) list = &*it;
    } else if (json->is_array()) {
        list = &*json;
    }
    if (!list) {
        engine::Log::Error(std::string(kLog) + what + " ex:no list of records");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < list->size(); ++i) {
        auto record = Record::FromJson((*list)[i]);
        if (!record) {
            engine::Log::Error(std::string(kLog) + what + " ex:record " + std::to_string(i) + ": " + record.error());
            // Reading goes on after a bad record: if the fourth of ten does not read, out receives
            // nine, the log names record 3 and the answer is false.
            ok = false;
            continue;
        }
        out.push_back(std::make_shared<Record>(record.take()));
    }
    return ok;
}

// The level and map tables of a text that read whole: every load of the same text (each bot
// play boots anew and loads them up to three times) copies the records out instead of parsing
// the JSON again. Keyed by the whole text, so a changed file parses anew; copies, so that
// what one load's receiver does to its records reaches no later load. A text with a bad
// record is not kept: its errors are logged on every load, as before. While the file's stamp
// (its inode, size and change times) stays the one it had when its text was read, the text
// is not read again either.
template <class Record>
struct ParsedTable {
    // The other fields count only while this is true; it is set last, after all of them have been
    // filled.
    bool valid = false;
    std::string text;
    std::string stamp;  // "": none known
    std::vector<Record> records;
    bool replyForm = false;
};

template <class Record>
void CopyKept(const ParsedTable<Record>& kept, std::vector<std::shared_ptr<Record>>& out, bool& replyForm) {
    // One block of fresh copies that the records share: one allocation, not one a record.
    auto block = std::make_shared<std::vector<Record>>(kept.records);
    out.clear();
    out.reserve(block->size());
    // Each pointer aims at one record but shares ownership of the whole block, so the block stays
    // alive as long as a receiver holds even one of its records.
    for (Record& r : *block) out.emplace_back(block, &r);
    replyForm = kept.replyForm;
}

// The records of a shipped table file; false with `noText` when the file is missing or empty.
template <class Record>
bool LoadLevelRecordsKept(ParsedTable<Record>& kept, const char* fileName, const char* replyKey,
                          const std::string& what, std::vector<std::shared_ptr<Record>>& out, bool& replyForm,
                          bool& noText) {
    noText = false;
    // Taken before the text is read: a write in between makes the next stamp differ.
    const std::optional<std::string> stamp = LocalDataManager::GetFileStamp(fileName);
    // Both stamps must be known and equal. A file without a stamp is read each time and then
    // compared by its text.
    if (kept.valid && stamp && !kept.stamp.empty() && *stamp == kept.stamp) {
        CopyKept(kept, out, replyForm);
        return true;
    }
    const std::string text = LocalDataManager::GetFileContents(fileName);
    if (text.empty()) {
        noText = true;
        return false;
    }
    if (kept.valid && kept.text == text) {
        // Same text under another stamp: the new stamp is taken over, so the next load can skip
        // the reading too.
        kept.stamp = stamp.value_or("");
        CopyKept(kept, out, replyForm);
        return true;
    }
    // Dropped before the parse, so a text that fails leaves nothing kept and the next load parses
    // again.
    kept.valid = false;
    kept.stamp.clear();
    const bool ok = ReadLevelRecords(text, replyKey, what, out, replyForm);
    // The records that did read are still in out; the callers use them in spite of the false.
    if (!ok) return false;
    kept.records.clear();
    kept.records.reserve(out.size());
    // Copies by value, since the receiver of out may change its records after this call.
    for (const auto& r : out) kept.records.push_back(*r);
    kept.text = text;
    kept.stamp = stamp.value_or("");
    kept.replyForm = replyForm;
    kept.valid = true;
    return true;
}

// The small shipped tables (coins, items, options, languages) parse the same text on every
// bot play: the record of a text that read without a log line is kept with that text, and
// each load gets its own copy. A text that logged (a field of the wrong type) parses, and
// logs, on every load as before.
template <class T>
std::optional<T> ParseRecordKept(const std::string& text, const std::string& what) {
    struct Kept {
        std::string text;
        T value;
    };
    // Each type T has its own map, and each name in it holds one text: a changed text replaces the
    // entry instead of adding a second one.
    static std::map<std::string, Kept, std::less<>> kept;
    if (auto it = kept.find(what); it != kept.end() && it->second.text == text) return it->second.value;
    kept.erase(what);
    int logged = 0;
    // Counts log lines of every level during the parse, because a parse can succeed and still log.
    // The listener refers to a local variable, so it has to be removed before the function
    // returns.
    const int listener = engine::Log::AddListener([&logged](engine::LogLevel, const std::string&) { ++logged; });
    std::optional<T> parsed = engine::ParseRecord<T>(text, what);
    engine::Log::RemoveListener(listener);
    if (parsed && logged == 0) kept.emplace(what, Kept{text, *parsed});
    return parsed;
}

// Built on first use and shared by all later loads in the process, whichever ServerDataTable asks.
ParsedTable<PacketGameLevelData>& KeptLevelTable() {
    static ParsedTable<PacketGameLevelData> table;
    return table;
}

ParsedTable<PacketGameMapData>& KeptMapTable() {
    static ParsedTable<PacketGameMapData> table;
    return table;
}

}  // namespace

// The placeholders are matched by position with the values array in GetLangValueParam, so an entry
// added, removed or moved here needs the same change there and in LangConvertFormatType.
ServerDataTable::ServerDataTable()
    : faqCsUrl(engine::Settings::GetString(FaqUrlSetting)),
      listLangConvertFormatType{"[LEVEL]", "[POINT]", "[STAR]", "[COUNT]", "[EPISODE]", "[STAGE]", "[NAME]",
                                "[USER_NAME]", "[ITEM_NAME]", "[CURRENCY]", "[TIME]", "[SALE]", "[COIN]", "[TOKEN]"} {}

void ServerDataTable::Awake() {
    MonoSingleton<ServerDataTable>::Awake();
    // Maps that arrive before any level make the level data model ask for the level table.
    MapData::hooks.loadGameLevelDataFromLocalFile = [] {
        // Looks the instance up at the time of the call instead of capturing this, so the hook
        // holds no pointer to one particular object.
        return ServerDataTable::Instance()->LoadGameLevelDataFromLocalFile();
    };
}

bool ServerDataTable::IsLoaded(std::string_view name) const {
    return std::find(listLoadedTable.begin(), listLoadedTable.end(), name) != listLoadedTable.end();
}

void ServerDataTable::MarkLoaded(const std::string& name) {
    // Keeps each name once, however often its table arrives.
    if (!IsLoaded(name)) listLoadedTable.push_back(name);
}

void ServerDataTable::SaveCopy(const char* name, const std::string& json) const {
    LocalDataManager::SaveFile(false, name, json);
}

// ---- loading ----

bool ServerDataTable::LoadTableFromLocalFile() {
    bool ok = true;

    // A loaded table with a reply still held has its copy written to disk. A loaded table without
    // a reply needs nothing, and its file is not read again.
    if (IsLoaded(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN)) {
        if (serverTable && serverTable->m_SPEC_COIN)
            SaveCopy(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN, engine::RecordToText(*serverTable->m_SPEC_COIN));
    } else {
        std::string text = LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN);
        // A missing or empty file leaves ok as it is; only a text that does not parse counts as a
        // failure. The option and item tables follow the same rule.
        if (!text.empty()) {
            auto list = ParseRecordKept<std::vector<PacketDataSpecCoin>>(text, "table/SpecCoin");
            if (list) LoadTableSpecCoin(&*list);
            else ok = false;
        }
    }

    if (IsLoaded(LocalDataManager::FILE_NAME_TABLE_OPTION)) {
        if (serverTable && serverTable->m_SPEC_OPTION)
            SaveCopy(LocalDataManager::FILE_NAME_TABLE_OPTION, engine::RecordToText(*serverTable->m_SPEC_OPTION));
    } else if (!LoadTableSpecOption()) {
        ok = false;
    }

    if (IsLoaded(LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM)) {
        if (serverTable && serverTable->m_SPEC_ITEM)
            SaveCopy(LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM, engine::RecordToText(*serverTable->m_SPEC_ITEM));
    } else {
        std::string text = LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM);
        if (!text.empty()) {
            auto item = ParseRecordKept<PacketDataSpecItem>(text, "table/SpecItem");
            if (item) LoadTableSpecItem(&*item);
            else ok = false;
        }
    }

    // Here a missing or empty file does count as a failure, unlike for the three tables above. The
    // maps are tried even when the levels failed.
    if (!IsLoaded(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA) && !LoadGameLevelDataFromLocalFile()) ok = false;
    if (!IsLoaded(LocalDataManager::FILE_NAME_TABLE_MAP_DATA) && !LoadGameMapDataFromLocalFile()) ok = false;

    // The reply has served its purpose once its copies are written, so a second call does not
    // write them again.
    serverTable.reset();
    if (!ok) engine::Log::Error(std::string(kLog) + "LoadTableFromLocalFile: a shipped table did not load");
    return ok;
}

// Takes the reply over and keeps it until LoadTableFromLocalFile has saved its parts. A part
// missing from the reply leaves that table as it was, and a null reply changes no table.
void ServerDataTable::SetTable(std::shared_ptr<ResPacketLoadGameTable> reply) {
    serverTable = std::move(reply);
    if (!serverTable) return;
    if (serverTable->m_SPEC_COIN) LoadTableSpecCoin(&*serverTable->m_SPEC_COIN);
    if (serverTable->m_SPEC_ITEM) LoadTableSpecItem(&*serverTable->m_SPEC_ITEM);
    if (serverTable->m_SPEC_OPTION) LoadTableSpecOption(&*serverTable->m_SPEC_OPTION);
    // Levels go before maps: maps arriving first would make MapData ask for the level table from
    // the local file.
    if (serverTable->m_SPEC_GAME) LoadTableSpecGameLevelData(&*serverTable->m_SPEC_GAME);
    if (serverTable->m_SPEC_MAP) LoadTableSpecGameMapData(&*serverTable->m_SPEC_MAP);
}

void ServerDataTable::LoadTableSpecCoin(const std::vector<PacketDataSpecCoin>* list) {
    if (!list) return;
    m_dicTableCoin.clear();
    // Of several records with the same lid the last one stays.
    for (const auto& coin : *list) m_dicTableCoin[coin.lid] = coin;
    MarkLoaded(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN);
}

void ServerDataTable::LoadTableSpecItem(const PacketDataSpecItem* item) {
    if (!item) return;
    m_dicTableItemShop.clear();
    // The four keys exist from the start, so a group without any shop item still gets an empty
    // list rather than no entry.
    std::map<int, std::vector<int>> boosterLists{{7, {}}, {8, {}}, {17, {}}, {18, {}}};
    for (const auto& data : item->shop_ingame) {
        m_dicTableItemShop[data.iid] = data;
        auto list = boosterLists.find(data.iid_seq);
        // Items of other groups are in the shop table only.
        if (list == boosterLists.end()) continue;
        // Lists an iid once, in order of first appearance: items 101, 102 and 101 again with
        // iid_seq 7 give the list 101, 102 under key 7.
        if (std::find(list->second.begin(), list->second.end(), data.iid) == list->second.end())
            list->second.push_back(data.iid);
    }
    // Replaces the whole map, so nothing from an earlier item table lingers in the player data.
    PlayerDataManager::Instance()->dicBoosterItemList = std::move(boosterLists);
    MarkLoaded(LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM);
}

void ServerDataTable::LoadTableSpecOption(const std::vector<PacketDataOption>* list) {
    if (!list) return;
    m_dicTableOption.clear();
    // The push list is derived from the option table, so it is thrown away here and built again on
    // the next IsEnableLocalPush.
    listEnabledLocalPushIndex.reset();
    for (const auto& option : *list) m_dicTableOption[option.option_id] = option.option_value;
    MarkLoaded(LocalDataManager::FILE_NAME_TABLE_OPTION);
    // These calls must follow the filling of the map above. A key that is absent leaves its field
    // untouched, so the field keeps its default or the value of an earlier table.
    SetOptionValue("SESSION_TIME_MINUTE", SessionTimeMinute);
    SetOptionValue("CP_ENABLE", EnableVantrelCrossPromotion);
    // Keys count from 1 and the array from 0: TUTORIAL_LV_1 fills TutorialOpenLevel[0].
    for (size_t i = 0; i < TutorialOpenLevel.size(); ++i)
        SetOptionValue("TUTORIAL_LV_" + std::to_string(i + 1), TutorialOpenLevel[i]);
    SetOptionValue("Interstitial_GameClear_Count", InterstitalGameClearCount);
    dailyBonusTable.SetTableFromOptionTable(*this);
}

bool ServerDataTable::LoadTableSpecOption() {
    std::string text = LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_OPTION);
    // No file is no failure: the option fields simply keep their values.
    if (text.empty()) return true;
    auto list = ParseRecordKept<std::vector<PacketDataOption>>(text, "table/Option");
    if (!list) return false;
    LoadTableSpecOption(&*list);
    return true;
}

void ServerDataTable::LoadTableSpecGameLevelData(const std::vector<std::shared_ptr<PacketGameLevelData>>* list) {
    if (!list) return;
    MapData::ReceiveServerGameData(*list);
    // Written at once, unlike coins, items and options, which wait for LoadTableFromLocalFile. A
    // later start without a reply can then read these levels from the file.
    SaveCopy(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, engine::WriteJson(RecordsToJson(*list)));
    MarkLoaded(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA);
}

void ServerDataTable::LoadTableSpecGameMapData(const std::vector<std::shared_ptr<PacketGameMapData>>* list) {
    if (!list) return;
    MapData::ReceiveServerMapData(*list);
    SaveCopy(LocalDataManager::FILE_NAME_TABLE_MAP_DATA, engine::WriteJson(RecordsToJson(*list)));
    MarkLoaded(LocalDataManager::FILE_NAME_TABLE_MAP_DATA);
}

// Does not mark the table as loaded, so each LoadTableFromLocalFile comes through here again until
// a server table has arrived; the kept records make the repeats cheap.
bool ServerDataTable::LoadGameLevelDataFromLocalFile() {
    engine::Log::Info(std::string(kLog) + "LoadGameLevelDataFromLocalFile");
    std::vector<std::shared_ptr<PacketGameLevelData>> list;
    bool replyForm = false, noText = false;
    bool ok = LoadLevelRecordsKept(KeptLevelTable(), LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, "game",
                                   "LoadGameLevelDataFromLocalFile", list, replyForm, noText);
    // Gives up only when there is nothing to hand on. If some records are bad, the good ones still
    // reach MapData and the answer is false; a valid but empty array is handed on as well and
    // answers true.
    if (noText || (!ok && list.empty())) return false;
    MapData::ReceiveServerGameData(list);
    engine::Log::Info(std::string(kLog) + "LoadGameLevelDataFromLocalFile totalLevel" + (replyForm ? "1:" : "2:") +
                      std::to_string(list.size()));
    return ok;
}

// Follows the same rules as the level loader, with its own kept table and the reply key "map".
bool ServerDataTable::LoadGameMapDataFromLocalFile() {
    engine::Log::Info(std::string(kLog) + "LoadGameMapDataFromLocalFile");
    std::vector<std::shared_ptr<PacketGameMapData>> list;
    bool replyForm = false, noText = false;
    bool ok = LoadLevelRecordsKept(KeptMapTable(), LocalDataManager::FILE_NAME_TABLE_MAP_DATA, "map",
                                   "LoadGameMapDataFromLocalFile", list, replyForm, noText);
    if (noText || (!ok && list.empty())) return false;
    MapData::ReceiveServerMapData(list);
    return ok;
}

bool ServerDataTable::LoadLangTableFromLocalFile() {
    std::string name = "Lang" + GetLangCode();
    std::string text = LocalDataManager::GetFileContents(name);
    // English steps in only for a missing or empty file. A file that has text but does not parse
    // ends in false below, and the language table loaded before stays in place.
    if (text.empty()) {
        name = "LangEN";
        text = LocalDataManager::GetFileContents(name);
    }
    if (text.empty()) return false;
    // The name carries the language code, so the parsed tables of several languages are kept side
    // by side.
    auto list = ParseRecordKept<std::vector<PacketDataLanguageData>>(text, "table/" + name);
    if (!list) {
        engine::Log::Error(std::string(kLog) + "LoadLangTableFromLocalFile: table/" + name + " does not parse");
        return false;
    }
    LoadLangTable(*list);
    return true;
}

void ServerDataTable::LoadLangTable(const std::vector<PacketDataLanguageData>& list) {
    m_dicTableLang.clear();
    for (const auto& record : list) {
        // emplace keeps the first record of a repeated key, whereas in the coin and option tables
        // the last one wins. Records without a key could not be looked up and are left out.
        if (!record.lang_key.empty()) m_dicTableLang.emplace(record.lang_key, record);
    }
}

// ---- look-ups ----

std::string ServerDataTable::GetLangCode(SystemLanguage language) { return LangCodeOf(language); }

std::string ServerDataTable::GetLangCode() { return GetLangCode(GlobalSetting::GetSystemLanguage()); }

std::string ServerDataTable::GetLangValue(std::string_view key) const {
    auto it = m_dicTableLang.find(key);
    // An unknown key gives an empty text, the same answer as a key whose value is blank.
    if (it == m_dicTableLang.end()) return "";
    std::string value(TrimTableText(it->second.lang_value));
    // The table writes a line break as the two characters backslash and n. Converting after the
    // trim keeps such breaks at the start or end of a text, which the trim would otherwise remove.
    ReplaceAll(value, "\\n", "\n");
    return value;
}

void ServerDataTable::SetLangValue(engine::Text* text, std::string_view key) const {
    // An unknown key clears the shown text, while a null text is ignored.
    if (text) text->SetText(GetLangValue(key));
}

std::string ServerDataTable::GetLangValueParam(std::string_view key, int level, int point, int star, int count,
                                               int episode, int stage, const std::string& name,
                                               const std::string& userName, const std::string& itemName,
                                               const std::string& time, int sale, int coin, int token) const {
    std::string v = GetLangValue(key);
    if (v.empty()) return v;
    // One value for each placeholder, in the same order as listLangConvertFormatType. The empty
    // string holds the tenth place, that of [CURRENCY], so that time, sale, coin and token keep
    // their positions.
    const std::string values[] = {FormatValue(level), FormatValue(point),   FormatValue(star),  FormatValue(count),
                                  FormatValue(episode), FormatValue(stage), name,               userName,
                                  itemName,             "",                 time,               FormatValue(sale),
                                  FormatValue(coin),    FormatValue(token)};
    for (size_t i = 0; i < listLangConvertFormatType.size() && i < std::size(values); ++i) {
        // Skipped rather than replaced by the empty value, so this placeholder stays in the text
        // as written.
        if (static_cast<LangConvertFormatType>(i) == LangConvertFormatType::Currentcy) continue;
        const std::string& placeholder = listLangConvertFormatType[i];
        // The brackets belong to the placeholder, so [NAME] does not match inside [USER_NAME].
        if (v.find(placeholder) != std::string::npos) ReplaceAll(v, placeholder, values[i]);
    }
    return v;
}

void ServerDataTable::SetLangValueParam(engine::Text* text, std::string_view key, int level, int point, int star,
                                        int count, int episode, int stage, const std::string& name,
                                        const std::string& userName, const std::string& itemName,
                                        const std::string& time, int sale, int coin, int token) const {
    if (text)
        text->SetText(GetLangValueParam(key, level, point, star, count, episode, stage, name, userName, itemName,
                                        time, sale, coin, token));
}

// Reads the whole text as a decimal number or answers 0, so a caller cannot tell a bad value from
// a real 0. " +15 " gives 15: blanks and the plus sign are removed first because from_chars
// accepts neither. "12a" gives 0 because the parse stops before the end, and a number too large
// for int gives 0 through the error code.
int ServerDataTable::ParseOptionInt(std::string_view text) {
    std::string_view s = TrimTableText(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return 0;
    return value;
}

void ServerDataTable::SetOptionValue(std::string_view key, int& field) const {
    auto it = m_dicTableOption.find(key);
    // A key that is present always writes the field, with 0 if its text is no number.
    if (it != m_dicTableOption.end()) field = ParseOptionInt(it->second);
}

void ServerDataTable::SetOptionValue(std::string_view key, bool& field) const {
    auto it = m_dicTableOption.find(key);
    // Only the exact text "1" means true; nothing is trimmed here, so " 1" and "true" both give
    // false.
    if (it != m_dicTableOption.end()) field = it->second == "1";
}

void ServerDataTable::SetOptionValue(std::string_view key, std::string& field) const {
    auto it = m_dicTableOption.find(key);
    if (it != m_dicTableOption.end()) field = it->second;
}

// Returns the position in TutorialOpenLevel, counted from 0, so a level set by TUTORIAL_LV_3 gives
// 2. If two entries name the same level the first one wins, and -1 means that no tutorial opens at
// this level.
int ServerDataTable::GetTutorialIndex(int level) const {
    for (size_t i = 0; i < TutorialOpenLevel.size(); ++i)
        if (TutorialOpenLevel[i] == level) return static_cast<int>(i);
    return -1;
}

// The counterpart of GetBoosterTypeFromServerItemIndex: a booster with an item needs a line in
// both switches, or converting there and back loses it.
ServerItemIndex ServerDataTable::GetBoosterItemIndex(BoosterType type) {
    switch (type) {
        case BoosterType::Hammer: return ServerItemIndex::BoosterHammer;
        case BoosterType::CandyPack: return ServerItemIndex::BoosterCandyPack;
        case BoosterType::HBomb: return ServerItemIndex::BoosterHBomb;
        case BoosterType::VBomb: return ServerItemIndex::BoosterVBomb;
        default: return ServerItemIndex::None;  // the shuffle has no item of its own
    }
}

BoosterType ServerDataTable::GetBoosterTypeFromServerItemIndex(ServerItemIndex index) {
    switch (index) {
        case ServerItemIndex::BoosterHammer: return BoosterType::Hammer;
        case ServerItemIndex::BoosterCandyPack: return BoosterType::CandyPack;
        case ServerItemIndex::BoosterHBomb: return BoosterType::HBomb;
        case ServerItemIndex::BoosterVBomb: return BoosterType::VBomb;
        // Any item that is not one of the four boosters ends here, None included.
        default: return BoosterType::NONE;
    }
}

bool ServerDataTable::IsEnableLocalPush(int index) {
    if (!listEnabledLocalPushIndex) {
        // Created before the look-up, so a missing option is remembered as an empty list and not
        // searched for on every call.
        listEnabledLocalPushIndex.emplace();
        auto it = m_dicTableOption.find("LOCAL_PUSH_ENABLE_INDEX");
        if (it != m_dicTableOption.end()) {
            std::string_view rest = it->second;
            for (;;) {
                size_t comma = rest.find(',');
                // For "1,3" the first pass finds the comma at 1, adds 1 and leaves "3". The second
                // finds no comma, so substr takes all that remains, 3 is added and the loop ends.
                // Blanks around a number do no harm, since ParseOptionInt trims them.
                listEnabledLocalPushIndex->push_back(ParseOptionInt(rest.substr(0, comma)));
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
        }
    }
    const auto& list = *listEnabledLocalPushIndex;
    return std::find(list.begin(), list.end(), index) != list.end();
}
