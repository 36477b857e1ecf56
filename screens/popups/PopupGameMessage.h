#pragma once
// The sliding message panels of a level start: the panel slides up from below the screen,
// stays a moment and slides away by itself; the player may send it away early. The goals
// intro shows the level's goal icons and its closing starts the play.
#include <memory>

#include "board/level/LevelCodes.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

// One goal icon of the goals intro.
class CollectBlockOnlyIcon : public engine::Behaviour {
public:
    engine::Ref<engine::Image> ImageTarget;

    void SetData(CollectBlockType _collectType, std::shared_ptr<const engine::Sprite> _targetSprite);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ImageTarget", &CollectBlockOnlyIcon::ImageTarget);
    }
};

class PopupGameMessage : public Popup {
public:
    engine::Ref<engine::RectTransform> BGRectTransform;
    engine::Coroutine CoroutineShowTween;
    float fromY = 0;
    bool isShowing = false;
    engine::Ref<engine::GameObject> ObjectMainView;
    engine::Vector2 resizePosMax;
    engine::Vector2 resizePosMin;
    bool stopShowDelay = false;
    engine::Ref<engine::Text> TextMessage;
    bool tweenIsOver = false;
    float tweenValueInTime = 2.0f;
    float tweenValueOutTime = 1.4f;
    float tweenValueShowingTime = 2.0f;

    void SoundPlayShow() override {}
    void SoundPlayHide() override {}
    // While the panel is fully in, a tap sends it out; the popup itself closes (and its
    // close action runs) only once it has slid out.
    void OnEventClose() override;
    engine::Routine ShowTween();
    engine::Routine HideTween();

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("BGRectTransform", &PopupGameMessage::BGRectTransform);
        f.Field("ObjectMainView", &PopupGameMessage::ObjectMainView);
        f.Field("resizePosMax", &PopupGameMessage::resizePosMax);
        f.Field("resizePosMin", &PopupGameMessage::resizePosMin);
        f.Field("TextMessage", &PopupGameMessage::TextMessage);
        f.Field("tweenValueInTime", &PopupGameMessage::tweenValueInTime);
        f.Field("tweenValueOutTime", &PopupGameMessage::tweenValueOutTime);
        f.Field("tweenValueShowingTime", &PopupGameMessage::tweenValueShowingTime);
    }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void StartHide();
};

class PopupGameMessageStart : public PopupGameMessage {
public:
    std::shared_ptr<const engine::Template> PrefabCollect;
    engine::Ref<engine::Transform> TargetList;
    engine::Ref<engine::Text> TextTreasureCountForDailyBonusLevel;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textGoals;

    template <class F>
    static void DescribeFields(F& f) {
        PopupGameMessage::DescribeFields(f);
        f.Field("PrefabCollect", &PopupGameMessageStart::PrefabCollect);
        f.Field("TargetList", &PopupGameMessageStart::TargetList);
        f.Field("TextTreasureCountForDailyBonusLevel", &PopupGameMessageStart::TextTreasureCountForDailyBonusLevel);
        f.Field("textTitle", &PopupGameMessageStart::textTitle);
        f.Field("textGoals", &PopupGameMessageStart::textGoals);
    }

protected:
    void Start() override;
};

// The same panel without goal icons; no flow opens it.
class PopupGameMessageClear : public PopupGameMessage {};
