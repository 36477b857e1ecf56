#pragma once
// Placement of a GameObject: local position, rotation (Euler angles in degrees) and scale
// relative to the parent, the child list in sibling order, and world conversions.
//
// The world placement is a 2D affine map (rotation about z, scale in x and y) with z passed
// through: world z = parent z + parent scale z * local z. Rotations about x and y are kept
// as values and add up along the hierarchy but don't turn points. Angles read back in
// [0, 360). lossyScale is the product of the local scales up the chain.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

namespace detail {
// The clock of placement changes: every change of a transform's local values (or of its
// parent) takes the next tick as that transform's stamp.
extern uint64_t g_placementClock;
}  // namespace detail

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position, rotation and scale; otherwise the local
    // values stay. Parenting under itself or a descendant is refused with an error line.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()) - childHoles_; }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const {
        CompactChildren();
        return children_;
    }
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    // Child by name or by a path of names ("Frame/TextTitle"), inactive ones included.
    Transform* Find(std::string_view path) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Whether this is a RectTransform: asked on every rect read, so a flag, not a cast.
    bool isRectTransform() const { return isRect_; }

    // The tick of the placement clock at the last change of this node's own local values or
    // parent (a new transform starts with a tick of its own). A value derived from a node
    // and its ancestors, kept at tick T, still holds while no stamp up the chain exceeds T.
    uint64_t placementStamp() const { return placementStamp_; }
    // The same for what a rect depends on: anchors, pivot, anchored position, size delta
    // and the parent (not scale, rotation or z).
    uint64_t rectStamp() const { return rectStamp_; }
    static uint64_t placementClock() { return detail::g_placementClock; }

    virtual Vector3 localPosition() const { return localPosition_; }
    virtual void SetLocalPosition(const Vector3& p) {
        if (!SameBits(localPosition_, p)) PlacementChanged();
        localPosition_ = p;
    }
    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);

    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees) {
        if (!SameBits(localEuler_, degrees)) PlacementChanged();
        localEuler_ = degrees;
    }
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        if (!SameBits(localScale_, s)) PlacementChanged();
        localScale_ = s;
    }
    Vector3 lossyScale() const;

    // World directions of the local x and y axes (unit length).
    Vector3 right() const;
    Vector3 up() const;

    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    // Moves by `delta`, in the object's own axes (rotation, not scale) or in world axes.
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);

    // Copies the local placement of `other` (rect data too when both are RectTransforms);
    // used when an object is copied.
    virtual void CopyLocalFrom(const Transform& other);

protected:
    // Derived placement (the maps below, a RectTransform's rect) is cached. What a node's
    // cache holds depends only on its own local values and those of its ancestors, so a
    // change drops the cache of the node and of its whole subtree. `linked_` means "a change
    // of any ancestor would reach me"; it implies the parent is linked too, so the drop can
    // stop at the first unlinked node. Call PlacementChanged() before any local value that
    // placement reads changes; writing the same bits again changes nothing.
    // Rect-only changes call RectChanged(), which also counts as a placement change.
    void PlacementChanged() const {
        placementStamp_ = ++detail::g_placementClock;
        if (linked_) Unlink();
    }
    void RectChanged() const {
        rectStamp_ = placementStamp_ = ++detail::g_placementClock;
        if (linked_) Unlink();
    }
    // Marks this node linked (its ancestors first) before a cache entry is filled.
    void LinkForCache() const {
        if (!linked_) LinkSlow();
    }
    enum : unsigned char { kCacheLocal = 1, kCacheWorld = 2, kCacheRect = 4, kCachePosition = 8 };
    bool Cached(unsigned char what) const { return linked_ && (cached_ & what); }
    void SetCached(unsigned char what) const { cached_ |= what; }
    template <class V>
    static bool SameBits(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }

    bool isRect_ = false;  // set by RectTransform's constructor
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};

private:
    friend struct detail::Kernel;

    struct Affine {
        float a = 1, b = 0, c = 0, d = 1;  // x' = a*x + b*y + tx; y' = c*x + d*y + ty
        float tx = 0, ty = 0;
        float sz = 1, tz = 0;             // z' = sz*z + tz
        Vector3 Apply(const Vector3& p) const {
            return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, sz * p.z + tz};
        }
    };
    Affine LocalToParent() const;
    Affine LocalToWorld() const;
    Vector3 WorldEuler() const;

    // A child that leaves only clears its slot, so that destroying or moving many siblings
    // stays linear; the list closes its gaps when it is next read in order.
    void CompactChildren() const;

    void Unlink() const;
    void LinkSlow() const;

    Transform* parent_ = nullptr;
    mutable Affine localCache_;
    mutable Affine worldCache_;
    mutable Vector3 positionCache_;  // position() of a node with a parent
    mutable uint64_t placementStamp_;
    mutable uint64_t rectStamp_;
    mutable bool linked_ = false;
    mutable unsigned char cached_ = 0;
    mutable std::vector<Transform*> children_;  // sibling order; null where a child left
    mutable int childHoles_ = 0;
    // Index of this object in its parent's children_, or of its object in the scene's roots.
    mutable int slot_ = -1;
};

}  // namespace engine

#include "engine/RectTransform.h"
