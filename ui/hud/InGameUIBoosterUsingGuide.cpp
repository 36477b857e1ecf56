/*
 * Drives a guide shown over the board while a booster is picked. Enabling it hides the number on
 * the registered booster buttons, sizes the guide and lines its hint up with the board's top;
 * disabling it makes the buttons clickable again and brings the numbers back. In between,
 * TurnOnOnlyOneBoosterUI leaves only the matching buttons clickable. Both handlers do nothing
 * until RegistBoosterButton has run, so registration has to come first.
 */
#include "ui/hud/InGameUIBoosterUsingGuide.h"

#include <cmath>

#include "board/Booster.h"
#include "ui/CPanelGameUI.h"
#include "ui/hud/InGameUIOrientation.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Selectable.h"

VEX_REGISTER_COMPONENT(InGameUIBoosterUsingGuide);

namespace {
void SetClickable(Booster* b, bool on) {
    if (auto* button = b->GetComponent<engine::Button>()) button->interactable = on;
}

void ShowNumber(Booster* b, bool on) {
    if (engine::Transform* n = b->transform()->Find("Button_number")) n->gameObject()->SetActive(on);
}
}  // namespace

// Even a null button marks registration as complete; it just adds nothing to the list.
void InGameUIBoosterUsingGuide::RegistBoosterButton(Booster* button) {
    registComplete = true;
    if (button) boosterButtons.push_back(button);
}

void InGameUIBoosterUsingGuide::OnEnable() {
    if (!registComplete) return;
    for (auto& ref : boosterButtons)
        if (Booster* b = ref.Get()) ShowNumber(b, false);
    // The height is the distance of the top marker from its parent's origin, so a local y of -320
    // or 320 both give 320.
    if (engine::Transform* top = boardTopLocalPositionAboutGuide.Get())
        if (engine::RectTransform* rt = gameObject()->rectTransform())
            rt->SetSizeDelta({0, std::fabs(top->localPosition().y)});
    PlaceHintOverBoard();
}

void InGameUIBoosterUsingGuide::PlaceHintOverBoard() {
    // The hint stands on the board's top edge, whatever the screen's height did to the layout.
    engine::Text* text = textGuide.Get();
    engine::Transform* bubble = text ? text->transform()->parent() : nullptr;
    CPanelGameUI* hud = CPanelGameUI::Instance.Get();
    InGameUIOrientationPortrait* layout = hud ? hud->varPortrait.Get() : nullptr;
    engine::Transform* anchor = layout ? layout->AnchorBoardPositionTop.Get() : nullptr;
    // When the text sits directly under this object, its parent is the guide itself, and moving
    // that would shift the whole guide rather than the hint.
    if (!bubble || !anchor || !bubble->parent() || bubble == transform()) return;
    // The anchor lives under another parent, so its world position is converted into the space
    // that localPosition uses. Only y is taken from it.
    const engine::Vector3 at = bubble->parent()->InverseTransformPoint(anchor->position());
    engine::Vector3 p = bubble->localPosition();
    p.y = at.y;
    bubble->SetLocalPosition(p);
}

void InGameUIBoosterUsingGuide::OnDisable() {
    if (!registComplete) return;
    for (auto& ref : boosterButtons) {
        Booster* b = ref.Get();
        if (!b) continue;
        SetClickable(b, true);
        // A shuffle button with no stock keeps its number hidden; other boosters get theirs back
        // whatever their stock.
        const bool emptyShuffle = b->boosterType == BoosterType::Shuffle && Booster::Stock(BoosterType::Shuffle) <= 0;
        ShowNumber(b, !emptyShuffle);
    }
}

void InGameUIBoosterUsingGuide::SetIconImage(BoosterType type) {
    const int i = static_cast<int>(type);
    // An out-of-range type or an empty sprite slot leaves the current icon as it was.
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
        // The sign flips on each call, so two calls cancel out (+0.001, then -0.001) and the text
        // does not drift.
        p.x += 0.001f * static_cast<float>(tempDir);
        text->transform()->SetLocalPosition(p);
        tempDir = -tempDir;
    }
    Booster* selected = nullptr;
    for (auto& ref : boosterButtons) {
        Booster* b = ref.Get();
        if (!b) continue;
        SetClickable(b, b->uiIndex == uiIndex);
        if (b->uiIndex == uiIndex) selected = b;
    }
    if (engine::GameObject* c = circle.Get()) {
        // With no button matching uiIndex, the circle is hidden and every registered button is
        // left unclickable until OnDisable.
        c->SetActive(selected != nullptr);
        if (selected) c->transform()->SetPosition(selected->transform()->position());
    }
}
