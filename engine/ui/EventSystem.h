#pragma once
// Pointer events of the UI. The current event system (the first enabled one; none while it
// is disabled, which locks input out) follows the primary pointer (the mouse's left button,
// which is also the first touch) once per frame in its Update:
// - the frontmost raycast target under the pointer is found: front means the canvas order
//   (camera depth, overlay in front; sorting layer; sorting order), then later in the
//   hierarchy (later siblings are drawn over earlier ones and hit first). Graphics with
//   raycastTarget off, under a canvas group that does not block raycasts, or clipped away
//   by a mask don't count; a transparent graphic still does, so a full-screen image
//   swallows touches;
// - press: pointer down to the first object up from the hit that handles it; click when
//   the release happens over the same handler and no drag began;
// - drag: begin after the pointer moved pixelDragThreshold pixels from the press, then drag
//   and end drag to the first drag handler up from the press; a press that becomes a drag
//   gets its pointer up and no click;
// - enter and exit as the pointer moves between objects (and their parents);
// - scroll wheel to the first scroll handler up from the hit;
// - the right and middle buttons (1 and 2): pointer down to the first handler up from the hit,
//   pointer up to it on release and a click when the release is over the same handler; they
//   start no drag and take no selection. Their events carry `button`; every other event
//   carries Left.
// A handler is a component implementing one of the interfaces below; every enabled one on
// the handling object is called, unless an earlier handler of the same event destroyed or
// switched it off.
//
// Disabling the event system lets go of the pointer: the pressed object gets its pointer up
// (no click), a drag under way its end drag, and the hovered objects their exit.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Camera;
class Graphic;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// Handles, not pointers: a press keeps its result while objects come and go.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Camera> camera;  // the canvas camera; null for overlay canvases
    Vector2 screenPosition;
    int depth = 0;             // 0 is the frontmost
    bool isValid() const { return gameObject.Get() != nullptr; }
};

class PointerEventData {
public:
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;
    int clickCount = 0;
    float clickTime = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    bool used = false;
    void Use() { used = true; }
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class ExecuteEvents {
public:
    // Calls `fn` on every enabled handler of type H on `go`; returns whether there was one.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go || !go->activeInHierarchy()) return false;
        bool any = false;
        std::vector<Ref<Component>> handlers;
        for (H* h : Handlers<H>(go)) handlers.emplace_back(dynamic_cast<Component*>(h));
        for (const Ref<Component>& ref : handlers) {
            // A handler before this one may have destroyed or switched off this one.
            Component* c = ref.Get();
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            if (H* h = dynamic_cast<H*>(c)) {
                fn(*h);
                any = true;
            }
        }
        return any;
    }
    // The first object from `go` upwards with an enabled handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (!Handlers<H>(t->gameObject()).empty()) return t->gameObject();
        return nullptr;
    }
    // Executes on the first object upwards that handles H; returns it (or null).
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }

private:
    template <class H>
    static std::vector<H*> Handlers(GameObject* go) {
        std::vector<H*> out;
        if (!go || !go->activeInHierarchy()) return out;
        for (const auto& c : go->components()) {
            if (!c) continue;
            H* h = dynamic_cast<H*>(c.get());
            if (!h) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            out.push_back(h);
        }
        return out;
    }
};

class EventSystem : public Behaviour {
public:
    EventSystem();
    EventSystem(const EventSystem& other);
    ~EventSystem() override;
    VEX_COMPONENT_CLONE(EventSystem)

    int pixelDragThreshold = 10;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    }

    // The first enabled event system on an active object; null when none (input locked).
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go);
    // Whether the pointer is over a raycast target of the UI.
    bool IsPointerOverGameObject() const;
    // Every raycast target under the screen point, frontmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    static std::vector<RaycastResult> RaycastScreen(Vector2 screenPoint);

    const PointerEventData& pointer() const { return data_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPress(const Ref<GameObject>& over);
    void ProcessRelease(const Ref<GameObject>& over);
    void ProcessDrag();
    void HandleEnterExit(GameObject* current);
    void ProcessOtherPress(int button, const Ref<GameObject>& over);
    void ProcessOtherRelease(int button, const Ref<GameObject>& over);
    void ReleaseOthers();

    PointerEventData data_;
    Ref<GameObject> selected_;
    bool primed_ = false;  // the pointer position has been read once
    bool upPending_ = false;  // the pressed object has not had its pointer up yet
    bool endDragPending_ = false;  // the drag under way has not had its end yet
    // The right (index 0) and middle (1) buttons' pressed objects, due their pointer up.
    Ref<GameObject> otherPress_[2];
};

}  // namespace engine
