/*
 * Turns polled mouse state into pointer events for UI objects. Update runs its work in the system
 * at the front of a shared sorted list: it raycasts once, stores the hit in data_, then goes
 * through hover, press, release, drag, the other buttons and scroll, in that order. data_ is the
 * one record handed to handlers, by reference, and it carries a press or drag from frame to frame.
 * A handler may destroy objects or disable this system in the middle of a step, so objects are
 * held by Ref, current() is asked again between steps, and OnDisable sends the events still owed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

// Holds plain pointers to the enabled systems, sorted by instance ID; the front one is current().
// Entries must leave before their object dies, which OnDisable and the destructor see to.
std::vector<EventSystem*>& EventSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// Pass a live object: a null `go` would match handles whose object is gone.
bool Contains(const std::vector<Ref<GameObject>>& list, GameObject* go) {
    return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.Get() == go; });
}

}  // namespace

// Comes from the raycast stored at the press, so it stays the same through a drag, while
// enterEventCamera follows the raycast that Update renews.
Camera* PointerEventData::pressEventCamera() const { return pointerPressRaycast.camera.Get(); }
Camera* PointerEventData::enterEventCamera() const { return pointerCurrentRaycast.camera.Get(); }

EventSystem::EventSystem() { detail::EnsureUiRuntime(); }
// A copy takes the setting alone. Press, hover and selection state start blank, so it owes no
// pointer up or exit for objects the source was holding.
EventSystem::EventSystem(const EventSystem& other) : Behaviour(other), pixelDragThreshold(other.pixelDragThreshold) {}
EventSystem::~EventSystem() { std::erase(EventSystems(), this); }

// The lowest instance ID becomes current, whatever the order of enabling: if 9 is enabled first it
// is current until 5 is enabled, and then 5 takes over.
void EventSystem::OnEnable() {
    auto& r = EventSystems();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    std::sort(r.begin(), r.end(), [](EventSystem* a, EventSystem* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

void EventSystem::OnDisable() {
    // Leaving the list comes first, so current() no longer names this system while the handlers
    // below run. This method may itself run inside a handler called from Update, and the steps
    // there use that check to stop.
    std::erase(EventSystems(), this);
    // What the pointer held is let go, so that nothing stays pressed, dragged or highlighted
    // through the lockout; no click can come from the press later. An event system that is
    // being destroyed goes with its scene and sends nothing.
    data_.eligibleForClick = false;
    // There is no early return: with blank data and empty slots the steps below find no object to
    // send to.
    if (isBeingDestroyed()) {
        data_ = PointerEventData{};
        otherPress_[0] = otherPress_[1] = nullptr;
    }
    if (GameObject* press = data_.pointerPress.Get(); press && upPending_) {
        // Cleared before the call, so a handler that leads back here cannot cause a second pointer
        // up.
        upPending_ = false;
        ExecuteEvents::Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    }
    upPending_ = false;
    if (GameObject* drag = data_.pointerDrag.Get(); drag && endDragPending_) {
        endDragPending_ = false;
        ExecuteEvents::Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    endDragPending_ = false;
    ReleaseOthers();
    // Press and drag are cleared before the exits go out, so OnPointerExit sees a pointer that
    // holds nothing.
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.dragging = false;
    HandleEnterExit(nullptr);
    // This also forgets lastPress and clickTime, so click counting starts over. With primed_ off,
    // the first Update after enabling reports a zero delta instead of a jump from the old
    // position. The selection is kept.
    data_ = PointerEventData{};
    primed_ = false;
}

EventSystem* EventSystem::current() {
    auto& r = EventSystems();
    return r.empty() ? nullptr : r.front();
}

// Selecting the object that is already selected sends nothing. selected_ changes before the
// handlers run, so OnDeselect already sees the new selection; null just clears it.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.Get();
    if (old == go) return;
    selected_ = go;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results = RaycastScreen(data.position);
}

// Walks the collected elements from last to first, so the frontmost hit lands at index 0 and
// `depth` equals the index in the result. It uses no member state and works even when no system is
// current.
std::vector<RaycastResult> EventSystem::RaycastScreen(Vector2 p) {
    std::vector<RaycastResult> out;
    std::vector<detail::UiElement> ui = detail::CollectUi();
    for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
        const detail::UiElement& e = *it;
        if (!e.graphic->raycastTarget || !e.group.blocksRaycasts) continue;
        // Points lying exactly on the clip edge count as inside.
        if (e.clipped && !(p.x >= e.clip.xMin() && p.x <= e.clip.xMax() && p.y >= e.clip.yMin() && p.y <= e.clip.yMax()))
            continue;
        if (!e.graphic->Raycast(p, e.camera)) continue;
        RaycastResult r;
        r.gameObject = e.graphic->gameObject();
        r.graphic = e.graphic;
        r.camera = e.camera;
        r.screenPosition = p;
        r.depth = static_cast<int>(out.size());
        out.push_back(r);
    }
    return out;
}

// Raycasts anew on each call instead of reading the hit stored by Update, so it does not depend on
// whether Update has run this frame.
bool EventSystem::IsPointerOverGameObject() const { return !RaycastScreen(Vector2(Input::mousePosition())).empty(); }

void EventSystem::Update() {
    if (current() != this) return;
    // Canvases made or resized since the last canvas update are hit where they will be drawn.
    for (Canvas* c : Canvas::allCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateRootPlacement();
    Vector2 pos(Input::mousePosition());
    data_.delta = primed_ ? pos - data_.position : Vector2();
    data_.position = pos;
    primed_ = true;
    data_.scrollDelta = Input::mouseScrollDelta();

    std::vector<RaycastResult> hits = RaycastScreen(pos);
    data_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Read through the handle at every step: a handler may destroy what the pointer is over.
    const Ref<GameObject> over = data_.pointerCurrentRaycast.gameObject;

    // Hover comes first, so an object gets its enter before its pointer down. Press comes before
    // release, so a frame that reports both still makes a whole click. Each later step asks
    // current() again because a handler in an earlier one may have disabled this system.
    HandleEnterExit(over.Get());
    if (Input::GetMouseButtonDown(0) && current() == this) ProcessPress(over);
    if (Input::GetMouseButtonUp(0) && current() == this) ProcessRelease(over);
    if (Input::GetMouseButton(0) && current() == this) ProcessDrag();
    for (int b = 1; b <= 2; ++b) {
        if (Input::GetMouseButtonDown(b) && current() == this) ProcessOtherPress(b, over);
        if (Input::GetMouseButtonUp(b) && current() == this) ProcessOtherRelease(b, over);
    }
    if (data_.scrollDelta.sqrMagnitude() > 0 && over.Get() && current() == this)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over.Get(), [this](IScrollHandler& h) { h.OnScroll(data_); });
}

// Starts a primary press: resets the drag state, sends pointer down, counts clicks and picks the
// drag target that ProcessDrag and ProcessRelease work on later.
void EventSystem::ProcessPress(const Ref<GameObject>& over) {
    data_.eligibleForClick = true;
    // A zero delta makes ProcessDrag return in the frame of the press, so a drag cannot begin
    // before the next frame.
    data_.delta = Vector2();
    data_.dragging = false;
    // Set before the handlers run, so OnPointerDown or OnInitializePotentialDrag can turn the
    // threshold off for this press.
    data_.useDragThreshold = true;
    data_.pressPosition = data_.position;
    data_.pointerPressRaycast = data_.pointerCurrentRaycast;

    // A press elsewhere takes the selection away from the selected object.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over.Get()) != selected_.Get()) SetSelectedGameObject(nullptr);

    Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over.Get(), [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // If the handler disabled this system, OnDisable ran before pointerPress and upPending_ were
    // set and could not send this pointer up.
    if (current() != this) {
        // The press itself switched input off: it is let go at once.
        if (GameObject* p = pressed.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(p, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        return;
    }
    // Lets an object that handles clicks but not pointer down be pressed. If a child takes the
    // pointer down and its parent handles the click, the child stays the pressed object and
    // ProcessRelease sends no click.
    if (!pressed.Get()) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());

    float now = Time::unscaledTime();
    // The time runs from press to press on the same object: presses at 1.0, 1.2 and 1.4 s count 1,
    // 2, 3, and one at 1.8 s counts 1 again.
    if (pressed.Get() && pressed.Get() == data_.lastPress.Get() && now - data_.clickTime < 0.3f) ++data_.clickCount;
    else data_.clickCount = 1;
    data_.clickTime = now;

    data_.pointerPress = pressed;
    upPending_ = pressed.Get() != nullptr;
    data_.rawPointerPress = over;
    // Outlives the release, which clears pointerPress, so the next press can be compared with it.
    data_.lastPress = pressed;
    // Searched from the hit, not from the pressed object, so the two may differ, as with a button
    // inside a draggable list.
    data_.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.Get());
    if (GameObject* drag = data_.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
}

void EventSystem::ProcessRelease(const Ref<GameObject>& over) {
    // The flag is taken and cleared before the call, so an OnPointerUp that disables this system
    // does not get a second pointer up from OnDisable.
    bool upDue = upPending_;
    upPending_ = false;
    if (GameObject* press = data_.pointerPress.Get(); press && upDue)
        ExecuteEvents::Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });

    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    // Read again after OnPointerUp, which may have destroyed the object or disabled this system;
    // either leaves null here and so no click.
    GameObject* press = data_.pointerPress.Get();
    if (press && press == upHandler && data_.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    } else if (data_.pointerDrag.Get() && data_.dragging && over.Get()) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over.Get(), [this](IDropHandler& h) { h.OnDrop(data_); });
    }
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    if (GameObject* drag = data_.pointerDrag.Get(); drag && data_.dragging && endDragPending_) {
        endDragPending_ = false;
        ExecuteEvents::Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.pointerDrag = nullptr;
}

// Runs while the left button is held but sends nothing in frames where the pointer stands still.
void EventSystem::ProcessDrag() {
    GameObject* drag = data_.pointerDrag.Get();
    if (!drag || !data_.IsPointerMoving()) return;
    if (!data_.dragging) {
        float dist = Vector2::Distance(data_.pressPosition, data_.position);
        // With a threshold of 10, moving from (300, 200) to (306, 207) is about 9.2 pixels and
        // waits; (306, 208) is exactly 10 and begins the drag.
        if (data_.useDragThreshold && dist < static_cast<float>(pixelDragThreshold)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // endDragPending_ is not set yet at this point, so an OnDisable run by the handler had no
        // end drag to send.
        if (current() != this) {
            // Input was switched off as the drag began: the drag ends where it began.
            ExecuteEvents::Execute<IEndDragHandler>(drag, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
            return;
        }
        data_.dragging = true;
        endDragPending_ = true;
        // A press that turned into a drag is no click.
        data_.eligibleForClick = false;
    }
    // The press gives way when another object takes the drag: a button in a dragged list gets its
    // pointer up now. If one object has both roles it stays pressed until the release.
    if (GameObject* press = data_.pointerPress.Get(); press && press != drag && upPending_) {
        upPending_ = false;
        ExecuteEvents::Execute<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        data_.pointerPress = nullptr;
        data_.rawPointerPress = nullptr;
    }
    // Fetched again because the handlers above may have destroyed the object, or disabling may
    // have cleared it.
    if ((drag = data_.pointerDrag.Get()))
        ExecuteEvents::Execute<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(data_); });
}

// Sets data_.button for the handlers and puts it back to Left on both ways out, as the primary
// events share data_ and do not set it.
void EventSystem::ProcessOtherPress(int button, const Ref<GameObject>& over) {
    data_.button = static_cast<InputButton>(button);
    Ref<GameObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over.Get(), [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // otherPress_ is not filled yet, so a ReleaseOthers run from OnDisable could not have let this
    // object go.
    if (current() != this) {
        // The press switched input off: it is let go at once.
        if (GameObject* p = pressed.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(p, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.button = InputButton::Left;
        return;
    }
    if (!pressed.Get()) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    otherPress_[button - 1] = pressed;
    data_.button = InputButton::Left;
}

void EventSystem::ProcessOtherRelease(int button, const Ref<GameObject>& over) {
    Ref<GameObject> press = otherPress_[button - 1];
    // Emptied before the handler runs, so ReleaseOthers cannot send a second pointer up for the
    // same press.
    otherPress_[button - 1] = nullptr;
    if (!press.Get()) return;
    data_.button = static_cast<InputButton>(button);
    ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (press.Get() && press.Get() == ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get()))
        ExecuteEvents::Execute<IPointerClickHandler>(press.Get(), [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    data_.button = InputButton::Left;
}

void EventSystem::ReleaseOthers() {
    for (int b = 1; b <= 2; ++b) {
        Ref<GameObject> press = otherPress_[b - 1];
        otherPress_[b - 1] = nullptr;
        if (!press.Get()) continue;
        data_.button = static_cast<InputButton>(b);
        ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    }
    data_.button = InputButton::Left;
}

// Compares the chain from the new object up to its root with the hovered list and sends the
// difference. Moving from A to its sibling B exits A and enters B, while their shared parents get
// nothing. Null exits the whole list.
void EventSystem::HandleEnterExit(GameObject* currentOver) {
    // When the entered object went away, its parents are still hovered and due their exit.
    if (currentOver == data_.pointerEnter.Get() && (currentOver || data_.hovered.empty())) return;
    // A handler may switch input off; letting go then exits what is hovered at that moment,
    // so the list is kept current as objects are exited and entered.
    bool live = current() == this;
    // When OnDisable calls, this system has already left the list, so `live` is false and the
    // exits run through to the end.
    auto lockedOut = [this, live] { return live && current() != this; };
    std::vector<Ref<GameObject>> path;
    for (Transform* t = currentOver ? currentOver->transform() : nullptr; t; t = t->parent())
        path.emplace_back(t->gameObject());
    // Exit the objects that are no longer under the pointer, deepest first.
    std::vector<Ref<GameObject>> old = data_.hovered;
    for (const Ref<GameObject>& h : old) {
        GameObject* go = h.Get();
        if (!go || Contains(path, go)) continue;
        // Removed before its handler runs, so a nested OnDisable does not exit the same object
        // twice.
        std::erase_if(data_.hovered, [go](const Ref<GameObject>& r) { return r.Get() == go; });
        ExecuteEvents::Execute<IPointerExitHandler>(go, [this](IPointerExitHandler& x) { x.OnPointerExit(data_); });
        if (lockedOut()) return;
    }
    data_.pointerEnter = currentOver;
    // Enter the new ones, from the top of the hierarchy down.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        GameObject* go = it->Get();
        if (!go || Contains(old, go)) continue;
        // Parents come first here, so inserting at the front keeps the list deepest first, the
        // order in which exits are sent.
        data_.hovered.insert(data_.hovered.begin(), *it);
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [this](IPointerEnterHandler& x) { x.OnPointerEnter(data_); });
        if (lockedOut()) return;
    }
    // Also drops the handles of objects destroyed while hovered, which the exit loop skips.
    data_.hovered = path;
}

}  // namespace engine
