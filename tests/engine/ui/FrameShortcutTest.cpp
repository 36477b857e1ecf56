// The UI's per-frame shortcuts (a button's canvas-group question answered without a walk,
// a sprite's size kept with it, a layout pass that finds each group's children once) must
// see every change that could alter their answer: each table below makes one change and
// checks the answer against what the full work gives.
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Instantiate.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Texture.h"

using namespace engine;

namespace {

// Adds nothing to UiTest; the name groups the tests. The ones with a table call Engine::Reset()
// for each case, because the fixture sets up once for the whole test.
class FrameShortcutTest : public UiTest {};

// A 100 x 1 part centred in its parent.
GameObject* NewPart(GameObject* parent) {
    GameObject* go = GameObject::CreateUI("Part", parent->transform());
    // A height of 1 is neither a row's preferred 10 nor a column's sum, so any height measured
    // later has to come from the layout and not from the part as made.
    go->rectTransform()->SetSizeDelta({100, 1});
    return go;
}

// One row of the table: apply both makes the change and returns the answer worked out by hand, so
// the expectation stands beside the edit that causes it.
struct GroupChange {
    const char* name;
    // Gets a canvas, a panel under it holding the button, and the button; changes the tree
    // or its groups; gives whether the button must be interactable afterwards.
    std::function<bool(GameObject* canvas, GameObject* panel, Button* button)> apply;
};

// Every case starts from a button that has already answered "interactable", so an answer kept too
// long shows up as a wrong true wherever the change locks it.
TEST_F(FrameShortcutTest, AButtonSeesEveryChangeOfTheGroupsAboveIt) {
    const std::vector<GroupChange> cases = {
        {"no group at all", [](GameObject*, GameObject*, Button*) { return true; }},
        {"a locked group added above",
         [](GameObject*, GameObject* panel, Button*) {
             // The lock is written after the group has been added, so an answer refreshed only by
             // the adding would still say true here.
             panel->AddComponent<CanvasGroup>()->interactable = false;
             return false;
         }},
        {"a locked group on the button itself",
         [](GameObject*, GameObject*, Button* b) {
             b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
             return false;
         }},
        {"a locked group elsewhere",
         [](GameObject* canvas, GameObject*, Button*) {
             // This group is a sibling of the panel, not an ancestor of the button. A shortcut
             // that asks merely whether a locked group exists somewhere would wrongly give false.
             MakeRect("Other", canvas, {0, 0}, {10, 10})->AddComponent<CanvasGroup>()->interactable = false;
             return true;
         }},
        {"the locked group switched off",
         [](GameObject*, GameObject* panel, Button*) {
             // The lock is written before the group is switched off, so it is the switching off
             // alone that lets the button answer true again.
             auto* g = panel->AddComponent<CanvasGroup>();
             g->interactable = false;
             g->SetEnabled(false);
             return true;
         }},
        {"the locked group on an inactive object still counts",
         [](GameObject* canvas, GameObject* panel, Button* b) {
             // The button is moved in while the holder is inactive, and the holder is active again
             // before anything is asked. The lock has to be found although the move took place
             // while its group was out of action.
             GameObject* holder = MakeRect("Holder", canvas, {0, 0}, {10, 10});
             holder->AddComponent<CanvasGroup>()->interactable = false;
             holder->SetActive(false);
             b->transform()->SetParent(holder->transform(), false);
             holder->SetActive(true);
             (void)panel;
             return false;
         }},
        {"the locked group destroyed",
         [](GameObject*, GameObject* panel, Button*) {
             auto* g = panel->AddComponent<CanvasGroup>();
             g->interactable = false;
             // The test asks its question straight after apply, with no frame between, so the
             // group has to be gone by the time this call returns.
             Object::DestroyImmediate(g);
             return true;
         }},
        {"the button moved out from under the locked group",
         [](GameObject* canvas, GameObject* panel, Button* b) {
             // The lock stays on the panel; only the button's chain of parents changes. The answer
             // has to follow the move even though no group was touched after it.
             panel->AddComponent<CanvasGroup>()->interactable = false;
             b->transform()->SetParent(canvas->transform(), false);
             return true;
         }},
        {"the button moved under a locked group",
         [](GameObject* canvas, GameObject*, Button* b) {
             // The group is added and locked before the button arrives, so the re-parenting is the
             // last change and must by itself turn the answer to false.
             GameObject* locked = MakeRect("Locked", canvas, {0, 0}, {10, 10});
             locked->AddComponent<CanvasGroup>()->interactable = false;
             b->transform()->SetParent(locked->transform(), false);
             return false;
         }},
        {"a nearer group ignores the locked one above",
         [](GameObject* canvas, GameObject* panel, Button*) {
             // Going up from the button, the panel's group comes first and cuts off what lies
             // above it, so the canvas's lock is not counted. The panel's own interactable keeps
             // its default, which lets the button through.
             canvas->AddComponent<CanvasGroup>()->interactable = false;
             panel->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
             return true;
         }},
        {"a locked group copied with the panel",
         [](GameObject* canvas, GameObject* panel, Button* b) {
             // The copy's group comes into being through Instantiate, with the lock already in its
             // fields. Destroying g leaves that copied group as the only lock, and b, the original
             // button, is moved under it, so a false answer can come from nowhere else.
             auto* g = panel->AddComponent<CanvasGroup>();
             g->interactable = false;
             GameObject* copy = Instantiate(panel, canvas->transform());
             Object::DestroyImmediate(g);
             b->transform()->SetParent(copy->transform(), false);
             return false;
         }},
        {"a group unlocked by a field write",
         [](GameObject*, GameObject* panel, Button*) {
             // Two writes of one field with no question between them: the value at the time of
             // asking counts, not the fact that the group was once locked.
             auto* g = panel->AddComponent<CanvasGroup>();
             g->interactable = false;
             g->interactable = true;
             return true;
         }},
    };
    for (const GroupChange& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting here gives each case its own tree, so no case leans on groups that the one
        // before it added or destroyed.
        Engine::Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {200, 200});
        int clicks = 0;
        Button* b = MakeButton("B", panel, {0, 0}, {100, 100}, &clicks);
        // A frame and a first question before the change give the shortcut an answer to keep.
        // Without them it would work everything out afresh afterwards, and a stale answer could
        // not show.
        Frame();
        ASSERT_TRUE(b->IsInteractable());
        const bool expected = c.apply(canvas, panel, b);
        // Two routes to one answer, both held to the table's value: the state gathered for the
        // object, then the button's own reply. If only the second fails, the button's shortcut is
        // at fault and not the rule for groups.
        EXPECT_EQ(GroupStateOf(b->gameObject()).interactable, expected);
        EXPECT_EQ(b->IsInteractable(), expected);
        Frame();
        // The state is read after another frame, so the button has had its turn to take the change
        // on: Disabled exactly when it is not interactable.
        EXPECT_EQ(b->currentSelectionState() != Selectable::SelectionState::Disabled, expected);
    }
}

// The size kept with a sprite is its own: sprites of two textures, and of two rects of one
// texture, each keep theirs, asked in any order and again.
TEST_F(FrameShortcutTest, EachSpriteKeepsItsOwnPixelSize) {
    // The widths and heights used here, 64, 16, 8, 40, 10 and 6, all differ, so a size taken from
    // another sprite or with its axes swapped can't pass.
    auto wide = std::make_shared<Texture2D>(64, 16);
    auto tall = std::make_shared<Texture2D>(8, 40);
    auto a = Sprites::Create(wide, Rect(0, 0, 64, 16), {0.5f, 0.5f});
    auto b = Sprites::Create(tall, Rect(0, 0, 8, 40), {0.5f, 0.5f});
    // A part of the wide texture that doesn't start at its corner: the answer is the rect's own 10
    // x 6, not the texture's 64 x 16 nor the far corner (14, 8).
    auto c = Sprites::Create(wide, Rect(4, 2, 10, 6), {0.5f, 0.5f});
    // The first pass works the sizes out, in an order other than that of creation; the second has
    // to find the same values when they are already kept.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(Sprites::PixelSize(b.get()), Vector2(8, 40));
        EXPECT_EQ(Sprites::PixelSize(a.get()), Vector2(64, 16));
        EXPECT_EQ(Sprites::PixelSize(c.get()), Vector2(10, 6));
    }
    // A sprite that was only given a name has no texture to measure. It gives a zero size, as a
    // null pointer does, so neither needs a check by the caller.
    Sprite none;
    none.name = "none";
    EXPECT_EQ(Sprites::PixelSize(&none), Vector2(0, 0));
    EXPECT_EQ(Sprites::PixelSize(nullptr), Vector2(0, 0));
}

// The cells come by reference because a case has to keep the list in step with what it returns: a
// cell that is no longer arranged is taken out, a new one put in at its place in the row.
struct RowChange {
    const char* name;
    // Gets a row group holding three cells of preferred width 10 (it controls their width)
    // and its cells; changes them; gives the x of each cell's left edge that the next frame
    // must show (cells left out are not checked).
    std::function<std::vector<float>(GameObject* row, std::vector<GameObject*>& cells)> apply;
};

// A row controls its cells' widths and places them from the left, 5 apart: every change to
// what it arranges shows in the next frame, and the same rebuilt at once agrees.
TEST_F(FrameShortcutTest, ARowFollowsEveryChangeOfWhatItArranges) {
    // Each x is the sum of what stands to its left: with widths of 10 and gaps of 5 the untouched
    // row gives 0, 0 + 10 + 5 = 15 and 15 + 10 + 5 = 30.
    const std::vector<RowChange> cases = {
        {"unchanged", [](GameObject*, std::vector<GameObject*>&) { return std::vector<float>{0, 15, 30}; }},
        {"a cell deactivated",
         [](GameObject*, std::vector<GameObject*>& cells) {
             // An inactive cell takes neither width nor gap, so the third cell moves up from 30 to
             // 15.
             cells[1]->SetActive(false);
             cells.erase(cells.begin() + 1);
             return std::vector<float>{0, 15};
         }},
        {"a cell ignores layout",
         [](GameObject*, std::vector<GameObject*>& cells) {
             // The cell stays an active child of the row but is passed over, so the other two
             // close up to 0 and 15.
             cells[0]->GetComponent<LayoutElement>()->ignoreLayout = true;
             cells.erase(cells.begin());
             return std::vector<float>{0, 15};
         }},
        {"a cell wider",
         [](GameObject*, std::vector<GameObject*>& cells) {
             // Only the cells after the wider one move: 30 + 5 = 35, then 35 + 10 + 5 = 50.
             cells[0]->GetComponent<LayoutElement>()->preferredWidth = 30;
             return std::vector<float>{0, 35, 50};
         }},
        {"a cell's element switched off: its image's sprite sets its width",
         [](GameObject*, std::vector<GameObject*>& cells) {
             // While the element is on, its 10 decides the width. Once it is off, the image's
             // 22-wide sprite does: 22 + 5 = 27, then 27 + 10 + 5 = 42.
             auto* img = cells[0]->AddComponent<Image>();
             img->sprite = Sprites::Create(std::make_shared<Texture2D>(22, 4), Rect(0, 0, 22, 4), {0.5f, 0.5f});
             cells[0]->GetComponent<LayoutElement>()->SetEnabled(false);
             return std::vector<float>{0, 27, 42};
         }},
        {"a cell added and moved first",
         [](GameObject* row, std::vector<GameObject*>& cells) {
             // The new cell starts as the last child and is then moved to the front, so the row
             // must follow sibling order and not order of creation: 20 + 5 = 25, then 40 and 55.
             GameObject* cell = MakeRect("New", row, {0, 0}, {1, 1});
             cell->AddComponent<LayoutElement>()->preferredWidth = 20;
             cell->transform()->SetAsFirstSibling();
             cells.insert(cells.begin(), cell);
             return std::vector<float>{0, 25, 40, 55};
         }},
        {"a cell moved to another parent",
         [](GameObject* row, std::vector<GameObject*>& cells) {
             // The cell goes up to the canvas. The row has to forget it, and the two that remain
             // keep their places.
             cells[2]->transform()->SetParent(row->transform()->parent(), false);
             cells.pop_back();
             return std::vector<float>{0, 15};
         }},
        {"spacing and padding changed",
         [](GameObject* row, std::vector<GameObject*>&) {
             // Padding shifts the start and spacing changes each step: 7, 7 + 10 + 1 = 18, 18 + 10
             // + 1 = 29.
             auto* g = row->GetComponent<HorizontalLayoutGroup>();
             g->spacing = 1;
             g->padding.left = 7;
             return std::vector<float>{7, 18, 29};
         }},
    };
    for (const RowChange& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* row = MakeRect("Row", canvas, {0, 0}, {300, 20});
        auto* g = row->AddComponent<HorizontalLayoutGroup>();
        g->childControlWidth = true;
        // The three cells and their gaps take 40 of the row's 300. With expansion on, the spare
        // 260 would be shared out among them and the sums in the table would not hold.
        g->childForceExpandWidth = false;
        g->spacing = 5;
        std::vector<GameObject*> cells;
        for (int i = 0; i < 3; ++i) {
            // Cells are made 1 wide, so a place that reckons with 10 shows that the row took the
            // preferred width and set it.
            GameObject* cell = MakeRect("Cell" + std::to_string(i), row, {0, 0}, {1, 1});
            cell->AddComponent<LayoutElement>()->preferredWidth = 10;
            cells.push_back(cell);
        }
        Frame();
        const std::vector<float> expected = c.apply(row, cells);
        // Later loops index expected by cell, so a case that forgot to edit the list stops here
        // instead of reading past the end.
        ASSERT_EQ(expected.size(), cells.size());
        // Local positions count from the row's pivot, while the table counts from its left edge.
        // With the pivot in the middle of a 300-wide row, xMin is -150, and a 10-wide cell centred
        // at -145 gives -145 - 5 + 150 = 0.
        const float rowLeft = row->rectTransform()->rect().xMin();
        auto leftOf = [&](GameObject* cell) {
            RectTransform* rt = cell->rectTransform();
            return rt->localPosition().x + rt->rect().xMin() - rowLeft;
        };
        Frame();
        for (size_t i = 0; i < cells.size(); ++i) EXPECT_NEAR(leftOf(cells[i]), expected[i], 1e-3f) << i;
        // A rebuild forced at once does the work outside the frame's pass. It must leave the cells
        // where the frame put them.
        LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
        for (size_t i = 0; i < cells.size(); ++i) EXPECT_NEAR(leftOf(cells[i]), expected[i], 1e-3f) << i;
    }
}

// Pools keep many groups on inactive objects, and the pass of every frame skips those by
// the groups that are enabled and active. A column of two rows (each 10 high) sized by its
// fitter: after each change the next frame must show the height a full pass would give.
struct ColumnChange {
    const char* name;
    // The column is a reference to a pointer so that a case can name another object, such as a
    // fresh column or a copy, as the one to measure. The return value is that object's height
    // after the next frame.
    std::function<float(GameObject* canvas, GameObject*& column)> apply;
};

// The group adds up its rows' preferred heights and the fitter sets the column's own height to the
// sum: two rows give 20. The column needs both components; with the group off, the fitter has no
// sum to use.
GameObject* MakeFittedColumn(GameObject* parent, int rows) {
    GameObject* column = NewPart(parent);
    auto* g = column->AddComponent<VerticalLayoutGroup>();
    g->childControlHeight = true;
    g->childForceExpandHeight = false;
    column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < rows; ++i) NewPart(column)->AddComponent<LayoutElement>()->preferredHeight = 10;
    return column;
}

// The new row is 10 high like the others, so each call adds exactly 10 to a column that is laid
// out.
void AddTallRow(GameObject* column) {
    NewPart(column)->AddComponent<LayoutElement>()->preferredHeight = 10;
}

TEST_F(FrameShortcutTest, TheFramePassSeesEveryGroupThatComesAlive) {
    const std::vector<ColumnChange> cases = {
        {"deactivated, grown, activated",
         [](GameObject*, GameObject*& column) {
             // The row is added while the column is inactive, so waking up must be enough to have
             // it laid out again: 20 + 10 = 30.
             column->SetActive(false);
             AddTallRow(column);
             column->SetActive(true);
             return 30.0f;
         }},
        {"its parent deactivated, grown, activated",
         [](GameObject* canvas, GameObject*& column) {
             // Here the column's own active flag is never touched; it falls asleep and wakes
             // through its parent. Tracking only SetActive calls on the column itself would miss
             // this.
             GameObject* holder = NewPart(canvas);
             column->transform()->SetParent(holder->transform(), false);
             holder->SetActive(false);
             AddTallRow(column);
             holder->SetActive(true);
             return 30.0f;
         }},
        {"deactivated and grown: left as it was",
         [](GameObject*, GameObject*& column) {
             // The opposite check: a pass that still worked on inactive columns would give 30, so
             // 20 shows that this one was left alone.
             column->SetActive(false);
             AddTallRow(column);
             return 20.0f;
         }},
        {"group and fitter switched off, grown, switched on",
         [](GameObject*, GameObject*& column) {
             // The object stays active throughout and only its two components go off and on, so
             // enabling a component has to count as coming alive just as activating an object
             // does.
             column->GetComponent<VerticalLayoutGroup>()->SetEnabled(false);
             column->GetComponent<ContentSizeFitter>()->SetEnabled(false);
             AddTallRow(column);
             column->GetComponent<VerticalLayoutGroup>()->SetEnabled(true);
             column->GetComponent<ContentSizeFitter>()->SetEnabled(true);
             return 30.0f;
         }},
        {"group switched off: the fitter alone finds nothing to measure",
         [](GameObject*, GameObject*& column) {
             // The fitter is still on and sets a preferred height of 0, since nothing enabled on
             // the column supplies one. The old 20 must not remain.
             column->GetComponent<VerticalLayoutGroup>()->SetEnabled(false);
             AddTallRow(column);
             return 0.0f;
         }},
        {"a column built inactive, then activated",
         [](GameObject* canvas, GameObject*& column) {
             // This column's group and fitter have not been active in any earlier frame, so their
             // first activation has to bring them into the pass: 4 x 10 = 40. The column built by
             // the loop stays beside it, unmeasured.
             GameObject* holder = NewPart(canvas);
             holder->SetActive(false);
             GameObject* fresh = MakeFittedColumn(holder, 4);
             holder->SetActive(true);
             column = fresh;
             return 40.0f;
         }},
        {"an inactive copy activated",
         [](GameObject* canvas, GameObject*& column) {
             // Copying an inactive column gives an inactive copy, which gets its third row before
             // it wakes. The original stays asleep with two rows, so 30 can only be the copy's
             // height.
             column->SetActive(false);
             GameObject* copy = Instantiate(column, canvas->transform());
             AddTallRow(copy);
             copy->SetActive(true);
             column = copy;
             return 30.0f;
         }},
    };
    for (const ColumnChange& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* column = MakeFittedColumn(canvas, 2);
        Frame();
        // Confirms that the first frame did lay the column out; otherwise a case expecting 20
        // could pass for the wrong reason.
        ASSERT_FLOAT_EQ(column->rectTransform()->rect().height, 20.0f);
        GameObject* checked = column;
        const float expected = c.apply(canvas, checked);
        Frame();
        EXPECT_FLOAT_EQ(checked->rectTransform()->rect().height, expected);
    }
}

// Records the column's height when its OnEnable asks for the canvases to be updated.
class UpdatesCanvasesOnEnable : public Behaviour {
public:
    // Adding the component to an active object already runs OnEnable once. Null at that point
    // means nothing is recorded until the test has set the column.
    GameObject* column = nullptr;
    // No height is negative, so -1 in a failure tells that OnEnable did not record anything.
    float seen = -1;

protected:
    void OnEnable() override {
        Canvas::ForceUpdateCanvases();
        if (column) seen = column->rectTransform()->rect().height;
    }
};

// Activating a subtree marks it all active before the OnEnable of each part runs: a forced
// update from an earlier part must lay out a column whose own OnEnable has not run yet.
TEST_F(FrameShortcutTest, AForcedUpdateInsideAnActivationLaysOutTheWholeSubtree) {
    // The asker is made before the column under the same holder, so its OnEnable runs first. No
    // frame runs while the column is active, so the 30 it sees, three rows of 10, can only come
    // from the forced update.
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* holder = NewPart(canvas);
    auto* asker = NewPart(holder)->AddComponent<UpdatesCanvasesOnEnable>();
    GameObject* column = MakeFittedColumn(holder, 3);
    holder->SetActive(false);
    Frame();
    asker->column = column;
    holder->SetActive(true);
    EXPECT_FLOAT_EQ(asker->seen, 30.0f);
}

struct PlacementChange {
    const char* name;
    std::function<void(GameObject* canvas, Camera* cam)> apply;
    // The rect's lower-left and upper-right world corners after the change.
    Vector3 lowerLeft, upperRight;
};

// A camera canvas under a moving parent with its camera beside it: the placement of every
// frame follows the screen, the scaler, the camera and the parent.
TEST_F(FrameShortcutTest, ARootCanvasFollowsEveryChangeOfWhatPlacesIt) {
    // An orthographic size of 5 shows 10 world units of height, and the width follows the screen:
    // half of it is 5 * 640 / 1136, about 2.82. The plane lies at the camera's z plus the plane
    // distance, -10 + 20 = 10.
    const std::vector<PlacementChange> cases = {
        {"unchanged", [](GameObject*, Camera*) {}, {-5 * 640.0f / 1136.0f, -5, 10}, {5 * 640.0f / 1136.0f, 5, 10}},
        {"screen resized", [](GameObject*, Camera*) { Device::SetScreenSize(1136, 1136); }, {-5, -5, 10}, {5, 5, 10}},
        {"camera moved",
         [](GameObject*, Camera* cam) { cam->transform()->SetLocalPosition({3, 1, -10}); },
         {3 - 5 * 640.0f / 1136.0f, -4, 10},
         {3 + 5 * 640.0f / 1136.0f, 6, 10}},
        {"camera zoomed", [](GameObject*, Camera* cam) { cam->orthographicSize = 2; },
         {-2 * 640.0f / 1136.0f, -2, 10}, {2 * 640.0f / 1136.0f, 2, 10}},
        {"parent moved",
         [](GameObject* canvas, Camera*) { canvas->transform()->parent()->SetLocalPosition({0, 100, 0}); },
         {-5 * 640.0f / 1136.0f, 95, 10},
         {5 * 640.0f / 1136.0f, 105, 10}},
        {"plane moved", [](GameObject* canvas, Camera*) { canvas->GetComponent<Canvas>()->planeDistance = 30; },
         {-5 * 640.0f / 1136.0f, -5, 20}, {5 * 640.0f / 1136.0f, 5, 20}},
        {"canvas itself moved: put back",
         [](GameObject* canvas, Camera*) {
             // Size and scale of a root canvas are results, not settings: whatever is written to
             // them, the next frame must put back the values that fit the camera.
             canvas->rectTransform()->SetSizeDelta({1, 1});
             canvas->rectTransform()->SetLocalScale({2, 2, 2});
         },
         {-5 * 640.0f / 1136.0f, -5, 10},
         {5 * 640.0f / 1136.0f, 5, 10}},
        {"scaler switched off", [](GameObject* canvas, Camera*) { canvas->GetComponent<CanvasScaler>()->SetEnabled(false); },
         {-5 * 640.0f / 1136.0f, -5, 10}, {5 * 640.0f / 1136.0f, 5, 10}},
    };
    for (const PlacementChange& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Device::SetScreenSize(640, 1136);
        GameObject* holder = GameObject::Create("Holder");
        // Camera and canvas share one parent, so moving it carries both: 100 up turns the corners'
        // -5 and 5 into 95 and 105.
        GameObject* camObj = GameObject::Create("Camera", holder->transform());
        camObj->transform()->SetLocalPosition({0, 0, -10});
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 5;
        GameObject* go = engine::GameObject::CreateUI("Canvas", holder->transform());
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvas->planeDistance = 20;
        go->AddComponent<CanvasScaler>();
        // One frame before the change settles the placement, so that the next has an earlier one
        // it could wrongly keep.
        Frame();
        c.apply(go, cam);
        Frame();
        Vector3 corners[4];
        // Corners run from the lower left round by the upper left, so index 2 is the upper right,
        // diagonally opposite index 0.
        go->rectTransform()->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, c.lowerLeft.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, c.lowerLeft.y, 1e-3f);
        EXPECT_NEAR(corners[0].z, c.lowerLeft.z, 1e-3f);
        EXPECT_NEAR(corners[2].x, c.upperRight.x, 1e-3f);
        EXPECT_NEAR(corners[2].y, c.upperRight.y, 1e-3f);
    }
}

}  // namespace
