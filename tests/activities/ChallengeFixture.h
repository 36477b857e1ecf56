#pragma once
// The people challenge against the local reward server in-process: the client logged in
// (its login asks for the challenge data once), the store empty before it, the check-in tip
// recorded, and helpers that seed the server's side: the gems cleared today and a round of
// yesterday the device checked in to.
#include <string>
#include <vector>

#include "activities/ChallengeMgr.h"
#include "app/GameHooks.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/support/ViewLayerTest.h"

class ChallengeServerTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        ChallengeMgr::Clear();
        tips.clear();
        ChallengeMgr::hooks.showTip = [this](const std::string& text) { tips.push_back(text); };
    }
    void TearDown() override {
        server_->Switches().Reset();
        ChallengeMgr::Clear();
        InstallChallengeHooks();
        RewardSessionTest::TearDown();
    }

    std::string Today() { return rewardserver::ServerTimeText(std::chrono::system_clock::now()).substr(0, 10); }
    int64_t PlayerOf(const std::string& device) { return server_->Store()->FindByDevice(device)->playerId; }
    int64_t ServerScore(const std::string& device) { return server_->Store()->FindByDevice(device)->score; }
    std::string Value(const std::string& device, const std::string& key) {
        return server_->Store()->GetValue(PlayerOf(device), key).value_or("none");
    }
    // The device cleared this many gems today (its gem task's progress).
    void GemsToday(const std::string& device, int gems) {
        const nlohmann::json state = {
            {"day", Today()}, {"tasks", {{{"id", 50005}, {"finish", 0}, {"targetFinish", gems}, {"status", 0}}}}};
        server_->Store()->SetValue(PlayerOf(device), "tasks", state.dump());
    }
    // The device signed up for and checked in to yesterday's round of tab 1, among these
    // sign-ups and check-ins of all players.
    void CheckedInYesterday(const std::string& device, int round, int signUps, int checkIns) {
        const std::string id = std::to_string(round);
        server_->Store()->SetValue(PlayerOf(device), "challenge:" + id,
                                   R"({"signUp":1,"checkIn":1,"status":3,"progress":30})");
        server_->Store()->SetValue(PlayerOf(device), "challenge:joined", "[" + id + "]");
        server_->Store()->AddToCounter("challengeSignUps:" + id, signUps);
        server_->Store()->AddToCounter("challengeCheckIns:" + id, checkIns);
    }
    // The data asked again and its reply (and any claim it sends) handled.
    void Data(RedPacketData* client) {
        client->SendGetChallengeData();
        Settle();
    }
    static const ActivityItem& Round(ChallengeActivityStatus status, int tab) {
        return ChallengeMgr::GetActivityItem(status, tab);
    }

    // The app stops and starts again on the same home folder; the server keeps its store.
    RedPacketData* Restart(RedPacketData* client) {
        engine::Object::Destroy(client->gameObject());
        testsupport::RestartOnSameHome();
        ChallengeMgr::Clear();
        return LoggedIn();
    }

    std::vector<std::string> tips;
};
