// Every text key that the game's code (and its screen templates) names literally has a text
// in the shipped stores: red-packet keys in "LocalizeCN", puzzle keys in the language table.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/LocalizeUtil.h"
#include "core/ServerDataTable.h"
#include "tests/core/StoreFixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Key literals found by the pattern's first group, with the file they came from.
std::map<std::string, std::string> KeysIn(const std::vector<std::string>& folders, const std::regex& pattern,
                                          const std::vector<std::string>& extensions) {
    std::map<std::string, std::string> keys;
    const fs::path root = VEX_SOURCE_DIR;
    for (const std::string& folder : folders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            std::string ext = entry.path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), ext) == extensions.end()) continue;
            std::string text = ReadFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
                keys.emplace((*it)[1].str(), fs::relative(entry.path(), root).string());
        }
    }
    return keys;
}

const std::vector<std::string> kSourceFolders = {"core",         "board",     "ui",         "screens",
                                                 "monetization", "redpacket", "activities", "maptool"};

class ShippedTextsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        LocalizeUtil::dictionary.clear();
        engine::Settings::Set("device.systemLanguage", "English");
    }
    void TearDown() override {
        LocalizeUtil::dictionary.clear();
        engine::Settings::Set("device.systemLanguage", "");
        StoreTest::TearDown();
    }
};

TEST_F(ShippedTextsTest, RedPacketKeysOfTheCodeHaveTexts) {
    // GetText("key") and GetText("key", ...) of LocalizeUtil, and the i18n tags of templates.
    auto keys = KeysIn(kSourceFolders, std::regex(R"re(\bGetText\(\s*"([^"]+)"\s*[,)])re"), {".cpp", ".h"});
    auto tags = KeysIn({"data"}, std::regex(R"re("m_tag"\s*:\s*"([^"]+)")re"), {".json"});
    keys.insert(tags.begin(), tags.end());
    ASSERT_FALSE(keys.empty());
    for (const auto& [key, file] : keys) EXPECT_FALSE(LocalizeUtil::GetText(key).empty()) << key << " in " << file;
}

TEST_F(ShippedTextsTest, LanguageKeysOfTheCodeHaveTextsInEveryLanguage) {
    // GetLangValue / GetLangValueParam / SetLangValue / SetLangValueParam with a key literal
    // (as the first argument, or after the text element), and the keys of LocalizingText.
    auto keys = KeysIn(kSourceFolders,
                       std::regex(R"re((?:GetLangValue|GetLangValueParam|SetLangValue|SetLangValueParam)\(\s*(?:[A-Za-z_][\w.>\-]*(?:\(\))?\s*,\s*)?"([^"]+)"\s*[,)])re"),
                       {".cpp", ".h"});
    auto templateKeys = KeysIn({"data"}, std::regex(R"re("StringKey"\s*:\s*"([^"]+)")re"), {".json"});
    keys.insert(templateKeys.begin(), templateKeys.end());
    ServerDataTable* table = ServerDataTable::Instance();
    for (const char* language : {"English", "French", "German", "Italian", "Japanese", "Korean", "Portuguese",
                                 "Spanish", "ChineseSimplified"}) {
        SCOPED_TRACE(language);
        engine::Settings::Set("device.systemLanguage", language);
        ASSERT_TRUE(table->LoadLangTableFromLocalFile());
        for (const auto& [key, file] : keys) EXPECT_FALSE(table->GetLangValue(key).empty()) << key << " in " << file;
    }
}

TEST_F(ShippedTextsTest, ShippedStoresHaveNoEmptyTexts) {
    LocalizeUtil::LoadLocalizeXML();
    for (const auto& [key, text] : LocalizeUtil::dictionary) EXPECT_FALSE(text.empty()) << key;
    ServerDataTable* table = ServerDataTable::Instance();
    ASSERT_TRUE(table->LoadLangTableFromLocalFile());
    for (const auto& [key, record] : table->m_dicTableLang) EXPECT_FALSE(table->GetLangValue(key).empty()) << key;
}

}  // namespace
