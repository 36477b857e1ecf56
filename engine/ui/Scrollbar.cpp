/*
 * Turns pointer positions along the track into a value and shows value and size through the
 * handle's anchors within its parent. A press records where the handle was held or jumps it to the
 * pointer, and drags then go through Set. Changes made by the player also raise a flag, which
 * TakePlayerChange hands over once, so values set by code are not mistaken for input.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    if (v == value_) {
        // An equal value raises no event, but the handle is still placed again.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

bool Scrollbar::TakePlayerChange(float& v) {
    if (!playerChanged_) return false;
    playerChanged_ = false;
    v = value_;
    return true;
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

RectTransform* Scrollbar::Track() const {
    RectTransform* h = handleRect.Get();
    return h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float p = reverse ? 1 - value_ : value_;
    // The handle slides only over the part of the track it does not cover: value 0.5 with size 0.2
    // gives 0.4..0.6.
    float lo = p * (1 - size_), hi = lo + size_;
    Vector2 amin(0, 0), amax(1, 1);
    if (vertical()) {
        amin.y = lo;
        amax.y = hi;
    } else {
        amin.x = lo;
        amax.x = hi;
    }
    h->SetAnchorMin(amin);
    h->SetAnchorMax(amax);
}

bool Scrollbar::PointerFraction(const PointerEventData& e, float& out) const {
    RectTransform* track = Track();
    if (!track) return false;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, e.position, e.pressEventCamera(), local))
        return false;
    Rect r = track->rect();
    float len = vertical() ? r.height : r.width;
    if (len <= 0) return false;
    out = vertical() ? (local.y - r.yMin()) / len : (local.x - r.xMin()) / len;
    return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
    float f = 0;
    if (!PointerFraction(e, f)) return;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float p = reverse ? 1 - value_ : value_;
    float lo = p * (1 - size_), hi = lo + size_;
    if (f >= lo && f <= hi) {
        grab_ = f - (lo + hi) / 2;  // keep the handle under the pointer where it was taken
        return;
    }
    // Beside the handle there is no grab offset, so OnDrag centres the handle on the pointer as
    // far as the track's ends allow.
    grab_ = 0;
    OnDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsActive() || !IsInteractable() || e.button != InputButton::Left) return;
    float f = 0;
    if (!PointerFraction(e, f)) return;
    float free = 1 - size_;
    float centre = f - grab_;
    // Undoes the placement in UpdateVisuals: centre 0.7 with size 0.2 gives 0.6 / 0.8 = 0.75. A
    // handle filling the track has no room to move, so the division is skipped.
    float p = free > 1e-4f ? Mathf::Clamp01((centre - size_ / 2) / free) : 0;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float before = value_;
    Set(reverse ? 1 - p : p, true);
    // Compared after clamping, so pulling on past an end does not count as a change.
    if (value_ != before) playerChanged_ = true;
}

}  // namespace engine
