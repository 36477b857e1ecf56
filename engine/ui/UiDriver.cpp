/*
 * Turns objects into screen points and plays pointer and key input at them by queueing events and
 * running engine frames. The object-based calls resolve a point through ScreenPoint and pass it to
 * the point-based ones, which queue input first and then run a frame so the engine can take it in.
 * Time moves only through Frames and Advance, both stepping by dt_.
 */
#include "engine/ui/UiDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

std::optional<Vector2> UiDriver::ScreenPoint(const GameObject* obj, Vector2 fraction) {
    if (!obj || !obj->activeInHierarchy()) return std::nullopt;
    if (auto* rt = dynamic_cast<const RectTransform*>(obj->transform())) {
        Canvas* canvas = obj->GetComponentInParent<Canvas>();
        if (canvas) {
            // Brings layout up to date first, so that changes made since the last frame count in
            // the corners.
            Canvas::ForceUpdateCanvases();
            Canvas* root = canvas->rootCanvas();
            Camera* cam = root ? root->renderCamera() : nullptr;
            Vector2 c[4];
            detail::ScreenCorners(rt, cam, c);
            // Corners: lower-left, upper-left, upper-right, lower-right.
            Vector2 right = c[3] - c[0], up = c[1] - c[0];
            // Walking along the rect's own edges also suits a rotated rect. With corners (100,
            // 50), (300, 50) and (100, 90), fraction (0.5, 0.5) gives (200, 70).
            return c[0] + right * fraction.x + up * fraction.y;
        }
    }
    // World objects, and rects under no canvas, end up here; fraction plays no part.
    int layer = obj->layer();
    Camera* best = nullptr;
    for (Camera* cam : Camera::allCameras()) {
        // A camera rendering into a texture does not draw to the screen, so its coordinates would
        // be no use for a click.
        if (cam->targetTexture) continue;
        if (layer >= 0 && layer < 32 && (cam->cullingMask & (1 << layer)) == 0) continue;
        if (!best || cam->depth > best->depth) best = cam;  // the front camera hits first
    }
    if (!best) return std::nullopt;
    Vector3 s = best->WorldToScreenPoint(obj->transform()->position());
    return Vector2(s.x, s.y);
}

// True means the input was played, not that something reacted to it.
bool UiDriver::Click(const GameObject* obj, Vector2 fraction, int button) {
    auto p = ScreenPoint(obj, fraction);
    if (!p) {
        Log::Error("UiDriver: cannot click " + (obj ? "\"" + obj->name() + "\", it is not drawn" : std::string("nothing")));
        return false;
    }
    ClickAt(*p, button);
    return true;
}

bool UiDriver::Click(std::string_view path, int button) {
    GameObject* obj = GameObject::Find(path);
    if (!obj) {
        Log::Error("UiDriver: no object \"" + std::string(path) + "\" to click");
        return false;
    }
    return Click(obj, {0.5f, 0.5f}, button);
}

void UiDriver::ClickAt(Vector2 screen, int button) {
    // Press and release each get a frame, so the button is seen down before it goes up.
    PressAt(screen, button);
    ReleaseAt(screen, button);
}

void UiDriver::PressAt(Vector2 screen, int button) {
    Input::QueueMouseMove(screen);
    Input::QueueMouseButton(button, true);
    Frames(1);
}

void UiDriver::MoveTo(Vector2 screen) {
    Input::QueueMouseMove(screen);
    Frames(1);
}

void UiDriver::ReleaseAt(Vector2 screen, int button) {
    Input::QueueMouseMove(screen);
    Input::QueueMouseButton(button, false);
    Frames(1);
}

bool UiDriver::Drag(const GameObject* obj, Vector2 delta, int steps) {
    auto p = ScreenPoint(obj);
    if (!p) {
        Log::Error("UiDriver: cannot drag " + (obj ? "\"" + obj->name() + "\", it is not drawn" : std::string("nothing")));
        return false;
    }
    DragAt(*p, *p + delta, steps);
    return true;
}

void UiDriver::DragAt(Vector2 from, Vector2 to, int steps) {
    // At least one step, which also keeps the division below from being by zero.
    steps = std::max(1, steps);
    Input::QueuePointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        // Moving from x = 0 to 100 in 5 steps visits 20, 40, 60, 80 and 100; with the press and
        // release frames that makes 7.
        Input::QueuePointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        Frames(1);
    }
    Input::QueuePointerUp(to);
    Frames(1);
}

void UiDriver::PressBack() { PressKey(KeyCode::Escape); }

void UiDriver::PressKey(KeyCode key) {
    HoldKey(key);
    ReleaseKey(key);
}

void UiDriver::HoldKey(KeyCode key) {
    Input::QueueKey(key, true);
    Frames(1);
}

void UiDriver::ReleaseKey(KeyCode key) {
    Input::QueueKey(key, false);
    Frames(1);
}

void UiDriver::Frames(int n) { Engine::RunFrames(n, dt_); }

void UiDriver::Advance(double seconds) {
    if (seconds <= 0) return;
    // Rounds up to whole frames: 0.05 s at a 0.02 s step is 2.5, so 3 run. The small subtraction
    // stops a quotient that rounding left a hair above 5 from costing a sixth frame.
    int n = static_cast<int>(std::ceil(seconds / dt_ - 1e-9));
    Engine::RunFrames(n, dt_);
}

}  // namespace engine
