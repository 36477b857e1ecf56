/*
 * Answers point and ray queries over the enabled 2D colliders and moves dynamic bodies against
 * those same colliders. OnEnable and OnDisable keep one shared list, which both queries and body
 * steps read. Queries funnel into RaycastAll, which filters, measures and sorts; the single-result
 * and point forms just reduce its output. A body's Update turns frame time into fixed calls of
 * Step, which integrates velocity, moves the transform, then pushes the body out of each overlap
 * in turn.
 */
#include "engine/ui/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

std::vector<Collider2D*>& Colliders2D() {
    static std::vector<Collider2D*> all;
    return all;
}

// A layer outside 0 to 31 passes whatever the mask, even 0, since it has no bit to test. Layer 5
// passes when the mask contains 1 << 5, which is 32.
bool InMask(const Collider2D* c, int layerMask) {
    int layer = c->gameObject()->layer();
    return layer < 0 || layer > 31 || (layerMask & (1 << layer)) != 0;
}

bool Queryable(const Collider2D* c, int layerMask) {
    return c->isActiveAndEnabled() && InMask(c, layerMask) && (Physics2D::queriesHitTriggers || !c->isTrigger);
}

// Front first among hits at the same distance.
bool InFront(const Collider2D* a, const Collider2D* b) {
    float za = a->transform()->position().z, zb = b->transform()->position().z;
    if (za != zb) return za < zb;
    const auto* ra = a->gameObject()->GetComponent<SpriteRenderer>();
    const auto* rb = b->gameObject()->GetComponent<SpriteRenderer>();
    // An object without a sprite renderer sorts as layer 0, order 0, so it falls behind sprites
    // with positive values and ahead of those with negative ones.
    int la = ra ? ra->sortingLayerValue() : 0, lb = rb ? rb->sortingLayerValue() : 0;
    if (la != lb) return la > lb;
    int oa = ra ? ra->sortingOrder : 0, ob = rb ? rb->sortingOrder : 0;
    if (oa != ob) return oa > ob;
    return a->GetInstanceID() > b->GetInstanceID();
}

// A circle stays a circle under uneven scale, so one factor has to serve both axes. Scale (2, -3)
// gives 3; the sign is dropped because mirroring doesn't change a size.
float MaxScale(const Transform* t) {
    Vector3 s = t->lossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

// ---------------------------------------------------------------- Collider2D

Collider2D::Collider2D() { detail::EnsureUiRuntime(); }
Collider2D::Collider2D(const Collider2D& o)
    : Behaviour(o), offset(o.offset), isTrigger(o.isTrigger), bounciness(o.bounciness), friction(o.friction) {}
Collider2D::~Collider2D() { std::erase(Colliders2D(), this); }

void Collider2D::OnEnable() {
    auto& r = Colliders2D();
    // Guards against a second entry, which would make queries report the same collider twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Collider2D::OnDisable() { std::erase(Colliders2D(), this); }

const std::vector<Collider2D*>& Collider2D::all() { return Colliders2D(); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody2D>(); }

Vector2 Collider2D::worldCenter() const { return Vector2(transform()->TransformPoint(Vector3(offset.x, offset.y, 0))); }

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    // The test runs in local space, so rotation and scale need no special handling. The collider's
    // own z is used to keep its depth out of the result. Points exactly on the edge count as
    // inside.
    Vector3 local = transform()->InverseTransformPoint(Vector3(p.x, p.y, transform()->position().z));
    return std::fabs(local.x - offset.x) <= std::fabs(size.x) * 0.5f && std::fabs(local.y - offset.y) <= std::fabs(size.y) * 0.5f;
}

float BoxCollider2D::RayDistance(Vector2 origin, Vector2 dir, float maxDistance) const {
    if (OverlapPoint(origin)) return 0;
    float z = transform()->position().z;
    Vector3 o = transform()->InverseTransformPoint(Vector3(origin.x, origin.y, z));
    // Transforming two points one unit apart gives the local direction, whose length carries the
    // scale, so t stays in world units. A box of size 1 scaled by 2 at the origin, seen from (-5,
    // 0) along +x, has o.x = -2.5 and dx = 0.5; the slab gives 4 and 6, and 4 is the world
    // distance to its edge at x = -1.
    Vector3 o2 = transform()->InverseTransformPoint(Vector3(origin.x + dir.x, origin.y + dir.y, z));
    float dx = o2.x - o.x, dy = o2.y - o.y;
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    float tmin = 0, tmax = maxDistance;
    auto slab = [&](float ol, float d, float lo, float hi) {
        // A ray parallel to this pair of sides never crosses them, and dividing by d would blow
        // up. It can hit only if it already runs between them.
        if (std::fabs(d) < 1e-9f) return ol >= lo && ol <= hi;
        float t1 = (lo - ol) / d, t2 = (hi - ol) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        return tmin <= tmax;
    };
    if (!slab(o.x, dx, offset.x - hx, offset.x + hx)) return -1;
    if (!slab(o.y, dy, offset.y - hy, offset.y + hy)) return -1;
    return tmin;
}

Rect BoxCollider2D::bounds() const {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // All four corners are needed because rotation can make any of them the extreme: a unit box
    // turned 45 degrees has bounds about 1.41 wide. Taking min and max over them also copes with a
    // negative size.
    const Vector3 local[4] = {{offset.x - hx, offset.y - hy, 0},
                              {offset.x - hx, offset.y + hy, 0},
                              {offset.x + hx, offset.y + hy, 0},
                              {offset.x + hx, offset.y - hy, 0}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& l : local) {
        Vector3 w = transform()->TransformPoint(l);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

float CircleCollider2D::worldRadius() const { return std::fabs(radius) * MaxScale(transform()); }

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
    float r = worldRadius();
    return (p - worldCenter()).sqrMagnitude() <= r * r;
}

float CircleCollider2D::RayDistance(Vector2 origin, Vector2 dir, float maxDistance) const {
    if (OverlapPoint(origin)) return 0;
    Vector2 m = origin - worldCenter();
    float r = worldRadius();
    // Solves |m + t * dir| = r, which for a unit dir is t*t + 2*b*t + c = 0; a longer dir would
    // give wrong distances. From (-5, 0) along +x to a circle of radius 1 at the origin, b = -5, c
    // = 24 and disc = 1, so the nearer root is t = 5 - 1 = 4.
    float b = Vector2::Dot(m, dir);
    float c = m.sqrMagnitude() - r * r;
    // The origin is outside and the ray points away, so both roots lie behind it.
    if (c > 0 && b > 0) return -1;
    float disc = b * b - c;
    if (disc < 0) return -1;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    return t <= maxDistance ? t : -1;
}

Rect CircleCollider2D::bounds() const {
    Vector2 c = worldCenter();
    float r = worldRadius();
    return Rect(c.x - r, c.y - r, 2 * r, 2 * r);
}

// ---------------------------------------------------------------- queries

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    std::vector<RaycastHit2D> hits;
    bool zero = direction.sqrMagnitude() < 1e-12f;
    Vector2 dir = zero ? Vector2() : direction.normalized();
    // A negative distance is treated as 0, leaving only colliders that contain or touch the
    // origin.
    float maxD = distance < 0 ? 0 : distance;
    for (Collider2D* c : Colliders2D()) {
        if (!Queryable(c, layerMask)) continue;
        // Without a direction there is no ray to follow, so containment alone decides and each hit
        // has distance 0 with its point at the origin.
        float t = zero ? (c->OverlapPoint(origin) ? 0.0f : -1.0f) : c->RayDistance(origin, dir, maxD);
        if (t < 0) continue;
        RaycastHit2D h;
        h.collider = c;
        h.distance = t;
        h.point = origin + dir * t;
        hits.push_back(h);
    }
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        // Distances within 1e-5 count as equal, so rounding doesn't decide which of two flush
        // colliders comes first; InFront does.
        if (std::fabs(a.distance - b.distance) > 1e-5f) return a.distance < b.distance;
        return InFront(a.collider, b.collider);
    });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> out;
    // Every hit here has distance 0, so the result is ordered purely by InFront and its first
    // element is the frontmost collider.
    for (const RaycastHit2D& h : RaycastAll(point, Vector2(), 0, layerMask)) out.push_back(h.collider);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float, int layerMask) {
    // Only the x and y of the ray's origin matter: neither its direction nor the distance argument
    // affects the result.
    return Raycast(Vector2(ray.origin), Vector2(), 0, layerMask);
}

// ---------------------------------------------------------------- Rigidbody2D

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    float m = mass > 0 ? mass : 1;
    // An impulse takes effect immediately: (6, 0) on a mass of 2 adds 3 to velocity.x. Forces add
    // up in force_ until the next Step uses and clears them, so a lasting push must be added again
    // for each step. A mass of zero or less counts as 1.
    if (mode == ForceMode2D::Impulse) velocity += force / m;
    else force_ += force;
}

Vector2 Rigidbody2D::position() const { return Vector2(transform()->position()); }

void Rigidbody2D::MovePosition(Vector2 p) {
    Vector3 cur = transform()->position();
    // Places the body directly, keeping its depth. Overlaps at the new place are resolved only in
    // the next Step of a dynamic body.
    transform()->SetPosition(Vector3(p.x, p.y, cur.z));
}

void Rigidbody2D::Update() {
    if (!simulated || bodyType != RigidbodyType2D::Dynamic) {
        // Time spent switched off is discarded; otherwise the body would run a burst of catch-up
        // steps once it is dynamic and simulated again.
        accumulator_ = 0;
        return;
    }
    float step = Physics2D::fixedDeltaTime > 0 ? Physics2D::fixedDeltaTime : 0.02f;
    accumulator_ += Time::deltaTime();
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. Ten steps is the limit
    // per frame: a 0.5 s frame at 0.02 s per step is due 25, but runs 10 and drops the rest below,
    // so a slow frame doesn't load the following ones.
    while (accumulator_ >= step - 1e-6f && steps < 10) {
        Step(step);
        accumulator_ -= step;
        ++steps;
    }
    if (steps == 10) accumulator_ = 0;
}

namespace {

struct Contact {
    Vector2 normal;  // pushes the moving collider out
    float depth = 0;
};

bool CircleVsBox(Vector2 centre, float r, const BoxCollider2D& box, Contact& out) {
    const Transform* t = box.transform();
    float z = t->position().z;
    // Clamping the centre to the box in local space finds the closest point of even a rotated box.
    // That point goes back to world space, where the radius is measured. For a unit box at the
    // origin and a circle of radius 0.5 at (0, 0.9), the closest point is (0, 0.5), giving normal
    // (0, 1) and depth 0.1.
    Vector3 lc = t->InverseTransformPoint(Vector3(centre.x, centre.y, z));
    float hx = std::fabs(box.size.x) * 0.5f, hy = std::fabs(box.size.y) * 0.5f;
    float cx = std::clamp(lc.x, box.offset.x - hx, box.offset.x + hx);
    float cy = std::clamp(lc.y, box.offset.y - hy, box.offset.y + hy);
    Vector2 closest(t->TransformPoint(Vector3(cx, cy, 0)));
    Vector2 d = centre - closest;
    float dist = d.magnitude();
    bool inside = lc.x > box.offset.x - hx && lc.x < box.offset.x + hx && lc.y > box.offset.y - hy && lc.y < box.offset.y + hy;
    if (!inside) {
        if (dist >= r || dist < 1e-6f) return false;
        out.normal = d / dist;
        out.depth = r - dist;
        return true;
    }
    // Centre inside the box: leave by the nearest side.
    float dl = lc.x - (box.offset.x - hx), dr = (box.offset.x + hx) - lc.x;
    float db = lc.y - (box.offset.y - hy), dt = (box.offset.y + hy) - lc.y;
    // m is the local distance to the nearest side; on a tie top wins, then bottom, then right.
    float m = std::min({dl, dr, db, dt});
    Vector3 localNormal = m == dt ? Vector3(0, 1, 0) : m == db ? Vector3(0, -1, 0) : m == dr ? Vector3(1, 0, 0) : Vector3(-1, 0, 0);
    // The difference of two transformed points turns the normal with the box without picking up
    // its position; normalizing removes the scale.
    Vector2 worldNormal = Vector2(t->TransformPoint(localNormal) - t->TransformPoint(Vector3())).normalized();
    out.normal = worldNormal;
    // The centre must first reach the side and then go one radius further. With scale 1, radius
    // 0.5 and the centre 0.2 below the top, the depth is 0.7. Only m is local and needs scaling; r
    // is already in world units.
    out.depth = m * MaxScale(t) + r;
    return true;
}

bool Overlap(const Collider2D& mover, const Collider2D& other, Contact& out) {
    auto* mc = dynamic_cast<const CircleCollider2D*>(&mover);
    auto* oc = dynamic_cast<const CircleCollider2D*>(&other);
    auto* ob = dynamic_cast<const BoxCollider2D*>(&other);
    if (mc && oc) {
        Vector2 d = mc->worldCenter() - oc->worldCenter();
        float rr = mc->worldRadius() + oc->worldRadius(), dist = d.magnitude();
        if (dist >= rr) return false;
        // Coinciding centres give no direction, so the mover is sent straight up rather than
        // dividing by zero.
        out.normal = dist > 1e-6f ? d / dist : Vector2(0, 1);
        out.depth = rr - dist;
        return true;
    }
    if (mc && ob) return CircleVsBox(mc->worldCenter(), mc->worldRadius(), *ob, out);
    // A moving box meets everything as its bounds.
    Rect a = mover.bounds(), b = other.bounds();
    // Boxes that merely touch don't overlap, so a body resting flush on a surface isn't pushed.
    if (a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() || b.yMax() <= a.yMin()) return false;
    // Each value is how far the mover would have to travel in that direction to get clear, and the
    // smallest wins. If a spans x 0 to 2 and b spans 1.5 to 4, left is 0.5 and right is 4, so with
    // larger vertical values the mover goes left by 0.5.
    float left = a.xMax() - b.xMin(), right = b.xMax() - a.xMin(), down = a.yMax() - b.yMin(), up = b.yMax() - a.yMin();
    float m = std::min({left, right, down, up});
    out.depth = m;
    out.normal = m == up ? Vector2(0, 1) : m == down ? Vector2(0, -1) : m == right ? Vector2(1, 0) : Vector2(-1, 0);
    return true;
}

}  // namespace

void Rigidbody2D::Step(float dt) {
    if (!simulated || bodyType != RigidbodyType2D::Dynamic || dt <= 0) return;
    float m = mass > 0 ? mass : 1;
    // Velocity is updated before the position, so this step's acceleration already counts in this
    // step's move.
    velocity += (Physics2D::gravity * gravityScale + force_ / m) * dt;
    force_ = Vector2();
    // This factor stays between 0 and 1 for any positive drag, so drag slows the body but never
    // reverses it. Drag 1 with dt 0.02 gives about 0.98.
    if (drag > 0) velocity = velocity * (1.0f / (1.0f + drag * dt));
    Vector3 pos = transform()->position();
    transform()->SetPosition(Vector3(pos.x + velocity.x * dt, pos.y + velocity.y * dt, pos.z));

    std::vector<Collider2D*> mine;
    // Child colliders move with the body and count as its shape, except those whose
    // attachedRigidbody is a different body.
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>())
        if (c->isActiveAndEnabled() && !c->isTrigger && c->attachedRigidbody() == this) mine.push_back(c);
    if (mine.empty()) return;
    // Iterates over a copy, so colliders being enabled or disabled meanwhile can't invalidate the
    // loop.
    std::vector<Collider2D*> others = Colliders2D();
    for (Collider2D* other : others) {
        if (!other->isActiveAndEnabled() || other->isTrigger) continue;
        const int otherLayer = other->gameObject()->layer();
        if (otherLayer >= 0 && otherLayer < 32 && !(collisionLayerMask & (1 << otherLayer))) continue;
        Rigidbody2D* body = other->attachedRigidbody();
        // Two simulated dynamic bodies pass through each other. A dynamic body with simulated off
        // still acts as fixed scenery.
        if (body == this || (body && body->bodyType == RigidbodyType2D::Dynamic && body->simulated)) continue;
        for (Collider2D* c : mine) {
            Contact contact;
            if (!Overlap(*c, *other, contact)) continue;
            // The position is read afresh because an earlier contact in this step may have moved
            // the body; the next Overlap likewise sees the corrected place.
            Vector3 p = transform()->position();
            transform()->SetPosition(Vector3(p.x + contact.normal.x * contact.depth, p.y + contact.normal.y * contact.depth, p.z));
            float vn = Vector2::Dot(velocity, contact.normal);
            // Only motion into the surface is answered; a body already separating keeps its
            // velocity.
            if (vn < 0) {
                float bounce = std::max(c->bounciness, other->bounciness);
                Vector2 tangent = velocity - contact.normal * vn;
                // Cancels the inward speed and adds the bounce. Velocity (3, -4) on normal (0, 1)
                // with bounce 0.5 has vn = -4 and dvn = 6, giving (3, 2). Friction 0.4 then takes
                // up to 0.4 * 6 = 2.4 off the sideways 3, leaving (0.6, 2).
                float dvn = (1 + bounce) * -vn;
                velocity += contact.normal * dvn;
                float mu = std::max(c->friction, other->friction);
                float t = tangent.magnitude();
                // Capping at t lets friction stop the slide but never turn it round.
                if (t > 1e-6f) velocity -= tangent / t * std::min(t, mu * dvn);
            }
        }
    }
}

}  // namespace engine
