/*
 * Slides a message panel in from below, holds it, slides it out and then closes the popup.
 * ShowTween leads to HideTween through StartHide, either when the hold time ends or when a press
 * comes during the hold, and `stopShowDelay` keeps the two from both starting it. OnEventClose
 * passes the close on only once HideTween has set `tweenIsOver`. The goals intro runs on the same
 * course and adds a row of goal icons.
 */
#include "screens/popups/PopupGameMessage.h"
#include "screens/popups/PanelInset.h"

#include "board/level/MapData.h"
#include "core/GlobalSetting.h"
#include "core/LocalizeUtil.h"
#include "core/SceneControlManager.h"
#include "core/SoundSFX.h"
#include "core/UISceneLoading.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/platform/Device.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/GoalRow.h"

void CollectBlockOnlyIcon::SetData(CollectBlockType /*_collectType*/, std::shared_ptr<const engine::Sprite> _targetSprite) {
    // The template gives the icon its size: every goal icon is drawn at the same size.
    if (engine::Image* image = ImageTarget.Get()) image->sprite = std::move(_targetSprite);
}

// ---- message panel ----

void PopupGameMessage::Start() {
    if (!DontDestroy) StartPopupTween();
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    // Half the screen and 300 more below the centre: a height of 1920 gives -1260. HideTween sends
    // the panel back to this value.
    fromY = static_cast<float>(-(engine::Device::ScreenHeight() / 2) - 300);
    // Placed at once, because ShowTween may wait before it moves the panel.
    if (engine::GameObject* view = ObjectMainView.Get()) view->transform()->SetLocalPosition(engine::Vector3(0, fromY, 0));
    CoroutineShowTween = StartCoroutine("ShowTween", [this] { return ShowTween(); });
}

engine::Routine PopupGameMessage::ShowTween() {
    // Only the start message waits out the loading screen's fade before it slides in.
    if (m_PopupType == PopupType::PopupGameMessageStart) co_await engine::WaitSeconds{UISceneLoading::FadeOutDefaultTimes};
    if (engine::GameObject* view = ObjectMainView.Get())
        engine::Tweens::LocalMoveY(view->transform(), 0, tweenValueInTime).SetEase(engine::Ease::OutCubic);
    SoundSFX::Play(SFXIndex::SlidePopupShow);
    co_await engine::WaitSeconds{tweenValueInTime};
    // A press can end the message early only while this is set; during the slide-in OnEventClose
    // finds neither this flag nor `tweenIsOver` and does not close the popup.
    isShowing = true;
    co_await engine::WaitSeconds{tweenValueShowingTime};
    isShowing = false;
    // After a press during the hold this coroutine still wakes here; a second StartHide would
    // slide and close again.
    if (!stopShowDelay) StartHide();
}

void PopupGameMessage::StartHide() {
    StartCoroutine("HideTween", [this] { return HideTween(); });
}

engine::Routine PopupGameMessage::HideTween() {
    if (engine::GameObject* view = ObjectMainView.Get())
        engine::Tweens::LocalMoveY(view->transform(), fromY, tweenValueOutTime).SetEase(engine::Ease::InCubic);
    // The sound comes a quarter into the slide. The two waits add up to the whole time, 0.1 s and
    // 0.3 s for a slide of 0.4 s, so the close follows its end.
    co_await engine::WaitSeconds{tweenValueOutTime * 0.25f};
    SoundSFX::Play(SFXIndex::SlidePopupHide);
    co_await engine::WaitSeconds{tweenValueOutTime * 0.75f};
    tweenIsOver = true;
    // Out of the game scene the level it would start is gone.
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    if (!scenes || scenes->CurrentSceneType != SceneType::Game) eventClose = nullptr;
    OnEventClose();
}

void PopupGameMessage::OnEventClose() {
    if (isShowing && !stopShowDelay) {
        stopShowDelay = true;
        StartHide();
        return;
    }
    if (tweenIsOver) Popup::OnEventClose();
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
}

void PopupGameMessage::LateUpdate() {
    if (engine::RectTransform* bg = BGRectTransform.Get())
        InsetPanelByOrientation(*bg, 100.0f, resizePosMin, resizePosMax);
}

// ---- goals intro ----

void PopupGameMessageStart::Start() {
    PopupGameMessage::Start();
    engine::Transform* list = TargetList.Get();
    if (list && PrefabCollect && MapData::main) {
        int icons = 0;
        float iconWidth = 0;
        for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
            if (goal.blockType.empty()) continue;
            engine::GameObject* go = engine::Instantiate(PrefabCollect, list, false);
            if (!go) continue;
            auto* icon = go->GetComponent<CollectBlockOnlyIcon>();
            if (!icon) {
                // Removed, so that the row holds no object missing from the count.
                engine::Object::Destroy(go);
                continue;
            }
            // Counted before the kind is tested, since an icon of no known kind keeps its place in
            // the row: three goals, one of them unknown, still give 3.
            ++icons;
            if (engine::RectTransform* r = go->rectTransform()) iconWidth = r->sizeDelta().x;
            const CollectBlockType kind = goal.GetCollectBlockType();
            // A code of no known kind keeps an empty icon.
            if (kind == CollectBlockType::Null) {
                if (engine::Image* image = icon->ImageTarget.Get()) image->SetEnabled(false);
                continue;
            }
            if (auto sprite = engine::Resources::LoadSprite(CPanelGameUI::GetCollectIconSpritePath(goal.blockType)))
                icon->SetData(kind, std::move(sprite));
        }
        // The icons share one prefab, so the last width read serves for all; with no goals both
        // values are 0.
        FitGoalRow(list->gameObject(), icons, iconWidth);
    }
    if (engine::Text* t = textTitle.Get()) t->SetText(LocalizeUtil::GetText("GoalTitle"));
    if (engine::Text* t = textGoals.Get()) t->SetText(LocalizeUtil::GetText("Goals"));
}

VEX_REGISTER_COMPONENT(CollectBlockOnlyIcon);
VEX_REGISTER_COMPONENT(PopupGameMessage);
VEX_REGISTER_COMPONENT(PopupGameMessageStart);
VEX_REGISTER_COMPONENT(PopupGameMessageClear);
