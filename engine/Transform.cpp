/*
 * Places objects in a tree using flat maps: x and y are turned by the z angle and scaled, while z
 * only has its own scale and offset. World values are worked out by walking the parent chain and
 * are kept in per-node caches, guarded by the bits in cached_ and the linked_ flag. World setters
 * convert into the parent's space and go through the local setters. The tree half of the code
 * keeps each node's slot_ equal to its place among its siblings, closing gaps in children_ before
 * an index is used.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineInternal.h"
#include "engine/TreeEpoch.h"
#include "engine/RectTransform.h"

namespace engine {

using detail::Kernel;

namespace {
// Wraps into 0 up to but not including 360: -90 becomes 270.
float Normalize360(float deg) {
    // Most angles are in range already, and fmod gives them back unchanged.
    if (deg >= 0.0f && deg < 360.0f) return deg;
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which this turns into 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
Vector3 Normalize360(const Vector3& v) {
    return {Normalize360(v.x), Normalize360(v.y), Normalize360(v.z)};
}
}  // namespace

uint64_t detail::g_placementClock = 0;

// Each new transform takes the next clock value. rectStamp_ copies placementStamp_, so
// placementStamp_ has to be declared first in the class: members are initialised in declaration
// order.
Transform::Transform() : placementStamp_(++detail::g_placementClock), rectStamp_(placementStamp_) {}
Transform::~Transform() = default;

// Drops the cached values of this node and of the linked nodes below it. LinkSlow links the parent
// first, so nothing below an unlinked child is linked and the walk can stop there.
void Transform::Unlink() const {
    linked_ = false;
    cached_ = 0;
    for (const Transform* c : children_) {
        if (c && c->linked_) c->Unlink();
    }
}

void Transform::LinkSlow() const {
    if (parent_) parent_->LinkForCache();
    linked_ = true;
    cached_ = 0;
}

// Builds the map from scale, then turn, then offset. With a z angle of 90 and a scale of (2, 1), a
// is about 0, b is -1, c is 2 and d about 0, so the point (1, 0) lands at (0, 2) before the
// offset.
Transform::Affine Transform::LocalToParent() const {
    if (Cached(kCacheLocal)) return localCache_;
    Affine m;
    float rad = localEuler_.z * Mathf::Deg2Rad;
    // Most objects are not turned: cos(+-0) is 1 and sin(+-0) is the zero itself, exactly.
    float cs = 1.0f, sn = rad;
    if (rad != 0.0f) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Vector3 p = localPosition();
    m.a = cs * localScale_.x;
    m.b = -sn * localScale_.y;
    m.c = sn * localScale_.x;
    m.d = cs * localScale_.y;
    m.tx = p.x;
    m.ty = p.y;
    m.sz = localScale_.z;
    m.tz = p.z;
    // Linking has to come before the bit is set, because LinkSlow clears cached_.
    LinkForCache();
    localCache_ = m;
    SetCached(kCacheLocal);
    return m;
}

// Multiplied from this node up to the root, each step on the left: a map made from the
// parent's world map would round differently.
Transform::Affine Transform::LocalToWorld() const {
    if (Cached(kCacheWorld)) return worldCache_;
    Affine m = LocalToParent();
    for (const Transform* t = parent_; t; t = t->parent_) {
        Affine p = t->LocalToParent();
        Affine r;
        r.a = p.a * m.a + p.b * m.c;
        r.b = p.a * m.b + p.b * m.d;
        r.c = p.c * m.a + p.d * m.c;
        r.d = p.c * m.b + p.d * m.d;
        // The child's offset goes through the parent's map: under an unturned parent with scale 2
        // and offset 10, a child at x 3 gets 2 * 3 + 10 = 16.
        r.tx = p.a * m.tx + p.b * m.ty + p.tx;
        r.ty = p.c * m.tx + p.d * m.ty + p.ty;
        r.sz = p.sz * m.sz;
        r.tz = p.sz * m.tz + p.tz;
        m = r;
    }
    LinkForCache();
    worldCache_ = m;
    SetCached(kCacheWorld);
    return m;
}

// Adds up the raw angles along the chain without wrapping, so that setters can subtract a parent's
// sum again.
Vector3 Transform::WorldEuler() const {
    Vector3 e = localEuler_;
    for (const Transform* t = parent_; t; t = t->parent_) e += t->localEuler_;
    return e;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorld().Apply(p); }

// Undoes the map with the inverse of its 2x2 part: for scale 2 and offset 10, world x 16 gives (2
// * 6) / 4 = 3. A map squashed flat has no inverse; x and y then keep their defaults, and a z
// scale near 0 gives z 0.
Vector3 Transform::InverseTransformPoint(const Vector3& w) const {
    Affine m = LocalToWorld();
    float det = m.a * m.d - m.b * m.c;
    float x = w.x - m.tx, y = w.y - m.ty;
    Vector3 r;
    if (std::fabs(det) > 1e-12f) {
        r.x = (m.d * x - m.b * y) / det;
        r.y = (-m.c * x + m.a * y) / det;
    }
    r.z = std::fabs(m.sz) > 1e-12f ? (w.z - m.tz) / m.sz : 0.0f;
    return r;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition();
    // Asked many times a frame of pieces that rest: kept like the maps above, so the same
    // changes drop it.
    if (Cached(kCachePosition)) return positionCache_;
    const Vector3 w = parent_->TransformPoint(localPosition());
    LinkForCache();
    positionCache_ = w;
    SetCached(kCachePosition);
    return w;
}

void Transform::SetPosition(const Vector3& w) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(w) : w);
}

Vector3 Transform::localEulerAngles() const { return Normalize360(localEuler_); }

Vector3 Transform::eulerAngles() const { return Normalize360(WorldEuler()); }

// Subtracting is enough because WorldEuler is a plain sum: a parent at 30 and a wanted 90 give a
// local 60.
void Transform::SetEulerAngles(const Vector3& e) {
    SetLocalEulerAngles(parent_ ? e - parent_->WorldEuler() : e);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

Vector3 Transform::right() const {
    float rad = WorldEuler().z * Mathf::Deg2Rad;
    return {std::cos(rad), std::sin(rad), 0.0f};
}

Vector3 Transform::up() const {
    float rad = WorldEuler().z * Mathf::Deg2Rad;
    return {-std::sin(rad), std::cos(rad), 0.0f};
}

// In local space d follows this object's turned axes but not its scale: at a z angle of 90, (1, 0,
// 0) moves it by 1 along world y.
void Transform::Translate(const Vector3& d, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + d);
        return;
    }
    Vector3 r = right(), u = up();
    SetPosition(position() + Vector3(r.x * d.x + u.x * d.y, r.y * d.x + u.y * d.y, d.z));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::CompactChildren() const {
    detail::SlotCompact(children_, childHoles_, [](Transform* t) -> int& { return t->slot_; });
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild(" + std::to_string(index) + ") out of range on '" + name() + "'");
        return nullptr;
    }
    // children_ can hold null gaps, so indexing before they are closed could give null or the
    // wrong child.
    CompactChildren();
    return children_[index];
}

// A transform counts as a child of itself; SetParent relies on that to refuse a loop in the tree.
bool Transform::IsChildOf(const Transform* ancestor) const {
    if (!ancestor) return false;
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

// Empty parts are skipped, so "/A//B" equals "A/B", and a path without names gives null. The first
// living child of a name is taken and the search doesn't go back: if two children are called "A"
// and only the second has "B", "A/B" finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c && c->IsAlive() && c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (parent == parent_ || !go || !IsAlive()) return;
    if (parent && (!parent->IsAlive() || parent->IsChildOf(this))) {
        Log::Error("SetParent of '" + name() + "' refused: the new parent is " +
                   (parent->IsAlive() ? "itself or one of its children" : "destroyed"));
        return;
    }
    Vector3 worldPos, worldEuler, worldScale;
    // World values are taken while the old parent is still in place and put back once the new one
    // is, since SetPosition converts through parent_.
    if (worldPositionStays) {
        worldPos = position();
        worldEuler = WorldEuler();
        worldScale = lossyScale();
    }
    RectChanged();
    detail::TreeChanged();
    if (parent_) {
        Kernel::RemoveChild(parent_, this);
    } else {
        Kernel::RemoveRoot(go->scene(), go);
    }
    parent_ = parent;
    if (parent) {
        Kernel::AppendChild(parent, this);
        Scene* s = parent->gameObject()->scene();
        // The whole subtree follows the new parent into its scene; an object that loses its parent
        // becomes a root of the scene it is in.
        if (go->scene() != s) Kernel::SetSceneTree(go, s);
    } else {
        Kernel::AddRoot(go->scene(), go);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetLocalEulerAngles(parent ? worldEuler - parent->WorldEuler() : worldEuler);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 becomes 3. Under a parent scale near 0 the
        // world scale is used as it is, avoiding a division by zero.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    Kernel::UpdateActiveTree(go);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        parent_->CompactChildren();
        return slot_;
    }
    GameObject* go = gameObject();
    if (!go || !go->scene()) return 0;
    const std::vector<GameObject*>& roots = Kernel::Roots(go->scene());
    // A root's slot_ is used only if the scene's list really holds this object there; otherwise
    // the answer is 0.
    return slot_ >= 0 && slot_ < static_cast<int>(roots.size()) && roots[slot_] == go ? slot_ : 0;
}

// The index is clamped to the list. In A B C D, moving A to 2 gives B C A D and rewrites slots 0
// to 2; an item whose slot doesn't match the list isn't moved.
void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto item, auto slotOf) {
        int from = slotOf(item);
        if (from < 0 || from >= static_cast<int>(list.size()) || list[from] != item) return;
        int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
        if (from == to) return;
        // Only the run between the two places shifts.
        if (from < to) {
            std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
        } else {
            std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
        }
        for (int i = std::min(from, to); i <= std::max(from, to); ++i) slotOf(list[i]) = i;
    };
    if (parent_) {
        parent_->CompactChildren();
        move(parent_->children_, this, [](Transform* t) -> int& { return t->slot_; });
    } else if (GameObject* go = gameObject(); go && go->scene()) {
        move(Kernel::Roots(go->scene()), go,
             [](GameObject* g) -> int& { return g->transform()->slot_; });
    }
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Any index past the end is clamped to the last place, so a huge one saves counting the siblings.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::CopyLocalFrom(const Transform& other) {
    SetLocalPosition(other.localPosition());
    // Passes on the raw angles rather than the wrapped ones from localEulerAngles(), so 370 isn't
    // turned into 10 on the way.
    SetLocalEulerAngles(other.localEuler_);
    SetLocalScale(other.localScale_);
}

}  // namespace engine
