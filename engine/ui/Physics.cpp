/*
 * Keeps a list of enabled box colliders and casts rays against it. OnEnable and OnDisable maintain
 * the list, and the destructor also removes the entry so no dead pointer stays behind. RaycastAll
 * makes the ray unit length, asks each listed box for its distance and sorts the hits; Raycast
 * takes the first of them.
 */
#include "engine/ui/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

std::vector<BoxCollider*>& BoxColliders() {
    static std::vector<BoxCollider*> all;
    return all;
}

}  // namespace

BoxCollider::BoxCollider() { detail::EnsureUiRuntime(); }
BoxCollider::BoxCollider(const BoxCollider& o) : Behaviour(o), center(o.center), size(o.size), isTrigger(o.isTrigger) {}
BoxCollider::~BoxCollider() { std::erase(BoxColliders(), this); }

void BoxCollider::OnEnable() {
    auto& r = BoxColliders();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void BoxCollider::OnDisable() { std::erase(BoxColliders(), this); }

float BoxCollider::RayDistance(const Ray& ray, float maxDistance) const {
    Vector3 o = transform()->InverseTransformPoint(ray.origin);
    // Subtracting two transformed points leaves the direction with the box's rotation and scale
    // but no translation. It isn't renormalized, so t still counts world units for a unit ray. A
    // unit box at the origin, hit from (0,0,-5) along +z, gives 4.5 and 5.5 on z and returns 4.5.
    Vector3 d = transform()->InverseTransformPoint(ray.origin + ray.direction) - o;
    float lo[3] = {center.x - std::fabs(size.x) / 2, center.y - std::fabs(size.y) / 2, center.z - std::fabs(size.z) / 2};
    float hi[3] = {center.x + std::fabs(size.x) / 2, center.y + std::fabs(size.y) / 2, center.z + std::fabs(size.z) / 2};
    float op[3] = {o.x, o.y, o.z}, dp[3] = {d.x, d.y, d.z};
    float tmin = 0, tmax = maxDistance;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(dp[a]) < 1e-9f) {
            if (op[a] < lo[a] || op[a] > hi[a]) return -1;
            continue;
        }
        float t1 = (lo[a] - op[a]) / dp[a], t2 = (hi[a] - op[a]) / dp[a];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    return tmin;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    Ray unit{ray.origin, ray.direction.normalized()};
    if (unit.direction.sqrMagnitude() < 1e-12f) return hits;
    for (BoxCollider* c : BoxColliders()) {
        if (!c->isActiveAndEnabled()) continue;
        int layer = c->gameObject()->layer();
        // Layers outside 0 to 31 have no mask bit to shift to, so they pass.
        if (layer >= 0 && layer < 32 && (layerMask & (1 << layer)) == 0) continue;
        float t = c->RayDistance(unit, maxDistance);
        if (t < 0) continue;
        hits.push_back(RaycastHit{c, unit.GetPoint(t), t});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    // A miss resets hit, so no earlier collider lingers in it.
    hit = hits.empty() ? RaycastHit{} : hits.front();
    return !hits.empty();
}

}  // namespace engine
