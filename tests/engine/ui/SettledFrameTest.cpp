// The frame's canvas update leaves out a root canvas placement or a layout pass that would
// change nothing. These change, after a few settled frames, each thing such a pass reads and
// check that the very next frame leaves every rect exactly (bit for bit) as a pass that is
// never left out would.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Compares floats by their bits: as values, 0 and -0 would pass for equal and a NaN would differ
// from itself. The memcpy reads the bits without breaking the aliasing rules.
void PushBitsOf(std::vector<uint32_t>& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    out.push_back(u);
}

void PushBitsOf(std::vector<uint32_t>& out, Vector2 v) {
    PushBitsOf(out, v.x);
    PushBitsOf(out, v.y);
}

void PushBitsOf(std::vector<uint32_t>& out, Vector3 v) {
    PushBitsOf(out, v.x);
    PushBitsOf(out, v.y);
    PushBitsOf(out, v.z);
}

// Every rect value of a rect and of the rects below it, depth first.
void RectBits(const Transform* t, std::vector<uint32_t>& out) {
    // A plain transform adds no values of its own, but the walk still goes on to its children, so
    // rects below it are not lost.
    if (t->isRectTransform()) {
        auto* rt = static_cast<const RectTransform*>(t);
        PushBitsOf(out, rt->anchorMin());
        PushBitsOf(out, rt->anchorMax());
        PushBitsOf(out, rt->pivot());
        PushBitsOf(out, rt->anchoredPosition());
        PushBitsOf(out, rt->sizeDelta());
        // The size is pushed as well as the size delta because a stretched rect can change size
        // with its parent while its own delta stays the same.
        const Rect r = rt->rect();
        PushBitsOf(out, Vector2(r.width, r.height));
    }
    // Children are visited in their order under the parent and each rect adds the same number of
    // words, so a child added, removed or moved to another index shows up as a difference too.
    for (const Transform* c : t->children()) RectBits(c, out);
}

// The local placement of a root canvas and its scale factor.
std::vector<uint32_t> PlacementBits(GameObject* go) {
    // `go` must have a Canvas, whose scale factor is read without a null check.
    std::vector<uint32_t> out;
    RectTransform* rt = go->rectTransform();
    PushBitsOf(out, go->GetComponent<Canvas>()->scaleFactor());
    PushBitsOf(out, rt->anchorMin());
    PushBitsOf(out, rt->anchorMax());
    PushBitsOf(out, rt->pivot());
    PushBitsOf(out, rt->sizeDelta());
    PushBitsOf(out, rt->localPosition());
    PushBitsOf(out, rt->localScale());
    PushBitsOf(out, rt->localEulerAngles());
    // The world position is included so that a move of the parent shows even where the canvas's
    // local values stay as they were.
    PushBitsOf(out, rt->position());
    return out;
}

// Builds the two scenes the tests change: a tree of layout groups and a camera canvas. The scene
// types are public because the case tables outside the class name them in their function
// signatures.
class SettledFrameTest : public UiTest {
public:
    // Handles to the parts a case may change. A case may also destroy some of them, so after the
    // change the tests read only `canvas`.
    struct Scene {
        GameObject* canvas;
        GameObject* panel;
        GameObject* row;
        HorizontalOrVerticalLayoutGroup* rowGroup;
        LayoutElement* element;  // on the row's first child
        Text* label;             // the row's second child
        GameObject* plain;       // the row's third child: no element, no graphic
        GameObject* column;
        LayoutElement* columnRow;
        GameObject* grid;
        GridLayoutGroup* gridGroup;
    };

    // canvas > panel (stretched) > row (a horizontal group sizing widths, stretched along the
    // panel's top), column (rows of a vertical group, fitted to their height), grid.
    static Scene Build() {
        // The members start out unset, so each one has to be assigned before the return; a new
        // member needs its line here too.
        Scene s;
        s.canvas = MakeCanvas("Canvas");
        s.panel = MakeRect("Panel", s.canvas, {0, 0}, {-40, -600});
        // With the anchors at opposite corners of the canvas the size delta becomes an inset: the
        // panel is 40 narrower and 600 shorter than the canvas, and so follows the screen size.
        s.panel->rectTransform()->SetAnchorMin({0, 0});
        s.panel->rectTransform()->SetAnchorMax({1, 1});
        s.row = MakeRect("Row", s.panel, {0, -50}, {-20, 80});
        s.row->rectTransform()->SetAnchorMin({0, 1});
        s.row->rectTransform()->SetAnchorMax({1, 1});
        auto* h = s.row->AddComponent<HorizontalLayoutGroup>();
        // Widths come from the group and heights from the children. The cases that resize a
        // child's height, and the one that hands heights to the group, depend on this split.
        h->childControlWidth = true;
        h->childControlHeight = false;
        h->childForceExpandWidth = false;
        h->childForceExpandHeight = false;
        // Alignment, spacing and padding get values that differ from the ones the cases set later
        // (UpperLeft, 11 and 20), so that each of those changes has something to alter.
        h->childAlignment = TextAnchor::MiddleCenter;
        h->spacing = 3;
        h->padding.left = 5;
        s.rowGroup = h;
        s.element = MakeRect("A", s.row, {0, 0}, {1, 10})->AddComponent<LayoutElement>();
        // The minimum starts below the preferred width, so it has no say at first. Raised to 55 by
        // a case, it passes the preferred 40 and becomes the width that counts.
        s.element->preferredWidth = 40;
        s.element->minWidth = 10;
        s.label = MakeRect("B", s.row, {0, 0}, {1, 24})->AddComponent<Text>();
        s.label->fontSize = 20;
        s.label->text = "abc";
        // Has neither an element nor a graphic, so a case can add a LayoutElement or a Text and
        // give the group a width to read where there was none.
        s.plain = MakeRect("C", s.row, {0, 0}, {30, 20});
        // The height of 1 is only a placeholder, as the fitter below replaces it with the height
        // of the lines.
        s.column = MakeRect("Column", s.panel, {0, 100}, {120, 1});
        auto* v = s.column->AddComponent<VerticalLayoutGroup>();
        v->childControlHeight = true;
        v->childForceExpandHeight = false;
        v->spacing = 2;
        s.column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        // Both lines and the spacing come to 10 + 2 + 10 = 22 preferred and 4 + 2 + 4 = 10 at the
        // minimum, so changing the fit mode or one line's height changes the column.
        for (int i = 0; i < 2; ++i) {
            auto* e = MakeRect("Line", s.column, {0, 0}, {120, 1})->AddComponent<LayoutElement>();
            e->preferredHeight = 10;
            e->minHeight = 4;
            // Overwritten on each turn, so it ends up as the second line.
            s.columnRow = e;
        }
        s.grid = MakeRect("Grid", s.panel, {0, -200}, {200, 200});
        s.gridGroup = s.grid->AddComponent<GridLayoutGroup>();
        s.gridGroup->cellSize = {50, 40};
        s.gridGroup->spacing = {4, 6};
        // More cells than one line holds: three take 3 * 50 + 2 * 4 = 158 of the 200 width, while
        // four would need 212. Corner, spacing and column count therefore all affect where cells
        // land.
        for (int i = 0; i < 5; ++i) MakeRect("Cell", s.grid, {0, 0}, {1, 1});
        return s;
    }

public:
    // A camera canvas with a scaler, below a plain object, shown by a camera below another.
    struct Placed {
        // Parent of the canvas, there so that a case can move or scale it without touching the
        // canvas itself.
        GameObject* holder;
        GameObject* canvas;
        Canvas* c;
        CanvasScaler* scaler;
        GameObject* cameraHolder;
        Camera* camera;
        // Has another position and another size than `camera`, so that switching the canvas over
        // to it has a visible effect.
        Camera* otherCamera;
        GameObject* otherHolder;
    };

    static Placed BuildPlaced() {
        Placed p;
        // The camera hangs below a plain object so that its world place can change while its own
        // local values do not. At the start it stands at (3, 4, 0) + (100, 50, -10) = (103, 54,
        // -10).
        p.cameraHolder = GameObject::Create("CameraHolder");
        p.cameraHolder->transform()->SetPosition({3, 4, 0});
        GameObject* camObj = GameObject::Create("Camera", p.cameraHolder->transform());
        camObj->transform()->SetLocalPosition({100, 50, -10});
        p.camera = camObj->AddComponent<Camera>();
        p.camera->orthographicSize = 5;
        GameObject* other = GameObject::Create("Other");
        other->transform()->SetPosition({-7, 2, -10});
        p.otherCamera = other->AddComponent<Camera>();
        p.otherCamera->orthographicSize = 9;
        p.holder = GameObject::Create("Holder");
        p.holder->transform()->SetPosition({1, 2, 0});
        p.otherHolder = GameObject::Create("OtherHolder");
        p.otherHolder->transform()->SetPosition({-5, 6, 1});
        // The scale of 2 makes a move to this parent differ from the first one in more than
        // position.
        p.otherHolder->transform()->SetLocalScale({2, 2, 1});
        p.canvas = GameObject::CreateUI("Canvas", p.holder->transform());
        p.c = p.canvas->AddComponent<Canvas>();
        p.c->renderMode = RenderMode::ScreenSpaceCamera;
        p.c->worldCamera = p.camera;
        p.c->planeDistance = 20;
        p.scaler = p.canvas->AddComponent<CanvasScaler>();
        // A match of 0.5 lets both the screen's width and its height count, and leaves the case
        // that sets it to 1 something to change.
        p.scaler->matchWidthOrHeight = 0.5f;
        return p;
    }

protected:
    // A canvas made now with the settings `original` has now, under the same parent.
    static GameObject* Twin(GameObject* original) {
        // The twin has had no frame yet, so it has no settled state by which its placement could
        // be left out, which makes it the yardstick for the original. The parent is read at the
        // time of the call, so a canvas that was moved to another parent gets its twin there.
        GameObject* go = GameObject::CreateUI("Twin", original->transform()->parent());
        const Canvas* from = original->GetComponent<Canvas>();
        auto* c = go->AddComponent<Canvas>();
        // Only the settings are copied. Scale factor, anchors, size and local placement are left
        // alone, since these are the results that the test compares.
        c->renderMode = from->renderMode;
        c->worldCamera = from->worldCamera;
        c->planeDistance = from->planeDistance;
        // Without a scaler on the original, as after the case that destroys it, the twin gets none
        // either.
        if (const CanvasScaler* fs = original->GetComponent<CanvasScaler>()) {
            auto* s = go->AddComponent<CanvasScaler>();
            s->uiScaleMode = fs->uiScaleMode;
            s->referenceResolution = fs->referenceResolution;
            s->screenMatchMode = fs->screenMatchMode;
            s->matchWidthOrHeight = fs->matchWidthOrHeight;
            s->scaleFactor = fs->scaleFactor;
            // A scaler that is switched off has to be off on the twin too, or the twin would be
            // scaled where the original is not.
            s->SetEnabled(fs->enabled());
        }
        return go;
    }
};

// One row of the placement table: a single change made to a settled canvas, with the name that the
// trace prints when the row fails.
struct PlacementChange {
    const char* name;
    // False where the placement puts back what the change altered.
    bool altersPlacement;
    std::function<void(SettledFrameTest::Placed&)> apply;
};

// Settles a canvas, applies one change, runs one frame and compares the result with a twin made
// from the same settings. The flag adds a second check against the settled state, in the direction
// the case expects.
TEST_F(SettledFrameTest, ARootCanvasFollowsEveryChangeOfWhatPlacesIt) {
    using P = SettledFrameTest::Placed;
    // The changes reach the canvas from four sides: the screen and camera, the canvas and scaler
    // settings, the canvas's own transform written by hand, and its parent. Those marked false
    // write values that the placement itself owns, so the next frame has to restore them.
    const std::vector<PlacementChange> cases = {
        {"the screen resized", true, [](P&) { Device::SetScreenSize(800, 1200); }},
        {"the camera moved", true, [](P& p) { p.camera->transform()->SetLocalPosition({90, 50, -10}); }},
        {"the camera's parent moved", true, [](P& p) { p.cameraHolder->transform()->SetPosition({0, -4, 0}); }},
        {"the camera turned", true, [](P& p) { p.camera->transform()->SetLocalEulerAngles({0, 0, 30}); }},
        {"the camera's parent turned", true, [](P& p) { p.cameraHolder->transform()->SetLocalEulerAngles({0, 0, 90}); }},
        {"the camera's size", true, [](P& p) { p.camera->orthographicSize = 6; }},
        {"the camera made perspective", true,
         [](P& p) {
             // Both lines belong to one change: the field of view replaces the orthographic size
             // as what determines the visible height.
             p.camera->orthographic = false;
             p.camera->fieldOfView = 50;
         }},
        {"the camera's viewport", true, [](P& p) { p.camera->rect = Rect(0, 0, 0.5f, 1); }},
        {"the plane distance", true, [](P& p) { p.c->planeDistance = 35; }},
        {"another camera", true, [](P& p) { p.c->worldCamera = p.otherCamera; }},
        {"the camera destroyed", true, [](P& p) { Object::DestroyImmediate(p.camera); }},
        {"an overlay now", true, [](P& p) { p.c->renderMode = RenderMode::ScreenSpaceOverlay; }},
        {"the scaler's match", true, [](P& p) { p.scaler->matchWidthOrHeight = 1; }},
        {"the scaler's reference", true, [](P& p) { p.scaler->referenceResolution = {720, 1280}; }},
        {"the scaler's screen mode", true, [](P& p) { p.scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand; }},
        {"the scaler's constant size", true,
         [](P& p) {
             p.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
             p.scaler->scaleFactor = 2;
         }},
        {"the scaler switched off", true, [](P& p) { p.scaler->SetEnabled(false); }},
        {"the scaler destroyed", true, [](P& p) { Object::DestroyImmediate(p.scaler); }},
        {"the canvas scaled by hand", false, [](P& p) { p.canvas->transform()->SetLocalScale({1, 2, 3}); }},
        {"the canvas turned by hand", false, [](P& p) { p.canvas->transform()->SetLocalEulerAngles({0, 0, 45}); }},
        {"the canvas moved by hand", false, [](P& p) { p.canvas->transform()->SetLocalPosition({1, 1, 1}); }},
        {"the canvas resized by hand", false, [](P& p) { p.canvas->rectTransform()->SetSizeDelta({10, 10}); }},
        {"the canvas's anchors by hand", false, [](P& p) { p.canvas->rectTransform()->SetAnchorMax({1, 1}); }},
        {"the canvas's pivot by hand", false, [](P& p) { p.canvas->rectTransform()->SetPivot({0, 1}); }},
        {"the canvas's scale factor by hand", false, [](P& p) { p.c->SetScaleFactor(3); }},
        {"the canvas's parent moved", true, [](P& p) { p.holder->transform()->SetPosition({-3, 9, 2}); }},
        {"the canvas's parent scaled", true, [](P& p) { p.holder->transform()->SetLocalScale({0.5f, 0.5f, 1}); }},
        {"the canvas moved to another parent", true,
         [](P& p) { p.canvas->transform()->SetParent(p.otherHolder->transform(), false); }},
        {"the canvas switched off and on", false,
         [](P& p) {
             // Off, altered and on again with no frame between, so a frame sees only an enabled
             // canvas with a wrong scale and must still put it right.
             p.c->SetEnabled(false);
             p.canvas->transform()->SetLocalScale({4, 4, 4});
             p.c->SetEnabled(true);
         }},
    };
    for (const PlacementChange& change : cases) {
        SCOPED_TRACE(change.name);
        // Each case starts from an empty engine, so that no camera or canvas of the case before
        // takes part. The screen size is set again as well, because the first case changes it.
        Engine::Reset();
        // Off the reference size, so that every scaler setting counts.
        Device::SetScreenSize(720, 1000);
        Placed p = BuildPlaced();
        // Gives the canvas frames in which nothing changes, so that its placement is one that may
        // be left out when the change arrives.
        Frame(3);
        const std::vector<uint32_t> settled = PlacementBits(p.canvas);
        change.apply(p);
        // Exactly one frame: a placement that came a frame late has to fail.
        Frame();
        // The twin is made only after the frame under test, so its arrival cannot prompt that
        // frame to place anything.
        GameObject* twin = Twin(p.canvas);
        // Read before the next frame, which the twin needs for its own placement. Read later, the
        // original could have caught up and hidden a missed update.
        const std::vector<uint32_t> after = PlacementBits(p.canvas);
        Frame();
        EXPECT_EQ(after, PlacementBits(twin));
        if (change.altersPlacement) {
            // Without this a change that had no effect would pass the comparison with the twin and
            // prove nothing.
            EXPECT_NE(after, settled) << "the change alters the placement";
        } else {
            EXPECT_EQ(after, settled);
        }
    }
}

// One row of the layout table, built like the placement rows but working on the tree of layout
// groups.
struct LayoutInputChange {
    const char* name;
    // False where the change must leave every rect as it was.
    bool altersRects;
    std::function<void(SettledFrameTest::Scene&)> apply;
};

// Same plan as the placement test, except that the expected result comes from a forced update of
// the same canvas instead of from a twin.
TEST_F(SettledFrameTest, ALayoutFollowsEveryChangeOfWhatItReads) {
    using S = SettledFrameTest::Scene;
    // The cases go through the row's elements, labels and children, then its group settings, the
    // panel and screen, the fitted column and the grid. Rows marked false write values that a
    // group or fitter owns and sets again, or values that no rect depends on.
    const std::vector<LayoutInputChange> cases = {
        {"an element's preferred width", true, [](S& s) { s.element->preferredWidth = 70; }},
        {"an element's minimum width over its preferred", true, [](S& s) { s.element->minWidth = 55; }},
        {"an element switched off", true, [](S& s) { s.element->SetEnabled(false); }},
        {"an element ignoring layout", true, [](S& s) { s.element->ignoreLayout = true; }},
        {"an element destroyed", true, [](S& s) { Object::DestroyImmediate(s.element); }},
        {"an element added", true,
         [](S& s) { s.plain->AddComponent<LayoutElement>()->preferredWidth = 25; }},
        {"a label's text", true, [](S& s) { s.label->text = "a longer label"; }},
        {"a label's font size", true, [](S& s) { s.label->fontSize = 32; }},
        {"a label switched off", true, [](S& s) { s.label->SetEnabled(false); }},
        {"a label added", true, [](S& s) { s.plain->AddComponent<Text>()->text = "xyz"; }},
        {"a child's own height, not controlled", true,
         [](S& s) { s.plain->rectTransform()->SetSizeDelta({30, 50}); }},
        {"a child's pivot", true, [](S& s) { s.plain->rectTransform()->SetPivot({0, 0}); }},
        {"a child's anchors: put back", false, [](S& s) { s.plain->rectTransform()->SetAnchorMin({0, 0}); }},
        {"a child's place: put back", false, [](S& s) { s.plain->rectTransform()->SetAnchoredPosition({7, 7}); }},
        {"a child deactivated", true, [](S& s) { s.label->gameObject()->SetActive(false); }},
        {"a child moved first", true, [](S& s) { s.plain->transform()->SetAsFirstSibling(); }},
        {"a child moved out", true, [](S& s) { s.label->transform()->SetParent(s.panel->transform(), false); }},
        {"a child destroyed", true, [](S& s) { Object::DestroyImmediate(s.label->gameObject()); }},
        {"a child added", true, [](S& s) { MakeRect("D", s.row, {0, 0}, {5, 5}); }},
        {"the spacing", true, [](S& s) { s.rowGroup->spacing = 11; }},
        {"the padding", true, [](S& s) { s.rowGroup->padding.left = 20; }},
        {"the alignment", true, [](S& s) { s.rowGroup->childAlignment = TextAnchor::UpperLeft; }},
        {"heights taken over", true, [](S& s) { s.rowGroup->childControlHeight = true; }},
        {"widths expanded", true, [](S& s) { s.rowGroup->childForceExpandWidth = true; }},
        {"the group switched off, a child resized", true,
         [](S& s) {
             // With the group off nothing lays the children out, so the size given to the child
             // has to stand. The resize also makes sure that some rect differs from the settled
             // state.
             s.rowGroup->SetEnabled(false);
             s.plain->rectTransform()->SetSizeDelta({30, 50});
         }},
        {"the group swapped for a column", true,
         [](S& s) {
             // The old group goes first, so the row never holds two groups at once. The new one
             // takes over the row's spacing, left padding and alignment.
             Object::DestroyImmediate(s.rowGroup);
             auto* v = s.row->AddComponent<VerticalLayoutGroup>();
             v->childControlWidth = true;
             v->childForceExpandWidth = false;
             v->childForceExpandHeight = false;
             v->childAlignment = TextAnchor::MiddleCenter;
             v->spacing = 3;
             v->padding.left = 5;
         }},
        {"the panel resized", true, [](S& s) { s.panel->rectTransform()->SetSizeDelta({-100, -600}); }},
        {"the screen resized", true, [](S&) { Device::SetScreenSize(720, 1280); }},
        {"the row's pivot", true, [](S& s) { s.row->rectTransform()->SetPivot({0, 1}); }},
        {"a line of the fitted column", true, [](S& s) { s.columnRow->preferredHeight = 25; }},
        {"the column fitted to its minimum", true,
         [](S& s) { s.column->GetComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::MinSize; }},
        {"the column's fitter switched off, the column resized", true,
         [](S& s) {
             // The counterpart of the case below: with the fitter off the height of 300 stays,
             // with it on the same height is fitted back.
             s.column->GetComponent<ContentSizeFitter>()->SetEnabled(false);
             s.column->rectTransform()->SetSizeDelta({120, 300});
         }},
        {"the column's height set by hand: fitted back", false, [](S& s) { s.column->rectTransform()->SetSizeDelta({120, 300}); }},
        {"the grid's cells", true, [](S& s) { s.gridGroup->cellSize = {60, 30}; }},
        {"the grid's spacing", true, [](S& s) { s.gridGroup->spacing = {0, 0}; }},
        {"the grid's corner", true, [](S& s) { s.gridGroup->startCorner = GridLayoutGroup::Corner::LowerRight; }},
        {"the grid's columns", true,
         [](S& s) {
             // A fixed count of 1 puts the five cells below each other, where the width of 200
             // held several to a line.
             s.gridGroup->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
             s.gridGroup->constraintCount = 1;
         }},
        {"the row scaled and turned: nothing to lay out", false,
         [](S& s) {
             // Scale and angles are not among the values RectBits gathers, so the test demands
             // only that turning the row leaves all sizes and anchored places alone.
             s.row->transform()->SetLocalScale({2, 2, 1});
             s.row->transform()->SetLocalEulerAngles({0, 0, 10});
         }},
    };
    for (const LayoutInputChange& change : cases) {
        SCOPED_TRACE(change.name);
        Engine::Reset();
        Device::SetScreenSize(640, 1136);
        Scene s = Build();
        Frame(3);
        // RectBits appends to its output, so these have to start empty for each case.
        std::vector<uint32_t> settled, after, forced;
        RectBits(s.canvas->transform(), settled);
        change.apply(s);
        Frame();
        // Has to be read before the forced update below, which would repair whatever the frame had
        // missed.
        RectBits(s.canvas->transform(), after);
        // The forced update runs every pass there is, none left out.
        Canvas::ForceUpdateCanvases();
        RectBits(s.canvas->transform(), forced);
        // If the frame wrongly left out a pass, the forced update moves some rect and the two
        // lists differ.
        EXPECT_EQ(after, forced);
        if (change.altersRects) {
            EXPECT_NE(after, settled) << "the change alters some rect";
        } else {
            EXPECT_EQ(after, settled);
        }
    }
}

// Every local value a placement or a rect is worked out from stamps its transform with a new
// tick of the placement clock; writing the same bits again, or changing a child, does not.
struct StampCase {
    const char* name;
    // Position in x and y counts as a rect value, as it goes with the anchored position. Depth,
    // angles and scale do not.
    bool rect;  // a rect value (else placement only)
    // Runs twice on the same transform, so it must set fixed values and not add to the present
    // ones; the second call has to write what is already there.
    std::function<void(RectTransform*)> set;
};

TEST_F(SettledFrameTest, EveryChangeOfALocalValueStampsItsTransform) {
    const std::vector<StampCase> cases = {
        {"local position", true, [](RectTransform* t) { t->SetLocalPosition({1, 2, 0}); }},
        {"local z", false, [](RectTransform* t) { t->SetLocalPosition({0, 0, 4}); }},
        {"world position", true, [](RectTransform* t) { t->SetPosition({5, 6, 0}); }},
        {"local angles", false, [](RectTransform* t) { t->SetLocalEulerAngles({0, 0, 9}); }},
        {"world angles", false, [](RectTransform* t) { t->SetEulerAngles({0, 0, 9}); }},
        {"local scale", false, [](RectTransform* t) { t->SetLocalScale({2, 2, 2}); }},
        {"anchor min", true, [](RectTransform* t) { t->SetAnchorMin({0, 0}); }},
        {"anchor max", true, [](RectTransform* t) { t->SetAnchorMax({1, 1}); }},
        {"pivot", true, [](RectTransform* t) { t->SetPivot({0, 0}); }},
        {"anchored position", true, [](RectTransform* t) { t->SetAnchoredPosition({3, 3}); }},
        {"size delta", true, [](RectTransform* t) { t->SetSizeDelta({7, 7}); }},
        {"offset min", true, [](RectTransform* t) { t->SetOffsetMin({-9, -9}); }},
        {"offset max", true, [](RectTransform* t) { t->SetOffsetMax({9, 9}); }},
        {"size along an axis", true,
         [](RectTransform* t) { t->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 33); }},
        {"parent", true, [](RectTransform* t) { t->SetParent(nullptr, true); }},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        RectTransform* t = MakeRect("Node", canvas, {0, 0}, {10, 10})->rectTransform();
        RectTransform* child = MakeRect("Child", t->gameObject(), {0, 0}, {4, 4})->rectTransform();
        // The clock is shared by all transforms, so a stamp above this reading can only have been
        // given after it.
        const uint64_t start = Transform::placementClock();
        const uint64_t placement = t->placementStamp(), rect = t->rectStamp();
        const uint64_t childPlacement = child->placementStamp();
        EXPECT_LE(placement, start);
        c.set(t);
        EXPECT_GT(t->placementStamp(), start);
        EXPECT_LE(t->placementStamp(), Transform::placementClock());
        if (c.rect) {
            EXPECT_GT(t->rectStamp(), start);
        } else {
            // A change of placement alone must leave the rect stamp as it was, so that whoever
            // reads only rects sees no change.
            EXPECT_EQ(t->rectStamp(), rect);
        }
        // The child moves along in the world but keeps its stamp: a stamp covers a transform's own
        // local values, and a change higher up shows only in the parent's stamp.
        EXPECT_EQ(child->placementStamp(), childPlacement);
        const uint64_t again = Transform::placementClock();
        const uint64_t stamp = t->placementStamp();
        c.set(t);
        EXPECT_EQ(t->placementStamp(), stamp) << "the same bits again";
        // The clock itself must stand still too, or a repeated write would look like a change
        // somewhere.
        EXPECT_EQ(Transform::placementClock(), again);
    }
    // A new transform starts after every tick so far.
    const uint64_t before = Transform::placementClock();
    // Being newer than any earlier reading of the clock, a fresh transform cannot be taken for one
    // that was already dealt with.
    EXPECT_GT(GameObject::Create("New")->transform()->placementStamp(), before);
}

}  // namespace
