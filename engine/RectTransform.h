#pragma once
// Placement of a UI object inside its parent's rectangle (data only; layout and drawing are
// built on it). The anchors are fractions of the parent rect; the pivot is a fraction of this
// rect; anchoredPosition is the pivot's offset from the anchor reference point; sizeDelta is
// the size beyond the anchors' span. When the parent is not a RectTransform its rect counts
// as empty, so localPosition equals anchoredPosition and the size equals sizeDelta.
//
// localPosition is derived: x, y = parent rect min + parent size * lerp(anchorMin, anchorMax,
// pivot) + anchoredPosition; setting it sets anchoredPosition.
#include "engine/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v) { Assign(anchorMin_, v); }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v) { Assign(anchorMax_, v); }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(const Vector2& v) { Assign(pivot_, v); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& v) { Assign(anchoredPosition_, v); }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v) { Assign(sizeDelta_, v); }

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // This rect in its own local space (the pivot at the origin).
    Rect rect() const;
    // Makes the rect's size along `axis` equal to `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Corners of the rect in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;

    Vector3 localPosition() const override;
    void SetLocalPosition(const Vector3& p) override;
    void CopyLocalFrom(const Transform& other) override;

private:
    void Assign(Vector2& field, const Vector2& v) {
        if (!SameBits(field, v)) RectChanged();
        field = v;
    }
    Rect ParentRect() const;
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Rect rectCache_;
};

}  // namespace engine
