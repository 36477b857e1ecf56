#pragma once
// The points wheel against the local reward server in-process: the client logged in, the
// wheel store empty, its hooks recording what reached the views, and the server's own wheel
// endpoints (with a daily limit a test may lower).
#include <string>
#include <vector>

#include "activities/WheelData.h"
#include "app/GameHooks.h"
#include "tests/core/RewardSessionFixture.h"
#include "tools/reward-server/Endpoints.h"

class WheelServerTest : public RewardSessionTest {
protected:
    struct Turn {
        int prizeId, addScore;
    };

    void SetUp() override {
        RewardSessionTest::SetUp();
        WheelData::Clear();
        turns.clear();
        errors = 0;
        dailyLimit_ = 20;
        ServeWithSettings(rewardserver::RegisterWheelEndpoints, {"getwheeldata.php", "rotatewheel.php"},
                          [this](rewardserver::ServerSettings& settings) { settings.wheelDailyLimit = dailyLimit_; });
    }
    void TearDown() override {
        server_->Switches().Reset();
        WheelData::Clear();
        InstallWheelHooks();
        RewardSessionTest::TearDown();
    }

    // The hooks record instead of reaching views.
    void RecordHooks() {
        WheelData::hooks.wheelUpdate = [this](int prizeId, int addScore) { turns.push_back({prizeId, addScore}); };
        WheelData::hooks.wheelError = [this] { ++errors; };
        WheelData::hooks.updateLuckyDraw = nullptr;
        WheelData::hooks.wheelReplied = nullptr;
    }

    int64_t ServerScore(const std::string& device) { return server_->Store()->FindByDevice(device)->score; }
    std::string ServerValue(const std::string& device, const std::string& key) {
        auto player = server_->Store()->FindByDevice(device);
        return player ? server_->Store()->GetValue(player->playerId, key).value_or("none") : "no player";
    }
    // The points of a prize id in the server's table.
    static int64_t PrizePoints(int prizeId) {
        for (const rewardserver::PointsWheelPrize& p : rewardserver::DefaultWheelPrizes())
            if (p.prizeId == prizeId) return p.prize;
        return -1;
    }

    std::vector<Turn> turns;
    int errors = 0;
    int dailyLimit_ = 20;
};
