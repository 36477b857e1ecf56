// Gallery entries of the sign-in calendars, the achievements, the gift view and the marquee:
// the seven-day reward popup (a booster day and the money page), the seven-day calendar at
// rest and while today's sign is drawn, the month grid of a mixed month with no make-up left,
// the achievement rows, the gift's progress and the lobby's notice line on its way.
#include <string>
#include <vector>

#include "activities/AchievementMgr.h"
#include "activities/MarqueeController.h"
#include "core/DataManager.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/SceneControlManager.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gallery/LobbyGalleryAccess.h"
#include "gallery/ViewGallery.h"
#include "redpacket/LevelRedData.h"
#include "redpacket/UIDaySignView.h"
#include "ui/ViewContoller.h"

namespace {

// A client that never starts its session: a balance of 12.3456, task 52008 paying 5000
// points and task 52007 (the money page) finished or not.
RedPacketData* CalendarSampleClient(bool moneyPageClaimed) {
    RedPacketData* data = viewgallery::ClosedRewardClient();
    data->score = 123456;
    data->taskLisk.clear();
    // Each tuple is id, prize and finished count. With moneyPageClaimed set, task 52007 stands at
    // 1 of 1 and counts as done; otherwise it is at 0 of 1. Task 52008 is at 0 of 1 in both cases.
    for (auto [id, prize, finished] : {std::tuple{52008, 5000, 0}, std::tuple{52007, 30000, moneyPageClaimed ? 1 : 0}}) {
        RedPacketTaskModel t;
        t.taskId = id;
        t.prize = prize;
        t.taskCount = 1;
        t.taskFinishCount = finished;
        t.status = 2;
        t.target.targetType = RedPacketData::FINISH_COUNT;
        // The two tasks count different things: 52008 the signs that pay a reward, 52007 the signs
        // that pay cash.
        t.target.targetId = id == 52008 ? RedPacketData::GET_SIGNREWARD_COUNT : RedPacketData::GET_SIGNCASH_COUNT;
        data->taskLisk.push_back(t);
    }
    // This list is static and outlives a view, so rewards left by an earlier entry are dropped
    // along with the tasks they belonged to.
    UIDaySignView::rewardList.clear();
    return data;
}

// The session clock stands at this server time, as after a first login at it.
void CalendarSampleClock(const std::string& serverTime) {
    // Both stored first times equal the time passed to the update, so no days lie between the
    // first login and now.
    engine::PlayerPrefs::SetString(DataManager::FirstServerTimeKey, serverTime);
    engine::PlayerPrefs::SetString("FIRST_SERVER_LOGIN_TIME", serverTime);
    DataManager::UpdateServerTime(serverTime);
}

// Signed yesterday, `streak` days in a row.
void CalendarSampleStreak(int streak) {
    CalendarSampleClock("2026-03-18 10:00:00");
    engine::PlayerPrefs::SetInt(DataManager::SevenDaySignKey, streak);
    // From 09:30 on the 17th to 10:00 on the 18th is more than 24 hours but only one calendar day,
    // which keeps the streak unbroken and leaves today unsigned.
    engine::PlayerPrefs::SetString(DataManager::LastSignTimeKey, streak ? "2026-03-17 09:30:00" : "");
}

ViewContoller* CalendarLayerOverLobby(int level = 40) {
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    // Callers test for this null and then create no view. The sample data they prepared beforehand
    // stays in place.
    if (!layer) return nullptr;
    // The lobby goes up before the caller creates its view, so that the view opens over it.
    lobbygallery::ShowLobbyAt(level);
    return layer;
}

VEX_GALLERY_ENTRY(ShowDaySignReward, "view:24", "the seven-day sign-in's reward of day 4: one column blaster") {
    CalendarSampleClient(false);
    // Three days are behind, so the reward shown is that of day 4. Client and clock are set before
    // the view is created, as it reads them when it opens.
    CalendarSampleStreak(3);
    if (ViewContoller* layer = CalendarLayerOverLobby()) layer->CreateView(ENUM_VIEWS::DaySignedRewardView);
}

VEX_GALLERY_ENTRY(ShowDaySignMoneyPage, "view:24:moneypage",
                  "the seven-day sign-in's reward of day 7: the cash voucher of the money page") {
    CalendarSampleClient(false);
    // Six days signed make today day 7, and task 52007 is still unfinished, so the reward is the
    // money page.
    CalendarSampleStreak(6);
    if (ViewContoller* layer = CalendarLayerOverLobby()) layer->CreateView(ENUM_VIEWS::DaySignedRewardView);
}

VEX_GALLERY_ENTRY(ShowDaySignCalendar, "view:23",
                  "the seven-day calendar after the fourth day's sign: three days signed before, the money page on day 7") {
    CalendarSampleClient(false);
    // The stored streak of 3 and the curDay of 3 below must agree: curDay counts the days signed
    // before today's, so 3 stands for day 4.
    CalendarSampleStreak(3);
    if (ViewContoller* layer = CalendarLayerOverLobby())
        layer->CreateView(ENUM_VIEWS::DaySignedView, ViewParams{{"isSigned", true}, {"curDay", 3}});
}

// Holds today's sign animation halfway: the mark half filled, the day turning red.
class HoldDaySign : public engine::Behaviour {
public:
    // Seconds after which the animation is held, counted in steps of 1/50 s.
    float at = 1.5f;

protected:
    void Update() override {
        // Adds a fixed step per update instead of the real frame time. It matches the default
        // headless rate of 50 frames a second, where 1.5 s takes about 75 updates; in a window
        // running at 60 they pass in about 1.25 s.
        elapsed_ += 1.0f / 50.0f;
        if (elapsed_ < at) return;
        // The layer and its last view are looked up only now, since the view may have closed in
        // the meantime. Tweens are paused by the object they run on, so each image of both lists
        // is paused on its own.
        if (ViewContoller* layer = ViewContoller::_instance.Get(); layer && !layer->views.empty())
            if (auto* view = layer->views.back()->GetComponent<UIDaySignView>())
                for (auto* list : {&view->objSignList, &view->itemBgList})
                    for (const auto& image : *list)
                        if (engine::Image* i = image.Get()) engine::Tweens::Pause(i);
        // Texts need a second pass: a braced list in a range loop takes elements of one type, and
        // these lists hold texts, not images.
        if (ViewContoller* layer = ViewContoller::_instance.Get(); layer && !layer->views.empty())
            if (auto* view = layer->views.back()->GetComponent<UIDaySignView>())
                for (auto* list : {&view->labDayList, &view->labRewardNumList})
                    for (const auto& text : *list)
                        if (engine::Text* t = text.Get()) engine::Tweens::Pause(t);
        // One attempt is enough, whether or not the view was found; paused tweens stay where they
        // are.
        SetEnabled(false);
    }

private:
    float elapsed_ = 0;
};

VEX_GALLERY_ENTRY(ShowDaySignSigning, "view:23:signing",
                  "the seven-day calendar drawing day 5's sign, held halfway; day 7 a red packet of a second round") {
    // With the money page already claimed, day 7 shows the red packet of a second round instead of
    // the voucher.
    CalendarSampleClient(true);
    CalendarSampleStreak(4);
    if (ViewContoller* layer = CalendarLayerOverLobby()) {
        // Not signed yet with four days behind: the view draws the sign of day 5 itself, which is
        // the animation to be held.
        layer->CreateView(ENUM_VIEWS::DaySignedView, ViewParams{{"isSigned", false}, {"curDay", 4}});
        // Created right after the view, so that its count starts together with the animation.
        engine::GameObject::Create("HoldDaySign")->AddComponent<HoldDaySign>();
    }
}

VEX_GALLERY_ENTRY(ShowMonthSign, "view:55",
                  "the month sign-in on 18 March 2026: signed and missed days, today open, no make-up left today") {
    CalendarSampleClient(false);
    CalendarSampleClock("2026-03-18 10:00:00");
    // Eleven days are signed. Of the 17 days before today that leaves six missed: 4, 7, 8, 13, 14
    // and 17.
    for (int day : {1, 2, 3, 5, 6, 9, 10, 11, 12, 15, 16}) DataManager::SetMonthDaySigned(2026, 3, day);
    // The number of make-ups left is stored per day, so this date must be the one the clock was
    // set to; under another date the zero would not apply to today.
    engine::PlayerPrefs::SetInt(DataManager::MonthDayKey(DataManager::MonthSignDayRemainKey, 2026, 3, 18), 0);
    if (ViewContoller* layer = CalendarLayerOverLobby()) layer->CreateView(ENUM_VIEWS::MonthSignView);
}

VEX_GALLERY_ENTRY(ShowAchievements, "view:51",
                  "the achievements: levels and videos claimable, gems under way, the spin finished, the rest open") {
    CalendarSampleClient(false);
    engine::Json records = engine::Json::array();
    auto record = [&](int prizeId, int prize, int status) {
        records.push_back({{"type", 2}, {"prizeId", prizeId}, {"level", 0}, {"prize", prize}, {"status", status}});
    };
    record(10101, 1200, 2);
    record(10102, 1500, 1);
    record(10201, 800, 1);
    record(10301, 500, 1);
    // Each record of this group gets status 2, while every other group has one at 1; this gives
    // the finished row.
    for (int id : {10401, 10402, 10403, 10404, 10405}) record(id, 600, 2);
    record(10501, 2000, 1);
    record(10601, 1000, 1);
    record(10701, 900, 1);
    LevelRedData::UpdateLevelRedData(records);
    // The 39 levels passed fit the lobby behind the view, which stands at level 40 by default.
    for (auto [kind, progress] : {std::pair{AchievementEnum::PassLv, 39}, std::pair{AchievementEnum::ClearGem, 320},
                                  std::pair{AchievementEnum::UseItems, 2}, std::pair{AchievementEnum::Spin, 75},
                                  std::pair{AchievementEnum::GetScore, 12500}, std::pair{AchievementEnum::WatchAds, 12},
                                  std::pair{AchievementEnum::LoginDays, 1}})
        AchievementMgr::UpdateAchieveProgress(kind, progress, false);
    if (ViewContoller* layer = CalendarLayerOverLobby()) layer->CreateView(ENUM_VIEWS::AchievementView);
}

VEX_GALLERY_ENTRY(ShowGift, "view:50", "the gift view half way: 350 of the 700 levels passed") {
    // A player at level 351 has passed 350, exactly half of the 700.
    if (ViewContoller* layer = CalendarLayerOverLobby(351)) layer->CreateView(ENUM_VIEWS::GiftView);
}

// Starts the notice line's run once the lobby is up (a scene load hides the line).
class MarqueeStarter : public engine::Behaviour {
protected:
    void Update() override {
        SceneControlManager* scenes = SceneControlManager::instance.Get();
        MarqueeController* m = MarqueeController::instance.Get();
        // Tried again on each update until the notice controller exists and the lobby is the
        // current scene with no load under way. Starting earlier would let the load hide the line
        // again.
        if (!m || !scenes || scenes->CurrentSceneType != SceneType::Lobby || scenes->IsLoadingScene) return;
        m->JudgeMarquee();
        // Stops the updates, so the run is started once and not restarted every frame.
        SetEnabled(false);
    }
};

VEX_GALLERY_ENTRY(ShowLobbyMarquee, "lobby:marquee", "the lobby's notice line running two notices, on its way") {
    RedPacketData* data = CalendarSampleClient(false);
    // The notices must be in place before the starter below asks the controller to judge what to
    // run.
    data->noticeList = {"Lucky player 8841 just cashed out $10!", "New: the month check-in with daily boosters"};
    lobbygallery::ShowLobbyAt(40);
    engine::GameObject::Create("MarqueeStarter")->AddComponent<MarqueeStarter>();
}

}  // namespace
