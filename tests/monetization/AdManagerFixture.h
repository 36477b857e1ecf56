#pragma once
// The ad manager on the first-load UI with the red-packet view layer (for its messages and
// toasts), an inactive reward-server client as the rules holder, and the fake ad SDKs and
// attribution SDK installed. The manager starts on the first frame.
#include <memory>
#include <string>
#include <vector>

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/SoundManager.h"
#include "monetization/MintegralAdManager.h"
#include "monetization/OrvikAdManager.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/SecondAdNetworkSdk.h"
#include "tests/ui/UiFixture.h"
#include "ui/ViewContoller.h"
#include "screens/views/UIMessageTip.h"

class AdManagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Random::InitState(11);
        engine::GameObject* host = engine::GameObject::Create("RedPacketData");
        host->SetActive(false);
        data = host->AddComponent<RedPacketData>();
        RedPacketData::Instance = data;
        RedPacketData::SetDefaultAdsList();
        // No substitute unless a test asks for it.
        data->advInterstitialRate = 0;
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(go, nullptr) << Errors();
        layer = go->GetComponent<ViewContoller>();
        ViewContoller::_instance = layer;
        attribution = std::make_shared<sdk::FakeAttributionSdk>();
        sdk::AttributionSdk::Install(attribution);
        ads = std::make_shared<sdk::FakeAdMediationSdk>();
        sdk::AdMediationSdk::Install(ads);
        second = std::make_shared<sdk::FakeSecondAdNetworkSdk>();
        sdk::SecondAdNetworkSdk::Install(second);
        manager = engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
        Frames(2);  // started, and its banner has loaded
        errors.clear();
    }
    void TearDown() override {
        ViewContoller::_instance = nullptr;
        RedPacketData::Instance = nullptr;
        UiTest::TearDown();
        sdk::AdMediationSdk::Install(nullptr);
        sdk::SecondAdNetworkSdk::Install(nullptr);
        sdk::AttributionSdk::Install(nullptr);
    }

    MintegralAdManager* AddSecondNetwork() {
        auto* m = engine::GameObject::Create("MintegralAdManager")->AddComponent<MintegralAdManager>();
        RunFor(2.5);  // its first video and interstitial have loaded
        return m;
    }

    // A requester as screens are: its callback in the slot, then the request.
    void Request(const std::string& placement, bool record = false, std::string name = "") {
        if (name.empty()) name = placement;
        OrvikAdManager::adsFinishListerner = [this, name] { paid.push_back(name); };
        OrvikAdManager::ShowRewardedAd(placement, record);
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const auto& e : attribution->Events()) out.push_back(e.name);
        return out;
    }
    bool Sent(const std::string& name) const {
        for (const auto& e : attribution->Events())
            if (e.name == name) return true;
        return false;
    }
    // The text of the message view on top, "" when none is open.
    std::string MessageText() const {
        if (layer->views.empty()) return "";
        auto* tip = layer->views.back()->GetComponent<UIMessageTip>();
        return tip && tip->textMessage ? tip->textMessage->text : "";
    }

    RedPacketData* data = nullptr;
    ViewContoller* layer = nullptr;
    OrvikAdManager* manager = nullptr;
    std::shared_ptr<sdk::FakeAttributionSdk> attribution;
    std::shared_ptr<sdk::FakeAdMediationSdk> ads;
    std::shared_ptr<sdk::FakeSecondAdNetworkSdk> second;
    std::vector<std::string> paid;
};
