/*
 * Checks how the global configuration is filled, either from JSON text given to ApplyConfigText or
 * from the config file that LoadConfigData reads in the data folder. The configuration is static
 * state shared by the tests, so the fixture resets it before and after each one. It also puts the
 * engine's data folder back, since UseFolder redirects it to a temporary one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/GlobalSetting.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

class GlobalSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        saved_ = engine::Resources::DataFolder();
        GlobalSetting::ConfigData = ConfigJson{};
    }
    void TearDown() override {
        engine::Resources::SetDataFolder(saved_);
        GlobalSetting::ConfigData = ConfigJson{};
        engine::Log::SetConsole(true);
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Points the engine at a fresh folder named after the running test. Null leaves it without a
    // config file. The temporary stream closes at the end of its statement, so the text is on disk
    // before a load.
    void UseFolder(const char* config) {
        dir_ = std::filesystem::temp_directory_path() /
               ("vex_globalsetting_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (config) std::ofstream(dir_ / "config.json.android") << config;
        engine::Resources::SetDataFolder(dir_.string());
    }
    std::string saved_;
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(GlobalSettingTest, DefaultsAndFixedValues) {
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersion, "1.0.0");
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 100000);
    EXPECT_EQ(GlobalSetting::FPS, 50);
    EXPECT_EQ(GlobalSetting::LOW_FPS, 30);
    EXPECT_EQ(GlobalSetting::storeMarket, StoreMarket::GooglePlay);
}

TEST_F(GlobalSettingTest, VersionNumbersFromTheVersionText) {
    struct Row {
        const char* version;
        int number;
        const char* content;
        int code;
    };
    // The number is major * 100000 + minor * 100 + patch: 2.10.3 gives 200000 + 1000 + 3 = 201003.
    // It is not unique, as 1.0.100 and 1.1.0 both give 100100. The code counts the major part
    // alone.
    const Row rows[] = {
        {"2.10.3", 201003, "2.10", 200000},
        {"1.0.100", 100100, "1.0", 100000},
        {"1.1.0", 100100, "1.1", 100000},
        {"0.0.1", 1, "0.0", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        // Whatever the file holds for the computed fields is overwritten.
        ASSERT_TRUE(GlobalSetting::ApplyConfigText(std::string("{\"AppVersion\":\"") + r.version +
                                                   "\",\"AppVersionNumber\":7,\"AppContentVersion\":\"x\"}"));
        EXPECT_EQ(GlobalSetting::ConfigData.AppVersion, r.version);
        EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, r.number);
        EXPECT_EQ(GlobalSetting::ConfigData.AppContentVersion, r.content);
        EXPECT_EQ(GlobalSetting::ConfigData.AppVersionCode, r.code);
    }
}

TEST_F(GlobalSettingTest, UnusableVersionsKeepTheConfiguration) {
    ASSERT_TRUE(GlobalSetting::ApplyConfigText("{\"AppVersion\":\"3.2.1\"}"));
    // Too few parts, a part that is no number, a major whose 99999 * 100000 exceeds a 32-bit int,
    // too many parts, and no JSON at all. 3.2.1 must survive each as 300201.
    for (const char* text : {"{\"AppVersion\":\"3.2\"}", "{\"AppVersion\":\"3.x.1\"}", "{\"AppVersion\":\"99999.0.0\"}",
                             "{\"AppVersion\":\"1.2.3.4\"}", "not json"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(GlobalSetting::ApplyConfigText(text));
        EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 300201);
    }
}

TEST_F(GlobalSettingTest, ReadsTheShippedFileOrKeepsDefaults) {
    UseFolder(nullptr);
    GlobalSetting::LoadConfigData();
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 100000);
    UseFolder("{\n  \"AppVersion\": \"1.2.0\"\n}\n");
    GlobalSetting::LoadConfigData();
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 100200);
    EXPECT_EQ(GlobalSetting::ConfigData.AppContentVersion, "1.2");
}
