#pragma once
// The red-packet views in the Chinese mode against the local reward server: the mode set as a
// player sets it, a fresh WeChat state, a 720 x 1280 screen with the language table and the
// view layer built; the teardown puts back what any of these tests changes.
#include <functional>

#include "core/RedPacketData.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "gallery/PopupGallery.h"
#include "monetization/WechatManager.h"
#include "sdk/JavaBridge.h"
#include "tests/core/RewardSessionFixture.h"
#include "tools/reward-server/Endpoints.h"
#include "ui/ViewContoller.h"

class ChineseViewsTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        // The mode as a player sets it; each client reads it when it starts.
        engine::Settings::Set(RedPacketData::RedPacketModeKey, "chinese");
        RedPacketData::SetChineseRedPacket(true);
        WechatManager::ResetState();
        engine::Device::SetScreenSize(720, 1280);
        ASSERT_TRUE(ServerDataTable::Instance()->LoadLangTableFromLocalFile());
        ShopCityLayer();
    }
    void TearDown() override {
        server_->Switches().Reset();
        RedPacketData::SetChineseRedPacket(false);
        RedPacketData::exchangeConditionForTests = false;
        WechatManager::ResetState();
        sdk::JavaBridge::Install(nullptr);
        engine::Settings::Set("wechat.appId", "");
        engine::Settings::Set("wechat.secret", "");
        engine::Device::SetScreenSize(640, 1136);
        RewardSessionTest::TearDown();
    }

    // A fresh red-packet view layer over the UI layer.
    static void ShopCityLayer() {
        ASSERT_TRUE(popupgallery::EnsureUiLayer());
        if (ViewContoller* old = ViewContoller::_instance.Get()) engine::Object::DestroyImmediate(old->gameObject());
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(go, nullptr);
        ViewContoller::_instance = go->GetComponent<ViewContoller>();
    }
    // The task list as the local server answers it (with the device's balance), edited on its
    // way out.
    static void TasksAsServed(std::function<void(nlohmann::json& taskList)> edit = nullptr) {
        rewardserver::EndpointTable real;
        rewardserver::RegisterTaskEndpoints(real);
        rewardserver::EndpointHandler tasks = real.Find("updateevent.php")->handler;
        ScriptEndpoint("updateevent.php", [tasks, edit](rewardserver::EndpointCall& call) {
            call.player = call.store.FindByDevice(call.body.value("deviceId", ""));
            if (!call.player) return rewardserver::Failure(-4, "Please log in again.");
            rewardserver::Reply reply = tasks(call);
            if (edit && reply.body.contains("taskList")) edit(reply.body["taskList"]);
            return reply;
        });
    }
};
