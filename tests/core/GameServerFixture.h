#pragma once
// The game-server request layer on a fresh store: a fixed device id, app version 1.2.3, the
// Google Play build, a social-login token and the two base URLs of the settings; the serial
// counter starts again at 0.
#include <string>

#include "StoreFixture.h"
#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "core/WebCommand.h"
#include "engine/platform/Settings.h"
#include "monetization/FacebookManager.h"

class GameServerTest : public StoreTest {
protected:
    static constexpr const char* kBase = "https://game.test.example/glimmox/";
    static constexpr const char* kDevBase = "https://dev.test.example/glimmox/";

    void SetUp() override {
        StoreTest::SetUp();
        engine::Settings::Set("gameServer.urls", engine::Json::array({kDevBase, kBase}));
        engine::Settings::Set("gameServer.connectURL", 1);
        PlayerDataManager::deviceID = "dev-42";
        GlobalSetting::ConfigData.AppVersion = "1.2.3";
        GlobalSetting::ConfigData.AppVersionNumber = 102003;
        GlobalSetting::storeMarket = StoreMarket::GooglePlay;
        FacebookManager::fbAccessToken = "tok";
        WebCommandBase::GenKey = 0;
    }
    void TearDown() override {
        PlayerDataManager::deviceID.clear();
        GlobalSetting::ConfigData = ConfigJson{};
        FacebookManager::fbAccessToken.clear();
        engine::Settings::Load();
        StoreTest::TearDown();
    }

    // The common fields as this fixture packs them, without the closing brace.
    static std::string Common() {
        return R"({"device":"android","device_id":"dev-42","userversion":"102003","signed_key":"",)"
               R"("access_token":"tok","order":0,"zip":0)";
    }
};
