#pragma once
// The out-of-moves offer: the goals still missing and 5 more moves, paid with coins (the
// price of in-game shop entry 6) or, once per play of the level, with a rewarded video.
// Declining it loses the level through its close action.
#include <memory>
#include <string>

#include "board/level/LevelCodes.h"
#include "core/PacketDataSpec.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

// One goal row of the game-over popup.
class CollectBlockByGameOver : public engine::Behaviour {
public:
    engine::Ref<engine::Image> ImageTarget;
    engine::Ref<engine::GameObject> ObjCheck;
    engine::Ref<engine::Text> TextTargetCount;
    engine::Ref<engine::Text> TextTreasureHeader;
    engine::Ref<engine::Text> TextTreasureFooter;

    void SetData(CollectBlockType _collectType, int remainCount, int targetCount,
                 std::shared_ptr<const engine::Sprite> _targetSprite);
    void UpdateTargetCount(int _remainCount, int _targetCount);
    void SetDataForTreasure(int remainCount, int targetCount);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ImageTarget", &CollectBlockByGameOver::ImageTarget);
        f.Field("ObjCheck", &CollectBlockByGameOver::ObjCheck);
        f.Field("TextTargetCount", &CollectBlockByGameOver::TextTargetCount);
        f.Field("TextTreasureHeader", &CollectBlockByGameOver::TextTreasureHeader);
        f.Field("TextTreasureFooter", &CollectBlockByGameOver::TextTreasureFooter);
    }
};

class PopupGameOver : public Popup {
public:
    // The shop entry of the continue.
    static constexpr int ContinueShopItem = 6;
    static constexpr int ContinueMoves = 5;

    engine::Ref<engine::RectTransform> BGRectTransform;
    PacketDataSpecItemData buyItem;
    engine::Ref<engine::GameObject> ObjectMainView;
    engine::Ref<engine::GameObject> ObjNormalButton;
    engine::Ref<engine::GameObject> ObjAdButton;
    engine::Ref<engine::RectTransform> PosButtonCancel;
    std::shared_ptr<const engine::Template> PrefabCollect;
    std::shared_ptr<const engine::Template> PrefabCollectTreasure;
    engine::Vector2 resizePosMax;
    engine::Vector2 resizePosMin;
    engine::Ref<engine::Transform> TargetList;
    engine::Ref<engine::Text> TextCostValue;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textKeep;
    bool tweeningCompleted = false;
    float tweenValueInTime = 2.0f;

    void SoundPlayShow() override;
    // The coin continue.
    void OnEventOK() override;
    void WatchAd();
    void OnRewardedAdCompleted();

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("BGRectTransform", &PopupGameOver::BGRectTransform);
        f.Field("ObjectMainView", &PopupGameOver::ObjectMainView);
        f.Field("ObjNormalButton", &PopupGameOver::ObjNormalButton);
        f.Field("ObjAdButton", &PopupGameOver::ObjAdButton);
        f.Field("PosButtonCancel", &PopupGameOver::PosButtonCancel);
        f.Field("PrefabCollect", &PopupGameOver::PrefabCollect);
        f.Field("PrefabCollectTreasure", &PopupGameOver::PrefabCollectTreasure);
        f.Field("resizePosMax", &PopupGameOver::resizePosMax);
        f.Field("resizePosMin", &PopupGameOver::resizePosMin);
        f.Field("TargetList", &PopupGameOver::TargetList);
        f.Field("TextCostValue", &PopupGameOver::TextCostValue);
        f.Field("textTitle", &PopupGameOver::textTitle);
        f.Field("textKeep", &PopupGameOver::textKeep);
        f.Field("tweenValueInTime", &PopupGameOver::tweenValueInTime);
        f.Method("WatchAd", &PopupGameOver::WatchAd);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void BuildGoalRows();
    // The 5 moves fly to the HUD and arrive there; the popup closes without losing.
    void Continue();
    // The continue in the counters box: bought in the game-over popup, five moves used.
    void RecordContinue();
    bool hasShopItem_ = false;
};
