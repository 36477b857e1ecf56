#pragma once
// The layouts of the in-level HUD. InGameUIOrientationVariable owns the visible parts (level,
// move and score texts, star gauges, goal widgets, booster buttons, option button) and slides
// its blocks in and out; the portrait layout places the board between two anchors, the
// landscape one beside its one main info block.
#include <array>
#include <map>
#include <vector>

#include "board/level/LevelCodes.h"
#include "board/level/MapDataCollectBlock.h"
#include "board/spawn/SpawnString.h"
#include "core/model/ItemEarnedBy.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "screens/hud/ButtonBooster.h"
#include "screens/hud/InGameUICollectBlock.h"

enum class OrientationType : int { Portrait = 0, Landscape = 1 };

class InGameUIOrientationVariable : public engine::Behaviour {
public:
    bool IsInit = false;
    engine::Ref<engine::Transform> boosterRoot;
    std::vector<engine::Ref<ButtonBooster>> boosterUI;
    bool enableCreateCollectEffect = true;
    std::map<CollectBlockType, engine::Ref<InGameUICollectBlock>> dicCollectObjs;
    engine::Ref<engine::GameObject> ObjCollectParent;
    OrientationType orientationType = OrientationType::Portrait;
    engine::Ref<engine::GameObject> PrefabCollect;
    engine::Ref<engine::Text> TextLevel;
    engine::Ref<engine::Text> TextMoveCount;
    engine::Ref<engine::Text> TextScore;
    float textTweenTime = 1.2f;
    float throwEffectTime = 1.5f;
    engine::Ref<engine::GameObject> throwingTarget;
    bool isShowUITween = false;
    engine::Ref<engine::RectTransform> TweenValueBoosterButton;
    engine::Ref<engine::RectTransform> bottomPanel;
    engine::Ref<engine::RectTransform> redpacketPanel;
    float tweenValueBoosterButtonStartX = 0;
    engine::Ref<engine::RectTransform> TweenValueOption;
    float tweenValueOptionStartX = 0;
    std::vector<engine::Ref<engine::Slider>> starGauges;
    std::vector<engine::Ref<engine::GameObject>> FullStarEffects;

    // ---- level ----
    void Reset(const std::vector<MapDataCollectBlock>& collectBlocks, const std::vector<int>& starPoint, int gid);
    void UpdateStarPoint(int score);
    void UpdateCollect(CollectBlockType collectBlockType, int count);
    engine::Vector3 GetCollectObjectPosition(CollectBlockType collectBlockType) const;
    void UpdateTextBoosterCount();
    void SetEnableCreateCollectEffect() { enableCreateCollectEffect = true; }

    // ---- slide in and out ----
    virtual void InitUITween();
    virtual void ShowUITween();
    virtual void HideUITween();
    virtual engine::Vector3 GetBoardPosition() const { return {}; }

    // An object's position as the effect camera sees the spot the UI camera shows it at.
    static engine::Vector3 GetGameCameraPosition(engine::GameObject* obj);

    // The flight of a bought item into the HUD, run on the HUD.
    engine::Routine BuyEffect(SpawnStringEffectType EffectType, engine::Ref<engine::GameObject> effTargetObject,
                              int NumOfItem, ItemEarnedBy earnedBy, engine::Vector3 startPos);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("boosterRoot", &InGameUIOrientationVariable::boosterRoot);
        f.Field("ObjCollectParent", &InGameUIOrientationVariable::ObjCollectParent);
        f.Field("PrefabCollect", &InGameUIOrientationVariable::PrefabCollect);
        f.Field("TextLevel", &InGameUIOrientationVariable::TextLevel);
        f.Field("TextMoveCount", &InGameUIOrientationVariable::TextMoveCount);
        f.Field("TextScore", &InGameUIOrientationVariable::TextScore);
        f.Field("textTweenTime", &InGameUIOrientationVariable::textTweenTime);
        f.Field("throwEffectTime", &InGameUIOrientationVariable::throwEffectTime);
        f.Field("throwingTarget", &InGameUIOrientationVariable::throwingTarget);
        f.Field("TweenValueBoosterButton", &InGameUIOrientationVariable::TweenValueBoosterButton);
        f.Field("bottomPanel", &InGameUIOrientationVariable::bottomPanel);
        f.Field("redpacketPanel", &InGameUIOrientationVariable::redpacketPanel);
        f.Field("TweenValueOption", &InGameUIOrientationVariable::TweenValueOption);
        f.Field("starGauges", &InGameUIOrientationVariable::starGauges);
        f.Field("FullStarEffects", &InGameUIOrientationVariable::FullStarEffects);
    }

protected:
    void Start() override { StartLayout(); }
    // The shared start: the booster buttons, one per enabled booster slot.
    virtual void StartLayout();
};

class InGameUIOrientationPortrait : public InGameUIOrientationVariable {
public:
    engine::Ref<engine::Transform> AnchorBoardPositionTop;
    engine::Ref<engine::Transform> AnchorBoardPositionBottom;
    engine::Ref<engine::Transform> PositionTopInfo;
    engine::Ref<engine::RectTransform> TweenValueCollectInfo;
    engine::Ref<engine::RectTransform> TweenValueLevelInfo;
    engine::Ref<engine::RectTransform> TweenValueMoveInfo;
    engine::Ref<engine::RectTransform> TweenValueScoreInfo;
    float tweenValueCollectInfoStartX = 0;
    float tweenValueLevelInfoStartX = 0;
    float tweenValueMoveInfoStartY = 0;
    float tweenValueScoreInfoStartX = 0;

    void InitUITween() override;
    void ShowUITween() override;
    engine::Vector3 GetBoardPosition() const override;

    // Where the top blocks go for a screen: a 3:4 screen or a tablet puts the top info block
    // at y 253; a screen more than twice as tall as wide lowers it and the level block by 40.
    enum class ScreenFit { Normal, Tablet, Tall };
    static ScreenFit FitFor(int width, int height, bool isTablet);

    template <class F>
    static void DescribeFields(F& f) {
        InGameUIOrientationVariable::DescribeFields(f);
        f.Field("AnchorBoardPositionTop", &InGameUIOrientationPortrait::AnchorBoardPositionTop);
        f.Field("AnchorBoardPositionBottom", &InGameUIOrientationPortrait::AnchorBoardPositionBottom);
        f.Field("PositionTopInfo", &InGameUIOrientationPortrait::PositionTopInfo);
        f.Field("TweenValueCollectInfo", &InGameUIOrientationPortrait::TweenValueCollectInfo);
        f.Field("TweenValueLevelInfo", &InGameUIOrientationPortrait::TweenValueLevelInfo);
        f.Field("TweenValueMoveInfo", &InGameUIOrientationPortrait::TweenValueMoveInfo);
        f.Field("TweenValueScoreInfo", &InGameUIOrientationPortrait::TweenValueScoreInfo);
    }

protected:
    void StartLayout() override;
};

class InGameUIOrientationLandscape : public InGameUIOrientationVariable {
public:
    engine::Ref<engine::Transform> AnchorBoardPosition;
    engine::Ref<engine::RectTransform> TweenValueMainInfo;
    float tweenValueMainInfoStartX = 0;

    void InitUITween() override;
    void ShowUITween() override;
    engine::Vector3 GetBoardPosition() const override;

    template <class F>
    static void DescribeFields(F& f) {
        InGameUIOrientationVariable::DescribeFields(f);
        f.Field("AnchorBoardPosition", &InGameUIOrientationLandscape::AnchorBoardPosition);
        f.Field("TweenValueMainInfo", &InGameUIOrientationLandscape::TweenValueMainInfo);
    }

protected:
    void StartLayout() override;
};
