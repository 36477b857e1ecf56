#pragma once
// 2D colliders, point and ray queries, and a small rigid-body step.
//
// Colliders (box, circle) sit on an object's transform: offset and size are local and follow
// the object's position, z rotation and scale. Queries see enabled colliders on active
// objects whose layer is in the mask. Several hits at the same distance (a point inside
// overlapping colliders, or a ray of zero length) are ordered front first: the smaller
// world z (nearer the camera), then the higher sorting (layer, then order) of a sprite
// renderer on the same object, then the later created.
//
// Rigidbody2D: a dynamic body moves under gravity (Physics2D::gravity x gravityScale) and its
// velocity, with linear drag, in fixed steps of Physics2D::fixedDeltaTime of scaled time run
// from its Update; it collides with the colliders of other objects that have no dynamic body
// (static scenery): it is pushed out and bounces by the larger bounciness of the two,
// sliding with friction. Kinematic and static bodies don't move by themselves. A body meets
// only the colliders whose object's layer is in its collisionLayerMask (all by default), so
// bodies of one screen keep out of the scenery of another drawn by a camera of its own.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/ui/Camera.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
public:
    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    Vector2 offset;
    bool isTrigger = false;
    float bounciness = 0;
    float friction = 0.4f;

    // The body on this object or above it, if any.
    Rigidbody2D* attachedRigidbody() const;
    // World-space centre of the collider.
    Vector2 worldCenter() const;
    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // Distance along a ray (unit direction) to the collider's edge, or < 0 when missed; 0
    // when the origin is inside.
    virtual float RayDistance(Vector2 origin, Vector2 direction, float maxDistance) const = 0;
    // World bounds (axis-aligned).
    virtual Rect bounds() const = 0;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("offset", &Collider2D::offset);
        f.Field("isTrigger", &Collider2D::isTrigger);
        f.Field("bounciness", &Collider2D::bounciness);
        f.Field("friction", &Collider2D::friction);
    }

    static const std::vector<Collider2D*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    VEX_COMPONENT_CLONE(BoxCollider2D)

    Vector2 size{1, 1};

    bool OverlapPoint(Vector2 worldPoint) const override;
    float RayDistance(Vector2 origin, Vector2 direction, float maxDistance) const override;
    Rect bounds() const override;

    template <class F>
    static void DescribeFields(F& f) {
        Collider2D::DescribeFields(f);
        f.Field("size", &BoxCollider2D::size);
    }
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;
    VEX_COMPONENT_CLONE(CircleCollider2D)

    float radius = 0.5f;

    // Radius in world units (scaled by the larger axis of the object's scale).
    float worldRadius() const;
    bool OverlapPoint(Vector2 worldPoint) const override;
    float RayDistance(Vector2 origin, Vector2 direction, float maxDistance) const override;
    Rect bounds() const override;

    template <class F>
    static void DescribeFields(F& f) {
        Collider2D::DescribeFields(f);
        f.Field("radius", &CircleCollider2D::radius);
    }
};

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;
    VEX_COMPONENT_CLONE(Rigidbody2D)

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float drag = 0;
    bool simulated = true;
    bool freezeRotation = true;
    int collisionLayerMask = -1;
    Vector2 velocity;

    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool k) { bodyType = k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic; }
    // Force: adds force / mass over the next step; Impulse: changes the velocity at once by
    // impulse / mass.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    Vector2 position() const;
    void MovePosition(Vector2 p);
    void Sleep() { velocity = Vector2(); }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("bodyType", &Rigidbody2D::bodyType);
        f.Field("mass", &Rigidbody2D::mass);
        f.Field("gravityScale", &Rigidbody2D::gravityScale);
        f.Field("drag", &Rigidbody2D::drag);
        f.Field("simulated", &Rigidbody2D::simulated);
        f.Field("freezeRotation", &Rigidbody2D::freezeRotation);
        f.Field("collisionLayerMask", &Rigidbody2D::collisionLayerMask);
        f.Field("velocity", &Rigidbody2D::velocity);
    }

    // One fixed step of this body (the frame's Update runs as many as are due).
    void Step(float dt);

protected:
    void Update() override;

private:
    Vector2 force_;
    float accumulator_ = 0;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    float distance = 0;
    Transform* transform() const;
    Rigidbody2D* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static inline Vector2 gravity{0, -9.81f};
    static inline float fixedDeltaTime = 0.02f;
    static inline bool queriesHitTriggers = true;

    // The first collider along the ray within distance; a zero direction tests the origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                int layerMask = -1);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                                int layerMask = -1);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = -1);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = -1);
    // The collider under a screen point seen by a camera (a ray of zero direction at the
    // screen point's world position).
    static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Mathf::Infinity, int layerMask = -1);
};

}  // namespace engine
