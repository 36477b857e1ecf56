/*
 * Runs the overlay shown while a booster is chosen. Buttons are registered first; until then
 * enabling and disabling do nothing. Enabling hides the buttons' numbers and fits the hint between
 * the level block and the board, TurnOnOnlyOneBoosterUI leaves one button clickable and circled,
 * and disabling gives the buttons back their clicks and numbers.
 */
#include "screens/hud/InGameUIBoosterUsingGuide.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/BoardManager.h"
#include "board/BoosterRules.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "engine/ui/Camera.h"
#include "screens/hud/CPanelGameUI.h"
#include "screens/hud/Booster.h"
#include "screens/hud/InGameUIOrientation.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"

VEX_REGISTER_COMPONENT(InGameUIBoosterUsingGuide);

namespace {
// Room kept between the hint and what it stands between.
constexpr float kHintMargin = 4;

// A rect transform's rectangle in world space.
engine::Rect WorldBox(engine::RectTransform* rt) {
    // Taking the extremes of all four corners gives an upright box even for a turned or mirrored
    // transform.
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const engine::Vector3& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

// The height of the board's top edge in the HUD's world: the highest cell's edge, taken from
// the game camera to the HUD's; none while no board stands.
std::optional<float> BoardTopInWorld() {
    BoardManager* board = BoardManager::main.Get();
    engine::Camera* game = engine::Camera::main();
    engine::Camera* ui = CPanelGameUI::FallbackUiCamera();
    // The game's own UI camera wins over the fallback whenever there is one.
    if (GameMain* main = GameMain::main.Get())
        if (engine::Camera* cam = main->UIGameCamera.Get()) ui = cam;
    if (!board || !game || !ui) return std::nullopt;
    std::optional<float> top;
    for (Slot* slot : board->AllSlots()) {
        // A slot's position is its centre, so half a cell is added to reach its upper edge.
        const float y = slot->transform()->position().y + BoardManager::slotoffset / 2;
        if (!top || y > *top) top = y;
    }
    if (!top) return std::nullopt;
    const engine::Vector3 at{board->slotGroup ? board->slotGroup->transform()->position().x : 0, *top, 0};
    // Viewport fractions are the common ground of the two cameras: the point leaves the game's
    // world through one and enters the HUD's through the other.
    return ui->ViewportToWorldPoint(game->WorldToViewportPoint(at)).y;
}

void SetClickable(Booster* b, bool on) {
    if (auto* button = b->GetComponent<engine::Button>()) button->interactable = on;
}

void ShowNumber(Booster* b, bool on) {
    if (engine::Transform* n = b->transform()->Find("Button_number")) n->gameObject()->SetActive(on);
}
}  // namespace

// The first call opens the gate for OnEnable and OnDisable, even when the button is null.
void InGameUIBoosterUsingGuide::RegistBoosterButton(Booster* button) {
    registComplete = true;
    if (button) boosterButtons.push_back(button);
}

// The overlay's height comes from the distance of the board's top marker, whose local y may be
// negative: -300 gives a height of 300.
void InGameUIBoosterUsingGuide::OnEnable() {
    if (!registComplete) return;
    for (auto& ref : boosterButtons)
        if (Booster* b = ref.Get()) ShowNumber(b, false);
    if (engine::Transform* top = boardTopLocalPositionAboutGuide.Get())
        if (engine::RectTransform* rt = gameObject()->rectTransform())
            rt->SetSizeDelta({0, std::fabs(top->localPosition().y)});
    PlaceHintOverBoard();
}

void InGameUIBoosterUsingGuide::PlaceHintOverBoard() {
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    InGameUIOrientationPortrait* layout = hud ? hud->varPortrait.Get() : nullptr;
    if (!layout) return;
    // The backdrop frames the booster bar wherever the screen's height put the bar.
    engine::GameObject* back = bg.Get();
    if (engine::RectTransform* bar = layout->TweenValueBoosterButton.Get(); bar && back && back->rectTransform()) {
        // Moving by the difference of the centres lines the two up whatever their pivots are.
        const float shift = WorldBox(bar).center().y - WorldBox(back->rectTransform()).center().y;
        engine::Vector3 p = back->transform()->position();
        p.y += shift;
        back->transform()->SetPosition(p);
    }
    // The hint fills the gap between the level block and the board's top edge, as tall as its
    // drawing allows, so that it covers neither.
    engine::Text* text = textGuide.Get();
    engine::RectTransform* bubble = text && text->transform()->parent() ? dynamic_cast<engine::RectTransform*>(text->transform()->parent()) : nullptr;
    engine::RectTransform* level = layout->TweenValueLevelInfo.Get();
    // The text's parent is resized below, so it must not be the overlay itself.
    if (!bubble || bubble == transform() || !bubble->parent() || !level) return;
    // Taken once, before the first resize. Read again later, it could be an already shrunken
    // height, and the hint would never grow back.
    if (bubbleHeight_ <= 0) bubbleHeight_ = bubble->sizeDelta().y;
    engine::Transform* space = bubble->parent();
    const float below = space->InverseTransformPoint({0, WorldBox(level).yMin(), 0}).y;
    // Without a board the hint hangs under the level block at its full height.
    const std::optional<float> boardTop = BoardTopInWorld();
    // Both edges are in the space of the bubble's parent, like its local position. Without a
    // board, below = 500 and a height of 100 give above = 392, and the gap is again exactly 100.
    const float above = boardTop ? space->InverseTransformPoint({0, *boardTop, 0}).y : below - bubbleHeight_ - 2 * kHintMargin;
    const float gap = below - above - 2 * kHintMargin;
    // With no room between the two, the hint keeps its present size and place.
    if (gap <= 0) return;
    const float height = std::min(bubbleHeight_, gap);
    bubble->SetSizeDelta({bubble->sizeDelta().x, height});
    const engine::Vector2 pivot = bubble->pivot();
    engine::Vector3 p = bubble->localPosition();
    // Centres the hint in the gap, allowing for the pivot. Between 392 and 500 the middle is 446;
    // with a height of 100 and a pivot of 1 the position is 496, which leaves the margin of 4
    // under the level block.
    p.y = (below + above) / 2 + (pivot.y - 0.5f) * height;
    bubble->SetLocalPosition(p);
}

void InGameUIBoosterUsingGuide::OnDisable() {
    if (!registComplete) return;
    for (auto& ref : boosterButtons) {
        Booster* b = ref.Get();
        if (!b) continue;
        SetClickable(b, true);
        // An empty shuffle booster keeps its number hidden; the other buttons get theirs back
        // whatever their stock.
        const bool emptyShuffle = b->boosterType == BoosterType::Shuffle && booster_rules::Stock(BoosterType::Shuffle) <= 0;
        ShowNumber(b, !emptyShuffle);
    }
}

void InGameUIBoosterUsingGuide::SetIconImage(BoosterType type) {
    const int i = static_cast<int>(type);
    // A type without a sprite leaves the former icon in place.
    if (i < 0 || i >= static_cast<int>(SpriteBoosterIcon.size()) || !SpriteBoosterIcon[static_cast<std::size_t>(i)]) return;
    for (engine::Image* img : {boosterIcon.Get(), boosterIconShadow.Get()}) {
        if (!img) continue;
        img->sprite = SpriteBoosterIcon[static_cast<std::size_t>(i)];
        img->SetNativeSize();
    }
}

void InGameUIBoosterUsingGuide::SetIcons(bool on) {
    for (engine::Image* img : {boosterIcon.Get(), boosterIconShadow.Get()})
        if (img) img->SetEnabled(on);
}

void InGameUIBoosterUsingGuide::SetBackGround(bool on) {
    if (engine::GameObject* b = bg.Get()) b->SetActive(on);
}

void InGameUIBoosterUsingGuide::TurnOnOnlyOneBoosterUI(int uiIndex) {
    SetIconOn();
    // A nudge of the text makes its layout run again for the new hint.
    if (engine::Text* text = textGuide.Get()) {
        engine::Vector3 p = text->transform()->localPosition();
        // The sign flips on each call, so the nudges cancel out and the text does not drift.
        p.x += 0.001f * static_cast<float>(tempDir);
        text->transform()->SetLocalPosition(p);
        tempDir = -tempDir;
    }
    Booster* selected = nullptr;
    for (auto& ref : boosterButtons) {
        Booster* b = ref.Get();
        if (!b) continue;
        SetClickable(b, b->uiIndex == uiIndex);
        // If several buttons share the index, all of them stay clickable and the last one gets the
        // circle. If none has it, no button is clickable and the circle is hidden.
        if (b->uiIndex == uiIndex) selected = b;
    }
    if (engine::GameObject* c = circle.Get()) {
        c->SetActive(selected != nullptr);
        if (selected) c->transform()->SetPosition(selected->transform()->position());
    }
}
