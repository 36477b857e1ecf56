#pragma once
// The tables the game ships, which the game server could replace: the coin shop, the
// in-game shop, the option table, the level and map tables (handed to the level data model)
// and the language table of the puzzle screens; with their look-ups.
//
// The tables load once per run from the shipped "table/" files: the profile asks for them
// when it starts, the boot for the language table. A table that is missing stays empty; one
// that does not parse stays as it was, and its loader answers false with an error line.
// Main thread only.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LiteDailyBonusTable.h"
#include "core/MonoSingleton.h"
#include "core/PacketDataSpec.h"
#include "core/ResPacket.h"
#include "core/ServerItemIndex.h"
#include "core/model/BoosterType.h"
#include "engine/platform/Device.h"

namespace engine {
class Text;
}

class ServerDataTable : public MonoSingleton<ServerDataTable> {
public:
    // Placeholders of GetLangValueParam, in the order of listLangConvertFormatType.
    enum class LangConvertFormatType : int {
        Level = 0,
        Point,
        Star,
        Count,
        Episode,
        Stage,
        Name,
        UserName,
        ItemName,
        Currentcy,
        Time,
        Sale,
        Coin,
        Token,
    };

    static constexpr const char* FaqUrlSetting = "support.faqUrl";

    static inline int MAX_LEVEL = 700;

    std::map<int, PacketDataSpecCoin> m_dicTableCoin;
    std::map<int, PacketDataSpecItemData> m_dicTableItemShop;
    std::map<std::string, std::string, std::less<>> m_dicTableOption;
    std::map<std::string, PacketDataLanguageData, std::less<>> m_dicTableLang;

    int SessionTimeMinute = 10;
    bool EnableVantrelCrossPromotion = false;
    std::array<int, 8> TutorialOpenLevel{};
    int InterstitalGameClearCount = 5;
    bool EnableAndroidAppQuitCrossPromotionPopup = false;
    // The customer-service help page.
    std::string faqCsUrl;
    LiteDailyBonusTable dailyBonusTable;
    std::vector<std::string> listLangConvertFormatType;
    // Tables loaded in this run (file names), from the shipped files or a server reply.
    std::vector<std::string> listLoadedTable;
    // The game server's reply while it is applied.
    std::shared_ptr<ResPacketLoadGameTable> serverTable;
    // Built on first use from "LOCAL_PUSH_ENABLE_INDEX".
    std::optional<std::vector<int>> listEnabledLocalPushIndex;

    ServerDataTable();

    // ---- loading ----
    // Every table not yet loaded in this run from the shipped files; the copies of the
    // tables a server reply brought. False when a table failed to parse.
    bool LoadTableFromLocalFile();
    // The language table of the system language, English when it has none. False when no
    // table was read (none shipped, or the text does not parse): the table is kept as it was.
    bool LoadLangTableFromLocalFile();
    void SetTable(std::shared_ptr<ResPacketLoadGameTable> reply);
    void InitTable() { listLoadedTable.clear(); }

    // Each replaces its table; nothing for no list.
    void LoadTableSpecCoin(const std::vector<PacketDataSpecCoin>* list);
    void LoadTableSpecItem(const PacketDataSpecItem* item);
    void LoadTableSpecOption(const std::vector<PacketDataOption>* list);
    // The shipped option table.
    bool LoadTableSpecOption();
    void LoadTableSpecGameLevelData(const std::vector<std::shared_ptr<PacketGameLevelData>>* list);
    void LoadTableSpecGameMapData(const std::vector<std::shared_ptr<PacketGameMapData>>* list);
    // The shipped level and map tables, to the level data model.
    bool LoadGameLevelDataFromLocalFile();
    bool LoadGameMapDataFromLocalFile();
    void LoadLangTable(const std::vector<PacketDataLanguageData>& list);

    // ---- look-ups ----
    static std::string GetLangCode(engine::SystemLanguage language);
    static std::string GetLangCode();
    // The text, trimmed, with each backslash-n a line break; "" when the key is missing.
    std::string GetLangValue(std::string_view key) const;
    void SetLangValue(engine::Text* text, std::string_view key) const;
    void SetFont(engine::Text* /*text*/) const {}
    // The text with its placeholders filled ("[CURRENCY]" has no argument and stays).
    std::string GetLangValueParam(std::string_view key, int level = 0, int point = 0, int star = 0, int count = 0,
                                  int episode = 0, int stage = 0, const std::string& name = "",
                                  const std::string& userName = "", const std::string& itemName = "",
                                  const std::string& time = "", int sale = 0, int coin = 0, int token = 0) const;
    void SetLangValueParam(engine::Text* text, std::string_view key, int level = 0, int point = 0, int star = 0,
                           int count = 0, int episode = 0, int stage = 0, const std::string& name = "",
                           const std::string& userName = "", const std::string& itemName = "",
                           const std::string& time = "", int sale = 0, int coin = 0, int token = 0) const;

    // Sets the field from the option when it exists: integers parse (0 when they don't),
    // switches are on only for "1", texts are taken as they are.
    void SetOptionValue(std::string_view key, int& field) const;
    void SetOptionValue(std::string_view key, bool& field) const;
    void SetOptionValue(std::string_view key, std::string& field) const;

    int GetTutorialIndex(int level) const;
    static ServerItemIndex GetBoosterItemIndex(BoosterType type);
    static BoosterType GetBoosterTypeFromServerItemIndex(ServerItemIndex index);
    static bool IsLockedLevel(int gid) { return gid > MAX_LEVEL; }
    static int GetLimitLevel() { return MAX_LEVEL; }
    bool IsEnableLocalPush(int index);

    // The integer of an option text: surrounding blanks and a sign allowed; 0 otherwise.
    static int ParseOptionInt(std::string_view text);

protected:
    void Awake() override;

private:
    bool IsLoaded(std::string_view name) const;
    void MarkLoaded(const std::string& name);
    void SaveCopy(const char* name, const std::string& json) const;
};
