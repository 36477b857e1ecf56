// The layout pass of every frame starts from the live groups and fitters, not a walk of
// every object: these check that it still finds exactly what a walk of each root canvas
// would, after each kind of change to the tree.
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Instantiate.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

class LayoutPassTest : public UiTest {
protected:
    // A column whose fitter makes it as tall as its rows of 10 (no padding, no spacing).
    static GameObject* MakeColumn(GameObject* parent, int rows) {
        GameObject* column = MakeRect("Column", parent, {0, 0}, {100, 1});
        auto* g = column->AddComponent<VerticalLayoutGroup>();
        g->childControlHeight = true;
        g->childForceExpandHeight = false;
        column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < rows; ++i) AddRow(column);
        return column;
    }
    static GameObject* AddRow(GameObject* column) {
        GameObject* row = MakeRect("Row", column, {0, 0}, {100, 1});
        row->AddComponent<LayoutElement>()->preferredHeight = 10;
        return row;
    }
    static float Height(GameObject* go) { return go->rectTransform()->rect().height; }
};

struct LayoutChange {
    const char* name;
    // Builds the tree (two canvases, the column with two rows under the first), changes it
    // and gives the height the column must have after the next frame.
    std::function<float(GameObject* canvasA, GameObject* canvasB, GameObject*& column)> apply;
};

TEST_F(LayoutPassTest, TheNextFrameFollowsEveryChangeOfTheTree) {
    const std::vector<LayoutChange> cases = {
        {"row added", [](GameObject*, GameObject*, GameObject*& column) { AddRow(column); return 30.0f; }},
        {"row deactivated",
         [](GameObject*, GameObject*, GameObject*& column) {
             column->transform()->GetChild(0)->gameObject()->SetActive(false);
             return 10.0f;
         }},
        {"row destroyed",
         [](GameObject*, GameObject*, GameObject*& column) {
             Object::DestroyImmediate(column->transform()->GetChild(1)->gameObject());
             return 10.0f;
         }},
        {"moved to another canvas, then a row added",
         [](GameObject*, GameObject* b, GameObject*& column) {
             column->transform()->SetParent(b->transform(), false);
             AddRow(column);
             return 30.0f;
         }},
        {"moved under an inactive object: left as it was",
         [](GameObject* a, GameObject*, GameObject*& column) {
             GameObject* holder = MakeRect("Holder", a, {0, 0}, {10, 10});
             holder->SetActive(false);
             column->transform()->SetParent(holder->transform(), false);
             AddRow(column);
             return 20.0f;
         }},
        {"its canvas switched off: left as it was",
         [](GameObject* a, GameObject*, GameObject*& column) {
             a->GetComponent<Canvas>()->SetEnabled(false);
             AddRow(column);
             return 20.0f;
         }},
        {"group and fitter destroyed: left as it was",
         [](GameObject*, GameObject*, GameObject*& column) {
             Object::DestroyImmediate(column->GetComponent<ContentSizeFitter>());
             Object::DestroyImmediate(column->GetComponent<VerticalLayoutGroup>());
             AddRow(column);
             return 20.0f;
         }},
        {"copied with one row more",
         [](GameObject* a, GameObject*, GameObject*& column) {
             GameObject* copy = Instantiate(column, a->transform());
             AddRow(copy);
             column = copy;
             return 30.0f;
         }},
        {"a column made under an active row of another column",
         [](GameObject*, GameObject*, GameObject*& column) {
             GameObject* row = column->transform()->GetChild(0)->gameObject();
             column = MakeColumn(row, 3);
             return 30.0f;
         }},
    };
    for (const LayoutChange& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        GameObject* a = MakeCanvas("A");
        GameObject* b = MakeCanvas("B", 1);
        GameObject* column = MakeColumn(a, 2);
        Frame();
        ASSERT_FLOAT_EQ(Height(column), 20.0f);
        float expected = c.apply(a, b, column);
        Frame();
        EXPECT_FLOAT_EQ(Height(column), expected);
    }
}

// The rows' groups exist before the column's: the pass must still measure them first, as
// the column reads their sizes (between the minimum 5 and the preferred 20, the column's
// 100 gives each row its preferred height).
TEST_F(LayoutPassTest, GroupsMadeBeforeTheirParentsAreStillMeasuredFirst) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* column = MakeRect("Column", canvas, {0, 0}, {100, 100});
    std::vector<GameObject*> rows;
    for (int i = 0; i < 2; ++i) {
        GameObject* row = MakeRect("Row", column, {0, 0}, {100, 1});
        auto* g = row->AddComponent<HorizontalLayoutGroup>();
        g->childControlHeight = true;
        g->childForceExpandHeight = false;
        auto* e = MakeRect("Cell", row, {0, 0}, {10, 1})->AddComponent<LayoutElement>();
        e->minHeight = 5;
        e->preferredHeight = 20;
        rows.push_back(row);
    }
    rows[1]->transform()->SetAsFirstSibling();
    auto* g = column->AddComponent<VerticalLayoutGroup>();
    g->childControlHeight = true;
    g->childForceExpandHeight = false;
    Frame();
    for (GameObject* row : rows) EXPECT_FLOAT_EQ(Height(row), 20.0f);
}

}  // namespace
