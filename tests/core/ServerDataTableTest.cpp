/*
 * Checks how ServerDataTable and its neighbours turn table files, server replies and option texts
 * into the values the game reads. Tables come from the shipped data unless a test calls DataFolder
 * and writes files of its own, and a reply given to SetTable takes precedence for the tables it
 * holds. Coin, option and item tables load once until InitTable; language, level and map tables
 * answer each load anew, though parsed records are kept between loads. Results land in statics and
 * singletons, so tests reset what they change and reload before they compare.
 */
#include "core/ServerDataTable.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/DataEncryption.h"
#include "core/LocalDataManager.h"
#include "core/NGlobalKeyValue.h"
#include "core/PlayerDataManager.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "tests/core/StoreFixture.h"

namespace {

class ServerDataTableTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::Settings::Set("device.systemLanguage", "English");
        // Fetched after the base set-up and kept as a plain pointer. An engine reset inside a test
        // makes it stale, so it must then be fetched again.
        table = ServerDataTable::Instance();
    }
    void TearDown() override {
        engine::Settings::Set("device.systemLanguage", "");
        engine::Settings::Set(vantrel::DataEncryption::KeySetting, "");
        // The XML lists and their document are static and would otherwise be seen by the next
        // test.
        NGlobalKeyValue::LoadFormXmlDic.clear();
        NGlobalKeyValue::curXmlDoc.reset();
        StoreTest::TearDown();
    }
    // The pointer is good for the length of this call; the tests read the outcome from the table's
    // own fields afterwards.
    void Options(std::vector<PacketDataOption> list) { table->LoadTableSpecOption(&list); }
    // Builds the name the loader looks for: code "KR" gives table/LangKR.json.
    void LangTable(const std::string& code, const std::string& text) { WriteData("table/Lang" + code + ".json", text); }

    ServerDataTable* table = nullptr;
};

TEST_F(ServerDataTableTest, ShippedTablesLoad) {
    ASSERT_TRUE(table->LoadTableFromLocalFile());
    EXPECT_EQ(table->m_dicTableCoin.size(), 6u);
    EXPECT_EQ(table->m_dicTableOption.at("SESSION_TIME_MINUTE"), "10");
    EXPECT_EQ(table->InterstitalGameClearCount, 5);
    // Maps a level number to the place of its tutorial: level 1 is at 0 and level 40 at 7. A level
    // without a tutorial gives -1, since 0 is a valid place.
    EXPECT_EQ(table->GetTutorialIndex(1), 0);
    EXPECT_EQ(table->GetTutorialIndex(40), 7);
    EXPECT_EQ(table->GetTutorialIndex(2), -1);
    EXPECT_EQ(table->dailyBonusTable.coinValueMax, 50);
    EXPECT_EQ(table->dailyBonusTable.priorityBoosterCandyPack, 15);
    // The shuffle item is in the shop but joins no booster list.
    EXPECT_EQ(table->m_dicTableItemShop.count(301), 1u);
    // The lists belong to PlayerDataManager, but loading the item table fills them: one list of
    // item ids for each booster kind.
    const auto& lists = PlayerDataManager::Instance()->dicBoosterItemList;
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists.at(7), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(lists.at(18), (std::vector<int>{501, 502, 503}));
    EXPECT_EQ(lists.count(16), 0u);
    EXPECT_GT(MapData::LevelCount(), 0);
    EXPECT_FALSE(MapData::dicArrayServerMapData.empty());
    // The names are noted in loading order, so a change of that order shows here.
    EXPECT_EQ(table->listLoadedTable, (std::vector<std::string>{"SpecCoin", "Option", "SpecItem"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ServerDataTableTest, TablesLoadOncePerRun) {
    ASSERT_TRUE(table->LoadTableFromLocalFile());
    // Emptied by hand as a marker: the second load answers true but leaves the table empty, so it
    // did not read again. After InitTable the 6 records are back.
    table->m_dicTableCoin.clear();
    ASSERT_TRUE(table->LoadTableFromLocalFile());
    EXPECT_TRUE(table->m_dicTableCoin.empty());
    table->InitTable();
    ASSERT_TRUE(table->LoadTableFromLocalFile());
    EXPECT_EQ(table->m_dicTableCoin.size(), 6u);
}

TEST_F(ServerDataTableTest, TableThatDoesNotParseReportsFailureAndKeepsTheOldOne) {
    ASSERT_TRUE(table->LoadTableFromLocalFile());
    DataFolder();
    // Two ways to fail: the coin text breaks off in the middle of a record, and the option text is
    // valid JSON but an object where a list is expected.
    WriteData("table/SpecCoin.json", "[{\"lid\": 1,");
    WriteData("table/Option.json", "{\"not\": \"a list\"}");
    // Without this the next load would be skipped as already done, and the broken files would
    // never be read.
    table->InitTable();
    EXPECT_FALSE(table->LoadTableFromLocalFile());
    // The new table must replace the old one only after it has been read in full; clearing first
    // would leave the game without coins.
    EXPECT_EQ(table->m_dicTableCoin.size(), 6u);
    EXPECT_EQ(table->m_dicTableOption.count("SESSION_TIME_MINUTE"), 1u);
    EXPECT_TRUE(Logged("LoadTableFromLocalFile"));
}

TEST_F(ServerDataTableTest, MissingTablesStayEmpty) {
    DataFolder();
    table->LoadTableFromLocalFile();
    EXPECT_TRUE(table->m_dicTableCoin.empty());
    EXPECT_TRUE(table->m_dicTableItemShop.empty());
    // Without an option table the field keeps its default of 10.
    EXPECT_EQ(table->SessionTimeMinute, 10);
    EXPECT_FALSE(table->LoadGameLevelDataFromLocalFile());
}

TEST_F(ServerDataTableTest, OptionValues) {
    struct Case {
        const char* name;
        std::vector<PacketDataOption> options;
        int sessionMinutes;
        bool crossPromotion;
        int clearCount;
    };
    // An absent option leaves the default, 10 minutes and 5 clears, while one that is present but
    // unreadable gives 0. Numbers may have blanks around them and a sign, so " +7 " is 7, but
    // "1.5" is 0 and not 1, and 99999999999, too large for an int, is 0 too. The switch is
    // stricter: "1" turns it on, and neither "true" nor " 1" does.
    const Case cases[] = {
        {"none", {}, 10, false, 5},
        {"numbers", {{"SESSION_TIME_MINUTE", "15"}, {"CP_ENABLE", "1"}, {"Interstitial_GameClear_Count", "3"}}, 15,
         true, 3},
        {"blanks and sign", {{"SESSION_TIME_MINUTE", " +7 "}, {"Interstitial_GameClear_Count", "-2"}}, 7, false, -2},
        {"not numbers", {{"SESSION_TIME_MINUTE", "ten"}, {"Interstitial_GameClear_Count", "1.5"}}, 0, false, 0},
        {"empty and overflowing", {{"SESSION_TIME_MINUTE", ""}, {"Interstitial_GameClear_Count", "99999999999"}}, 0,
         false, 0},
        {"switch in words", {{"CP_ENABLE", "true"}}, 10, false, 5},
        {"switch with a blank", {{"CP_ENABLE", " 1"}}, 10, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values from the case before would pass for defaults in the next one, so each case starts
        // from a reset engine and a newly fetched table.
        engine::Engine::Reset();
        table = ServerDataTable::Instance();
        Options(c.options);
        EXPECT_EQ(table->SessionTimeMinute, c.sessionMinutes);
        EXPECT_EQ(table->EnableVantrelCrossPromotion, c.crossPromotion);
        EXPECT_EQ(table->InterstitalGameClearCount, c.clearCount);
    }
}

TEST_F(ServerDataTableTest, TutorialLevelsAndTextOptions) {
    // Option names count from 1 and indexes from 0, so TUTORIAL_LV_3 fills index 2 and
    // TUTORIAL_LV_8 fills index 7. Places without an option stay 0.
    Options({{"TUTORIAL_LV_3", "5"}, {"TUTORIAL_LV_8", "40"}, {"RESOURCE_HOST_M", "cdn"}});
    EXPECT_EQ(table->GetTutorialIndex(5), 2);
    EXPECT_EQ(table->GetTutorialIndex(40), 7);
    EXPECT_EQ(table->TutorialOpenLevel[0], 0);
    std::string host = "kept";
    table->SetOptionValue("RESOURCE_HOST_M", host);
    EXPECT_EQ(host, "cdn");
    // An unknown name leaves the caller's variable as it was, so a caller can put its default
    // there first.
    table->SetOptionValue("NO_SUCH_OPTION", host);
    EXPECT_EQ(host, "cdn");
}

TEST_F(ServerDataTableTest, LocalPushIndexes) {
    // The part "x" reads as 0 and so enables index 0, in line with the other options that are not
    // numbers.
    Options({{"LOCAL_PUSH_ENABLE_INDEX", "1,3,x"}});
    EXPECT_TRUE(table->IsEnableLocalPush(1));
    EXPECT_TRUE(table->IsEnableLocalPush(3));
    EXPECT_TRUE(table->IsEnableLocalPush(0));  // the part that is no number
    EXPECT_FALSE(table->IsEnableLocalPush(2));
    // A new option table builds the list again.
    Options({{"LOCAL_PUSH_ENABLE_INDEX", "2"}});
    EXPECT_TRUE(table->IsEnableLocalPush(2));
    EXPECT_FALSE(table->IsEnableLocalPush(1));
    // With no such option the list is empty, and index 0 is off again.
    Options({});
    EXPECT_FALSE(table->IsEnableLocalPush(0));
}

TEST_F(ServerDataTableTest, LanguageCodes) {
    struct Case {
        engine::SystemLanguage language;
        const char* code;
    };
    using L = engine::SystemLanguage;
    // These codes are part of the language file names and differ from the ISO ones: GE for German,
    // JP for Japanese, KR for Korean. Of the Chinese variants, simplified alone has a table; the
    // other two go to English like each language without a code.
    for (Case c : {Case{L::French, "FR"}, Case{L::German, "GE"}, Case{L::Italian, "IT"}, Case{L::Japanese, "JP"},
                   Case{L::Korean, "KR"}, Case{L::Portuguese, "PO"}, Case{L::Spanish, "SP"},
                   Case{L::ChineseSimplified, "CH"}, Case{L::ChineseTraditional, "EN"}, Case{L::Chinese, "EN"},
                   Case{L::English, "EN"}, Case{L::Russian, "EN"}, Case{L::Unknown, "EN"}}) {
        EXPECT_EQ(ServerDataTable::GetLangCode(c.language), c.code) << static_cast<int>(c.language);
    }
}

TEST_F(ServerDataTableTest, LanguageTableFallsBackToEnglish) {
    DataFolder();
    LangTable("EN", R"([{"lang_key":"k","lang_value":"english"}])");
    LangTable("KR", R"([{"lang_key":"k","lang_value":"korean"}])");
    struct Case {
        const char* device;
        const char* expected;
    };
    // French has a code of its own but no file in this folder, so the missing file leads to
    // English. For zh_TW the code is already EN.
    for (Case c : {Case{"Korean", "korean"}, Case{"French", "english"}, Case{"zh_TW", "english"},
                   Case{"English", "english"}}) {
        SCOPED_TRACE(c.device);
        engine::Settings::Set("device.systemLanguage", c.device);
        EXPECT_TRUE(table->LoadLangTableFromLocalFile());
        EXPECT_EQ(table->GetLangValue("k"), c.expected);
    }
    // Without any table the loaded one stays.
    DataFolder();
    std::filesystem::remove(std::filesystem::path(engine::Resources::DataFolder()) / "table/LangEN.json");
    std::filesystem::remove(std::filesystem::path(engine::Resources::DataFolder()) / "table/LangKR.json");
    // With the English file gone there is nothing left to fall back to. The load answers false and
    // must not touch the records from the last pass.
    EXPECT_FALSE(table->LoadLangTableFromLocalFile());
    EXPECT_EQ(table->GetLangValue("k"), "english");
}

// The language table is kept parsed with its text: each load answers its own text, gets
// records of its own, and a text that logs while it reads logs on every load.
TEST_F(ServerDataTableTest, ALanguageTableLoadedAgainAnswersItsOwnText) {
    DataFolder();
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
        bool logs;
    };
    // The order matters: a text is repeated right after its first load, so the kept copy gets its
    // turn, and the first text returns at the end, when another one has been kept in between. In
    // the text with the wrong type the first record still loads as "six", and the complaint about
    // the second must come again even though the text is not new.
    const std::vector<Case> cases = {
        {"first load", R"([{"lang_key":"k","lang_value":"one"}])", "one", false},
        {"the same text again", R"([{"lang_key":"k","lang_value":"one"}])", "one", false},
        {"a value edited", R"([{"lang_key":"k","lang_value":"two"}])", "two", false},
        {"a field of the wrong type", R"([{"lang_key":"k","lang_value":"six","x":1},{"lang_key":5}])", "six", true},
        {"the same text again", R"([{"lang_key":"k","lang_value":"six","x":1},{"lang_key":5}])", "six", true},
        {"back to the first text", R"([{"lang_key":"k","lang_value":"one"}])", "one", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftover messages would make a quiet case look as if it had logged.
        errors.clear();
        LangTable("EN", c.text);
        EXPECT_TRUE(table->LoadLangTableFromLocalFile());
        EXPECT_EQ(table->GetLangValue("k"), c.expected);
        EXPECT_EQ(Logged("JSON:"), c.logs);
        // What was done to the table before is not seen by the next load.
        table->m_dicTableLang.at("k").lang_value = "changed";
        table->m_dicTableLang.erase("k");
    }
    errors.clear();
}

TEST_F(ServerDataTableTest, LanguageTableThatDoesNotParseKeepsTheTable) {
    ASSERT_TRUE(table->LoadLangTableFromLocalFile());
    // Taken before the folder changes, so the later comparison is with the shipped table and not
    // with an empty one.
    size_t shipped = table->m_dicTableLang.size();
    DataFolder();
    LangTable("EN", "[{\"lang_key\": ");
    EXPECT_FALSE(table->LoadLangTableFromLocalFile());
    EXPECT_EQ(table->m_dicTableLang.size(), shipped);
    EXPECT_TRUE(Logged("LoadLangTableFromLocalFile"));
}

TEST_F(ServerDataTableTest, LanguageValues) {
    // The C++ text "\\n" is a backslash and an n, as a table file would deliver it, and must come
    // out as a real line break. Of the six records four remain: the second "dup" loses to the
    // first, and the one with an empty key is dropped.
    table->LoadLangTable({{"trim", "  two\\nlines \t"},
                          {"dup", "first"},
                          {"dup", "second"},
                          {"", "no key"},
                          {"tokens", "Level [LEVEL]: [COUNT] left for [CURRENCY], [COUNT] again"},
                          {"all", "[POINT][STAR][EPISODE][STAGE][NAME][USER_NAME][ITEM_NAME][TIME][SALE][COIN][TOKEN]"}});
    EXPECT_EQ(table->GetLangValue("trim"), "two\nlines");
    EXPECT_EQ(table->GetLangValue("dup"), "first");
    EXPECT_EQ(table->GetLangValue(""), "");
    EXPECT_EQ(table->GetLangValue("missing"), "");
    EXPECT_EQ(table->m_dicTableLang.size(), 4u);
    // The first number is the level and the fourth the count. Both [COUNT] marks are replaced,
    // while [CURRENCY] is not a known mark and stays in the text.
    EXPECT_EQ(table->GetLangValueParam("tokens", 5, 0, 0, 3), "Level 5: 3 left for [CURRENCY], 3 again");
    // Each argument has its own value, so a swap would show: point 1, star 2, episode 3, stage 4,
    // then n, u, i, t, sale 5, coin 1000 and token 7. Level and count are 0 because the text has
    // no mark for them. The 1000 is written without a separator.
    EXPECT_EQ(table->GetLangValueParam("all", 0, 1, 2, 0, 3, 4, "n", "u", "i", "t", 5, 1000, 7),
              "1234nuit510007");
    EXPECT_EQ(table->GetLangValueParam("missing", 5), "");
}

TEST_F(ServerDataTableTest, ShippedLanguageTableHasEnglishTexts) {
    ASSERT_TRUE(table->LoadLangTableFromLocalFile());
    EXPECT_FALSE(table->GetLangValue("EPISODE_NAME_1").empty());
    EXPECT_FALSE(table->GetLangValue("Popup_AppQuit_Title").empty());
}

TEST_F(ServerDataTableTest, BoosterKindsAndItems) {
    using B = BoosterType;
    using I = ServerItemIndex;
    struct Case {
        B type;
        I item;
    };
    // These four kinds convert in both directions; both functions have to be extended together
    // when a kind gains an item.
    for (Case c : {Case{B::Hammer, I::BoosterHammer}, Case{B::CandyPack, I::BoosterCandyPack},
                   Case{B::HBomb, I::BoosterHBomb}, Case{B::VBomb, I::BoosterVBomb}}) {
        EXPECT_EQ(ServerDataTable::GetBoosterItemIndex(c.type), c.item);
        EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(c.item), c.type);
    }
    // Kinds without an item of their own give None. The way back answers NONE for the shuffle item
    // as well as for items that are no boosters, so callers must be ready for it.
    EXPECT_EQ(ServerDataTable::GetBoosterItemIndex(B::Shuffle), I::None);
    EXPECT_EQ(ServerDataTable::GetBoosterItemIndex(B::Move5), I::None);
    EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(I::BoosterShuffle), B::NONE);
    EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(I::Coin), B::NONE);
    // The limit itself is still open: 700 can be played, 701 is the first locked level.
    EXPECT_TRUE(ServerDataTable::IsLockedLevel(701));
    EXPECT_FALSE(ServerDataTable::IsLockedLevel(700));
    EXPECT_EQ(ServerDataTable::GetLimitLevel(), 700);
}

TEST_F(ServerDataTableTest, DailyBonusDrawsByWeightWithinInclusiveRanges) {
    // A fixed seed makes the 400 draws the same on each run, so the checks on counts below cannot
    // fail by chance.
    engine::Random::InitState(7);
    LiteDailyBonusTable bonus;
    bonus.coinValueMin = 10;
    bonus.coinValueMax = 12;
    bonus.boosterHammerValueMin = bonus.boosterHammerValueMax = 2;
    bonus.boosterCandyPackValueMin = 1;
    bonus.boosterCandyPackValueMax = 3;
    // Weights of 2, 1 and 1 make a sum of 4, so about 200 of the 400 draws should be coins and
    // about 100 go to each booster.
    bonus.priorityCoin = 2;
    bonus.prioriyBoosterHammer = 1;
    bonus.priorityBoosterCandyPack = 1;
    std::map<ServerItemIndex, int> kinds;
    std::set<int> coinValues;
    for (int i = 0; i < 400; ++i) {
        RewardItemData r = bonus.GetRandRewardItemData();
        ++kinds[r.item_index];
        if (r.item_index == ServerItemIndex::Coin) {
            EXPECT_GE(r.value, 10);
            EXPECT_LE(r.value, 12);
            coinValues.insert(r.value);
        } else if (r.item_index == ServerItemIndex::BoosterHammer) {
            EXPECT_EQ(r.value, 2);
        } else {
            ASSERT_EQ(r.item_index, ServerItemIndex::BoosterCandyPack);
            EXPECT_GE(r.value, 1);
            EXPECT_LE(r.value, 3);
        }
    }
    // All of 10, 11 and 12 must turn up; if the upper bound were left out of the range, there
    // would be just two values.
    EXPECT_EQ(coinValues.size(), 3u);
    EXPECT_GT(kinds[ServerItemIndex::Coin], kinds[ServerItemIndex::BoosterHammer]);
    EXPECT_GT(kinds[ServerItemIndex::BoosterCandyPack], 0);
}

TEST_F(ServerDataTableTest, ServerReplyReplacesTablesAndKeepsEncipheredCopies) {
    // The key has to be in place before the load, which writes the enciphered copies, and it must
    // be the same when the test deciphers one below.
    engine::Settings::Set(vantrel::DataEncryption::KeySetting, "0123456789abcdef0123456789abcdef");
    auto reply = std::make_shared<ResPacketLoadGameTable>();
    reply->m_SPEC_COIN = std::vector<PacketDataSpecCoin>{{9, 900, 9.99f, 0, 0, 1, 0, 0}};
    reply->m_SPEC_OPTION = std::vector<PacketDataOption>{{"SESSION_TIME_MINUTE", "20"}};
    // Tables already marked as loaded would be skipped, and the reply with them. SetTable only
    // hands the reply over; the next load takes the tables out of it and then lets go of it, so
    // serverTable is null afterwards.
    table->InitTable();
    table->SetTable(reply);
    ASSERT_TRUE(table->LoadTableFromLocalFile());
    EXPECT_EQ(table->m_dicTableCoin.size(), 1u);
    EXPECT_EQ(table->m_dicTableCoin.at(9).coin, 900);
    EXPECT_EQ(table->SessionTimeMinute, 20);
    EXPECT_EQ(table->m_dicTableItemShop.size(), 14u);  // not in the reply: the shipped table
    EXPECT_EQ(table->serverTable, nullptr);
    auto copy = engine::Files::ReadText(Home() + "/SpecCoin");
    ASSERT_TRUE(copy.has_value());
    // Reading the deciphered text shows that the copy holds the record from the reply, not just
    // that a file was written.
    EXPECT_NE(vantrel::DataEncryption::DecryptString(*copy).find("\"coin\":900"), std::string::npos);
    EXPECT_TRUE(engine::Files::FileExists(Home() + "/Option"));
    // The item table was not in the reply, so no copy of it may appear; such a copy would pass for
    // something the server had sent.
    EXPECT_FALSE(engine::Files::Exists(Home() + "/SpecItem"));
}

TEST_F(ServerDataTableTest, LevelTablesInTheReplyForm) {
    // Both texts must be read before DataFolder switches away from the shipped files.
    std::string levels = *engine::Resources::LoadText("table/LevelData");
    std::string maps = *engine::Resources::LoadText("table/MapData");
    DataFolder();
    // A reply wraps the records in an object, under "game" for levels and "map" for maps, while
    // the shipped files hold the bare list. The loader accepts both forms.
    WriteData("table/LevelData", "{\"game\": " + levels + "}");
    WriteData("table/MapData", "{\"map\": " + maps + "}");
    EXPECT_TRUE(table->LoadGameLevelDataFromLocalFile());
    EXPECT_TRUE(table->LoadGameMapDataFromLocalFile());
    EXPECT_GT(MapData::LevelCount(), 0);
    EXPECT_FALSE(MapData::dicArrayServerMapData.empty());
    WriteData("table/LevelData", "{\"game\": [1, 2");
    EXPECT_FALSE(table->LoadGameLevelDataFromLocalFile());
    EXPECT_TRUE(Logged("Vexmarrow ServerDataTable.LoadGameLevelDataFromLocalFile ex:"));
}

TEST_F(ServerDataTableTest, MapsBeforeLevelsLoadTheLevelTable) {
    // An empty list clears the static level records that an earlier load may have left, so the
    // levels counted below can only come from the map load.
    MapData::ReceiveServerGameData({});
    ASSERT_EQ(MapData::LevelCount(), 0);
    EXPECT_TRUE(table->LoadGameMapDataFromLocalFile());
    EXPECT_GT(MapData::LevelCount(), 0);
    EXPECT_FALSE(MapData::dicArrayServerMapData.empty());
}

TEST_F(ServerDataTableTest, XmlConfigurationLists) {
    DataFolder();
    WriteData("Config/UnitInfoList.xml",
              "<UnitInfoList><Unit><id>3</id><rate> 1.5 </rate><name>a</name></Unit><Unit><id>x</id></Unit>"
              "</UnitInfoList>");
    // Each Unit element becomes one map from child name to text, in file order. Conversion to
    // numbers happens later, in the getters.
    auto list = NGlobalKeyValue::GetXmlData("UnitInfoList");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].at("name"), "a");
    EXPECT_EQ(NGlobalKeyValue::GetIntDataByKey(list[0], "id", -1), 3);
    EXPECT_FLOAT_EQ(NGlobalKeyValue::GetFloatDataByKey(list[0], "rate", -1), 1.5f);
    EXPECT_DOUBLE_EQ(NGlobalKeyValue::GetDoubleDataByKey(list[0], "rate", -1), 1.5);
    // Text that is no number gives the caller's default here, not the 0 that the option table
    // gives. A missing key is treated the same way, and an unknown list is empty instead of an
    // error.
    EXPECT_EQ(NGlobalKeyValue::GetIntDataByKey(list[1], "id", -1), -1);
    EXPECT_EQ(NGlobalKeyValue::GetIntDataByKey(list[1], "missing", 4), 4);
    EXPECT_TRUE(NGlobalKeyValue::GetXmlData("NoSuchList").empty());
}

}  // namespace

namespace {

// The level table is kept parsed between loads of the same text: each load still answers
// what its text says, and no load sees what was done to an earlier load's records.
TEST_F(ServerDataTableTest, ALevelTableLoadedAgainAnswersItsOwnText) {
    // Builds one level record as JSON text; the cases differ only in what is varied here, the
    // level number and the move count.
    auto level = [](int gid, int moves) {
        return "{\"gid\": " + std::to_string(gid) + ", \"move_count\": " + std::to_string(moves) + ", \"map_count\": 1}";
    };
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        int levels;
        int movesOfLevel1;  // -1: level 1 is not in the table
    };
    // Order matters again, since a repeated text must follow its first load. The bare 7 is no
    // record: the load answers false, yet level 1 from the same text is kept, so one level with 21
    // moves remains. The second load of that text must fail as well, although its good record
    // could be served from the kept copy.
    const std::vector<Case> cases = {
        {"first load", "[" + level(1, 20) + "," + level(2, 22) + "]", true, 2, 20},
        {"the same text again", "[" + level(1, 20) + "," + level(2, 22) + "]", true, 2, 20},
        {"a move count edited", "[" + level(1, 25) + "," + level(2, 22) + "]", true, 2, 25},
        {"a level more", "[" + level(1, 25) + "," + level(2, 22) + "," + level(3, 30) + "]", true, 3, 25},
        {"the reply form of the same records", "{\"game\": [" + level(1, 25) + "," + level(2, 22) + "," + level(3, 30) + "]}", true, 3, 25},
        {"a record that does not read", "[" + level(1, 21) + ", 7]", false, 1, 21},
        {"the same bad text again", "[" + level(1, 21) + ", 7]", false, 1, 21},
        {"back to the first text", "[" + level(1, 20) + "," + level(2, 22) + "]", true, 2, 20},
        {"level 1 gone", "[" + level(2, 22) + "]", true, 1, -1},
    };
    DataFolder();
    for (const Case& c : cases) {
        errors.clear();
        WriteData("table/LevelData", c.text);
        EXPECT_EQ(table->LoadGameLevelDataFromLocalFile(), c.ok) << c.what;
        EXPECT_EQ(MapData::LevelCount(), c.levels) << c.what;
        // A bad record is reported on every load of its text.
        EXPECT_EQ(Logged("LoadGameLevelDataFromLocalFile ex:record"), !c.ok) << c.what;
        auto one = MapData::dicServerGameData.find(1);
        if (c.movesOfLevel1 < 0) {
            EXPECT_EQ(one, MapData::dicServerGameData.end()) << c.what;
            // Level 1 is absent as expected, and going on would read through the end iterator.
            continue;
        }
        ASSERT_NE(one, MapData::dicServerGameData.end()) << c.what;
        EXPECT_EQ(one->second->move_count, c.movesOfLevel1) << c.what;
        // What a receiver does to its records stays with that load.
        one->second->move_count = 999;
    }
}

}  // namespace

namespace {

// Time of the file's last status change in milliseconds, or 0 if the file cannot be examined. The
// nanoseconds are cut, not rounded: 5 s and 1,999,999 ns give 5001.
int64_t ChangedMs(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_ctim.tv_sec) * 1000 + st.st_ctim.tv_nsec / 1000000;
}

// Once the table file has settled, a load of the same file copies the kept records without
// reading it: each load still gets fresh records, and a written file is read again.
TEST_F(ServerDataTableTest, ASettledTableFileIsNotReadAgainUntilItChanges) {
    auto level = [](int gid, int moves) {
        return "{\"gid\": " + std::to_string(gid) + ", \"move_count\": " + std::to_string(moves) + ", \"map_count\": 1}";
    };
    auto map = [](int gid, const std::string& board) {
        return "{\"gid\": " + std::to_string(gid) + ", \"mid\": 1, \"board_data\": \"" + board + "\"}";
    };
    const std::string folder = DataFolder();
    WriteData("table/LevelData.json", "[" + level(1, 20) + "," + level(2, 22) + "]");
    WriteData("table/MapData.json", "[" + map(1, "R/N1") + "," + map(2, "R/N2") + "]");
    const std::string levelFile = folder + "/table/LevelData.json";
    EXPECT_FALSE(LocalDataManager::GetFileStamp("LevelData").has_value()) << "just written: its times tell nothing yet";
    // Moving the engine's clock 10 s past the change makes the file count as settled without
    // waiting for real time to pass.
    engine::DateTime::SetClock(ChangedMs(levelFile) + 10000);
    ASSERT_TRUE(LocalDataManager::GetFileStamp("LevelData").has_value());

    // The first pass has to read the files; the later ones may use the kept records. All three
    // must give the same answer despite the changes made at the end of each pass.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(table->LoadGameLevelDataFromLocalFile());
        ASSERT_TRUE(table->LoadGameMapDataFromLocalFile());
        ASSERT_EQ(MapData::LevelCount(), 2);
        EXPECT_EQ(MapData::dicServerGameData.at(1)->move_count, 20);
        ASSERT_EQ(MapData::dicArrayServerMapData.at(2).size(), 1u);
        EXPECT_EQ(MapData::dicArrayServerMapData.at(2)[0]->board_data, "R/N2");
        // What this load's receiver does stays with it.
        MapData::dicServerGameData.at(1)->move_count = 999;
        MapData::dicArrayServerMapData.at(2)[0]->board_data = "changed";
        // Level 2 has to be back in the next pass, which expects two levels again.
        MapData::dicServerGameData.erase(2);
    }

    // Written again (another size): read anew.
    WriteData("table/LevelData.json", "[" + level(1, 7) + "]");
    WriteData("table/MapData.json", "[" + map(1, "R/N7") + "]");
    // The new file has a new change time, so the clock must be moved again before it counts as
    // settled.
    engine::DateTime::SetClock(ChangedMs(levelFile) + 10000);
    ASSERT_TRUE(table->LoadGameLevelDataFromLocalFile());
    ASSERT_TRUE(table->LoadGameMapDataFromLocalFile());
    EXPECT_EQ(MapData::LevelCount(), 1);
    EXPECT_EQ(MapData::dicServerGameData.at(1)->move_count, 7);
    EXPECT_EQ(MapData::dicArrayServerMapData.at(1)[0]->board_data, "R/N7");
    EXPECT_EQ(MapData::dicArrayServerMapData.count(2), 0u);

    // Written again at once with the same size: the times may not have moved, so the file is
    // read while it has not settled.
    engine::DateTime::SetClock(ChangedMs(levelFile));
    WriteData("table/LevelData.json", "[" + level(1, 8) + "]");
    ASSERT_TRUE(table->LoadGameLevelDataFromLocalFile());
    EXPECT_EQ(MapData::dicServerGameData.at(1)->move_count, 8);
    // Gone: nothing kept answers for it.
    std::filesystem::remove(levelFile);
    // Resources remembers files it has found, so it must be told to look again after one was
    // removed behind its back.
    engine::Resources::ForgetFiles();
    errors.clear();
    EXPECT_FALSE(table->LoadGameLevelDataFromLocalFile());
    errors.clear();
}

}  // namespace
