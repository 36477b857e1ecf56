/*
 * Builds the booster buttons, fills the level's goals and star gauges, slides the HUD blocks in
 * and out, and works out where the board goes. StartLayout fills boosterUI and sets the
 * orientation that Reset later reads to size the goal row. Reset also fills dicCollectObjs, the
 * map through which UpdateCollect and GetCollectObjectPosition find a goal's widget. ShowUITween
 * first has InitUITween record the resting positions and park the blocks at their hidden ones,
 * then animates back to what was recorded. Positions pass between cameras through viewport
 * coordinates.
 */
#include "screens/hud/InGameUIOrientation.h"

#include <string>

#include "board/GameMain.h"
#include "board/animation/AnimationController.h"
#include "core/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PoolManager.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Camera.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/GoalRow.h"

VEX_REGISTER_COMPONENT(InGameUIOrientationVariable);
VEX_REGISTER_COMPONENT(InGameUIOrientationPortrait);
VEX_REGISTER_COMPONENT(InGameUIOrientationLandscape);

namespace {

engine::Camera* UiCamera() {
    GameMain* game = GameMain::main.Get();
    engine::Camera* cam = game ? game->UIGameCamera.Get() : nullptr;
    if (!cam) cam = CPanelGameUI::FallbackUiCamera();
    return cam;
}

engine::Camera* EffectCamera() {
    GameMain* game = GameMain::main.Get();
    engine::Camera* cam = game ? game->GameEffectCamera.Get() : nullptr;
    return cam ? cam : engine::Camera::main();
}

// Width over height, so a smaller value means a taller screen. A height of 0 gives 1.0, which
// keeps InitUITween out of its tall-screen branch.
double Aspect() {
    const int h = engine::Device::ScreenHeight();
    return h > 0 ? static_cast<double>(engine::Device::ScreenWidth()) / h : 1.0;
}

// The goal animations register once the board's controller offers it.
template <class A>
void RegistGoalAnimation(A* anim) {
    // The test is made at compile time on the type A. It has to sit in a template, so that the
    // call is discarded rather than rejected when A has no such method.
    if constexpr (requires { anim->RegistGoalAnimation(); }) {
        if (anim) anim->RegistGoalAnimation();
    } else {
        (void)anim;
    }
}

}  // namespace

// ---- start ----

void InGameUIOrientationVariable::StartLayout() {
    // Slot i of boosterUI belongs to entry i of enableBoosterIndexes. The list is sized up front
    // with empty refs, so a button that can't be created leaves a gap and the later slots keep
    // their numbers. Without a template the slots all stay empty.
    IsInit = true;
    PlayerDataManager* player = PlayerDataManager::Instance();
    boosterUI.assign(player->enableBoosterIndexes.size(), {});
    auto tmpl = engine::Resources::LoadTemplate("Prefabs/ButtonBooster");
    for (std::size_t i = 0; i < boosterUI.size() && tmpl; ++i) {
        engine::GameObject* go = engine::Instantiate(tmpl, boosterRoot.Get(), false);
        ButtonBooster* button = go ? go->GetComponent<ButtonBooster>() : nullptr;
        if (!button) continue;
        button->ForceStart(player->enableBoosterIndexes[i]);
        boosterUI[i] = button;
        go->transform()->SetLocalScale({1.1f, 1.1f, 1.1f});
        go->transform()->SetLocalPosition({});
        // The booster is read only after the button's ForceStart has run. Both it and the button
        // get the slot number as uiIndex, not the booster index from the player data.
        if (Booster* b = button->booster.Get()) {
            b->ForceStart();
            b->uiIndex = static_cast<int>(i);
        }
        button->uiIndex = static_cast<int>(i);
    }
    // A second pass, so that a button is switched on only once the whole row has its indexes.
    for (auto& b : boosterUI)
        if (ButtonBooster* button = b.Get()) button->gameObject()->SetActive(true);
    UpdateTextBoosterCount();
}

// The tablet test comes first, so a tablet is never treated as tall. 1536x2048 is exactly 0.75 and
// gives Tablet; 1080x2400 has a ratio of about 2.22 and gives Tall; 1080x2160 is exactly 2.0,
// which is not above the limit, and gives Normal. A zero or negative size is answered before any
// division.
InGameUIOrientationPortrait::ScreenFit InGameUIOrientationPortrait::FitFor(int width, int height, bool isTablet) {
    if (height <= 0 || width <= 0) return ScreenFit::Normal;
    if (static_cast<double>(width) / height == 0.75 || isTablet) return ScreenFit::Tablet;
    if (static_cast<double>(height) / width > 2.0) return ScreenFit::Tall;
    return ScreenFit::Normal;
}

void InGameUIOrientationPortrait::StartLayout() {
    InGameUIOrientationVariable::StartLayout();
    orientationType = OrientationType::Portrait;
    switch (FitFor(engine::Device::ScreenWidth(), engine::Device::ScreenHeight(), PlayerDataManager::IsIPad)) {
        case ScreenFit::Tablet:
            if (engine::Transform* top = PositionTopInfo.Get()) {
                engine::Vector3 p = top->localPosition();
                // An absolute height, unlike the tall case below, which shifts by 40 from where
                // the block stands and so would add up if it ran again.
                p.y = 253;
                top->SetLocalPosition(p);
            }
            break;
        case ScreenFit::Tall: {
            auto lower = [](engine::RectTransform* rt) {
                if (!rt) return;
                engine::Vector2 a = rt->anchoredPosition();
                a.y -= 40;
                rt->SetAnchoredPosition(a);
            };
            lower(TweenValueLevelInfo.Get());
            // PositionTopInfo is held as a plain Transform but the shift needs an anchored
            // position; if the cast fails, lower gets null and does nothing.
            if (engine::Transform* top = PositionTopInfo.Get()) lower(dynamic_cast<engine::RectTransform*>(top));
            break;
        }
        case ScreenFit::Normal: break;
    }
}

void InGameUIOrientationLandscape::StartLayout() {
    InGameUIOrientationVariable::StartLayout();
    // Until this runs the field holds its Portrait default, and Reset would size the goal row the
    // portrait way.
    orientationType = OrientationType::Landscape;
}

// ---- slide in and out ----

void InGameUIOrientationVariable::InitUITween() {
    // The resting x must be read before the button is parked at -41, since ShowUITween slides back
    // to the stored value. Running this again would store whatever x the button has at that
    // moment.
    if (engine::RectTransform* option = TweenValueOption.Get()) {
        tweenValueOptionStartX = option->anchoredPosition().x;
        option->SetAnchoredPosition({-41, option->anchoredPosition().y});
    }
    if (engine::RectTransform* bar = TweenValueBoosterButton.Get()) {
        // Screens at least twice as tall as wide also get fixed heights for the bar and the two
        // panels. 1080x2160 gives exactly 0.5 and is included, although FitFor counts it as
        // Normal.
        if (Aspect() <= 0.5) {
            bar->SetAnchoredPosition({320, 128});
            if (engine::RectTransform* bottom = bottomPanel.Get()) bottom->SetAnchoredPosition({0, 142.67f});
            if (engine::RectTransform* packet = redpacketPanel.Get()) packet->SetAnchoredPosition({44.3f, 224.7f});
        } else {
            bar->SetAnchoredPosition({320, bar->anchoredPosition().y});
        }
        // The bar's resting x is a fixed number, not read from the layout as the option button's
        // is.
        tweenValueBoosterButtonStartX = -320;
    }
}

void InGameUIOrientationVariable::ShowUITween() {
    // Lets the recording and parking happen once per layout object.
    if (isShowUITween) return;
    // This is a virtual call: it also parks the portrait or landscape blocks, before the derived
    // ShowUITween starts their tweens.
    InitUITween();
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    if (engine::RectTransform* option = TweenValueOption.Get()) {
        // The tween handle is kept on the HUD rather than on this layout, so a slide already
        // playing there is left to finish instead of being doubled. Without a HUD the slide still
        // runs, but no handle is kept.
        if (!hud || !hud->optionButtonTweener.IsPlaying()) {
            engine::Tween t = engine::Tweens::AnchorPosX(option, tweenValueOptionStartX, 0.6f, true);
            t.SetEase(engine::Ease::OutBack).SetDelay(0.8f);
            if (hud) hud->optionButtonTweener = t;
        }
    }
    if (engine::RectTransform* bar = TweenValueBoosterButton.Get())
        engine::Tweens::AnchorPosX(bar, tweenValueBoosterButtonStartX, 0.6f, true)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.8f);
    isShowUITween = true;
}

// Sends both blocks back to the x values InitUITween parks them at, -41 and 320. The portrait and
// landscape layouts don't override this, so their info blocks stay where they are.
void InGameUIOrientationVariable::HideUITween() {
    if (engine::RectTransform* option = TweenValueOption.Get()) engine::Tweens::AnchorPosX(option, -41, 0.4f);
    if (engine::RectTransform* bar = TweenValueBoosterButton.Get()) engine::Tweens::AnchorPosX(bar, 320, 0.4f);
}

void InGameUIOrientationPortrait::InitUITween() {
    InGameUIOrientationVariable::InitUITween();
    // shown is a reference to the member that ShowUITween reads as its goal, so it must be filled
    // before the block moves to hidden.
    auto hideX = [](engine::RectTransform* rt, float& shown, float hidden) {
        if (!rt) return;
        shown = rt->anchoredPosition().x;
        rt->SetAnchoredPosition({hidden, rt->anchoredPosition().y});
    };
    hideX(TweenValueScoreInfo.Get(), tweenValueScoreInfoStartX, 580);
    hideX(TweenValueCollectInfo.Get(), tweenValueCollectInfoStartX, 500);
    // This block is parked by height instead of by x, so its y is the value recorded and x stays
    // untouched.
    if (engine::RectTransform* move = TweenValueMoveInfo.Get()) {
        tweenValueMoveInfoStartY = move->anchoredPosition().y;
        move->SetAnchoredPosition({move->anchoredPosition().x, 510});
    }
    hideX(TweenValueLevelInfo.Get(), tweenValueLevelInfoStartX, 720);
}

void InGameUIOrientationPortrait::ShowUITween() {
    GameMain* game = GameMain::main.Get();
    if (engine::Camera* cam = game ? game->UIGameCamera.Get() : nullptr) cam->gameObject()->SetActive(true);
    // Must come before the tweens below: on its first run it records the StartX and StartY values
    // they aim at. Earlier, those members are still 0.
    InGameUIOrientationVariable::ShowUITween();
    if (auto* rt = TweenValueScoreInfo.Get())
        engine::Tweens::AnchorPosX(rt, tweenValueScoreInfoStartX, 0.6f, true).SetEase(engine::Ease::OutQuart).SetDelay(0.8f);
    if (auto* rt = TweenValueCollectInfo.Get())
        engine::Tweens::AnchorPosX(rt, tweenValueCollectInfoStartX, 0.6f, true).SetEase(engine::Ease::OutQuart).SetDelay(0.8f);
    if (auto* rt = TweenValueMoveInfo.Get())
        engine::Tweens::AnchorPosY(rt, tweenValueMoveInfoStartY, 0.6f, true).SetEase(engine::Ease::OutBack).SetDelay(0.9f);
    if (auto* rt = TweenValueLevelInfo.Get())
        engine::Tweens::AnchorPosX(rt, tweenValueLevelInfoStartX, 0.6f, true).SetEase(engine::Ease::OutQuart).SetDelay(0.8f);
    engine::Transform* t = transform();
    // The layout's own scale is read before 1.3 is set, because it is where the zoom has to end.
    const engine::Vector3 own = t->localScale();
    t->SetLocalScale({1.3f, 1.3f, 1});
    engine::Tweens::Scale(t, own, 0.8f).SetEase(engine::Ease::OutQuad).SetDelay(0.1f);
}

void InGameUIOrientationLandscape::InitUITween() {
    InGameUIOrientationVariable::InitUITween();
    if (engine::RectTransform* main = TweenValueMainInfo.Get()) {
        tweenValueMainInfoStartX = main->anchoredPosition().x;
        main->SetAnchoredPosition({-400, main->anchoredPosition().y});
    }
}

void InGameUIOrientationLandscape::ShowUITween() {
    // Comes first because the InitUITween inside it stores the x that the slide below returns to.
    InGameUIOrientationVariable::ShowUITween();
    if (engine::RectTransform* main = TweenValueMainInfo.Get())
        engine::Tweens::AnchorPosX(main, tweenValueMainInfoStartX, 0.6f, true).SetEase(engine::Ease::OutBack).SetDelay(0.8f);
}

// ---- board position ----

engine::Vector3 InGameUIOrientationPortrait::GetBoardPosition() const {
    // The board goes halfway between the two anchors in height and takes x and z from the top one.
    // With the anchors at y 6 and -2 the middle is 6 - (6 - -2) / 2 = 2. If an anchor or a camera
    // is missing the result is the zero vector, which a caller can't tell from a real position at
    // the origin.
    engine::Camera* main = engine::Camera::main();
    engine::Camera* ui = UiCamera();
    engine::Transform* top = AnchorBoardPositionTop.Get();
    engine::Transform* bottom = AnchorBoardPositionBottom.Get();
    if (!main || !ui || !top || !bottom) return {};
    const engine::Vector3 t = top->position();
    const engine::Vector3 b = bottom->position();
    const engine::Vector3 mid{t.x, t.y - (t.y - b.y) / 2, t.z};
    // The UI camera and the main camera have their own world spaces, so the point goes through
    // viewport coordinates to land on the same spot of the screen.
    return main->ViewportToWorldPoint(ui->WorldToViewportPoint(mid));
}

engine::Vector3 InGameUIOrientationLandscape::GetBoardPosition() const {
    engine::Camera* main = engine::Camera::main();
    engine::Camera* ui = UiCamera();
    engine::Transform* anchor = AnchorBoardPosition.Get();
    if (!main || !ui || !anchor) return {};
    return main->ViewportToWorldPoint(ui->WorldToViewportPoint(anchor->position()));
}

// The same conversion as for the board, but into the effect camera's world, or the main camera's
// when the game has no effect camera.
engine::Vector3 InGameUIOrientationVariable::GetGameCameraPosition(engine::GameObject* obj) {
    engine::Camera* ui = UiCamera();
    engine::Camera* effect = EffectCamera();
    if (!obj || !ui || !effect) return {};
    return effect->ViewportToWorldPoint(ui->WorldToViewportPoint(obj->transform()->position()));
}

// ---- level ----

void InGameUIOrientationVariable::Reset(const std::vector<MapDataCollectBlock>& collectBlocks,
                                        const std::vector<int>& starPoint, int gid) {
    // Prepares the layout for a level: gauges and star effects go back to empty, the old goal
    // widgets are destroyed, and new ones are made from collectBlocks.
    if (engine::Text* level = TextLevel.Get()) level->SetText("Level " + std::to_string(gid));
    for (std::size_t i = 0; i < starPoint.size() && i < starGauges.size(); ++i) {
        if (engine::Slider* gauge = starGauges[i].Get()) {
            // Each gauge covers the band from the previous star's score to its own. Star points
            // 1000, 3000 and 6000 give the bands 0-1000, 1000-3000 and 3000-6000, so
            // UpdateStarPoint can hand the same total score to them all.
            gauge->minValue = i == 0 ? 0.0f : static_cast<float>(starPoint[i - 1]);
            gauge->maxValue = static_cast<float>(starPoint[i]);
            gauge->SetValueWithoutNotify(0);
        }
        if (i < FullStarEffects.size())
            if (engine::GameObject* eff = FullStarEffects[i].Get()) eff->SetActive(false);
    }
    // The map is the list of widgets to destroy, so it is cleared only after this walk.
    for (auto& [kind, widget] : dicCollectObjs)
        if (InGameUICollectBlock* w = widget.Get()) engine::Object::Destroy(w->gameObject());
    dicCollectObjs.clear();

    // Counts the widgets placed in the row, not the entries in the map, because the sizing below
    // depends on how many stand side by side.
    int made = 0;
    engine::GameObject* prefab = PrefabCollect.Get();
    for (const MapDataCollectBlock& entry : collectBlocks) {
        if (!prefab) break;
        if (entry.blockType.empty() || entry.count <= 0) continue;
        engine::Transform* parent = ObjCollectParent.Get() ? ObjCollectParent->transform() : nullptr;
        engine::GameObject* go = engine::Instantiate(prefab, parent, false);
        InGameUICollectBlock* widget = go ? go->GetComponent<InGameUICollectBlock>() : nullptr;
        if (!widget) continue;
        go->SetActive(true);
        ++made;
        const CollectBlockType kind = entry.GetCollectBlockType();
        if (kind == CollectBlockType::Null) {
            engine::Log::Error("InGameUIOrientationVariable: no goal kind for code " + entry.blockType);
            continue;
        }
        auto sprite = engine::Resources::LoadSprite(CPanelGameUI::GetCollectIconSpritePath(entry.blockType));
        if (!sprite) continue;
        widget->SetData(kind, entry.count, sprite);
        dicCollectObjs[kind] = widget;
    }
    if (made == 1 && orientationType == OrientationType::Landscape) {
        if (engine::GameObject* parent = ObjCollectParent.Get()) parent->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    } else if (orientationType == OrientationType::Portrait) {
        // A fourth goal is wider than the panel: the row shrinks rather than cut one away.
        engine::RectTransform* one = prefab ? prefab->rectTransform() : nullptr;
        // The width of one goal comes from the prefab, so it doesn't depend on any widget having
        // been made.
        FitGoalRow(ObjCollectParent.Get(), made, one ? one->sizeDelta().x : 0.0f);
    }
    // Comes last, when the level's goal widgets are already in place.
    RegistGoalAnimation(AnimationController::instance.Get());
}

void InGameUIOrientationVariable::UpdateStarPoint(int score) {
    for (std::size_t i = 0; i < starGauges.size(); ++i) {
        engine::Slider* gauge = starGauges[i].Get();
        if (!gauge) continue;
        gauge->SetValueWithoutNotify(static_cast<float>(score));
        engine::GameObject* eff = i < FullStarEffects.size() ? FullStarEffects[i].Get() : nullptr;
        // The activeSelf test switches an effect on once; it stays on until Reset hides it. With
        // the bands 0-1000 and 1000-3000, a score of 2000 lights the first star and lies halfway
        // through the second band.
        if (eff && !eff->activeSelf() && static_cast<float>(score) >= gauge->maxValue) {
            eff->SetActive(true);
        }
    }
}

// A kind that isn't a goal of this level is ignored. The second argument to UpdateTargetCount is
// 0, which is no treasure grade, so a treasure widget would light no chest through this path.
void InGameUIOrientationVariable::UpdateCollect(CollectBlockType collectBlockType, int count) {
    auto it = dicCollectObjs.find(collectBlockType);
    if (it == dicCollectObjs.end()) return;
    InGameUICollectBlock* widget = it->second.Get();
    if (!widget) return;
    widget->UpdateTargetCount(count, 0);
    engine::Image* image = widget->ImageTarget.Get();
    if (image) {
        engine::Transform* t = image->transform();
        // The second tween waits 0.2 s, exactly as long as the first one lasts, so the icon grows
        // and then shrinks instead of being pulled both ways.
        engine::Tweens::Scale(t, 2.0f, 0.2f);
        engine::Tweens::Scale(t, 1.0f, 0.4f).SetDelay(0.2f);
    }
    // At most one effect per 0.1 s: the flag is taken down here and put back by the delayed call,
    // so a burst of collected blocks doesn't stack effects on the icon. The count and the pulse
    // above are not held back.
    if (gameObject()->activeInHierarchy() && enableCreateCollectEffect) {
        enableCreateCollectEffect = false;
        Invoke("SetEnableCreateCollectEffect", 0.1f, [this] { SetEnableCreateCollectEffect(); });
        engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownUIEffectDecrease);
        if (eff && image) {
            eff->transform()->SetParent(image->transform(), false);
            eff->transform()->SetLocalPosition({0, 0, -10});
            engine::PoolManager::Despawn(eff, 0.9f);
        } else if (eff) {
            // With no icon to hang it on, the effect goes straight back to the pool, since it has
            // already been taken out.
            engine::PoolManager::Despawn(eff);
        }
    }
}

// Prefers the icon, then the widget. A kind without an entry gives the position of the whole goal
// row, while an entry whose widget is gone gives the zero vector.
engine::Vector3 InGameUIOrientationVariable::GetCollectObjectPosition(CollectBlockType collectBlockType) const {
    auto it = dicCollectObjs.find(collectBlockType);
    if (it != dicCollectObjs.end()) {
        InGameUICollectBlock* widget = it->second.Get();
        if (!widget) return {};
        engine::Image* image = widget->ImageTarget.Get();
        return image ? image->transform()->position() : widget->transform()->position();
    }
    engine::GameObject* parent = ObjCollectParent.Get();
    return parent ? parent->transform()->position() : engine::Vector3{};
}

void InGameUIOrientationVariable::UpdateTextBoosterCount() {
    for (auto& b : boosterUI)
        if (ButtonBooster* button = b.Get()) button->UpdateTextBoosterCount();
}
