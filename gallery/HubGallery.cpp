// Gallery entries of the lobby's red-packet hub: the hub after the reward login with every
// activity open, the flying reward box on its way across, the rain falling after its video,
// the flying red packet and the red-packet main view.
#include <string>

#include "activities/BuffTimeMgr.h"
#include "activities/ChallengeMgr.h"
#include "activities/ScratchCardData.h"
#include "core/RedPacketData.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ui/Gallery.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/SignSamples.h"
#include "gallery/ViewGallery.h"
#include "monetization/DemoAds.h"
#include "redpacket/ButtonRedPacket.h"
#include "redpacket/FlyRedpack.h"
#include "redpacket/FlyResBox.h"
#include "redpacket/PrizeCenterMgr.h"
#include "ui/ViewContoller.h"

namespace {

void HubTask(RedPacketData* data, int id, int prize, int count, int finished, int target = 0) {
    RedPacketTaskModel task;
    task.taskId = id;
    task.prize = prize;
    task.taskCount = count;
    task.taskFinishCount = finished;
    task.target.targetId = target;
    data->taskLisk.push_back(task);
}

// A reward client of 123456 points with the score-video, rain and fly-box tasks. Its session
// stays closed, so nothing is sent.
RedPacketData* HubAccount() {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    data->score = 123456;
    data->taskLisk.clear();
    HubTask(data, 52004, 5000, 10, 0);
    HubTask(data, 52009, 1000, 5, 1);
    HubTask(data, 52012, 1000, 50, 0, FlyResBox::kFlyBoxTarget);
    return data;
}

// Once the lobby's hub is there: the login reply's step (its money buttons), then what the
// entry waits for.
class HubOpener : public engine::Behaviour {
public:
    bool all = true;
    int rainSeconds = 0;
    bool rainNow = false;

protected:
    void Update() override {
        ButtonRedPacket* hub = ButtonRedPacket::instance.Get();
        if (!hub) return;
        if (all) {
            ScratchCardData::scratchEnabled = true;
            ChallengeMgr::challengeEnabled = true;
            PrizeCenterMgr::getInstance().isDataBack = true;
            // The hub at rest: no reward box crossing it.
            BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::FlyBox, 3600);
        }
        if (rainSeconds > 0) BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::RedPackRain, rainSeconds);
        ButtonRedPacket::SetActiveButton(true);
        if (rainNow)
            if (engine::GameObject* shower = hub->hongbao2.Get()) shower->SetActive(true);
        SetEnabled(false);
    }
};

HubOpener* LobbyWithHub() {
    HubAccount();
    viewgallery::EnsureViewLayer();
    lobbygallery::ShowLobbyAt(40);
    return engine::GameObject::Create("HubOpener")->AddComponent<HubOpener>();
}

// Makes a box as the fly-box wait's end does, once the lobby has started its cycle, and holds
// it mid-flight over the open middle of the map.
class BoxLauncher : public engine::Behaviour {
protected:
    void Update() override {
        if (!FlyResBox::isWorkInit || !ButtonRedPacket::instance) return;
        FlyResBox::Create();
        if (engine::GameObject* go = FlyResBox::flyResBox.Get()) {
            if (FlyResBox* box = go->GetComponent<FlyResBox>()) box->SetEnabled(false);
            go->rectTransform()->SetAnchoredPosition({-20, -60});
            go->transform()->SetLocalEulerAngles({0, 0, -30});
        }
        SetEnabled(false);
    }
};

// The flying red packet, which nothing in the game starts, weaving across the lobby.
class PacketLauncher : public engine::Behaviour {
protected:
    void Update() override {
        ViewContoller* layer = ViewContoller::_instance.Get();
        if (!ButtonRedPacket::instance || !layer) return;
        FlyRedpack::container = layer->bottomContainer.Get();
        FlyRedpack::isWorkInit = true;
        FlyRedpack::Create();
        SetEnabled(false);
    }
};

VEX_GALLERY_ENTRY(ShowLobbyHub, "lobby:hub", "the lobby's red-packet hub after the reward login: balance 12.3456, every entry open") {
    LobbyWithHub();
}

VEX_GALLERY_ENTRY(ShowLobbyHubChinese, "lobby:hub:chinese",
                  "the Chinese mode's hub: the Chinese pictures, the small-cash and buff buttons") {
    RedPacketData::SetChineseRedPacket(true);
    LobbyWithHub();
}

VEX_GALLERY_ENTRY(ShowLobbyHubBanner, "lobby:hub:banner",
                  "the Chinese hub with the demo banner up: the side columns kept above the raised play bar") {
    RedPacketData::SetChineseRedPacket(true);
    LobbyWithHub();
    DemoBannerStrip::Show(true);
}

VEX_GALLERY_ENTRY(ShowLobbyHubCooldown, "lobby:hub:cooldown", "the hub with the rain cooling down, its label counting") {
    HubOpener* opener = LobbyWithHub();
    opener->all = false;
    opener->rainSeconds = 95;
}

VEX_GALLERY_ENTRY(ShowLobbyFlyBox, "lobby:flybox", "the winged reward box flying across the lobby, held mid-flight") {
    LobbyWithHub()->all = false;
    engine::GameObject::Create("BoxLauncher")->AddComponent<BoxLauncher>();
}

VEX_GALLERY_ENTRY(ShowLobbyFlyPacket, "lobby:flypacket", "the flying red packet weaving across the lobby") {
    LobbyWithHub()->all = false;
    engine::GameObject::Create("PacketLauncher")->AddComponent<PacketLauncher>();
}

VEX_GALLERY_ENTRY(ShowLobbyRain, "lobby:rain", "the cash rain falling over the lobby after its video") {
    HubOpener* opener = LobbyWithHub();
    opener->all = false;
    opener->rainNow = true;
}

VEX_GALLERY_ENTRY(ShowRainReward, "view:41", "the bonus reward view of a rain drop: 900 points, doubling offered") {
    HubAccount();
    if (ViewContoller* layer = viewgallery::EnsureViewLayer()) {
        lobbygallery::ShowLobbyAt(40);
        layer->CreateView(ENUM_VIEWS::RainRedpackRewardView, ViewParams{{"rewardNumScore", 900}, {"isDouble", true}});
    }
}

VEX_GALLERY_ENTRY(ShowShopMain, "view:1", "the red-packet main view: 123456 points, cash out, earn points and the day's check-in") {
    HubAccount();
    signgallery::FillSampleDay();
    if (ViewContoller* layer = viewgallery::EnsureViewLayer()) {
        lobbygallery::ShowLobbyAt(40);
        layer->CreateView(ENUM_VIEWS::MAIN_SHOP_CITY);
    }
}

}  // namespace
