#pragma once
// The level popup of two forms: the start form (level number, goal text, play button) and
// the clear form (the earned stars bursting in one by one, the score counting up, next,
// next with a video, back to the lobby). The play session opens it in the clear form.
#include <memory>
#include <string>
#include <vector>

#include "board/level/LevelCodes.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupGameStart : public Popup {
public:
    enum class PoupGameStartType : int { GameStart = 0, GameRetry = 1, GameResult = 2 };
    enum class AdCompletedStepReached : int { None = 0, Popup_Opened = 1, Clicked_ADWatching_Button = 2, Completed = 3 };
    // How the clear popup was left, for its analytics event.
    enum class StageClearedPopupClosedAction : int { None = 0, Next = 1, Invite = 2, Close = 3 };

    engine::Ref<engine::RectTransform> MainView;
    engine::Ref<engine::GameObject> targetRoot;
    engine::Ref<engine::Text> TextLevel;
    engine::Ref<engine::Text> TextGoal;
    engine::Ref<engine::Text> TextScore;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textNext;
    engine::Ref<engine::GameObject> starRoot;
    std::vector<engine::Ref<engine::GameObject>> ObjsStar;
    std::vector<engine::Ref<engine::GameObject>> objStarIdleEffect;
    std::vector<engine::Ref<engine::GameObject>> objGetStarEffect;
    std::vector<engine::Ref<engine::GameObject>> objStarIdleEffectForAdd;
    std::vector<engine::Ref<engine::GameObject>> objGetStarEffectForAdd;
    std::shared_ptr<const engine::Template> PrefabStarIdleEffect;
    std::shared_ptr<const engine::Template> PrefabGetStarEffect;
    engine::Ref<engine::GameObject> nativeAd;
    engine::Ref<engine::GameObject> buttonPlay;
    engine::Ref<engine::GameObject> groupNext;
    PoupGameStartType m_Type = PoupGameStartType::GameStart;
    int nStartLevel = 0;
    engine::SoundHandle GameClearLoopSound;
    AdCompletedStepReached adCompletedStepReached = AdCompletedStepReached::None;
    AdCompletedStepReached adCompletedStepReachedForGuestAds = AdCompletedStepReached::None;
    int beforeStarIndex = 0;

    // How this popup is being left (the counters box holds it too), and the action of the last
    // "POPUP_LEVEL_CLEARED" built ("Next", "Invite" or "X"; empty before).
    StageClearedPopupClosedAction stageClearedPopupClosedAction = StageClearedPopupClosedAction::None;
    static inline std::string lastLevelClearedAction;

    void SetPopupLevelSuccess(int score, int level, GoalTarget target, int starCount, bool isLogined,
                              PoupGameStartType type);
    void SetPopupLevelStart(int level, GoalTarget target, int starCount, PoupGameStartType type, bool isHardLevel);
    void TurnOffAllObject();

    void OnEventOK() override;
    void OnEventClose() override;
    void OnPressNextByAD();
    void VideoCompleted2();
    void OnEventButtonGamePlay(bool forceStart);
    virtual void SetAdCompletedStepReached(AdCompletedStepReached step) { adCompletedStepReached = step; }
    void SetAdCompletedStepReachedForGuestBonus(AdCompletedStepReached step) { adCompletedStepReachedForGuestAds = step; }
    // The rewarded-ad funnel of this popup: each keeps the step and builds the funnel event
    // with the seconds since the analytics box's funnel step and the player's coins.
    virtual void SendAppEventAdWatchingFunnel(int beforeLife, AdCompletedStepReached step);
    void SendAppEventAdWatchingFunnelForGuestBonus(int beforeLife, AdCompletedStepReached step);
    void SendAppEventAdWatchingFunnelForPreBooster(int beforeLife, AdCompletedStepReached step);
    void SendAppEventAdWatchingFunnelForStar(int beforeLife, AdCompletedStepReached step);

    engine::Routine ScoreCountUp(int target);
    engine::Routine StarAnimation(float delay, int count);

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("MainView", &PopupGameStart::MainView);
        f.Field("targetRoot", &PopupGameStart::targetRoot);
        f.Field("TextLevel", &PopupGameStart::TextLevel);
        f.Field("TextGoal", &PopupGameStart::TextGoal);
        f.Field("TextScore", &PopupGameStart::TextScore);
        f.Field("textTitle", &PopupGameStart::textTitle);
        f.Field("textNext", &PopupGameStart::textNext);
        f.Field("starRoot", &PopupGameStart::starRoot);
        f.Field("ObjsStar", &PopupGameStart::ObjsStar);
        f.Field("PrefabStarIdleEffect", &PopupGameStart::PrefabStarIdleEffect);
        f.Field("PrefabGetStarEffect", &PopupGameStart::PrefabGetStarEffect);
        f.Field("nativeAd", &PopupGameStart::nativeAd);
        f.Field("buttonPlay", &PopupGameStart::buttonPlay);
        f.Field("groupNext", &PopupGameStart::groupNext);
        f.Method("OnPressNextByAD", &PopupGameStart::OnPressNextByAD);
        f.Method("OnEventButtonGamePlay", &PopupGameStart::PlayPressed);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void PlayPressed() { OnEventButtonGamePlay(false); }
    void RemoveStarEffects();
    void StopLoopSound();
    void SendLevelCleared(const char* action);
    void StartStars(float delay, int count);
    void SendFunnel(int beforeLife, AdCompletedStepReached step, int rewardType, int rewardCount, int accessedBy);
};
