/*
 * Turns a stream of queued pointer, key, scroll and text events into one steady input state per
 * frame. The Queue functions only append to the queue; ApplyFrame replays it into the shared
 * state, and the query functions read that state, so answers change only when ApplyFrame or Reset
 * runs. A button or key changes at most once per frame, and events that do not fit wait in order
 * for the next call. Touches are not queued: they are derived from the left button after the
 * replay.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <set>

#include "engine/Time.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

enum class QueuedKind { MouseMove, MouseButton, Scroll, Key, Text };

// One record serves every kind: a scroll keeps its delta in position, and fields foreign to the
// kind stay at their defaults.
struct Queued {
    QueuedKind kind = QueuedKind::MouseMove;
    Vector2 position;
    int button = 0;
    bool down = false;
    KeyCode key = KeyCode::None;
    std::string text;
};

struct InputState {
    Vector2 mouse;
    Vector2 scroll;
    // Held state carries over between frames; down and up mark the change itself and last one
    // frame.
    bool held[3] = {false, false, false};
    bool down[3] = {false, false, false};
    bool up[3] = {false, false, false};
    std::set<int> keysHeld, keysDown, keysUp;
    std::string text;
    std::vector<Touch> touches;
    bool touchActive = false;     // finger 0 follows the left button
    // Mouse position at the previous touch report, from which the next deltaPosition is measured.
    Vector2 touchLast;
    std::vector<Queued> queue;
};

InputState& S() {
    static InputState state;
    return state;
}

void Push(Queued q) {
    detail::EnsureUiRuntime();
    S().queue.push_back(std::move(q));
}

bool ValidButton(int b) { return b >= 0 && b < 3; }

}  // namespace

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().down[b]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().up[b]; }
Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0); }
Vector2 Input::mouseScrollDelta() { return S().scroll; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{};
    return S().touches[index];
}
const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::GetKeyDown(KeyCode key) { return S().keysDown.count(static_cast<int>(key)) > 0; }
bool Input::GetKey(KeyCode key) { return S().keysHeld.count(static_cast<int>(key)) > 0; }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp.count(static_cast<int>(key)) > 0; }
bool Input::anyKeyDown() {
    auto& s = S();
    return !s.keysDown.empty() || s.down[0] || s.down[1] || s.down[2];
}
bool Input::anyKey() {
    auto& s = S();
    return !s.keysHeld.empty() || s.held[0] || s.held[1] || s.held[2];
}
const std::string& Input::inputString() { return S().text; }

void Input::QueueMouseMove(Vector2 p) {
    Queued q;
    q.kind = QueuedKind::MouseMove;
    q.position = p;
    Push(std::move(q));
}
void Input::QueueMouseButton(int button, bool down) {
    // Dropped here so that ApplyFrame can index the three-element arrays without a check.
    if (!ValidButton(button)) return;
    Queued q;
    q.kind = QueuedKind::MouseButton;
    q.button = button;
    q.down = down;
    Push(std::move(q));
}
void Input::QueueScroll(Vector2 delta) {
    Queued q;
    q.kind = QueuedKind::Scroll;
    q.position = delta;
    Push(std::move(q));
}
void Input::QueueKey(KeyCode key, bool down) {
    Queued q;
    q.kind = QueuedKind::Key;
    q.key = key;
    q.down = down;
    Push(std::move(q));
}
void Input::QueueText(const std::string& utf8) {
    if (utf8.empty()) return;
    Queued q;
    q.kind = QueuedKind::Text;
    q.text = utf8;
    Push(std::move(q));
}

void Input::QueuePointerDown(Vector2 p) {
    QueueMouseMove(p);
    QueueMouseButton(0, true);
}
void Input::QueuePointerMove(Vector2 p) { QueueMouseMove(p); }
// Down at (10, 10) and up at (50, 10) queued together take two frames: the first shows the press
// at 10, the second the move to 50 and the release.
void Input::QueuePointerUp(Vector2 p) {
    QueueMouseMove(p);
    QueueMouseButton(0, false);
}
// Both events may be queued at once: the release waits a frame, so the key reads as held for one
// whole frame.
void Input::QueueKeyPress(KeyCode key) {
    QueueKey(key, true);
    QueueKey(key, false);
}

void Input::ApplyFrame() {
    auto& s = S();
    for (int b = 0; b < 3; ++b) s.down[b] = s.up[b] = false;
    s.keysDown.clear();
    s.keysUp.clear();
    s.text.clear();
    s.scroll = Vector2();

    // Keys and buttons that changed in this frame: a second change waits for the next one.
    std::set<int> changedButtons, changedKeys;
    // Counts the events consumed; one that has to wait is not counted and stays at the head of the
    // queue.
    size_t used = 0;
    for (; used < s.queue.size(); ++used) {
        const Queued& q = s.queue[used];
        bool stop = false;
        switch (q.kind) {
            case QueuedKind::MouseMove:
                // The frame of a press or release shows where it happened; moves made after
                // it are seen on the next frame.
                if (!changedButtons.empty() && q.position != s.mouse) {
                    // Everything behind the move waits too, which keeps the order of events. A
                    // move to the position already shown passes.
                    stop = true;
                    break;
                }
                s.mouse = q.position;
                break;
            case QueuedKind::Scroll:
                // Several scrolls in one frame add up, as do pieces of text.
                s.scroll += q.position;
                break;
            case QueuedKind::Text:
                s.text += q.text;
                break;
            case QueuedKind::MouseButton: {
                // Tested before the once-per-frame rule, so a repeated press is dropped instead of
                // holding up the queue.
                if (s.held[q.button] == q.down) break;  // no change
                if (changedButtons.count(q.button)) {
                    stop = true;
                    break;
                }
                changedButtons.insert(q.button);
                s.held[q.button] = q.down;
                (q.down ? s.down : s.up)[q.button] = true;
                break;
            }
            case QueuedKind::Key: {
                int k = static_cast<int>(q.key);
                bool held = s.keysHeld.count(k) > 0;
                // A key-down repeated while the key is held ends here and gives no second
                // GetKeyDown.
                if (held == q.down) break;
                if (changedKeys.count(k)) {
                    stop = true;
                    break;
                }
                changedKeys.insert(k);
                if (q.down) {
                    s.keysHeld.insert(k);
                    s.keysDown.insert(k);
                } else {
                    s.keysHeld.erase(k);
                    s.keysUp.insert(k);
                }
                break;
            }
        }
        // The breaks above leave only the switch; the flag ends the loop before used counts the
        // waiting event.
        if (stop) break;
    }
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(used));

    // Finger 0 follows the left button.
    s.touches.clear();
    float dt = Time::unscaledDeltaTime();
    // down[0] and up[0] are never both set, since a button changes once per frame, so a touch is
    // seen as Began before it can be Ended.
    if (s.down[0]) {
        Touch t;
        t.phase = TouchPhase::Began;
        t.position = s.mouse;
        t.deltaTime = dt;
        s.touches.push_back(t);
        s.touchActive = true;
        s.touchLast = s.mouse;
    } else if (s.touchActive) {
        Touch t;
        t.position = s.mouse;
        t.deltaPosition = s.mouse - s.touchLast;
        t.deltaTime = dt;
        // The Ended touch still carries the last movement and stays listed for this frame; with
        // touchActive cleared, the next frame has no touch unless a new press comes.
        if (s.up[0]) {
            t.phase = TouchPhase::Ended;
            s.touchActive = false;
        } else {
            t.phase = t.deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        s.touches.push_back(t);
        s.touchLast = s.mouse;
    }
}

// Drops waiting events and forgets held keys and buttons without reporting them as up; a release
// queued afterwards for one of them counts as no change.
void Input::Reset() {
    auto& s = S();
    s = InputState{};
}

}  // namespace engine
