#pragma once
// 3D box colliders and a ray cast against them (the few places that hit a 3D click area
// through a camera ray). A box sits on its object's transform: centre and size are local.
// Only enabled colliders on active objects whose layer is in the mask are hit; the nearest
// hit along the ray wins.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/Camera.h"

namespace engine {

class BoxCollider : public Behaviour {
public:
    BoxCollider();
    BoxCollider(const BoxCollider& other);
    ~BoxCollider() override;
    VEX_COMPONENT_CLONE(BoxCollider)

    Vector3 center;
    Vector3 size{1, 1, 1};
    bool isTrigger = false;

    // Distance along the ray to the box, or < 0 when missed (0 when the origin is inside).
    float RayDistance(const Ray& ray, float maxDistance) const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("center", &BoxCollider::center);
        f.Field("size", &BoxCollider::size);
        f.Field("isTrigger", &BoxCollider::isTrigger);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vector3 point;
    float distance = 0;
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    explicit operator bool() const { return collider != nullptr; }
};

class Physics {
public:
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = -1);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = -1);
};

}  // namespace engine
