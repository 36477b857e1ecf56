/*
 * Derives a UI object's size and local position from its parent's rect and its own anchors, pivot,
 * sizeDelta and anchoredPosition. An uncached rect asks the parent for its rect, so it may climb
 * the chain of rect parents. The offsets are not stored but computed from sizeDelta and
 * anchoredPosition, and their setters change both.
 */
#include "engine/RectTransform.h"

namespace engine {

RectTransform::RectTransform() { isRect_ = true; }
RectTransform::~RectTransform() = default;

Rect RectTransform::ParentRect() const {
    const Transform* p = parent();
    if (p && p->isRectTransform()) return static_cast<const RectTransform*>(p)->rect();
    return Rect();
}

// The point between the anchors that the pivot is measured from. In a 200 x 100 parent with a
// centred pivot, both anchors at (1, 1) give (-100 + 200, -50 + 100) = (100, 50).
Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

Rect RectTransform::rect() const {
    if (Cached(kCacheRect)) return rectCache_;
    Rect pr = ParentRect();
    // A parent width of 200, anchors 0 to 1 and sizeDelta.x of -20 give 180; with pivot 0.5, x
    // starts at -90. Nothing clamps a negative size.
    Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    LinkForCache();
    rectCache_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    SetCached(kCacheRect);
    return rectCache_;
}

Vector3 RectTransform::localPosition() const {
    Vector2 ref = AnchorReference();
    return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
}

void RectTransform::SetLocalPosition(const Vector3& p) {
    Vector2 ref = AnchorReference();
    Assign(anchoredPosition_, {p.x - ref.x, p.y - ref.y});
    // Depth does not enter the rect, so only the placement is reported as changed.
    if (!SameBits(localPosition_.z, p.z)) PlacementChanged();
    localPosition_.z = p.z;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// Moves one corner and leaves offsetMax in place. With size 100, pivot 0.5 and position 0, raising
// the offset from -50 to -30 gives size 80 and position 10, so offsetMax is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    Vector2 size = sizeDelta_, pos = anchoredPosition_;
    size -= offset;
    pos += Vector2::Scale(offset, Vector2::one() - pivot_);
    Assign(sizeDelta_, size);
    Assign(anchoredPosition_, pos);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    Vector2 size = sizeDelta_, pos = anchoredPosition_;
    size += offset;
    pos += Vector2::Scale(offset, pivot_);
    Assign(sizeDelta_, size);
    Assign(anchoredPosition_, pos);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = ParentRect();
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal) {
        // For size 150 in a 200 wide parent with anchors 0 to 1, sizeDelta.x becomes -50. The
        // pivot keeps its place, so the rect grows around it.
        sd.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    } else {
        sd.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    }
    Assign(sizeDelta_, sd);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = TransformPoint({r.xMin(), r.yMin(), 0.0f});
    corners[1] = TransformPoint({r.xMin(), r.yMax(), 0.0f});
    corners[2] = TransformPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = TransformPoint({r.xMax(), r.yMin(), 0.0f});
}

void RectTransform::CopyLocalFrom(const Transform& other) {
    if (auto* r = dynamic_cast<const RectTransform*>(&other)) {
        // Anchors and offsets are copied, not the resulting position, so under a parent of another
        // size localPosition may differ from the source's.
        RectChanged();
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        sizeDelta_ = r->sizeDelta_;
        anchoredPosition_ = r->anchoredPosition_;
        localPosition_.z = r->localPosition_.z;
        localEuler_ = r->localEuler_;
        localScale_ = r->localScale_;
        return;
    }
    Transform::CopyLocalFrom(other);
}

}  // namespace engine
