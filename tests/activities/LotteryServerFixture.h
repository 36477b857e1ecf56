#pragma once
// The number lottery against the local reward server in-process: the client logged in, the
// lottery store empty, its hooks recording what reached the panels, and the server's own
// lottery endpoints with period settings a test may change.
#include <string>
#include <vector>

#include "activities/RaidersData.h"
#include "app/GameHooks.h"
#include "tests/core/RewardSessionFixture.h"
#include "tools/reward-server/Endpoints.h"

class LotteryServerTest : public RewardSessionTest {
protected:
    struct Run {
        int begin, count;
    };

    void SetUp() override {
        RewardSessionTest::SetUp();
        RaidersData::Clear();
        lottery = rewardserver::LotterySettings{};
        lottery.drawSeconds = 0;
        FreshPeriod();
        ServeWithSettings(rewardserver::RegisterLotteryEndpoints, {"getcatchdata.php", "exchangecatchnumber.php", "settleprecatch.php", "getprecatch.php",
                           "getcatchwinningrecord.php"},
                          [this](rewardserver::ServerSettings& settings) { settings.lottery = lottery; });
    }
    void TearDown() override {
        server_->Switches().Reset();
        RaidersData::Clear();
        InstallLotteryHooks();
        RedPacketData::SetChineseRedPacket(false);
        RewardSessionTest::TearDown();
    }

    // The hooks record instead of reaching panels; the panel counts as shown while `shown`.
    void RecordHooks() {
        RaidersDataHooks& h = RaidersData::hooks;
        h.updateView = [this] { ++redraws; };
        h.isTlepre = [this] { return shown; };
        h.exchangeNumber = [this](int begin, int count) { granted.push_back({begin, count}); };
        h.openLotteryView = [this] { ++results; };
        h.updateMyList = [this] { ++myLists; };
        h.showRefusal = [this](const std::string& text) { refusals.push_back(text); };
    }

    int64_t PlayerOf(const std::string& device) { return server_->Store()->FindByDevice(device)->playerId; }
    int64_t ServerScore(const std::string& device) { return server_->Store()->FindByDevice(device)->score; }
    void GiveTickets(const std::string& device, int tickets) {
        server_->Store()->SetValue(PlayerOf(device), "ticket", std::to_string(tickets));
    }
    std::string ServerValue(const std::string& device, const std::string& key) {
        return server_->Store()->GetValue(PlayerOf(device), key).value_or("none");
    }
    int64_t Tickets(const std::string& device) { return std::stoll(ServerValue(device, "ticket")); }
    // The server's current period.
    int64_t Period() { return server_->Store()->Counter("lottery:period"); }
    // The server opens a new period with no numbers taken (the suite shares one server).
    void FreshPeriod() {
        rewardserver::RewardStore* store = server_->Store();
        const int64_t period = Period() + 1;
        store->AddToCounter("lottery:period", 1);
        const std::string begin = "lottery:begin:" + std::to_string(period);
        const int64_t now = rewardserver::UnixSeconds(std::chrono::system_clock::now());
        store->AddToCounter(begin, now - store->Counter(begin));
    }

    rewardserver::LotterySettings lottery;
    bool shown = false;
    int redraws = 0, results = 0, myLists = 0;
    std::vector<Run> granted;
    std::vector<std::string> refusals;
};
