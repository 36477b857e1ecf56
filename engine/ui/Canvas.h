#pragma once
// Canvases hold the UI. A root canvas (one with no canvas above it) is placed by the canvas
// update of every frame (frame step 8, or Canvas::ForceUpdateCanvases):
// - overlay (or camera mode without a camera): its rect covers the screen; one layout unit
//   is scaleFactor pixels and world positions below it are screen pixels;
// - camera mode: the canvas stands planeDistance in front of its camera, turned with it,
//   and its rect fills that camera's view;
// - world space: it stays where its transform puts it.
// A canvas scaler on the root sets scaleFactor; without one it is 1.
//
// Drawing and input order between canvases: overlay canvases over every camera; otherwise by
// the depth of the canvas's camera; then by sortingOrder (higher in front). Inside a canvas
// later siblings are in front. A nested canvas with overrideSorting sorts on its own.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/TweenAccess.h"

namespace engine {

class Camera;
class CanvasScaler;
class Canvas;

namespace detail {
void CanvasUpdate();
void FrameCanvasUpdate();
void RunLayout(const std::vector<Canvas*>& roots, bool enabledOnly);

// The frame's layout pass of one root canvas, as it stood the last time the pass changed
// nothing: its objects, the placement clock then, and the values it read apart from
// transforms (see RunLayout). A copy of the canvas starts without one.
struct LayoutMemo {
    bool settled = false;
    uint64_t at = 0;
    std::vector<GameObject*> nodes;
    std::vector<uint32_t> reads;
    LayoutMemo() = default;
    LayoutMemo(const LayoutMemo&) {}
    LayoutMemo& operator=(const LayoutMemo&) { return *this; }
};
}  // namespace detail

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;
    VEX_COMPONENT_CLONE(Canvas)

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    bool overrideSorting = false;
    bool pixelPerfect = false;

    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f > 0 ? f : 1; }
    float referencePixelsPerUnit = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting applies to this one (itself when root or overriding).
    const Canvas* sortingCanvas() const;
    // The camera that shows this canvas: null for overlay canvases (screen pixels).
    Camera* renderCamera() const;

    // Places every root canvas and runs the layout of every canvas now.
    static void ForceUpdateCanvases();
    // Enabled canvases on active objects, creation order.
    static std::vector<Canvas*> allCanvases();
    // The same into a list the caller keeps (its room is kept too).
    static void CopyCanvases(std::vector<Canvas*>& out);
    // Places one root canvas (the canvas update does this for all).
    void UpdateRootPlacement();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("renderMode", &Canvas::renderMode);
        f.Field("worldCamera", &Canvas::worldCamera);
        f.Field("planeDistance", &Canvas::planeDistance);
        f.Field("sortingOrder", &Canvas::sortingOrder);
        f.Field("sortingLayerName", &Canvas::sortingLayerName);
        f.Field("overrideSorting", &Canvas::overrideSorting);
        f.Field("pixelPerfect", &Canvas::pixelPerfect);
        f.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void detail::CanvasUpdate();
    friend void detail::FrameCanvasUpdate();
    friend void detail::RunLayout(const std::vector<Canvas*>& roots, bool enabledOnly);
    // UpdateRootPlacement for a canvas the caller knows to be a root.
    void PlaceAsRoot();

    // Everything a placement reads besides transforms, as bits (no padding: compared whole).
    // Placing writes only this canvas's own rect and scale factor, from these and from the
    // transforms up the canvas's and the camera's chains; so while these, the scale factor
    // and every stamp on both chains stand since the last placement, placing again would
    // write the same bits, and it is left out.
    struct PlacementInputs {
        const Camera* camera;
        const CanvasScaler* scaler;
        int32_t renderMode;
        float planeDistance;
        float cameraRect[4];
        int32_t orthographic;
        float orthographicSize;
        float fieldOfView;
        float pixels[2];
        int32_t scalerEnabled;
        int32_t scaleMode;
        float scalerFactor;
        float reference[2];
        int32_t matchMode;
        float match;
    };
    static_assert(sizeof(PlacementInputs) == 2 * sizeof(void*) + 18 * 4, "no padding");
    // A copy of the canvas starts unplaced.
    struct PlacementMemo {
        bool placed = false;
        PlacementInputs inputs{};
        float scale = 0;
        uint64_t at = 0;  // the placement clock right after the placement
        PlacementMemo() = default;
        PlacementMemo(const PlacementMemo&) {}
        PlacementMemo& operator=(const PlacementMemo&) { return *this; }
    };
    PlacementMemo placedMemo_;
    detail::LayoutMemo layoutMemo_;

    float scaleFactor_ = 1;
};

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;
    VEX_COMPONENT_CLONE(CanvasScaler)

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{640, 1136};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 keeps the reference width, 1 the reference height, between them a blend.
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize
    float referencePixelsPerUnit = 100;

    // The canvas scale for a screen size.
    float ComputeScaleFactor(Vector2 screen) const;
    static float ScaleWithScreenSize(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        f.Field("referenceResolution", &CanvasScaler::referenceResolution);
        f.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
        f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        f.Field("scaleFactor", &CanvasScaler::scaleFactor);
        f.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    }
};

// Fades and locks a subtree: alpha multiplies every graphic below it; interactable false
// makes selectables below it not interactable; blocksRaycasts false lets the pointer pass
// through its graphics. ignoreParentGroups stops groups above it from counting.
class CanvasGroup : public Behaviour, public AlphaAccess {
public:
    // Every live group is listed, so a question no group could answer "no" to needs no walk.
    CanvasGroup();
    CanvasGroup(const CanvasGroup& other);
    ~CanvasGroup() override;
    VEX_COMPONENT_CLONE(CanvasGroup)

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = Mathf::Clamp01(a); }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("alpha", &CanvasGroup::alpha);
        f.Field("interactable", &CanvasGroup::interactable);
        f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

// What the canvas groups above an object (itself included) allow.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* go);
// GroupStateOf(go).interactable, without the walk up when no enabled group anywhere is
// non-interactable (buttons ask this every frame).
bool GroupInteractable(const GameObject* go);

class RectTransformUtility {
public:
    // The screen point on the plane of `rect`, in the rect's local space. `cam` is the
    // canvas camera (null for overlay canvases). False when the point can't be mapped.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam);
    // Screen pixels of a world point seen by `cam` (the point itself for null: overlay).
    static Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& world);
};

}  // namespace engine
