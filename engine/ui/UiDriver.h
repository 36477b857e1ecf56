#pragma once
// Drives the event system the way a player would, for tests: click or drag at the screen
// point where an object is drawn (through the canvas camera, or the camera that sees a world
// object), with any mouse button (0 left, 1 right, 2 middle), press or hold keys, and advance
// simulated time at a fixed step.
//
// An object's point is its rect's centre for UI objects (or another place given as a
// fraction of the rect), its position for world objects. A click is pointer down, one frame,
// pointer up, one frame; a drag moves in even steps, one frame each. Calls on an object that
// is not drawn (inactive, no camera sees it) do nothing, log one error and answer false.
#include <optional>
#include <string_view>

#include "engine/Math.h"
#include "engine/ui/Input.h"

namespace engine {

class GameObject;

class UiDriver {
public:
    explicit UiDriver(double frameSeconds = 1.0 / 50.0) : dt_(frameSeconds) {}

    // Screen pixels from the bottom-left corner; nullopt when the object is not drawn.
    static std::optional<Vector2> ScreenPoint(const GameObject* obj, Vector2 fraction = {0.5f, 0.5f});

    bool Click(const GameObject* obj, Vector2 fraction = {0.5f, 0.5f}, int button = 0);
    // The object found by name or path (GameObject::Find).
    bool Click(std::string_view path, int button = 0);
    void ClickAt(Vector2 screen, int button = 0);
    // The steps of a click or a drag one by one, a frame each: the pointer moves to the point,
    // then the button goes down (or up); MoveTo moves with whatever is held.
    void PressAt(Vector2 screen, int button = 0);
    void MoveTo(Vector2 screen);
    void ReleaseAt(Vector2 screen, int button = 0);
    // Presses on the object, moves by `delta` screen pixels in `steps` frames, releases.
    bool Drag(const GameObject* obj, Vector2 delta, int steps = 5);
    void DragAt(Vector2 from, Vector2 to, int steps = 5);

    // Escape pressed and released.
    void PressBack();
    // A key pressed and released, a frame each.
    void PressKey(KeyCode key);
    // A key held down from the next frame until ReleaseKey (so that clicks meanwhile see it).
    void HoldKey(KeyCode key);
    void ReleaseKey(KeyCode key);

    void Frames(int n = 1);
    void Advance(double seconds);

private:
    double dt_;
};

}  // namespace engine
