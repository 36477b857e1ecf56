/*
 * Keeps a list of enabled canvases, fits root canvases to the screen or a camera, works out canvas
 * scale, combines canvas group settings up the tree and maps screen points onto rects. Parent
 * walks answer the hierarchy questions, and the component kind bits let them skip objects that
 * hold nothing relevant. Root placement gathers its inputs, compares them with the last placement,
 * then sets the scale factor before the size and transform that depend on it. Canvases and groups
 * sit in two static lists of plain pointers that own nothing, so destructors must take their
 * object out.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The first live canvas on the nearest ancestor, inactive ones included. Asked for every
// canvas several times a frame: found by the component kind known per type, not a cast of
// every component up the tree.
Canvas* ParentCanvas(const Canvas* c) {
    // Starts at the parent, so a canvas is never reported as its own parent.
    for (Transform* p = c->transform()->parent(); p; p = p->parent()) {
        if (!(detail::UiKindsOn(p->gameObject()) & detail::kUiCanvas)) continue;
        for (const auto& comp : p->gameObject()->components()) {
            if (comp && comp->IsAlive() && (detail::UiKindOf(comp.get()) & detail::kUiCanvas))
                return static_cast<Canvas*>(comp.get());
        }
    }
    return nullptr;
}

// Camera::ViewportToWorldPoint of the view's centre at `distance`, the same sums, with the
// camera's rect and angles the caller has read already; a camera that is not turned (nearly
// every one) takes cos 0 = 1 and sin 0 = 0 without working them out.
Vector3 ViewCentre(const Camera& cam, const Rect& camRect, const Vector3& euler, float distance) {
    // At the view's centre lx and ly are zero, so the result is the camera's position with
    // distance added to z: a camera at (10, 5, -10) and distance 100 give (10, 5, 90).
    const Vector3 pos = cam.transform()->position();
    const float angle = euler.z * Mathf::Deg2Rad;
    const float halfH = cam.orthographic ? cam.orthographicSize
                                         : std::fabs(distance) * std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float aspect = camRect.height > 0 ? camRect.width / camRect.height : 1.0f;
    const float halfX = halfH * aspect, halfY = halfH;
    const float lx = (0.5f - 0.5f) * 2 * halfX, ly = (0.5f - 0.5f) * 2 * halfY;
    // sin(+-0) is +-0 itself.
    const float c = angle == 0 ? 1.0f : std::cos(angle), s = angle == 0 ? angle : std::sin(angle);
    return {pos.x + lx * c - ly * s, pos.y + lx * s + ly * c, pos.z + distance};
}

}  // namespace

Canvas::Canvas() { detail::EnsureUiRuntime(); }
Canvas::Canvas(const Canvas& other) = default;
// Erasing a pointer that is not listed does nothing, so this can follow OnDisable; a canvas still
// listed here would leave a dangling pointer.
Canvas::~Canvas() { std::erase(Canvases(), this); }

void Canvas::OnEnable() {
    auto& r = Canvases();
    // A repeated enable must not list the canvas twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // Sorting by instance id makes the order independent of when canvases were enabled: one
    // switched off and on returns to its old place.
    std::sort(r.begin(), r.end(), [](Canvas* a, Canvas* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

void Canvas::OnDisable() { std::erase(Canvases(), this); }

// The caller gets its own copy, so enabling or disabling canvases while looping over it does not
// disturb the loop.
std::vector<Canvas*> Canvas::allCanvases() { return Canvases(); }

void Canvas::CopyCanvases(std::vector<Canvas*>& out) { out.assign(Canvases().begin(), Canvases().end()); }

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) c = p;
    return const_cast<Canvas*>(c);
}

const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no canvas above it; the flag is tested on
    // this canvas first.
    while (!c->overrideSorting) {
        Canvas* p = ParentCanvas(c);
        if (!p) break;
        c = p;
    }
    return c;
}

Camera* Canvas::renderCamera() const {
    // The root's mode and camera decide; those set on a nested canvas are not read.
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        // Null when no camera is set, which callers then see just like an overlay canvas.
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
        case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.Get() : Camera::main();
    }
    return nullptr;
}

void Canvas::UpdateRootPlacement() {
    if (isRootCanvas()) PlaceAsRoot();
}

void Canvas::PlaceAsRoot() {
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace) return;
    // renderCamera() of a root canvas, without walking up for its root.
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    Rect camRect = cam ? cam->pixelRect() : Rect();
    Vector2 pixels = cam ? camRect.size() : detail::ScreenPixels();
    // An empty view would give a zero-sized rect and a division by zero below, so the previous
    // placement and its memo are left standing.
    if (pixels.x <= 0 || pixels.y <= 0) return;
    auto* scaler = GetComponent<CanvasScaler>();
    // Value-initialised because the whole struct is compared as bytes: fields skipped for want of
    // a camera or scaler must be zero each time.
    PlacementInputs in{};
    in.camera = cam;
    in.scaler = scaler;
    in.renderMode = static_cast<int32_t>(renderMode);
    in.planeDistance = planeDistance;
    in.cameraRect[0] = camRect.x;
    in.cameraRect[1] = camRect.y;
    in.cameraRect[2] = camRect.width;
    in.cameraRect[3] = camRect.height;
    if (cam) {
        in.orthographic = cam->orthographic ? 1 : 0;
        in.orthographicSize = cam->orthographicSize;
        in.fieldOfView = cam->fieldOfView;
    }
    in.pixels[0] = pixels.x;
    in.pixels[1] = pixels.y;
    if (scaler) {
        in.scalerEnabled = scaler->enabled() ? 1 : 0;
        in.scaleMode = static_cast<int32_t>(scaler->uiScaleMode);
        in.scalerFactor = scaler->scaleFactor;
        in.reference[0] = scaler->referenceResolution.x;
        in.reference[1] = scaler->referenceResolution.y;
        in.matchMode = static_cast<int32_t>(scaler->screenMatchMode);
        in.match = scaler->matchWidthOrHeight;
    }
    PlacementMemo& memo = placedMemo_;
    // True when no transform from t up to the top of its tree has been stamped since the last
    // placement.
    auto chainStands = [&memo](const Transform* t) {
        for (; t; t = t->parent())
            if (t->placementStamp() > memo.at) return false;
        return true;
    };
    // The current scale factor is compared too, so a SetScaleFactor call from elsewhere since the
    // last placement forces a new one. Bytes are compared rather than floats, so a NaN input still
    // matches itself.
    if (memo.placed && std::memcmp(&in, &memo.inputs, sizeof in) == 0 &&
        std::memcmp(&scaleFactor_, &memo.scale, sizeof scaleFactor_) == 0 && chainStands(rt) &&
        (!cam || chainStands(cam->transform())))
        return;
    float scale = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(pixels) : 1.0f;
    // SetScaleFactor turns a value that is not positive into 1, so the lines below read
    // scaleFactor_ and not scale.
    SetScaleFactor(scale);
    // With both anchors on one point the size delta is the rect's full size, whatever the parent's
    // size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // Layout units, not pixels: 1280 x 2272 pixels at scale 2 give a rect of 640 x 1136.
    rt->SetSizeDelta(pixels / scaleFactor_);
    if (!cam) {
        rt->SetLocalEulerAngles({0, 0, 0});
        rt->SetLocalScale({scaleFactor_, scaleFactor_, 1});
        // The pivot is the centre, so half the screen size puts the bottom left corner at world
        // (0, 0).
        rt->SetPosition({pixels.x * 0.5f, pixels.y * 0.5f, 0});
    } else {
        // World height the camera sees at the plane: twice the orthographic size at any distance,
        // or growing with planeDistance in perspective.
        float viewHeight = cam->orthographic
                               ? 2 * cam->orthographicSize
                               : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // World units per layout unit. Orthographic size 5, 1000 pixels high and scale 2 give 10 /
        // 1000 * 2 = 0.02; the rect is then 500 units high and spans 10 world units, the full
        // view.
        float k = viewHeight / pixels.y * scaleFactor_;
        const Vector3 euler = cam->transform()->eulerAngles();
        rt->SetEulerAngles(euler);
        rt->SetLocalScale({k, k, k});
        rt->SetPosition(ViewCentre(*cam, camRect, euler, planeDistance));
    }
    memo.placed = true;
    memo.inputs = in;
    memo.scale = scaleFactor_;
    // Read after all the setters above, so that stamps they make do not count as later changes and
    // defeat the memo next time.
    memo.at = Transform::placementClock();
}

void Canvas::ForceUpdateCanvases() { detail::CanvasUpdate(); }

float CanvasScaler::ScaleWithScreenSize(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    // Sizes that are not positive have no usable ratio or logarithm and give scale 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float sx = screen.x / reference.x, sy = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Every root canvas asks this every frame with the same sizes: the last answer is
            // kept with the exact values it came from.
            struct Last {
                bool valid;
                float sx, sy, match, scale;
            };
            static Last last{false, 0, 0, 0, 0};
            if (last.valid && last.sx == sx && last.sy == sy && std::memcmp(&last.match, &match, sizeof match) == 0)
                return last.scale;
            // Blending the logarithms gives a geometric mean: with ratios 2 and 1, match 0 gives
            // 2, match 1 gives 1, and 0.5 gives 2^0.5, about 1.41, rather than 1.5.
            float logW = std::log2(sx), logH = std::log2(sy);
            const float scale = std::pow(2.0f, logW + (logH - logW) * Mathf::Clamp01(match));
            last = {true, sx, sy, match, scale};
            return scale;
        }
        // The smaller ratio keeps the canvas at least as large as the reference both ways: 1280 x
        // 1136 against 640 x 1136 has ratios 2 and 1, so scale 1 and a canvas of 1280 x 1136.
        // Shrink takes 2 and gets 640 x 568.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
    }
    return 1;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
        // Both constant modes use the plain factor; one that is not positive counts as 1.
        case ScaleMode::ConstantPhysicalSize: return scaleFactor > 0 ? scaleFactor : 1;
        case ScaleMode::ScaleWithScreenSize:
            return ScaleWithScreenSize(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
    }
    return 1;
}

namespace {

std::vector<CanvasGroup*>& Groups() {
    static std::vector<CanvasGroup*> groups;
    return groups;
}

}  // namespace

CanvasGroup::CanvasGroup() { Groups().push_back(this); }

// Written out because the copy must list itself too. A new field has to be added here by hand or
// copies lose its value.
CanvasGroup::CanvasGroup(const CanvasGroup& other)
    : Behaviour(other),
      AlphaAccess(other),
      alpha(other.alpha),
      interactable(other.interactable),
      blocksRaycasts(other.blocksRaycasts),
      ignoreParentGroups(other.ignoreParentGroups) {
    Groups().push_back(this);
}

CanvasGroup::~CanvasGroup() { std::erase(Groups(), this); }

GroupState GroupStateOf(const GameObject* go) {
    GroupState state;
    // A null object skips the loop and gets the defaults: full alpha, nothing locked.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        if (!(detail::UiKindsOn(t->gameObject()) & detail::kUiCanvasGroup)) continue;
        // Every group on the object, in component order, by the kind known per type.
        for (const auto& comp : t->gameObject()->components()) {
            if (!(detail::UiKindOf(comp.get()) & detail::kUiCanvasGroup)) continue;
            auto* g = static_cast<CanvasGroup*>(comp.get());
            // A disabled group counts for nothing, its ignoreParentGroups included.
            if (!g->enabled()) continue;
            // Alphas multiply along the way: 0.5 inside 0.5 shows at 0.25.
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested only after the whole object is done, so other groups on the same object still
        // count.
        if (stop) break;
    }
    return state;
}

bool GroupInteractable(const GameObject* go) {
    // The walk can only answer false through an enabled group whose interactable is off;
    // fields are read now, so a write to any group is seen at once.
    bool anyLocked = false;
    for (const CanvasGroup* g : Groups()) {
        if (!g->interactable && g->enabled()) {
            anyLocked = true;
            break;
        }
    }
    // The locked group may stand in an unrelated tree, so finding one only means that the walk is
    // needed.
    return !anyLocked || GroupStateOf(go).interactable;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* cam, Vector3& world) {
    if (!rect) return false;
    float planeZ = rect->position().z;
    if (!cam) {
        // Without a camera, world x and y are screen pixels already.
        world = Vector3(screen.x, screen.y, planeZ);
        return true;
    }
    Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
    // A ray almost parallel to the plane has no usable crossing, and the division below would blow
    // up.
    if (std::fabs(ray.direction.z) < 1e-6f) return false;
    // Steps along the ray to the plane: origin z -10, plane z 90 and direction z 1 give t = 100.
    float t = (planeZ - ray.origin.z) / ray.direction.z;
    world = ray.GetPoint(t);
    // Removes the rounding error left by the multiplication along the ray.
    world.z = planeZ;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* cam, Vector2& local) {
    Vector3 world;
    // On failure local keeps the value the caller gave it.
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, world)) return false;
    local = Vector2(rect->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    Rect r = rect->rect();
    // All four edges count as inside, so a point on the shared edge of two touching rects is in
    // both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& world) {
    if (!cam) return Vector2(world.x, world.y);
    return Vector2(cam->WorldToScreenPoint(world));
}

}  // namespace engine
