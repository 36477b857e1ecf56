/*
 * Drives queued pointer input through the event system and checks which objects are hit, which
 * handlers are called and in what order. A test builds its canvases, runs a frame so that they are
 * placed, then queues moves, presses and releases, which take effect in the frames that follow.
 * Small handler components write to a log or counter owned by the test, so events on several
 * objects can be compared as one sequence. Later tests destroy objects or switch the event system
 * off in the middle of a press, drag or hover, and check that what was begun is ended once and
 * nothing gone is used.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Records the pointer events that reach its object, in order.
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    // Owned by the test. Several probes may share one log, and a probe without one records
    // nothing.
    std::vector<std::string>* log = nullptr;
    // Puts the object's name in front, as in "Left:exit", so that a shared log shows the order
    // between objects as well as within one.
    void Note(const char* what) {
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

class EventRoutingTest : public UiTest {};

TEST_F(EventRoutingTest, FullScreenBlockerOverPopupSwallowsTheClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton("PopupButton", canvas, {0, 0}, {200, 80}, &clicks);
    // A transparent full-screen image drawn over the popup, as a modal cover.
    Image* blocker = MakeImage("Blocker", canvas, {0, 0}, {640, 1136}, Color::clear());
    // The cover has no visible colour, yet it catches the press: being a raycast target is what
    // counts, not being seen.
    Frame();

    Click(At({0, 0}));
    EXPECT_EQ(clicks, 0);

    blocker->raycastTarget = false;
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, LaterSiblingIsHitFirstUntilItMovesBehind) {
    GameObject* canvas = MakeCanvas("Canvas");
    int first = 0, second = 0;
    MakeButton("First", canvas, {0, 0}, {200, 200}, &first);
    Button* later = MakeButton("Second", canvas, {50, 0}, {200, 200}, &second);
    Frame();

    // First covers x from -100 to 100 and Second from -50 to 150, so x 20 lies on both and the
    // sibling order decides.
    Click(At({20, 0}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    later->transform()->SetAsFirstSibling();
    Click(At({20, 0}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Where only one of them lies, that one is hit whatever the order.
    Click(At({-90, 0}));
    // At x -90 there is only First, which makes this its second click.
    EXPECT_EQ(first, 2);
}

TEST_F(EventRoutingTest, HigherSortingOrderWinsOverCreationOrder) {
    // Created first, so if creation order decided, the other canvas would be in front.
    GameObject* top = MakeCanvas("Top", 10);
    GameObject* bottom = MakeCanvas("Bottom", 0);  // made later, sorted behind
    int a = 0, b = 0;
    MakeButton("A", top, {0, 0}, {100, 100}, &a);
    MakeButton("B", bottom, {0, 0}, {100, 100}, &b);
    Frame();
    Click(At({0, 0}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(EventRoutingTest, CameraDepthOrdersCanvasesAndOverlayIsInFront) {
    auto makeCam = [](const char* name, float depth) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        // Half the screen height: one world unit is one pixel, and the buttons of both camera
        // canvases cover the same screen area.
        cam->orthographicSize = 568;
        cam->depth = depth;
        return cam;
    };
    Camera* front = makeCam("Front", 5);
    Camera* back = makeCam("Back", 1);
    auto cameraCanvas = [](const char* name, Camera* cam, int order) {
        GameObject* go = MakeCanvas(name, order);
        auto* c = go->GetComponent<Canvas>();
        c->renderMode = RenderMode::ScreenSpaceCamera;
        c->worldCamera = cam;
        return go;
    };
    // The back camera's canvas has the higher sorting order, but camera depth comes first.
    GameObject* frontCanvas = cameraCanvas("FrontCanvas", front, 0);
    GameObject* backCanvas = cameraCanvas("BackCanvas", back, 50);
    int f = 0, b = 0, o = 0;
    MakeButton("F", frontCanvas, {0, 0}, {100, 100}, &f);
    MakeButton("B", backCanvas, {0, 0}, {100, 100}, &b);
    // Both buttons lie under the same point, so which one is clicked depends on the order of their
    // canvases alone.
    Frame();
    Click(At({0, 0}));
    EXPECT_EQ(f, 1);
    EXPECT_EQ(b, 0);

    // Its order of -5 is below both camera canvases, and it still takes the click: sorting order
    // does not put an overlay behind a camera's canvas.
    GameObject* overlay = MakeCanvas("Overlay", -5);
    MakeButton("O", overlay, {0, 0}, {100, 100}, &o);
    Frame();
    Click(At({0, 0}));
    EXPECT_EQ(o, 1);
    EXPECT_EQ(f, 1);
}

TEST_F(EventRoutingTest, DisabledEventSystemLocksInputOut) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton("Button", canvas, {0, 0}, {200, 80}, &clicks);
    Frame();

    // While the system is off current() gives null, so the tests switch it on again through the
    // fixture's own pointer.
    eventSystem->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 0);

    eventSystem->SetEnabled(true);
    EXPECT_EQ(EventSystem::current(), eventSystem);
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 1);

    // A press made before the lockout gives no click when it is released after it.
    Input::QueuePointerDown(At({0, 0}));
    Frame();
    eventSystem->SetEnabled(false);
    // The release arrives while the system is off. The frame after it uses it up, so it is not
    // waiting when input comes back.
    Input::QueuePointerUp(At({0, 0}));
    Frame();
    eventSystem->SetEnabled(true);
    // Gives a press that was wrongly kept the time to turn into a click; the count must stay at 1.
    Frame(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, CanvasGroupsPassThroughOrDisableButStillBlock) {
    GameObject* canvas = MakeCanvas("Canvas");
    int under = 0, over = 0;
    MakeButton("Under", canvas, {0, 0}, {200, 200}, &under);
    Button* top = MakeButton("Over", canvas, {0, 0}, {200, 200}, &over);
    // The group sits on the upper button itself, and its two switches act separately: interactable
    // decides whether the button reacts, blocksRaycasts whether the pointer stops there.
    auto* group = top->gameObject()->AddComponent<CanvasGroup>();
    Frame();

    group->interactable = false;
    Click(At({0, 0}));
    EXPECT_EQ(over, 0) << "a non-interactable button does nothing";
    EXPECT_EQ(under, 0) << "but its graphic still catches the press";

    // interactable is still false here. The click gets to the lower button because the upper one
    // is no longer hit, not because it works again.
    group->blocksRaycasts = false;
    Click(At({0, 0}));
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 0);
}

TEST_F(EventRoutingTest, ClickGoesToTheHandlerAboveTheHitGraphic) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton("Button", canvas, {0, 0}, {300, 100}, &clicks);
    // The label inside the button is what the pointer hits.
    MakeImage("Label", button->gameObject(), {0, 0}, {100, 40});
    Frame();
    // The label has no click handler, so the event goes up the tree to the button that holds it.
    Click(At({0, 0}));
    EXPECT_EQ(clicks, 1);
    // Released elsewhere: no click.
    Input::QueuePointerDown(At({0, 0}));
    Frame();
    // The button reaches 50 units above its centre, so the release at 300 is well outside it.
    Input::QueuePointerUp(At({0, 300}));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, DragPastTheThresholdBeginsADragAndCancelsTheClick) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    Image* area = MakeImage("Area", canvas, {0, 0}, {400, 400});
    area->gameObject()->AddComponent<Probe>()->log = &log;
    Frame();

    Input::QueuePointerDown(At({0, 0}));
    Frame();
    // Adds nothing to the log: the pointer is still over the area, and 5 pixels do not begin a
    // drag.
    Input::QueuePointerMove(At({5, 0}));  // under the 10 px threshold
    Frame();
    Input::QueuePointerMove(At({30, 0}));
    Frame();
    Input::QueuePointerUp(At({30, 0}));
    Frame();

    // Crossing the threshold gives both the begin and the first drag, in one frame. On release the
    // up comes before the end of the drag, and there is no click although the pointer is still
    // over the area.
    std::vector<std::string> expected{"Area:enter", "Area:down", "Area:begin", "Area:drag", "Area:up", "Area:end"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventRoutingTest, EnterAndExitFollowThePointer) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    Image* left = MakeImage("Left", canvas, {-150, 0}, {100, 100});
    Image* right = MakeImage("Right", canvas, {150, 0}, {100, 100});
    left->gameObject()->AddComponent<Probe>()->log = &log;
    right->gameObject()->AddComponent<Probe>()->log = &log;
    Frame();
    Input::QueuePointerMove(At({-150, 0}));
    Frame();
    Input::QueuePointerMove(At({150, 0}));
    Frame();
    // Over neither image, so the right one is left and nothing new is entered.
    Input::QueuePointerMove(At({0, 400}));
    Frame();
    // The old object's exit comes before the new one's enter, so the pointer is not over both at
    // once.
    std::vector<std::string> expected{"Left:enter", "Left:exit", "Right:enter", "Right:exit"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventRoutingTest, MaskClipsHitsOutsideItsRect) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* viewport = MakeImage("Viewport", canvas, {0, 0}, {200, 200});
    // With the viewport out of the hit test, the button is the only thing a click can land on; the
    // mask has to work although its own image takes no hits.
    viewport->raycastTarget = false;
    viewport->gameObject()->AddComponent<RectMask2D>();
    int clicks = 0;
    MakeButton("Long", viewport->gameObject(), {0, 0}, {200, 600}, &clicks);
    Frame();
    Click(At({0, 250}));  // on the button, but outside the mask
    EXPECT_EQ(clicks, 0);
    // The mask shows 100 units above and below the middle, so 50 is inside it while 250 above was
    // not, even though the button reaches up to 300.
    Click(At({0, 50}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRoutingTest, RaycastAllListsTargetsFrontFirst) {
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Back", canvas, {0, 0}, {300, 300});
    MakeImage("Front", canvas, {0, 0}, {100, 100});
    Frame();
    // Lists what lies under the point, front first, without sending any event.
    auto hits = EventSystem::RaycastScreen(At({0, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Front");
    EXPECT_EQ(hits[1].gameObject->name(), "Back");
    EXPECT_TRUE(EventSystem::RaycastScreen(At({0, 500})).empty());
}

// A click handler that destroys its own object at once, as a close button might.
class DestroyOnClick : public Behaviour, public IPointerClickHandler {
public:
    int* calls = nullptr;
    void OnPointerClick(PointerEventData&) override {
        // Counted before the object is destroyed: DestroyImmediate takes this component with it,
        // so no member may be touched after that call.
        if (calls) ++*calls;
        Object::DestroyImmediate(gameObject());
    }
};

// The second handler on the same object, which shows whether the event goes on after the first has
// destroyed it.
class CountClicks : public Behaviour, public IPointerClickHandler {
public:
    int* calls = nullptr;
    void OnPointerClick(PointerEventData&) override {
        if (calls) ++*calls;
    }
};

TEST_F(EventRoutingTest, HandlerOfAnObjectDestroyedByAnEarlierHandlerIsNotCalled) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage("Panel", canvas, {0, 0}, {200, 200});
    int first = 0, second = 0;
    // Added before the counter, and handlers are called in that order; the other way round the
    // counter would run while the object still exists.
    panel->gameObject()->AddComponent<DestroyOnClick>()->calls = &first;
    panel->gameObject()->AddComponent<CountClicks>()->calls = &second;
    Frame();
    Click(At({0, 0}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "its object was destroyed before its turn";
    // Further frames would bring out an event system that still held on to the destroyed panel, as
    // an entry in errors.
    Frame(2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(EventRoutingTest, PressCameraDestroyedDuringADragIsNotUsedLater) {
    GameObject* camObj = GameObject::Create("UICamera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 568;
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->GetComponent<Canvas>()->worldCamera = cam;
    Image* view = MakeImage("View", canvas, {0, 0}, {400, 400});
    GameObject* contentObj = GameObject::CreateUI("Content", view->transform());
    contentObj->rectTransform()->SetSizeDelta({400, 1200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = contentObj->rectTransform();
    scroll->horizontal = false;
    Frame();

    Input::QueuePointerDown(At({0, 0}));
    Frame();
    // 20 pixels, past the drag threshold of 10, so the scroll view is being dragged when the
    // camera goes.
    Input::QueuePointerMove(At({0, 20}));
    Frame();
    ASSERT_TRUE(scroll->isDragging());
    // The press must have had a camera to begin with, or the null found later would prove nothing.
    ASSERT_NE(eventSystem->pointer().pressEventCamera(), nullptr);
    // The camera goes (a scene switch) while the finger is still down.
    Object::Destroy(camObj);
    Frame(2);
    // Must read as null and not as a pointer to the destroyed camera, since the drag goes on and
    // would use it.
    EXPECT_EQ(eventSystem->pointer().pressEventCamera(), nullptr);
    // The drag has to survive another move without a camera, and the release must still end it.
    Input::QueuePointerMove(At({0, 60}));
    Frame();
    Input::QueuePointerUp(At({0, 60}));
    Frame();
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(EventRoutingTest, ParentIsExitedWhenTheHoveredChildGoesAway) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {300, 300});
    // The panel is a bare rect with no graphic of its own: the pointer enters it through the child
    // that is hit.
    panel->AddComponent<Probe>()->log = &log;
    Image* child = MakeImage("Child", panel, {0, 0}, {100, 100});
    Frame();
    Input::QueuePointerMove(At({0, 0}));
    Frame();
    // The pointer stays where it is, still within the panel's 300 x 300 rect, but nothing there
    // can be hit any more, so the panel has to be exited without a move.
    Object::Destroy(child->gameObject());
    Frame(2);
    std::vector<std::string> expected{"Panel:enter", "Panel:exit"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventRoutingTest, LockoutDuringAPressReleasesWhatThePressHeld) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton("Button", canvas, {0, -300}, {200, 80}, &clicks);
    std::vector<std::string> log;
    button->gameObject()->AddComponent<Probe>()->log = &log;
    Frame();

    Input::QueuePointerDown(At({0, -300}));
    Frame();
    ASSERT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    // Lets go of the press and the hover together: the button gets its up and its exit, and no
    // click.
    eventSystem->SetEnabled(false);
    // The finger's real release comes while input is off and must not give a second up.
    Input::QueuePointerUp(At({0, -300}));
    Frame(2);
    std::vector<std::string> expected{"Button:enter", "Button:down", "Button:up", "Button:exit"};
    EXPECT_EQ(log, expected);
    // A button that missed its up would stay drawn as pressed for as long as input is locked.
    EXPECT_NE(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(clicks, 0);

    // A scroll view dragged when input is locked ends its drag and springs back.
    Image* view = MakeImage("View", canvas, {0, 200}, {400, 400});
    GameObject* contentObj = GameObject::CreateUI("Content", view->transform());
    RectTransform* content = contentObj->rectTransform();
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    // Anchored and pivoted at the top, so y 0 means that the content's top edge meets the view's,
    // which is the resting place checked at the end.
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // With inertia off, what moves the content after the drag is the spring back to its edge.
    scroll->inertia = false;
    eventSystem->SetEnabled(true);
    Frame();
    Input::QueuePointerDown(At({0, 200}));
    Frame();
    for (int i = 1; i <= 5; ++i) {
        // Five steps of 40 pixels downwards, 200 in all, pull the content below its resting place.
        // The view then shows space above it, and y is negative.
        Input::QueuePointerMove(At({0, 200.0f - 40 * i}));
        Frame();
    }
    ASSERT_TRUE(scroll->isDragging());
    ASSERT_LT(content->anchoredPosition().y, 0);
    eventSystem->SetEnabled(false);
    // The scroll view has to finish the return by itself, as no pointer event reaches it while
    // input is off.
    Frame(60);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

TEST_F(EventRoutingTest, TurnedAndScaledButtonIsHitInsideItsOwnRect) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeButton("Turned", canvas, {0, 0}, {200, 40}, &clicks);
    b->transform()->SetLocalEulerAngles({0, 0, 90});
    // The scale acts along the button's own x axis, before the turn: 200 x 40 becomes 400 x 40 and
    // then stands upright.
    b->transform()->SetLocalScale({2, 1, 1});
    Frame();
    // Now 400 tall and 40 wide on the screen.
    Click(At({0, 190}));
    EXPECT_EQ(clicks, 1);
    Click(At({0, -190}));
    EXPECT_EQ(clicks, 2);
    // Outside the upright button, which reaches 20 to each side. In its unturned rect x 30 would
    // be a hit.
    Click(At({30, 0}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventRoutingTest, NestedCanvasSortsWithItsParentUnlessItOverridesSorting) {
    GameObject* low = MakeCanvas("Low", 0);
    GameObject* high = MakeCanvas("High", 10);
    int popup = 0, cover = 0;
    GameObject* nested = MakeRect("Nested", low, {0, 0}, {300, 300});
    auto* nestedCanvas = nested->AddComponent<Canvas>();
    // If it counted, 100 would beat the other canvas's 10 and the popup would take the first
    // click.
    nestedCanvas->sortingOrder = 100;  // ignored while it sorts with its parent
    MakeButton("Popup", nested, {0, 0}, {200, 200}, &popup);
    MakeButton("Cover", high, {0, 0}, {200, 200}, &cover);
    Frame();
    Click(At({0, 0}));
    EXPECT_EQ(cover, 1);
    EXPECT_EQ(popup, 0);

    // From here its own order of 100 is compared with the other canvas's 10, so the same click now
    // lands on the popup.
    nestedCanvas->overrideSorting = true;
    Click(At({0, 0}));
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(cover, 1);

    // A group above the whole canvas still counts.
    GameObject* holder = GameObject::CreateUI("Holder");
    auto* group = holder->AddComponent<CanvasGroup>();
    // Holder has no canvas, so Low is still a root canvas. What it gains is the group above it,
    // which lets the pointer through everything in Low, the nested canvas included.
    low->transform()->SetParent(holder->transform(), false);
    group->blocksRaycasts = false;
    Frame();
    Click(At({0, 0}));
    EXPECT_EQ(cover, 2);
    EXPECT_EQ(popup, 1);
    // ignoreParentGroups on the nested canvas's own group lets it take the pointer again.
    nested->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    Click(At({0, 0}));
    EXPECT_EQ(popup, 2);
}

// Switches the event system off from inside a pointer handler, as a screen does that waits
// for a reply before taking input again.
class LockOn : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // Picks the moment of the lockout: true for the press, while it is still held, false for the
    // click, when the press is already over.
    bool onDown = false;
    // Has to be set before the first event arrives, since the handlers write to it without a
    // check.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override {
        log->push_back("down");
        // Switching off here releases the press that is just being delivered, so this object's own
        // OnPointerUp follows from the lockout and not from the finger.
        if (onDown) EventSystem::current()->SetEnabled(false);
    }
    void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
    void OnPointerClick(PointerEventData&) override {
        log->push_back("click");
        if (!onDown) EventSystem::current()->SetEnabled(false);
    }
};

TEST_F(EventRoutingTest, HandlerThatLocksInputGetsEachEventOnce) {
    GameObject* canvas = MakeCanvas("Canvas");
    for (bool onDown : {false, true}) {
        SCOPED_TRACE(onDown ? "locked on the press" : "locked on the click");
        // The previous round ends with the system off.
        eventSystem->SetEnabled(true);
        Image* img = MakeImage("Send", canvas, {0, 0}, {200, 80});
        // Gives the object a pressed state, to check that the lockout does not leave it stuck.
        auto* selectable = img->gameObject()->AddComponent<Selectable>();
        std::vector<std::string> log;
        auto* lock = img->gameObject()->AddComponent<LockOn>();
        lock->onDown = onDown;
        lock->log = &log;
        Frame();
        Click(At({0, 0}));
        Frame(2);
        // Locked on the press, the up comes from the lockout and the click is dropped. Locked on
        // the click, the three have been delivered and the lockout must not send a second up.
        std::vector<std::string> expected = onDown ? std::vector<std::string>{"down", "up"}
                                                   : std::vector<std::string>{"down", "up", "click"};
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(eventSystem->enabled());
        EXPECT_NE(selectable->currentSelectionState(), Selectable::SelectionState::Pressed);
        // Removed at once, so the next round's image is alone under the pointer and no handler
        // keeps a pointer to this round's log.
        Object::DestroyImmediate(img->gameObject());
    }
}

// Switches input off when the pointer comes over it.
class LockOnEnter : public Behaviour, public IPointerEnterHandler {
public:
    // Runs while the event system is still working through the objects to be entered, so the list
    // it is walking is emptied under it.
    void OnPointerEnter(PointerEventData&) override { EventSystem::current()->SetEnabled(false); }
};

TEST_F(EventRoutingTest, LockoutInsideAnEnterExitsEachHoveredObjectOnce) {
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> log;
    Image* left = MakeImage("Left", canvas, {-150, 0}, {100, 100});
    left->gameObject()->AddComponent<Probe>()->log = &log;
    GameObject* panel = MakeRect("Panel", canvas, {150, 0}, {200, 200});
    panel->AddComponent<Probe>()->log = &log;
    // Added after the probe, so the panel's enter is logged before input is switched off.
    panel->AddComponent<LockOnEnter>();
    Image* inner = MakeImage("Inner", panel, {0, 0}, {100, 100});
    inner->gameObject()->AddComponent<Probe>()->log = &log;
    Frame();
    Input::QueuePointerMove(At({-150, 0}));
    Frame();
    Input::QueuePointerMove(At({150, 0}));
    Frame(2);
    // The panel is entered before the child inside it, and the lockout comes in between: Inner
    // gets no enter and therefore no exit. Left was exited by the move and must not be exited
    // again.
    std::vector<std::string> expected{"Left:enter", "Left:exit", "Panel:enter", "Panel:exit"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

}  // namespace
