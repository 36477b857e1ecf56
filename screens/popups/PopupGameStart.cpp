/*
 * Shows one popup in two forms: the result of a won level, with its score and stars, and the start
 * of a level, with its goal and play button. A SetPopupLevel call picks the form and stores m_Type
 * and nStartLevel, which the button handlers rely on later, so it has to come before any button
 * press. The result form runs two coroutines, one counting up the score and one playing the stars;
 * OnDisable stops both and clears what they leave behind. Button presses and watched ads are
 * reported through AppEventManager.
 */
#include "screens/popups/PopupGameStart.h"

#include <algorithm>

#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "monetization/AppEventManager.h"
#include "monetization/OrvikAdManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

namespace {

// With "Level" as the localized word, level 12 reads "Level 12".
std::string LevelText(int level) { return LocalizeUtil::GetText("Level") + " " + std::to_string(level); }

// Switches off just the image and not the object: the star effects are children of the slot and
// would vanish with it.
void SetImageOn(engine::GameObject* slot, bool on) {
    if (!slot) return;
    if (auto* image = slot->GetComponent<engine::Image>()) image->SetEnabled(on);
}

void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& list) {
    for (auto& ref : list)
        if (engine::GameObject* go = ref.Get()) engine::Object::Destroy(go);
    list.clear();
}

}  // namespace

// ---- forms ----

void PopupGameStart::SetPopupLevelSuccess(int score, int level, GoalTarget /*target*/, int starCount,
                                          bool /*isLogined*/, PoupGameStartType type) {
    // Closing counts as the default outcome until OnEventOK changes it to Next. The shared box is
    // reset too, so it holds no action from an earlier popup.
    stageClearedPopupClosedAction = StageClearedPopupClosedAction::Close;
    AppEventManager::m_TempBox().stageClearedPopupClosedAction = AppEventEnums::StageClearPopupClosedAction::Close;
    adCompletedStepReached = AdCompletedStepReached::None;
    if (UIManager* ui = UIManager::instance.Get()) ui->HideCoinCurrentMenuLayer();
    m_Type = type;
    nStartLevel = level;
    if (engine::Text* t = TextLevel.Get()) t->SetText(LevelText(level));
    if (engine::Text* t = TextGoal.Get()) t->SetText("");
    if (engine::Text* t = TextScore.Get()) t->SetText("");
    // Everything goes off first and only this form's parts come back on, since the same popup may
    // have shown the other form before.
    TurnOffAllObject();
    if (engine::GameObject* s = starRoot.Get()) s->SetActive(true);
    if (engine::GameObject* g = groupNext.Get()) g->SetActive(true);
    // The score text was just emptied; the coroutine fills it from here on.
    StartCoroutine("ScoreCountUp", [this, score] { return ScoreCountUp(score); });
    StartStars(0.5f, starCount);
}

void PopupGameStart::SetPopupLevelStart(int level, GoalTarget target, int /*starCount*/, PoupGameStartType type,
                                        bool isHardLevel) {
    if (engine::Text* t = TextScore.Get()) t->SetText("");
    m_Type = type;
    nStartLevel = level;
    if (engine::Text* t = TextLevel.Get()) t->SetText(LevelText(level));
    // A hard level leaves the goal text as it was, and so does a target without a case below.
    if (!isHardLevel) {
        const char* key = nullptr;
        switch (target) {
            case GoalTarget::Score:
            case GoalTarget::NotAssign:
                key = MapData::IsCollectMakeSpecial(level) ? "Popup_LevelInfo_CollectMakeSpecial"
                                                           : "Popup_LevelInfo_CollectMode";
                break;
            case GoalTarget::BringDown: key = "Popup_LevelInfo_BringDownMode"; break;
            case GoalTarget::Lollimere: key = "Popup_LevelInfo_LollimereMode"; break;
            case GoalTarget::RescueVS: key = "Popup_LevelInfo_WitchDefeatMode"; break;
            case GoalTarget::RescueMouse:
            case GoalTarget::RescueGingerMan: key = "Popup_LevelInfo_GingerRescueMode"; break;
            case GoalTarget::Jelly: key = "Popup_LevelInfo_JellyMode"; break;
            case GoalTarget::Digging: key = "Popup_LevelInfo_DiggingMode"; break;
            default: break;
        }
        if (key) ServerDataTable::Instance()->SetLangValue(TextGoal.Get(), key);
    }
    TurnOffAllObject();
    if (engine::GameObject* b = buttonPlay.Get()) b->SetActive(true);
    if (engine::GameObject* s = starRoot.Get()) s->SetActive(false);
}

void PopupGameStart::TurnOffAllObject() {
    if (engine::GameObject* b = buttonPlay.Get()) b->SetActive(false);
    if (engine::GameObject* g = groupNext.Get()) g->SetActive(false);
}

// ---- animations ----

engine::Routine PopupGameStart::ScoreCountUp(int target) {
    int current = 0;
    float t = 0;
    GameClearLoopSound = SoundSFX::Play(SFXIndex::GameClearPopupScoreCountLoop, true, 0.0f);
    for (;;) {
        if (current >= target) {
            // The end sound plays only if the loop sound was really running.
            if (GameClearLoopSound) {
                StopLoopSound();
                SoundSFX::Play(SFXIndex::GameClearPopupScoreCountEnd);
            }
            co_return;
        }
        // The time factor grows by 0.8 a second and is capped at 1, so the count takes about 1.25
        // seconds whatever the score: a target of 10000 shows 5000 after some 0.6 seconds. The end
        // test sits above this line, so the full score is drawn for a frame before the loop stops.
        // A target of 0 ends at once and leaves the text empty.
        current = static_cast<int>(static_cast<float>(target) * std::clamp(t, 0.0f, 1.0f));
        t += engine::Time::deltaTime() * 0.8f;
        if (engine::Text* text = TextScore.Get()) text->SetText(Utils::GetCurrencyNumberString(current));
        co_await engine::NextFrame{};
    }
}

// Stops a running animation first, since two at once would share the same slots and effect lists.
void PopupGameStart::StartStars(float delay, int count) {
    StopCoroutine("StarAnimation");
    StartCoroutine("StarAnimation", [this, delay, count] { return StarAnimation(delay, count); });
}

// Plays in three steps: a burst effect per earned star, then the star images, then the idle
// effects. Slots without a star take their half second too, so with 3 slots and a delay of 0.5 the
// images appear after about 2.67 seconds and the idle effects 0.1 later, whatever the count.
engine::Routine PopupGameStart::StarAnimation(float delay, int count) {
    co_await engine::WaitSeconds{delay};
    RemoveStarEffects();
    // Sized by the star count so that slot i can store its effect at index i; a negative count
    // gives an empty list.
    objGetStarEffect.assign(static_cast<size_t>(std::max(0, count)), {});
    for (int i = 0; i < static_cast<int>(ObjsStar.size()); ++i) {
        if (i < count) {
            if (engine::GameObject* slot = ObjsStar[i].Get()) {
                slot->SetActive(true);
                SetImageOn(slot, false);
                if (PrefabGetStarEffect) {
                    engine::GameObject* eff = engine::Instantiate(PrefabGetStarEffect, slot->transform(), false);
                    if (eff) eff->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
                    objGetStarEffect[i] = eff;
                }
            }
            // The sound is found by adding the slot index to GameClearPopupStar1, so the star
            // sounds must stay consecutive in SFXIndex.
            SoundSFX::Play(static_cast<SFXIndex>(static_cast<int>(SFXIndex::GameClearPopupStar1) + i), false, 0.25f);
        }
        co_await engine::WaitSeconds{0.5f};
    }
    co_await engine::WaitSeconds{0.667f};
    for (int i = 0; i < count && i < static_cast<int>(ObjsStar.size()); ++i) {
        if (i < static_cast<int>(objGetStarEffect.size()))
            if (engine::GameObject* eff = objGetStarEffect[i].Get()) engine::Object::Destroy(eff);
        SetImageOn(ObjsStar[i].Get(), true);
    }
    co_await engine::WaitSeconds{0.1f};
    // This also hides all the slots; the loop below turns the earned ones back on.
    RemoveStarEffects();
    objStarIdleEffect.assign(static_cast<size_t>(std::max(0, count)), {});
    for (int i = 0; i < static_cast<int>(ObjsStar.size()); ++i) {
        engine::GameObject* slot = ObjsStar[i].Get();
        if (!slot) continue;
        slot->SetActive(i < count);
        if (i >= count || !PrefabStarIdleEffect) continue;
        engine::GameObject* eff = engine::Instantiate(PrefabStarIdleEffect, slot->transform(), false);
        if (eff) eff->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
        objStarIdleEffect[i] = eff;
    }
}

// Resets the stars to nothing shown, both before an animation builds them and when the popup is
// disabled.
void PopupGameStart::RemoveStarEffects() {
    for (auto& slot : ObjsStar)
        if (engine::GameObject* go = slot.Get()) go->SetActive(false);
    DestroyAll(objStarIdleEffect);
    DestroyAll(objGetStarEffect);
    DestroyAll(objStarIdleEffectForAdd);
    DestroyAll(objGetStarEffectForAdd);
}

// The handle is dropped after stopping, so repeated calls from OnDisable and OnDestroy do nothing
// more.
void PopupGameStart::StopLoopSound() {
    if (GameClearLoopSound) GameClearLoopSound->Stop();
    GameClearLoopSound.reset();
}

// ---- life ----

void PopupGameStart::Start() {
    if (!DontDestroy) StartPopupTween();
    if (engine::Text* t = textTitle.Get()) t->SetText(LocalizeUtil::GetText("ClearTitle"));
    if (engine::Text* t = textNext.Get()) t->SetText(LocalizeUtil::GetText("NextLevel"));
    PopupManager* popups = PopupManager::instance.Get();
    // With another popup open besides this one, the ad slot is hidden.
    if (popups && popups->listOpenedPopupObject.size() > 1)
        if (engine::GameObject* ad = nativeAd.Get()) ad->SetActive(false);
}

void PopupGameStart::OnEnable() {
    adCompletedStepReachedForGuestAds = AdCompletedStepReached::None;
    transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    // Popups marked DontDestroy play the opening tween here and the others in Start, so one
    // opening doesn't play it twice.
    if (DontDestroy) StartPopupTween();
    OrvikAdManager::ShowNativeAd();
}

void PopupGameStart::OnDisable() {
    // Coroutines stop first, or the star animation could add effects after the cleanup. The
    // looping sound needs its own stop, because the coroutine that would have ended it is gone.
    StopAllCoroutines();
    RemoveStarEffects();
    StopLoopSound();
    OrvikAdManager::HideNativeAd();
}

void PopupGameStart::OnDestroy() { StopLoopSound(); }

void PopupGameStart::Update() {
    // Replays the stars; a debug aid, off unless the settings turn it on.
    if (!engine::Settings::GetBool("debug.clearPopupReplayKey", false)) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Y)) StartStars(0.5f, 3);
}

// ---- buttons ----

void PopupGameStart::SendLevelCleared(const char* action) {
    lastLevelClearedAction = action;
    // Copied by number, so the two enums must keep matching values. It has to be written before
    // the event is sent, as the send call gets no argument.
    AppEventManager::m_TempBox().stageClearedPopupClosedAction =
        static_cast<AppEventEnums::StageClearPopupClosedAction>(stageClearedPopupClosedAction);
    AppEventManager::Instance()->SendAppEventPopupLevelCleared();
}

void PopupGameStart::OnEventOK() {
    Popup::OnEventOK();
    if (m_Type != PoupGameStartType::GameResult) return;
    // An invite chosen earlier is kept and reported as such; any other action becomes Next.
    if (stageClearedPopupClosedAction != StageClearedPopupClosedAction::Invite)
        stageClearedPopupClosedAction = StageClearedPopupClosedAction::Next;
    SendLevelCleared(stageClearedPopupClosedAction == StageClearedPopupClosedAction::Invite ? "Invite" : "Next");
}

void PopupGameStart::OnEventClose() {
    // The X is reported only for a level result, and an action of None suppresses it.
    if (m_Type == PoupGameStartType::GameResult && stageClearedPopupClosedAction != StageClearedPopupClosedAction::None)
        SendLevelCleared("X");
    Popup::OnEventClose();
    OrvikAdManager::ShowInterstitialAdProb(false);
}

void PopupGameStart::OnPressNextByAD() {
    // As the ad may end at any later time, the listener is registered before the ad is requested.
    OrvikAdManager::adsFinishListerner =
        OnceWhileOpen([](Popup& popup) { static_cast<PopupGameStart&>(popup).VideoCompleted2(); });
    OrvikAdManager::ShowRewardedAd("GameStart", true);
}

void PopupGameStart::VideoCompleted2() {
    if (!IsOpenInStack()) return;
    // Set before OnEventOK, so the flag is already there for whatever the OK action starts.
    GameMain::rewardMove3ByADStart = true;
    OnEventOK();
    // One balance is passed for both coin arguments, because this reward is three moves and leaves
    // the coins alone.
    const int coins = PlayerDataManager::Instance()->Coin();
    AppEventManager::Instance()->SendAppEventAdCompleted(coins, coins, AdRewardType::StartMove3, 3,
                                                         AppEventEnums::AdAccessedBy::Level_Result_Popup);
}

// Common sender for the four variants below, which differ in reward, count and place. The time
// stored in the box serves as the starting point, and the seconds since then are cut to whole
// ones: 12.9 is sent as 12.
void PopupGameStart::SendFunnel(int beforeLife, AdCompletedStepReached step, int rewardType, int rewardCount,
                                int accessedBy) {
    AppEventManager::Instance()->SendAppEventAdWatchingFunnel(
        static_cast<AppEventEnums::AdCompletedStepReached>(step),
        static_cast<int>((engine::DateTime::Now() - AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime).TotalSeconds()),
        beforeLife,
        PlayerDataManager::Instance()->Coin(), static_cast<AdRewardType>(rewardType), rewardCount,
        static_cast<AppEventEnums::AdAccessedBy>(accessedBy));
}

void PopupGameStart::SendAppEventAdWatchingFunnel(int beforeLife, AdCompletedStepReached step) {
    adCompletedStepReached = step;
    SendFunnel(beforeLife, step, static_cast<int>(AdRewardType::PlayWithItem), 1,
               static_cast<int>(AppEventEnums::AdAccessedBy::Levelball_from_Lobby));
}

// Keeps its step in a field of its own, which OnEnable resets; the other three variants share
// adCompletedStepReached.
void PopupGameStart::SendAppEventAdWatchingFunnelForGuestBonus(int beforeLife, AdCompletedStepReached step) {
    adCompletedStepReachedForGuestAds = step;
    SendFunnel(beforeLife, step, static_cast<int>(AdRewardType::GuestBonus), 3,
               static_cast<int>(AppEventEnums::AdAccessedBy::Guest_GameStartPopup_RankingUI));
}

void PopupGameStart::SendAppEventAdWatchingFunnelForPreBooster(int beforeLife, AdCompletedStepReached step) {
    adCompletedStepReached = step;
    SendFunnel(beforeLife, step, static_cast<int>(AdRewardType::PreBooster), 3,
               static_cast<int>(AppEventEnums::AdAccessedBy::Levelball_from_Lobby));
}

void PopupGameStart::SendAppEventAdWatchingFunnelForStar(int beforeLife, AdCompletedStepReached step) {
    adCompletedStepReached = step;
    SendFunnel(beforeLife, step, static_cast<int>(AdRewardType::Star), 3,
               static_cast<int>(AppEventEnums::AdAccessedBy::Level_Result_Popup));
}

void PopupGameStart::OnEventButtonGamePlay(bool /*forceStart*/) {
    // Dropped first so that OnEventClose closes the popup without running the close action, as the
    // player is going on to play.
    eventClose = nullptr;
    OnEventClose();
    PlayerDataManager::Instance()->lastPlayedLevel = nStartLevel;
    LevelResult<MapData> loaded = MapData::Load(nStartLevel);
    // A level that can't be loaded ends here, before MapData::main or the scene is touched, so the
    // previous map data stays in place.
    if (!loaded) {
        engine::Log::Error("PopupGameStart: level " + std::to_string(nStartLevel) + " can't load: " + loaded.error());
        return;
    }
    MapData::main = std::make_shared<MapData>(loaded.take());
    SceneControlManager* scenes = SceneControlManager::Instance();
    // Coming from any scene but the lobby, the open popups and the old scene are cleared away
    // before the game scene loads; the lobby itself is not removed here.
    if (scenes->CurrentSceneType != SceneType::Lobby) {
        if (PopupManager* popups = PopupManager::instance.Get()) popups->CloseAllPopup(false);
        scenes->RemoveCurrentScene();
    }
    scenes->LoadScene(SceneType::Game);
    GameMain::CompleteGameStart();
}

VEX_REGISTER_COMPONENT(PopupGameStart);
