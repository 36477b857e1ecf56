/*
 * Checks what the load manager does with a version reply and a table reply, and what it sends and
 * stores on its way to the lobby. The tests hand ready-made replies straight to the manager's
 * WaitNetwork methods, so no server takes part. Results are read back from the saved preferences,
 * the version copy on disk, the player profile and the popup that opens after some frames.
 * Settings, the level limit and the event sink are shared statics, so a test that changes one has
 * to put it back.
 */
#include "screens/lobby/GameDataLoadManager.h"

#include "core/DataEncryption.h"
#include "core/GlobalSetting.h"
#include "core/LocalDataManager.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Files.h"
#include "engine/ui/Text.h"
#include "monetization/AppEventManager.h"
#include "monetization/AppEventSink.h"
#include "tests/core/StoreFixture.h"
#include "ui/PopupManager.h"

namespace {

class GameDataLoadManagerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The key setting is in place before the manager is fetched, and TearDown clears it again.
        engine::Settings::Set(vantrel::DataEncryption::KeySetting, "0123456789abcdef0123456789abcdef");
        manager = GameDataLoadManager::Instance();
    }
    void TearDown() override {
        engine::Settings::Set(vantrel::DataEncryption::KeySetting, "");
        // MAX_LEVEL is static and outlives a test. NoNoticeWithoutANewLevel counts on 700 being
        // the last level, so a lower limit left behind would change its second case.
        ServerDataTable::MAX_LEVEL = 700;
        StoreTest::TearDown();
    }
    static std::shared_ptr<ResPacketCheckTableVersion> Versions(std::vector<PacketDataTableVersion> list) {
        auto reply = std::make_shared<ResPacketCheckTableVersion>();
        reply->m_DATA_VERSION = std::move(list);
        return reply;
    }
    bool VersionCopyWritten() const { return engine::Files::FileExists(Home() + "/TableVersion"); }
    // Gives null both when no popup is open and when the open one is of another type, so callers
    // assert on it before reading its texts.
    static PopupCommon* OpenNotice() {
        return dynamic_cast<PopupCommon*>(PopupManager::Instance()->CurrentPopup());
    }

    GameDataLoadManager* manager = nullptr;
};

TEST_F(GameDataLoadManagerTest, VersionCheckAsksOnlyForNewerTablesOrTablesWithoutACopy) {
    GlobalSetting::ConfigData.AppVersionNumber = 100200;
    // A null reply still records the app version under LastVer, and the empty list after it leaves
    // no version copy.
    manager->WaitNetworkCheckTableVersion(nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastVer"), 100200);
    manager->WaitNetworkCheckTableVersion(Versions({}));
    EXPECT_FALSE(VersionCopyWritten());
    // The shipped tables are at version 1 and no copy exists yet: every table is asked for,
    // and the reply's versions are kept.
    manager->WaitNetworkCheckTableVersion(Versions({{1, "coin", 1}}));
    EXPECT_TRUE(VersionCopyWritten());
    GlobalSetting::ConfigData = ConfigJson{};
}

TEST_F(GameDataLoadManagerTest, CurrentTablesWithCopiesAreNotAskedFor) {
    // An empty JSON array is enough to count as a copy of the coin table. With it, version 1 asks
    // for nothing, while version 2 is newer than the shipped 1 and gets the versions written.
    LocalDataManager::SaveFile(false, "SpecCoin", "[]");
    manager->WaitNetworkCheckTableVersion(Versions({{1, "coin", 1}}));
    EXPECT_FALSE(VersionCopyWritten());
    manager->WaitNetworkCheckTableVersion(Versions({{1, "coin", 2}}));
    EXPECT_TRUE(VersionCopyWritten());
}

TEST_F(GameDataLoadManagerTest, NewTablesAfterTheLastLevelUnlockTheNextAndShowTheNotice) {
    PlayerDataManager* profile = PlayerDataManager::Instance();
    Frame();
    profile->CurrentLevelNo = 20;
    profile->AllLevelCleared = true;
    // The profile stands at 20 with everything cleared, so a limit of 30 leaves room for 20 + 1 =
    // 21 as the next level.
    ServerDataTable::MAX_LEVEL = 30;
    auto reply = std::make_shared<ResPacketLoadGameTable>();
    reply->m_SPEC_COIN = std::vector<PacketDataSpecCoin>{{1, 100, 0.99f, 0, 0, 1, 0, 0}};
    manager->WaitNetworkLoadSpecCommonTable(reply);
    EXPECT_EQ(ServerDataTable::Instance()->m_dicTableCoin.size(), 1u);
    EXPECT_FALSE(profile->AllLevelCleared);
    EXPECT_EQ(profile->CurrentLevelNo, 21);
    EXPECT_EQ(engine::EncryptedPrefs::GetInt("LocalGid"), 21);
    EXPECT_TRUE(manager->waitOpenPopupNewLevel);

    // Nothing shows before the lobby.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(PopupManager::Instance()->IsOpenPopupNow());
    SceneControlManager::Instance()->CurrentSceneType = SceneType::Lobby;
    Frame();
    Frame();
    Frame();
    PopupCommon* notice = OpenNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->m_PopupType, PopupType::PopupCommonInfo);
    EXPECT_EQ(notice->TextTitle->GetText(), "Enjoy");
    EXPECT_EQ(notice->TextMessage->GetText(), "New Level Updated.");
    EXPECT_FALSE(manager->waitOpenPopupNewLevel);

    // With every level ball built, closing it leaves the lobby as it is.
    manager->LobbyLoadedLevelBallCount = 30;
    notice->eventOK();
    EXPECT_TRUE(PopupManager::Instance()->IsOpenPopupNow());
    // With fewer, the popups close and the lobby is built again.
    manager->LobbyLoadedLevelBallCount = 20;
    notice->eventClose();
    EXPECT_FALSE(PopupManager::Instance()->IsOpenPopupNow());
}

TEST_F(GameDataLoadManagerTest, NoNoticeWithoutANewLevel) {
    struct Case {
        bool allCleared;
        int current;
    };
    // The first case has levels still to clear. The second stands on the last level, 700, where
    // 701 would pass the limit.
    for (Case c : {Case{false, 20}, Case{true, 700}}) {
        SCOPED_TRACE(c.current);
        // Each case starts from a reset engine, so the manager and the profile are fetched again
        // instead of reusing the pointers from before.
        engine::Engine::Reset();
        manager = GameDataLoadManager::Instance();
        PlayerDataManager* profile = PlayerDataManager::Instance();
        Frame();
        profile->CurrentLevelNo = c.current;
        profile->AllLevelCleared = c.allCleared;
        manager->WaitNetworkLoadSpecCommonTable(std::make_shared<ResPacketLoadGameTable>());
        EXPECT_FALSE(manager->waitOpenPopupNewLevel);
        EXPECT_EQ(profile->CurrentLevelNo, c.current);
        EXPECT_EQ(profile->AllLevelCleared, c.allCleared);
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Lobby;
        // The test above sees its notice after the same three lobby frames, so a wrongly queued
        // one would show by now.
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_FALSE(PopupManager::Instance()->IsOpenPopupNow());
    }
}

}  // namespace

// Only the app's start (the boot scene, or a title scene) decides a session start on the way to
// the lobby, and the new session start time is stored after that decision.
TEST_F(GameDataLoadManagerTest, OnlyTheStartSendsTheSessionStartOnTheWayToTheLobby) {
    auto sink = std::make_shared<CapturingAppEventSink>();
    AppEventSink::Install(sink);
    PlayerDataManager::Instance()->IsFirstAppInstall = false;
    const std::pair<SceneType, bool> cases[] = {
        {SceneType::FirstLoad, true}, {SceneType::Title, true}, {SceneType::Lobby, false}, {SceneType::Game, false}};
    for (const auto& [from, sends] : cases) {
        SCOPED_TRACE(static_cast<int>(from));
        // MoveToLobbyScene stores a start time in each round. Without deleting both keys, the next
        // round would find a stored time and its hours could differ from -100.
        engine::PlayerPrefs::DeleteKey("SessionStartDateTime");
        engine::PlayerPrefs::DeleteKey("SessionEndDateTime");
        sink->events.clear();
        SceneControlManager::Instance()->CurrentSceneType = from;
        manager->MoveToLobbyScene();
        const AppEvent* start = sink->Last("PLAYER_SESSION_START_M");
        // Both directions are checked: the event must be there for the first two scenes and absent
        // for the last two.
        ASSERT_EQ(start != nullptr, sends);
        EXPECT_EQ(sink->Last("SEGMENT_UA_SOURCE_M") != nullptr, sends);
        if (start) {
            const AppEventValue* hours = start->parameters.Find("PLAYER_HOURS_SINCE_LAST_SESSION_END");
            ASSERT_NE(hours, nullptr);
            EXPECT_EQ(*hours, AppEventValue(-100)) << "no session times were stored before";
        }
        EXPECT_TRUE(engine::PlayerPrefs::HasKey("SessionStartDateTime"));
    }
    // The sink is installed globally, so it is taken out before the next test.
    AppEventSink::Install(nullptr);
}
