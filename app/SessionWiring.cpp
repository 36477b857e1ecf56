// The play session's outlet filled from the HUD, the popup layer, the level analytics, the
// ads and the red-packet box: each hook does what the session did before it had an outlet.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameHooks.h"
#include "core/DeviceID.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/level/MapData.h"
#include "board/spawn/SpawnString.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "monetization/AppEventManager.h"
#include "monetization/LocalPush.h"
#include "monetization/LevelAnalytics.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/PopupPacks.h"
#include "redpacket/CommutilMethod.h"
#include "redpacket/FlyResBox.h"
#include "redpacket/LevelUpRedViews.h"
#include "ui/PopupManager.h"
#include "ui/ScoreEffect.h"
#include "ui/UIManager.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/InGameUIOrientation.h"
#include "screens/popups/PopupGameStart.h"
#include "screens/popups/PopupSetting.h"
#include "screens/popups/PopupLiteTutorial.h"

namespace {

// Looked up afresh at each use, since the hooks outlive any one HUD. Null when there is none, so
// each caller checks the result before using it.
CPanelGameUI* Hud() { return CPanelGameUI::Instance.Get(); }

// Translates the session's own popup kinds into the popup layer's types. GameStartResult shares
// PopupGameStart, which is then switched to its result form by SetPopupLevelSuccess. There is no
// default case: a kind added without a line here ends as PopupNone.
PopupType TypeOf(LevelPopup kind) {
    switch (kind) {
        case LevelPopup::MessageStart: return PopupType::PopupGameMessageStart;
        case LevelPopup::LiteTutorial: return PopupType::PopupLiteTutorial;
        case LevelPopup::GameOver: return PopupType::PopupGameOver;
        case LevelPopup::GameOverCollectInfo: return PopupType::PopupGameOverCollectInfo;
        case LevelPopup::Quit: return PopupType::PopupGameQuit;
        case LevelPopup::GameStartResult: return PopupType::PopupGameStart;
    }
    return PopupType::PopupNone;
}

// Opens a level popup with the arguments each one always had; a popup that cannot open runs
// its close action (the popup layer on the next frame; here when there is no layer).
bool OpenLevelPopup(const LevelPopupRequest& r) {
    // Stamped before the popup opens and before the layer is looked up, so an ad reached from this
    // popup finds its source already noted.
    if (r.kind == LevelPopup::GameStartResult)
        AppEventManager::m_TempBox().adAccessedBy = AppEventEnums::AdAccessedBy::GameStart_Automatic_Popup;
    PopupManager* p = PopupManager::instance.Get();
    // Without a layer nothing could run the close action later, so it runs here, before false is
    // returned. A caller that gets false must not run it a second time.
    if (!p) {
        // The tutorial card and the quit question have nothing to lead on to.
        if (r.close) r.close();
        return false;
    }
    const PopupType type = TypeOf(r.kind);
    switch (r.kind) {
        case LevelPopup::MessageStart:
            // Only the close action is passed on; the ok action of the request is not used for
            // this kind.
            return p->Open(type, true, r.close, nullptr, nullptr, false, false, false, false, false, false) != nullptr;
        case LevelPopup::LiteTutorial: {
            // The cast gives null both when nothing opened and when the popup is of another class,
            // so one check covers both before the tutorial data is set.
            auto* lite = dynamic_cast<PopupLiteTutorial*>(p->Open(type, false));
            if (lite) lite->SetData(r.tutorial);
            return lite != nullptr;
        }
        // Only the ok action reaches the quit question. Closing it runs nothing of the request's,
        // so play goes on as it was.
        case LevelPopup::Quit: return p->Open(type, true, nullptr, r.ok) != nullptr;
        case LevelPopup::GameStartResult: {
            auto* clear = dynamic_cast<PopupGameStart*>(p->Open(type, true, r.close, r.ok));
            if (!clear || !MapData::main) return false;
            // Score and stars come from the request, but gid and target are read from
            // MapData::main at this moment, so the finished level must still be the main one when
            // the popup is asked for.
            clear->SetPopupLevelSuccess(r.score, MapData::main->gid, MapData::main->target, r.stars, false,
                                        PopupGameStart::PoupGameStartType::GameResult);
            return true;
        }
        case LevelPopup::GameOver:
        case LevelPopup::GameOverCollectInfo: return p->Open(type, true, r.close) != nullptr;
    }
    return false;
}

// Hooks without an answer drop the call when there is no HUD. Those with an answer fall back to a
// fixed one: flyBoughtMoves says false, portraitLayout says true and shownGoals gives an empty
// list.
void InstallHud(SessionOutlet::Hud& h) {
    h.levelShown = [](const MapData& level) {
        if (CPanelGameUI* hud = Hud()) {
            // The counters are set to the new level before the tween starts, so the HUD does not
            // come in with the last level's numbers.
            hud->Reset(0, level.moveCount, level.scorePoint, level.collectBlocks, level.gid);
            hud->ShowUITween();
        }
    };
    h.backgroundScaledIn = [] {
        CPanelGameUI* hud = Hud();
        if (!hud) return;
        // The board's entry cover is the background drawn again: it settles in with it, or
        // its edge would show.
        for (engine::Image* image : {hud->ImageGameBG.Get(), hud->ImageBoardCover.Get()}) {
            // Either image may be missing; the other one is still scaled.
            if (!image) continue;
            engine::Transform* t = image->transform();
            // The image's own scale is read before the tween touches it and is where the tween
            // ends. An image at scale 2 starts at 1.3 * 2 = 2.6 and settles at 2 over 0.8 seconds
            // after a 0.1 second delay; z does not change. Both images must keep the same timing
            // and easing to stay in step.
            const engine::Vector3 own = t->localScale();
            engine::Tweens::Scale(t, own, 0.8f)
                .From(engine::Vector3{1.3f * own.x, 1.3f * own.y, own.z})
                .SetDelay(0.1f)
                .SetEase(engine::Ease::OutQuad)
                .SetTarget(image->gameObject());
        }
    };
    h.moveCountChanged = [](int moves) {
        if (CPanelGameUI* hud = Hud()) hud->SetMoveCount(moves);
    };
    h.scoreChanged = [](int score) {
        if (CPanelGameUI* hud = Hud()) hud->SetTargetScore(score);
    };
    h.goalCountChanged = [](CollectBlockType goal, int count) {
        if (CPanelGameUI* hud = Hud()) hud->UpdateCollect(goal, count);
    };
    // Takes one of two paths: StepEnd for a real move, or a coroutine that runs on the HUD and
    // only shows the score effect after a booster.
    h.stepEnded = [](bool won, bool afterBooster) {
        CPanelGameUI* hud = Hud();
        if (!hud) return;
        // A booster's step is no move: only its praise and gem count.
        if (afterBooster) hud->StartCoroutine([hud, won] { return hud->ShowStepScoreEffect(won); });
        else hud->StepEnd(won);
    };
    h.turnStarted = [] {
        if (CPanelGameUI* hud = Hud()) {
            // The counter belongs to the HUD, so turns that start without one are not counted.
            ++hud->removeGemCount;
            // A trace of the turn count, not a fault: info level, so the error log holds faults only.
            engine::Log::Info("TurnStart()" + std::to_string(hud->removeGemCount));
        }
    };
    h.boosterCountsChanged = [] {
        if (CPanelGameUI* hud = Hud()) hud->UpdateTextBoosterCount();
    };
    h.scoreShown = [](int points, const engine::Vector3& at, int colorId) {
        ScoreEffect::SetScoreEffect(points, at, colorId);
    };
    // Tells the session whether the effect was started. It needs the portrait layout as well as
    // the HUD, and on false the session cannot count on anything flying to the move counter. A
    // start position selects the digging form of the effect; without one the plain form is used.
    h.flyBoughtMoves = [](int moves, std::optional<engine::Vector3> from) {
        CPanelGameUI* hud = Hud();
        if (!hud || !hud->varPortrait.Get()) return false;
        if (from) hud->ThrowPurchasedItemEffectForDigging(SpawnStringEffectType::SuccessBuyMove, moves, *from);
        else hud->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, moves);
        return true;
    };
    // Only Digging has a case of its own; any other mask kind ends as Lollimere, so a new kind
    // needs a branch here.
    h.cameraMask = [](SessionMask kind) {
        if (CPanelGameUI* hud = Hud())
            hud->EnableGameCameraMasking(kind == SessionMask::Digging ? CPanelGameUI::GameCameraMaskingType::Digging
                                                                      : CPanelGameUI::GameCameraMaskingType::Lollimere);
    };
    h.cameraUnmask = [] {
        if (CPanelGameUI* hud = Hud()) hud->DisableGameCameraMasking();
    };
    h.cancelBooster = [] {
        if (UIManager* ui = UIManager::instance.Get()) ui->CancelBooster();
    };
    h.hideUI = [] {
        if (CPanelGameUI* hud = Hud()) hud->HideUITween();
    };
    h.hideCoinMenu = [] {
        if (UIManager* ui = UIManager::instance.Get()) ui->HideCoinCurrentMenuLayer();
    };
    // Asks the class, not an instance, so unlike its neighbours this hook makes no HUD check of
    // its own.
    h.goalCounterPosition = [](CollectBlockType goal) { return CPanelGameUI::GetCollectObjectGameCameraPosition(goal); };
    h.portraitLayout = [] {
        CPanelGameUI* hud = Hud();
        // No HUD counts as portrait, which lets a play without a HUD lay out its board like an
        // upright one.
        return !hud || hud->IsOrientationPortrait;
    };
    // Lists the goals that have a widget in the portrait layout, in the order of that layout's
    // map. The widgets themselves are not looked at, and the list is a copy the caller may keep.
    h.shownGoals = [] {
        std::vector<CollectBlockType> goals;
        if (CPanelGameUI* hud = Hud())
            if (InGameUIOrientationPortrait* layout = hud->varPortrait.Get())
                for (const auto& [kind, widget] : layout->dicCollectObjs) goals.push_back(kind);
        return goals;
    };
}

// Every hook here copes with a missing popup layer: closing does nothing and the questions answer
// false.
void InstallPopups(SessionOutlet::Popups& h) {
    h.open = OpenLevelPopup;
    h.closeAll = [] {
        if (PopupManager* p = PopupManager::instance.Get()) p->CloseAllPopup(false);
    };
    h.anyOpen = [] {
        PopupManager* p = PopupManager::instance.Get();
        return p && p->IsOpenPopupNow();
    };
    // Differs from anyOpen: this asks for a current popup, while anyOpen asks the layer whether it
    // counts as open. closeTop allows for the two disagreeing.
    h.onTop = [] {
        PopupManager* p = PopupManager::instance.Get();
        return p && p->CurrentPopup();
    };
    h.closeTop = [] {
        PopupManager* p = PopupManager::instance.Get();
        // False means there was nothing to close, so the caller can tell a used request from an
        // unused one.
        if (!p || !p->IsOpenPopupNow()) return false;
        // The popup's own close event is preferred, because it lets the popup do its own closing
        // work. The layer's plain Close is for the case where it counts as open but has no current
        // popup.
        if (Popup* top = p->CurrentPopup()) top->OnEventClose();
        else p->Close();
        return true;
    };
}

void InstallAnalytics(SessionOutlet::Analytics& h) {
    // One event of the session feeds two analytics calls, and the start is reported before the
    // set-up.
    h.levelStarted = [](int gid) {
        LevelAnalytics::LevelStarted(gid);
        LevelAnalytics::LevelSetUp(gid);
    };
    h.playBegan = [](const GameMain& game) { LevelAnalytics::PlayBegins(game); };
    h.moveUsed = [] { LevelAnalytics::MoveUsed(); };
    h.unmatchedSwap = [] { LevelAnalytics::UnmatchedSwap(); };
    h.specialMadeByMove = [](Powerup kind) {
        // Taken by reference: the counts must land in the shared box, and a copy would lose them.
        AppEventTempBox& box = AppEventManager::m_TempBox();
        switch (kind) {
            // Both line bombs raise the same 4x1 count, so one horizontal and one vertical make 2.
            // Kinds that are not listed leave the counts alone.
            case Powerup::ColorHBomb:
            case Powerup::ColorVBomb: ++box.howManyMakeBlock4x1; break;
            case Powerup::SimpleBomb: ++box.howManyMakeBlock3x3; break;
            case Powerup::RainbowBomb: ++box.howManyMakeBlock5x1; break;
            default: break;
        }
    };
    h.levelWon = [](const GameMain& game) { LevelAnalytics::LevelWon(game); };
    h.levelLost = [](const GameMain& game) { LevelAnalytics::LevelLost(game); };
    h.levelQuit = [](const GameMain& game, bool retry) { LevelAnalytics::LevelQuit(game, retry); };
    h.levelLeft = [](int gid) { LevelAnalytics::LevelLeft(gid); };
    h.nextLevelChosen = [] { LevelAnalytics::NextLevelInterstitial(); };
}

void InstallAds(SessionOutlet::Ads& h) {
    h.interstitialChance = [] { OrvikAdManager::ShowInterstitialAdProb(false); };
    // The continuation is moved into the offer, so this hook never runs it itself. The offer's
    // return value goes back to the session unchanged.
    h.offerAfterWin = [](int currentLevel, int lastPlayedLevel, std::function<void()> then) {
        return OpenPurchaseOfferAfterWin(currentLevel, lastPlayedLevel, std::move(then));
    };
    h.gameSceneEnabled = [] { OrvikAdManager::HideBannerAd(true); };
    h.gameSceneShown = [] { FlyResBox::ShowBox(); };
    h.levelCleared = [](int /*level*/, bool currentLevel) {
        // Only a first clear reports and offers the level-up packet.
        if (currentLevel) OverSeasUILevelUpRedView::OfferAfterWin();
    };
}

void InstallPrompts(SessionOutlet::Prompts& h) {
    h.redPacketOpen = [] { return CommutilMethod::GetRedPacketEntry(); };
    // Both switches must be on: the game's own setting and the device's permission. With the
    // setting on and the device off the answer is false.
    h.pushOn = [] { return LocalPush::IsLocalPushEnabled() && IOSLocalPushManager::isDevicePushEnabled; };
    // Returns whether the box opened. When it did not, this hook does not call the answer, so the
    // caller has to go on by itself.
    h.askYesNo = [](const std::string& title, const std::string& message, std::function<void(bool)> answer) {
        // The box answers once; a close after an answer is no second one.
        auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
        auto reply = [once](bool yes) {
            // Empty once an answer was given, and also when the caller passed no function at all;
            // either way the reply does nothing.
            if (!*once) return;
            // Taken out and emptied before it is called: an answer that closes the box, and so
            // triggers another reply, then finds nothing left to run. The local copy also stays
            // alive should the box and its actions go away during the call.
            auto a = std::move(*once);
            *once = nullptr;
            a(yes);
        };
        // Only the second action says yes. The first and third say no, so closing the box without
        // choosing counts as a no.
        return PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonYesNo, title, message,
                                                         [reply] { reply(false); }, [reply] { reply(true); },
                                                         [reply] { reply(false); }) != nullptr;
    };
    h.switchOnPush = [] {
        // The game's setting goes on first, whatever the device says. The device's settings are
        // opened only if it still blocks pushes, and until it allows them pushOn keeps answering
        // false.
        PopupSetting::SwitchOnLocalPush(true);
        if (!IOSLocalPushManager::isDevicePushEnabled) DeviceID::OpenPushSetting();
    };
}

}  // namespace

// Fills the shared outlet group by group, in place. The outlet's editor hook is set by
// InstallMapToolHooks, so assigning a whole new outlet here would wipe it out if that ran first.
// Running this again just replaces the same hooks.
void InstallSessionOutlet() {
    SessionOutlet& o = sessionOutlet;
    InstallHud(o.hud);
    InstallPopups(o.popups);
    InstallAnalytics(o.analytics);
    InstallAds(o.ads);
    InstallPrompts(o.prompts);
}
