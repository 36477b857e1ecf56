/*
 * Runs the lobby's red-packet hub: it shows or hides the entry buttons, keeps their labels
 * current, opens the view or popup behind each and carries the rain event. Awake sets the texts
 * and art, and ShowButton reveals the entries and reads their state. Between OnEnable and
 * OnDisable the hub listens to the data managers, whose events call the small refreshers. The rain
 * goes from RainClick through a rewarded video to RainRoutine, guarded by the shared raining flag.
 * Other code reaches the hub through its static instance.
 */
#include "redpacket/ButtonRedPacket.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "activities/BuffTimeMgr.h"
#include "activities/ChallengeMgr.h"
#include "activities/ScoreCenterManager.h"
#include "activities/ScratchCardData.h"
#include "core/CommonHelper.h"
#include "core/DataManager.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "core/TimerItem.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/PrizeCenterMgr.h"
#include "redpacket/ProfitDataMgr.h"
#include "redpacket/RedPacketIconData.h"
#include "ui/PopupManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ButtonRedPacket);

engine::Ref<ButtonRedPacket> ButtonRedPacket::instance;

namespace {

// HubShow and HubText skip a reference that is not set, so a layout without one of the buttons or
// labels still works.
void HubShow(const engine::Ref<engine::GameObject>& go, bool show) {
    if (engine::GameObject* g = go.Get()) g->SetActive(show);
}

void HubText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

// ---- lifecycle ----

void ButtonRedPacket::Awake() {
    // Must come first: UpdateNewPackBtn below is static and finds the hub through this reference.
    instance = this;
    // Everything here starts hidden. ShowButton then brings back the shop, gift panel and rain
    // entries, and the challenge and phone buttons when their own flags allow.
    for (auto* go : {&btnAchievement, &btnChallenge, &btnShop, &panelGift, &btnRain, &btnPhone}) HubShow(*go, false);
    UpdateNewPackBtn();
    // Without a client, or with the entry closed, the buttons stay hidden until
    // SetActiveButton(true) is called.
    if (RedPacketData* data = RedPacketData::Instance.Get(); data && data->GetRedPacketEntry()) ShowButton();
    HubText(labLottery, LocalizeUtil::GetText("description_12"));
    HubText(labSign, LocalizeUtil::GetText("sevensign"));
    HubText(labCard, LocalizeUtil::GetText("ScratcCard"));
    HubText(labChallenge, LocalizeUtil::GetText("challenge_btn"));
    if (RedPacketData::IsChineseRedPacket()) {
        HubShow(btnLottery, true);
        HubShow(yiyuan, true);
        HubShow(btnBuff, true);
        Util::RestImg(img1.Get(), "Art/RedPacket/Icons/redpacket_icon_redpacket_cn");
        Util::RestImg(img2.Get(), "Art/RedPacket/Icons/btn_sign_cn");
        Util::RestImg(img3.Get(), "Art/RedPacket/Icons/uis_rainpack_cn");
        Util::RestImg(img4.Get(), "Art/RedPacket/Icons/jifenVideo_cn");
        Util::RestImg(img5.Get(), "Art/RedPacket/Icons/uis_icon_pack_cn");
    } else {
        HubShow(yiyuan, false);
    }
}

void ButtonRedPacket::OnEnable() {
    // Remembers which client was subscribed to, since OnDisable has to remove the handler from
    // that same object and Instance may name another by then.
    taskSource_ = RedPacketData::Instance.Get();
    if (RedPacketData* data = taskSource_.Get())
        taskRefresh_ = data->TaskRefresh.Add([self = engine::Ref<ButtonRedPacket>(this)] {
            if (ButtonRedPacket* hub = self.Get()) hub->RefreshTask();
        });
    // Like the other handlers, this one holds a Ref and looks the hub up when called, so an event
    // that comes after the hub is gone does nothing.
    profitRefresh_ = ProfitDataMgr::getInstance().ViewRefresh.Add([self = engine::Ref<ButtonRedPacket>(this)] {
        if (ButtonRedPacket* hub = self.Get()) hub->RefreshMoney();
    });
    scratchRefresh_ = ScratchCardData::ScratchRefresh.Add([self = engine::Ref<ButtonRedPacket>(this)] {
        if (ButtonRedPacket* hub = self.Get()) hub->RefreshCardBtn();
    });
    challengeRefresh_ = ChallengeMgr::ChallengeRefresh.Add([self = engine::Ref<ButtonRedPacket>(this)] {
        if (ButtonRedPacket* hub = self.Get()) hub->RefreshChallenge();
    });
    prizeCenterBack_ = PrizeCenterMgr::getInstance().AddOnDataBack([self = engine::Ref<ButtonRedPacket>(this)] {
        if (ButtonRedPacket* hub = self.Get()) hub->RefreshPhoneButton();
    });
    // The icon cycle begins again at the first icon each time the hub is enabled.
    _index = kFirstIcon;
    StartCoroutine("IconCycle", IconCycle());
}

void ButtonRedPacket::OnDisable() {
    // The client may have gone first (a new run).
    if (RedPacketData* data = taskSource_.Get()) data->TaskRefresh.Remove(taskRefresh_);
    taskSource_ = nullptr;
    taskRefresh_ = {};
    ProfitDataMgr::getInstance().ViewRefresh.Remove(profitRefresh_);
    ScratchCardData::ScratchRefresh.Remove(scratchRefresh_);
    ChallengeMgr::ChallengeRefresh.Remove(challengeRefresh_);
    PrizeCenterMgr::getInstance().RemoveOnDataBack(prizeCenterBack_);
    // The handles are cleared once removed, so a stale one cannot be used for a second removal.
    profitRefresh_ = scratchRefresh_ = challengeRefresh_ = {};
    prizeCenterBack_ = 0;
    StopRainTimer();
    StopCoroutine("IconCycle");
}

void ButtonRedPacket::Update() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // The balance is read afresh each frame, so it needs no event of its own; without a client it
    // shows 0.
    HubText(labShop, LocalizeUtil::GetText("Text_button_redpacket", Format("{0}", data ? data->GetRMB() : 0.0f)));
}

void ButtonRedPacket::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

engine::Routine ButtonRedPacket::IconCycle() {
    for (;;) {
        if (engine::Image* icon = imgIcon.Get()) icon->sprite = RedPacketIconData::Shipped().GetIcon(_index);
        // The index moves on after the icon is set and wraps from kLastIcon to kFirstIcon. The
        // loop has no end of its own; OnDisable stops it by name.
        _index = _index >= kLastIcon ? kFirstIcon : _index + 1;
        co_await engine::WaitSeconds{kIconSeconds};
    }
}

// ---- what other parts call ----

void ButtonRedPacket::SetActiveButton(bool flag) {
    engine::Log::Info(std::string("SetActiveButton flag = ") + (flag ? "True" : "False"));
    ButtonRedPacket* hub = instance.Get();
    if (!hub) return;
    if (flag)
        hub->ShowButton();
    else
        hub->gameObject()->SetActive(false);
}

void ButtonRedPacket::UpdateNewPackBtn() {
    ButtonRedPacket* hub = instance.Get();
    if (!hub) return;
    // A missing key reads as 0, so the pack is shown until the stored value becomes something
    // other than 0.
    HubShow(hub->packStarPack, engine::PlayerPrefs::GetInt(kStarterPackKey, 0) == 0);
}

void ButtonRedPacket::ShowButton() {
    HubShow(btnShop, true);
    HubShow(panelGift, true);
    HubShow(btnRain, true);
    // Also fetches the rain's buff item, which the label and the countdown timer read.
    RainPackWork();
    RefreshMoney();
    UpdatePointThreeBtn();
    RefreshChallenge();
    RefreshPhoneButton();
    RefreshCardBtn();
    // The gift entry goes away once the current level passes kGiftMaxLevel.
    HubShow(btnGift, PlayerDataManager::Instance()->CurrentLevelNo <= kGiftMaxLevel);
}

void ButtonRedPacket::UpdateSignState() { HubShow(signTip, DataManager::IsTodaySigned()); }

// Finds the lowest edge, in world space, of the visible children of the "Top" and "Pills" rows. It
// returns false and leaves worldY untouched when the hub is inactive or nothing visible is found,
// so the caller must test the result before using the height.
bool ButtonRedPacket::TopRowsBottom(float& worldY) const {
    if (!gameObject()->activeInHierarchy()) return false;
    bool any = false;
    for (const char* row : {"Top", "Pills"}) {
        engine::Transform* t = transform()->Find(row);
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        for (int i = 0; i < t->childCount(); ++i) {
            engine::GameObject* go = t->GetChild(i)->gameObject();
            engine::RectTransform* rt = go->rectTransform();
            if (!go->activeSelf() || !rt) continue;
            engine::Vector3 corners[4];
            rt->GetWorldCorners(corners);
            // Taking the smaller of the two heights gives the lower edge whichever of these
            // corners lies below.
            const float bottom = std::min(corners[0].y, corners[2].y);
            // The first child overwrites whatever the caller passed in; later ones can only lower
            // it. Bottoms of 5.2, 4.8 and 5.0 give 4.8.
            worldY = any ? std::min(worldY, bottom) : bottom;
            any = true;
        }
    }
    return any;
}

void ButtonRedPacket::UpdatePointThreeBtn() {
    RedPacketData* data = RedPacketData::Instance.Get();
    const ModelRedPacketItem* option = nullptr;
    // Takes the first of the items 11 to 19 with a count above 0; the loop ends as soon as option
    // is set, and does not start without a client.
    for (int id = 11; data && id <= 19 && !option; ++id)
        if (const ModelRedPacketItem* item = data->GetRedPacketData(id); item && item->Count > 0) option = item;
    engine::GameObject* button = pointThreeYuan.Get();
    if (!button) return;
    if (!option || !RedPacketData::IsChineseRedPacket()) {
        button->SetActive(false);
        return;
    }
    button->SetActive(true);
    // Sprites are stored in id order from 11: item 13 uses moneySprites[2]. If the list is shorter
    // than that, the button keeps its present picture.
    const size_t entry = static_cast<size_t>(option->ID - 11);
    if (auto* image = button->GetComponentInChildren<engine::Image>(true); image && entry < moneySprites.size())
        image->sprite = moneySprites[entry];
    // The label is built from the item's AP: 30 gives "30层提现".
    if (auto* text = button->GetComponentInChildren<engine::Text>(true))
        text->SetText(Format("{0}层提现", option->AP));
}

// ---- refreshers ----

void ButtonRedPacket::RefreshMoney() {
    HubText(moneyText, "+" + Format("{0}", ProfitDataMgr::getInstance().gainsPerPoint));
}

void ButtonRedPacket::RefreshChallenge() { HubShow(btnChallenge, ChallengeMgr::challengeEnabled); }

void ButtonRedPacket::RefreshPhoneButton() { HubShow(btnPhone, PrizeCenterMgr::getInstance().isDataBack); }

void ButtonRedPacket::RefreshCardBtn() { HubShow(btnGuaGuaKa, ScratchCardData::scratchEnabled); }

// ---- the rain ----

void ButtonRedPacket::RainPackWork() {
    rainBuffItem = BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::RedPackRain);
    // Drawn once right away, so the label is correct before the first tick a second later.
    RefreshViewRainPackTime();
    // The timer is wanted only while a cooldown runs. The check for an existing one matters
    // because ShowButton can be called again, and a second timer would tick beside the first.
    if (rainBuffItem && rainBuffItem->remainSeconds > 0 && !timerItem)
        timerItem = TimerItem::CreateItem(
            [self = engine::Ref<ButtonRedPacket>(this)] {
                if (ButtonRedPacket* hub = self.Get()) hub->RefreshViewRainPackTime();
            },
            1.0f);
}

void ButtonRedPacket::RefreshViewRainPackTime() {
    HubShow(rain, true);
    // During the cooldown the method returns here and leaves the timer running. The tick that
    // finds no seconds left falls through, writes the final label and stops the timer.
    if (rainBuffItem && rainBuffItem->remainSeconds > 0) {
        HubText(labRain, LocalizeUtil::GetText("today_free") + " " + CommonHelper::ConvertToTime(rainBuffItem->remainSeconds, 0));
        return;
    }
    RedPacketData* data = RedPacketData::Instance.Get();
    // With the cooldown over, the label depends on the remaining drops: "today_free" if there are
    // some, "next_day_come" if there are none or no client.
    const bool dropsLeft = data && data->GetRainPackCount() > 0;
    HubText(labRain, LocalizeUtil::GetText(dropsLeft ? "today_free" : "next_day_come"));
    StopRainTimer();
}

void ButtonRedPacket::StopRainTimer() {
    if (TimerItem* timer = timerItem.Get()) timer->DestoryTimer();
    // Clearing the reference lets RainPackWork create a new timer later. Without a timer the whole
    // call does nothing.
    timerItem = nullptr;
}

void ButtonRedPacket::RainClick() {
    // The flag is static, so a rain started from an earlier hub blocks this one too.
    if (raining) return;
    RedPacketData* data = RedPacketData::Instance.Get();
    // No client counts as no drops, so the player gets the "next day" message. The drops are
    // checked before the cooldown: with none left, waiting some minutes would not help.
    const int drops = data ? data->GetRainPackCount() : 0;
    if (drops <= 0) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("next_day_come_info"), 30);
        return;
    }
    // Asked for again rather than taken from rainBuffItem, which dates from the last RainPackWork
    // call.
    std::shared_ptr<BuffTimeItem> cooldown = BuffTimeMgr::GetInstance().GetBuffItem(BuffTimeEnum::RedPackRain);
    if (cooldown && cooldown->remainSeconds > 0) {
        ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("please_rest_minute"), 30);
        return;
    }
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<ButtonRedPacket>(this)] {
        RedPacketData* client = RedPacketData::Instance.Get();
        // The prize is read when the video ends, not at the press; without a client it is 0.
        const int prize = client ? client->GetRainPackPrize() : 0;
        // The layer outlives the lobby; without one the hub carries the rain itself.
        if (ViewContoller* layer = ViewContoller::_instance.Get())
            layer->StartCoroutine(RainRoutine(self, prize));
        else if (ButtonRedPacket* hub = self.Get())
            hub->StartCoroutine(RainRoutine(self, prize));
    };
    OrvikAdManager::ShowRewardedAd(kRainVideoKey, false);
}

engine::Routine ButtonRedPacket::RainRoutine(engine::Ref<ButtonRedPacket> hub, int rainPrize) {
    // Also when the routine is cut off (a new run).
    struct RainDone {
        // The constructor raises the flag when the routine starts. The destructor lowers it when
        // the routine's frame is destroyed, whether it ran to its end or not, so an interrupted
        // rain cannot block later ones.
        RainDone() { raining = true; }
        ~RainDone() { raining = false; }
    } done;
    // Looks the hub up at each use, because it may be destroyed during the wait. Capturing hub by
    // reference holds across the wait, since a coroutine keeps its parameters in its own frame.
    auto animation = [&hub]() -> engine::GameObject* {
        ButtonRedPacket* h = hub.Get();
        if (!h) return nullptr;
        return (RedPacketData::IsChineseRedPacket() ? h->hongbao : h->hongbao2).Get();
    };
    if (engine::GameObject* shower = animation()) shower->SetActive(true);
    co_await engine::WaitSeconds{kRainSeconds};
    if (engine::GameObject* shower = animation()) shower->SetActive(false);
    const float r = engine::Random::Range(0.8f, 1.0f);
    // Pays 80 to 100 percent of the prize, rounded down: 200 at 0.85 gives 170, and 5 at 0.9 gives
    // 4.5, so 4.
    const int reward = static_cast<int>(std::floor(r * static_cast<float>(rainPrize)));
    // Lowered before the reward view is created, so that code run by its creation already sees the
    // rain as over; the destructor's later reset then changes nothing.
    raining = false;
    if (ViewContoller* layer = ViewContoller::_instance.Get())
        layer->CreateView(ENUM_VIEWS::RainRedpackRewardView, ViewParams{{"rewardNumScore", reward}, {"isRain", true}});
}

// ---- entry buttons ----

void ButtonRedPacket::OpenView(ENUM_VIEWS id, const ViewParams& params) {
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return;
    // Views still to come have no template: said once, nothing opens.
    const std::string path = ViewContoller::ViewTemplate(id).first;
    // An id without a template path is caught before the resource lookup. Both cases end in a log
    // line instead of a half-built view.
    if (path.empty() || !engine::Resources::Exists(path)) {
        engine::Log::Info("ButtonRedPacket: view " + std::to_string(static_cast<int>(id)) + " is not available yet");
        return;
    }
    layer->CreateView(id, params);
}

// Shared by the popup entries, so they pass the same set of options to the manager; without a
// manager the press opens nothing.
void ButtonRedPacket::OpenPopup(PopupType type) {
    if (PopupManager* popups = PopupManager::instance.Get())
        popups->Open(type, true, nullptr, nullptr, nullptr, false, false, false, false, false, true);
}

void ButtonRedPacket::ShowRedPacketUI() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::MAIN_SHOP_CITY);
}

void ButtonRedPacket::ShowGiftView() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::GiftView);
}

void ButtonRedPacket::ShowLevelRed() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    HubShow(levelRed, false);
    // The value is wrapped in std::string because a bare literal would be passed as a character
    // pointer.
    OpenView(ENUM_VIEWS::LevelRedpack, ViewParams{{"afKey", std::string("FLY_Pack")}});
}

void ButtonRedPacket::ShowLotteryView() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Unlike most entries, this one goes through the activity hub, which opens its own main view;
    // if it does not exist, the press is just logged.
    if (ScoreCenterManager* host = ScoreCenterManager::Instance.Get())
        host->OpenMainView();
    else
        engine::Log::Info("ButtonRedPacket: the activity hub is not there yet");
}

void ButtonRedPacket::ShowShareView() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::COMMISSIONVIEW_RECORD);
}

void ButtonRedPacket::ShowBuffTip() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText("obtainBuffMore"), 26);
}

void ButtonRedPacket::ShowOneYuan() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::OneYuanRedpack);
}

void ButtonRedPacket::ShowRandRedpack() { SoundSFX::Play(SFXIndex::ButtonClick); }

void ButtonRedPacket::ShowProfit() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::ProfitMain);
}

void ButtonRedPacket::ShowThree() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::PointThreeYuanRedpack);
}

void ButtonRedPacket::ShowSignView() { OpenPopup(PopupType::PopupBoosterPackHammer); }

void ButtonRedPacket::ShowScratchCard() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::ScratchCardMain);
}

void ButtonRedPacket::ClickAchievement() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::AchievementView);
}

void ButtonRedPacket::ClickStarterPack() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenPopup(PopupType::PopupStarterPack);
}

void ButtonRedPacket::OnPressVip() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenPopup(PopupType::PopopVip);
}

// RefreshPhoneButton shows the button for this entry once the prize centre reports its data as
// back.
void ButtonRedPacket::OnPressPhone() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::PrizeCernterView);
}

void ButtonRedPacket::ShowChallengeView() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // An empty begin time means there is no open activity to show: the player gets a short tip in
    // place of the view.
    if (!ChallengeMgr::GetActivityItem(ChallengeActivityStatus::INITIALSTATUS, 1).beginTime.empty()) {
        OpenView(ENUM_VIEWS::PeopleChallengeMainView);
        return;
    }
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->ShowTip(LocalizeUtil::GetText("activity_not_open"));
}

void ButtonRedPacket::ShowMonthSignView() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    OpenView(ENUM_VIEWS::MonthSignView);
}
