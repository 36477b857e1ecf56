/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen space.
 * Cameras join and leave the list as they are enabled and disabled, and the static queries read
 * it. World and screen points meet in viewport space, where the view's half extents and the
 * camera's pixel rectangle supply the scales. The z of a point carries its distance from the
 * camera through each conversion.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

// The list holds plain pointers and owns no camera, so each one must be removed before it dies.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { detail::EnsureUiRuntime(); }
// Copying does not list the new camera; that waits for its own OnEnable.
Camera::Camera(const Camera& other) = default;
// Erasing again is harmless if OnDisable already did it, and leaves no dangling pointer if it did
// not run.
Camera::~Camera() { std::erase(Cameras(), this); }

void Camera::OnEnable() {
    auto& r = Cameras();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // Sorting by ID puts a re-enabled camera back in its old place rather than last, which decides
    // both main() and ties in depth.
    std::sort(r.begin(), r.end(), [](Camera* a, Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

void Camera::OnDisable() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    out.reserve(Cameras().size());
    CopyCameras(out);
    return out;
}

void Camera::CopyCameras(std::vector<Camera*>& out) {
    // Asked several times a frame for a handful of cameras: an insertion sort, stable as the
    // order by depth must be, in place of a sort with a buffer of its own.
    out.clear();
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        out.push_back(c);
        // The strict comparison keeps equal depths in list order: with depths 0, 1, 0 the third
        // camera passes the second and stops behind the first.
        for (size_t i = out.size() - 1; i > 0 && c->depth < out[i - 1]->depth; --i) std::swap(out[i], out[i - 1]);
    }
}

bool Camera::AnyScreenPostRender() {
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled() && !c->targetTexture && !c->onPostRender.empty()) return true;
    return false;
}

bool Camera::AnyRendersToTexture() {
    for (Camera* c : Cameras())
        if (c->targetTexture && c->isActiveAndEnabled()) return true;
    return false;
}

Rect Camera::pixelRect() const {
    Vector2 full = targetTexture ? Vector2(static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height()))
                                 : detail::ScreenPixels();
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // The edges are clamped, not the size, so a part off the target is cut away: x -0.5 with width
    // 1 on 800 pixels gives 0 to 400.
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect(x0 * full.x, y0 * full.y, (x1 - x0) * full.x, (y1 - y0) * full.y);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

namespace {

// Half extents of the view at a distance in front of the camera.
Vector2 HalfView(const Camera& c, float distance) {
    // A perspective view grows with distance: 60 degrees at distance 10 gives a half height of
    // about 5.77. The absolute value keeps the extents from turning negative behind the camera.
    float halfH = c.orthographic ? c.orthographicSize
                                 : std::fabs(distance) * std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfH * c.aspect(), halfH};
}

}  // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 pos = transform()->position();
    float angle = transform()->eulerAngles().z * Mathf::Deg2Rad;
    float dx = world.x - pos.x, dy = world.y - pos.y;
    // Into the camera's own axes.
    float c = std::cos(angle), s = std::sin(angle);
    // Rotates by the negative angle: for a camera turned 90 degrees, a point 1 above it in the
    // world lies 1 along its own right axis.
    float lx = dx * c + dy * s, ly = -dx * s + dy * c;
    float dist = world.z - pos.z;
    Vector2 half = HalfView(*this, dist);
    // The extents vanish at distance 0 in perspective or with a zero orthographic size; the centre
    // is returned instead of dividing by zero.
    if (half.x == 0 || half.y == 0) return {0.5f, 0.5f, dist};
    return {lx / (2 * half.x) + 0.5f, ly / (2 * half.y) + 0.5f, dist};
}

// Undoes WorldToViewportPoint, turning by the positive angle. In perspective vp.z matters: at 0
// the extents are zero and every viewport point lands on the camera's position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    Vector3 pos = transform()->position();
    float angle = transform()->eulerAngles().z * Mathf::Deg2Rad;
    Vector2 half = HalfView(*this, vp.z);
    float lx = (vp.x - 0.5f) * 2 * half.x, ly = (vp.y - 0.5f) * 2 * half.y;
    float c = std::cos(angle), s = std::sin(angle);
    return {pos.x + lx * c - ly * s, pos.y + lx * s + ly * c, pos.z + vp.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    // An empty rectangle divides by 1, so the result stays finite.
    float w = r.width > 0 ? r.width : 1, h = r.height > 0 ? r.height : 1;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// For a perspective camera screen.z must hold the wanted distance, since it sets how far the point
// spreads from the centre.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, nearClipPlane));
    // Orthographic rays are parallel, so only the origin depends on the viewport point.
    if (orthographic) return Ray{nearPoint, Vector3(0, 0, 1)};
    Vector3 farPoint = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, farClipPlane));
    // Both points share one viewport position at different depths, so their difference is the line
    // of sight, turned by the camera's z angle as well.
    return Ray{nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
