#pragma once
// Touch, mouse and key input of the current frame. The window front end (or a test) queues
// events at any time; they take effect in frame step 2, so every behaviour of a frame sees
// the same input. Each press and each release is seen on a frame of its own: when a queued
// event would undo a transition already made in this frame (a button released in the frame
// it went down), it and everything after it wait for the next frame. Likewise a pointer move
// queued after a press or release waits, so that the frame of the press or release shows
// where it happened.
//
// Screen positions are pixels with the origin at the bottom-left corner, y upwards. The left
// mouse button also acts as the first touch (finger 0), as on a phone, where a touch also
// moves the mouse: code written for either kind of pointer works with the window's mouse.
// The back key of a phone is Escape.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter = 271,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    Home = 278, End = 279, PageUp = 280, PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306,
    RightAlt = 307, LeftAlt = 308,
    Mouse0 = 323, Mouse1 = 324, Mouse2 = 325,
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // ---- reading (this frame) ----
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index);  // a default touch for an index out of range
    static const std::vector<Touch>& touches();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    static bool anyKey();
    // Text typed in this frame (UTF-8); "\b" stands for a backspace.
    static const std::string& inputString();

    // ---- feeding (front end, tests) ----
    static void QueueMouseMove(Vector2 screenPosition);
    static void QueueMouseButton(int button, bool down);
    static void QueueScroll(Vector2 delta);
    static void QueueKey(KeyCode key, bool down);
    static void QueueText(const std::string& utf8);

    // Shortcuts for the primary pointer: move there, then press / release the left button.
    static void QueuePointerDown(Vector2 screenPosition);
    static void QueuePointerMove(Vector2 screenPosition);
    static void QueuePointerUp(Vector2 screenPosition);
    // A key pressed and released (two frames).
    static void QueueKeyPress(KeyCode key);

    // Frame step 2 (installed by the UI runtime); also callable by hand in tests.
    static void ApplyFrame();
    // Forgets every state and queued event (Engine::Reset runs it).
    static void Reset();
};

}  // namespace engine
