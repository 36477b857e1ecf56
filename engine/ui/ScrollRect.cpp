/*
 * Keeps the content's place as an anchored position and works out scrolling by measuring the
 * content's rect against the view's, both in the view's local space. UpdateBounds takes that
 * measurement, and CalculateOffset, the drag and wheel handlers and the normalized position work
 * from it, so it has to be refreshed after the content moves. Pointer events move the content at
 * once; LateUpdate then applies spring or inertia, exchanges values with the scroll bars and
 * finally compares with the last snapshot to notify listeners. That snapshot also gives the next
 * frame's drag velocity.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; }

// Compares with a small tolerance because the content's corners go through world space and back,
// and rounding alone should not count as a move.
bool SameRect(const Rect& a, const Rect& b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.width - b.width) < 1e-4f &&
           std::fabs(a.height - b.height) < 1e-4f;
}

}  // namespace

// currentVelocity is read and written, so the caller must keep it between frames for one
// continuous motion. deltaTime must be above zero, since the snap at the end divides by it.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x without calling exp: for x = 1 it gives 1 / 2.715 = 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring sees, which caps its speed. The target is shifted to match,
    // and the real one stays in originalTo for the overshoot test.
    change = Mathf::Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Both sides agree when the step reached or passed the target: going from 0 to 10, an output
    // of 10.2 gives true and true. The result then lands exactly on the target with zero velocity
    // instead of swinging around it.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

// Copies the settings only. The copy starts at rest, with no drag, no snapshot and no
// onValueChanged listeners.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Behaviour(o),
      content(o.content),
      viewport(o.viewport),
      horizontalScrollbar(o.horizontalScrollbar),
      verticalScrollbar(o.verticalScrollbar),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity) {}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->rectTransform();
}

// Dropping the snapshot makes the next LateUpdate record a fresh one without raising
// onValueChanged.
void ScrollRect::OnEnable() { hasPrev_ = false; }

// Ends the drag here too, because a drag flag left set would keep LateUpdate from applying spring
// and inertia after enabling again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    viewBounds_ = view ? view->rect() : Rect();
    if (!c || !view) {
        contentBounds_ = Rect();
        return;
    }
    // The content may be scaled or rotated relative to the view, so the box around its four
    // corners is taken in view space.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& w : corners) {
        Vector3 p = view->InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Vector2 size(x1 - x0, y1 - y0);
    Vector2 centre((x0 + x1) / 2, (y0 + y1) / 2);
    // A content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 pivot = c->pivot();
    // Padding grows the box around the pivot. With a view 0..100 and content 0..60 with pivot 0,
    // the excess is 40, the centre moves from 30 to 50 and the box becomes 0..100, so content
    // resting at its pivot's side needs no correction.
    float excessX = viewBounds_.width - size.x, excessY = viewBounds_.height - size.y;
    if (excessX > 0) {
        centre.x -= excessX * (pivot.x - 0.5f);
        size.x = viewBounds_.width;
    }
    if (excessY > 0) {
        centre.y -= excessY * (pivot.y - 0.5f);
        size.y = viewBounds_.height;
    }
    contentBounds_ = Rect(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y);
}

Rect ScrollRect::contentBounds() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    return contentBounds_;
}

Rect ScrollRect::viewBounds() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    return viewBounds_;
}

// Returns the correction that closes the gap between content and view edge after moving by delta,
// using the bounds last measured. With a view 0..100 and content that would span 10..210, the x
// offset is -10. Axes that are switched off give 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = contentBounds_.min() + delta, mx = contentBounds_.max() + delta;
    if (horizontal) {
        if (mn.x > viewBounds_.xMin()) offset.x = viewBounds_.xMin() - mn.x;
        else if (mx.x < viewBounds_.xMax()) offset.x = viewBounds_.xMax() - mx.x;
    }
    if (vertical) {
        if (mx.y < viewBounds_.yMax()) offset.y = viewBounds_.yMax() - mx.y;
        else if (mn.y > viewBounds_.yMin()) offset.y = viewBounds_.yMin() - mn.y;
    }
    return offset;
}

// Turns the distance pulled past an end into the smaller distance shown, which approaches viewSize
// but never exceeds it. Pulling 50 in a view of 100 shows 100 * (1 - 1 / 1.275), about 21.6. The
// sign of over is kept.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * Mathf::Sign(over);
}

// A disabled axis keeps its current coordinate, so callers may pass a full position. Bounds are
// measured again only when something changed.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2());
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2() || velocity_ != Vector2())) {
            Vector2 anchored = c->anchoredPosition();
            Vector2 position = anchored;
            for (int axis = 0; axis < 2; ++axis) {
                float v = Axis(velocity_, axis);
                // Past an end the spring replaces inertia on that axis and starts from the current
                // velocity, so a fast fling carries on a little before it returns.
                if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                    float speed = v;
                    float a = Axis(anchored, axis);
                    SetAxis(position, axis, SmoothDamp(a, a + Axis(offset, axis), speed, elasticity, 1e30f, dt));
                    if (std::fabs(speed) < 1) speed = 0;
                    SetAxis(velocity_, axis, speed);
                } else if (inertia) {
                    // The power makes slowing independent of frame rate: with 0.135, a velocity of
                    // 1000 falls to 135 after one second however many frames that took. Below 1
                    // unit per second it is cut to 0, so the motion ends.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    SetAxis(velocity_, axis, v);
                    SetAxis(position, axis, Axis(position, axis) + v * dt);
                } else {
                    SetAxis(velocity_, axis, 0);
                }
            }
            if (movementType == MovementType::Clamped) {
                // The bounds still describe the old position, so the step is passed as the delta
                // and the correction is added before the content moves.
                offset = CalculateOffset(position - anchored);
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        // prevPosition_ is from the last ReportIfMoved, so the difference covers one frame of
        // dragging. Blending by dt * 10 (a sixth at 60 frames per second) smooths out uneven
        // pointer movement before release.
        if (dragging_ && inertia && hasPrev_) {
            Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
            velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
        }
    }
    SyncScrollbars();
    ReportIfMoved();
}

void ScrollRect::SyncScrollbars() {
    Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float v = 0;
        // Player changes are taken before the bars are written below; the other way round, the
        // view's old value would overwrite what the player set.
        if (bar->TakePlayerChange(v)) {
            velocity_ = Vector2();
            SetNormalizedAxis(v, axis);
        }
    }
    UpdateBounds();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float contentSize = axis == 0 ? contentBounds_.width : contentBounds_.height;
        float viewSize = axis == 0 ? viewBounds_.width : viewBounds_.height;
        // Without notify, so following the view does not look like a change of the bar to its
        // listeners.
        bar->SetSize(contentSize > 0 ? Mathf::Clamp01(viewSize / contentSize) : 1);
        bar->SetValueWithoutNotify(NormalizedAxis(axis));
    }
}

void ScrollRect::ReportIfMoved() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    Vector2 pos = c->anchoredPosition();
    bool moved = !hasPrev_ || !SameRect(viewBounds_, prevViewBounds_) || !SameRect(contentBounds_, prevContentBounds_) ||
                 pos != prevPosition_;
    bool first = !hasPrev_;
    // The snapshot is stored before listeners run, so a listener that moves the content is noticed
    // on the next check.
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = pos;
    hasPrev_ = true;
    if (moved && !first) onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::NormalizedAxis(int axis) const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    float contentSize = axis == 0 ? contentBounds_.width : contentBounds_.height;
    float viewSize = axis == 0 ? viewBounds_.width : viewBounds_.height;
    float contentMin = axis == 0 ? contentBounds_.xMin() : contentBounds_.yMin();
    float viewMin = axis == 0 ? viewBounds_.xMin() : viewBounds_.yMin();
    // Nothing is hidden, so the division below would be by zero or nearly so; the result is one
    // end or the other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) return viewMin > contentMin ? 1.0f : 0.0f;
    // With content 300 wide starting at -50 and a view 0..100 this is 50 / 200 = 0.25. Content
    // pulled past an end gives values outside 0..1.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

// Inverse of NormalizedAxis: for 0.25 with 200 hidden, the content's minimum edge belongs 50
// before the view's. The value is not clamped, and the horizontal and vertical switches are not
// consulted.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float contentSize = axis == 0 ? contentBounds_.width : contentBounds_.height;
    float viewSize = axis == 0 ? viewBounds_.width : viewBounds_.height;
    float hidden = contentSize - viewSize;
    float contentMinWanted = (axis == 0 ? viewBounds_.xMin() : viewBounds_.yMin()) - value * hidden;
    Vector3 local = c->localPosition();
    float current = axis == 0 ? local.x : local.y;
    float fresh = current + contentMinWanted - (axis == 0 ? contentBounds_.xMin() : contentBounds_.yMin());
    // Tiny differences are ignored, which also leaves the velocity alone.
    if (std::fabs(current - fresh) > 0.01f) {
        (axis == 0 ? local.x : local.y) = fresh;
        c->SetLocalPosition(local);
        SetAxis(velocity_, axis, 0);
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // Pressing stops gliding content even if no drag follows.
    velocity_ = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled()) return;
    // Records where pointer and content were, so OnDrag works from the total distance and does not
    // add up errors from event to event.
    UpdateBounds();
    pointerStartLocal_ = Vector2();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             pointerStartLocal_);
    if (RectTransform* c = content.Get()) contentStartPosition_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled()) return;
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), local))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // Bounds belong to the content's current place, so the delta is measured from there and not
    // from the start of the drag.
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    // The content now sits exactly at the end; the damped overshoot is put back on top. An offset
    // of -50 in a view of 100 leaves it about 21.6 past the end.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // The velocity is kept, and LateUpdate carries on with it.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    // Wheel y and content y run opposite ways: scrolling up has to lower the content to show its
    // upper part.
    delta.y *= -1;
    if (vertical && !horizontal) {
        // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // Elastic movement is not limited here; LateUpdate springs the content back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
}

}  // namespace engine
