#pragma once
// The number quiz against the local reward server in-process: the client logged in on a
// fixed server clock (10:30, inside one quiz period), the quiz store empty, its hooks
// recording what reached the views, and helpers for points, the WeChat account and the
// next period.
#include <string>

#include "activities/QuizData.h"
#include "app/GameHooks.h"
#include "monetization/WechatManager.h"
#include "tests/core/RewardSessionFixture.h"

class QuizServerTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        QuizData::Clear();
        ServerClockAt(10, 30);
        redraws = results = ended = 0;
        histories.clear();
    }
    void TearDown() override {
        server_->Switches().Reset();
        QuizData::Clear();
        RedPacketData::SetChineseRedPacket(false);
        Unbind();
        InstallQuizHooks();
        RewardSessionTest::TearDown();
    }

    // The hooks count instead of reaching views.
    void RecordHooks() {
        QuizData::hooks = {};
        QuizData::hooks.quizUpdateView = [this] { ++redraws; };
        QuizData::hooks.openLotteryResult = [this] { ++results; };
        QuizData::hooks.historyUpdated = [this](bool isSelf) { histories.push_back(isSelf); };
        QuizData::hooks.moneyRequestEnded = [this] { ++ended; };
    }

    static void Bind() {
        WechatManager::unionid = "u-quiz";
        WechatManager::userName = "Quiz Me";
        WechatManager::headimgurl = "https://img.example.com/me.png";
        WechatManager::openid = "o-quiz";
    }
    static void Unbind() {
        WechatManager::unionid.clear();
        WechatManager::userName.clear();
        WechatManager::headimgurl.clear();
        WechatManager::openid.clear();
    }

    int64_t ServerScore(const std::string& device) { return server_->Store()->FindByDevice(device)->score; }
    // Sets the device's balance on the server; the client learns it from the next period data.
    void SetPoints(RedPacketData* client, int64_t points) {
        auto player = server_->Store()->FindByDevice(client->deviceID);
        server_->Store()->ChangeScore(player->playerId, points - player->score);
        QuizData::SendGetQuizRequest();
        Settle();
    }
    // The next quiz period (the default periods last an hour).
    static void NextPeriod() { ServerClockAt(11, 30); }

    int redraws = 0, results = 0, ended = 0;
    std::vector<bool> histories;
};
