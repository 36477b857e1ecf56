#pragma once
// The scratch cards against the local reward server in-process: the client logged in, the
// store empty, its hooks recording what would reach the views, and the server's own scratch
// endpoints with the sections and prizes a test sets (the server clock chooses the running
// section).
#include <string>
#include <vector>

#include "activities/ScratchCardData.h"
#include "app/GameHooks.h"
#include "tests/core/RewardSessionFixture.h"
#include "tools/reward-server/Endpoints.h"
#include "tests/support/ViewLayerTest.h"

class ScratchServerTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        ScratchCardData::Clear();
        scratch_ = {Sections({0, 8, 16}, 8), {{0, 500, 1}}, 0};
        ServeWithSettings(rewardserver::RegisterScratchEndpoints, {"getscratchdata.php", "scratchcard.php", "claimscratchprize.php", "redeemscratch.php",
                           "getredeemscratchrecord.php"},
                          [this](rewardserver::ServerSettings& settings) { settings.scratch = scratch_; });
        RecordHooks();
    }
    void TearDown() override {
        server_->Switches().Reset();
        ScratchCardData::Clear();
        InstallScratchHooks();
        RewardSessionTest::TearDown();
    }

    // Sections of `interval` hours at these begin hours, ids 1, 2, ...; two cards of each kind.
    static std::vector<rewardserver::ScratchSectionConfig> Sections(std::initializer_list<int> hours, int interval) {
        std::vector<rewardserver::ScratchSectionConfig> out;
        int id = 1;
        for (int h : hours) out.push_back({id++, h, interval, {{1, 2}, {2, 2}, {3, 2}}});
        return out;
    }

    // The hooks record instead of reaching views.
    void RecordHooks() {
        ScratchCardDataHooks& h = ScratchCardData::hooks;
        h.stopLoading = [this] { ++stops; };
        h.openScratchView = [this](const ScratchPrize& p) { opened.push_back(p); };
        h.refreshMain = [this] { ++mainRefreshes; };
        h.refreshWithdrawal = [this] { ++withdrawalRefreshes; };
        h.showMessage = [this](const std::string& key) { messages.push_back(key); };
        h.showAddAmount = [this](float amount) { popped.push_back(amount); };
        h.sendTodayRanking = [this](RedPacketData&) { ++rankings; };
    }

    // A card of this kind from the section, as the main view sends it (its key current).
    void TakeCard(RedPacketData* client, int scratchId, int type) {
        ScratchCardData::TIME_KEY = "key " + std::to_string(++keys_);
        ASSERT_TRUE(client->SendScratchCardRequest(scratchId, type, *ScratchCardData::TIME_KEY));
        Settle();
    }

    int64_t ServerScore(const std::string& device) { return server_->Store()->FindByDevice(device)->score; }
    std::string ServerValue(const std::string& device, const std::string& key) {
        auto player = server_->Store()->FindByDevice(device);
        return player ? server_->Store()->GetValue(player->playerId, key).value_or("none") : "no player";
    }

    // A fresh engine on the same home, the server on the same database, logged in again.
    RedPacketData* Restart(RedPacketData* client) {
        engine::Object::Destroy(client->gameObject());
        Settle();
        testsupport::RestartOnSameHome();
        RecordHooks();
        return LoggedIn();
    }

    rewardserver::ScratchSettings scratch_;
    std::vector<ScratchPrize> opened;
    std::vector<std::string> messages;
    std::vector<float> popped;
    int stops = 0, mainRefreshes = 0, withdrawalRefreshes = 0, rankings = 0;

private:
    int keys_ = 0;
};
