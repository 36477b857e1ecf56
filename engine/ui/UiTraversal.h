#pragma once
// The visible UI of a frame, in drawing order (back to front): every enabled graphic on an
// active object under an enabled root canvas, with what the canvases, canvas groups and
// masks above it say. The renderer draws this list; the event system hits it from the end.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Graphic;
class Camera;
class Component;
class GameObject;

namespace detail {

// What a component is, for the walks of every frame: dynamic_cast answers once per type.
enum UiKind : uint32_t {
    kUiCanvasGroup = 1u << 0,
    kUiCanvas = 1u << 1,
    kUiMask = 1u << 2,
    kUiRectMask = 1u << 3,
    kUiGraphic = 1u << 4,
    kUiText = 1u << 5,
    kUiImage = 1u << 6,
    kUiRawImage = 1u << 7,
    kUiShadow = 1u << 8,
    kUiOutline = 1u << 9,
    kUiGradient = 1u << 10,
    kUiLayoutGroup = 1u << 11,
    kUiSizeFitter = 1u << 12,
    kUiLayoutElement = 1u << 13,
};
uint32_t UiKindOf(const Component* c);
// The kinds of all components on an object, kept on the object until a component is added
// (a superset once one is removed): a search for a kind the object has none of ends here.
uint32_t UiKindsOn(const GameObject* go);

struct UiElement {
    Graphic* graphic = nullptr;
    const Canvas* rootCanvas = nullptr;
    const Canvas* sortCanvas = nullptr;
    Camera* camera = nullptr;  // null: overlay (world is screen pixels)
    GroupState group;
    bool clipped = false;
    Rect clip;                 // screen pixels, y up
    bool drawGraphic = true;   // false: a mask that hides its own graphic
    int order = 0;
};

// Drawing order key of a canvas: camera depth (overlay in front of all), sorting layer,
// sorting order.
struct CanvasKey {
    float cameraDepth = 0;
    int layer = 0;
    int sortingOrder = 0;
};
CanvasKey KeyOf(const Canvas* sortCanvas, const Camera* camera);
bool KeyLess(const CanvasKey& a, const CanvasKey& b);

std::vector<UiElement> CollectUi();

// The rect's corners on the screen (y up): lower-left, upper-left, upper-right, lower-right.
void ScreenCorners(const RectTransform* rt, const Camera* cam, Vector2 out[4]);
// Axis-aligned screen bounds of a rect.
Rect ScreenBounds(const RectTransform* rt, const Camera* cam);

}  // namespace detail
}  // namespace engine
