#pragma once
// The sign-in calendars and the achievement view opened through the shipped view layer, with a
// reward client that never starts its session (reward events stay in the outbox) and the
// session clock at a fixed server time.
#include <string>
#include <vector>

#include "core/CsvUtil.h"
#include "core/DataManager.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/UIDaySignView.h"
#include "tests/ui/UiFixture.h"
#include "ui/ViewContoller.h"

class CalendarViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(go, nullptr) << Errors();
        layer = go->GetComponent<ViewContoller>();
        ViewContoller::_instance = layer;
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        host->SetActive(false);
        data = host->AddComponent<RedPacketData>();
        RedPacketData::Instance = data;
        DataManager::Reset();
        CsvUtil::Init();
        UIDaySignView::rewardList.clear();
        OrvikAdManager::adsFinishListerner = nullptr;
        errors.clear();
    }
    void TearDown() override {
        OrvikAdManager::adsFinishListerner = nullptr;
        UIDaySignView::rewardList.clear();
        DataManager::Reset();
        RedPacketData::Instance = nullptr;
        ViewContoller::_instance = nullptr;
        UiTest::TearDown();
    }
    // The session clock at this server time, as after a first login at it.
    static void ServerAt(const std::string& serverTime) {
        engine::PlayerPrefs::SetString(DataManager::FirstServerTimeKey, serverTime);
        engine::PlayerPrefs::SetString("FIRST_SERVER_LOGIN_TIME", serverTime);
        DataManager::UpdateServerTime(serverTime);
    }
    // The seven-day sign-in's two configuration tasks: 52008 with its prize (none: missing),
    // 52007 missing, open or finished.
    enum class MoneyPage { Missing, Open, Finished };
    void SignTasks(int redpackPrize, MoneyPage page) {
        data->taskLisk.clear();
        auto add = [&](int id, int prize, int finished, int target) {
            RedPacketTaskModel t;
            t.taskId = id;
            t.prize = prize;
            t.taskCount = 1;
            t.taskFinishCount = finished;
            t.target.targetType = 100;
            t.target.targetId = target;
            data->taskLisk.push_back(t);
        };
        if (redpackPrize > 0) add(52008, redpackPrize, 0, 2009);
        if (page != MoneyPage::Missing) add(52007, 30000, page == MoneyPage::Finished ? 1 : 0, 2008);
    }
    template <class T>
    T* Top() const {
        return layer->views.empty() ? nullptr : layer->views.back()->GetComponent<T>();
    }
    static PlayerDataManager& Player() { return *PlayerDataManager::Instance(); }

    ViewContoller* layer = nullptr;
    RedPacketData* data = nullptr;
};
