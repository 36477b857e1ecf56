/*
 * Builds small object trees, in code or from a JSON template, and checks the sizes, bindings and
 * states they settle into. The layout tests set up groups, fitters and elements first and then
 * call Canvas::ForceUpdateCanvases, so rects can be read without running a frame. The template,
 * animator and particle tests move time on with Frame, at 0.02 s a step. A small counting
 * component is registered under its own name so that template text can attach it and bind clicks
 * to it. The last test asks for component kinds in several orders to catch an answer carried over
 * from another type.
 */
#include <string>

#include "UiFixture.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTraversal.h"

using namespace engine;

namespace {

// Records what a button called, so a test can tell which instance received a click and with which
// argument.
class PressCounter : public Behaviour {
public:
    int presses = 0;
    // Starts at a value the template never passes, so a call that did not arrive cannot look like
    // one that did.
    int lastArg = -1;
    void OnPressed() { ++presses; }
    void OnPressedWith(int v) { lastArg = v; }

    template <class F>
    static void DescribeFields(F& f) {
        // These strings are what the onClick entries in the template refer to, so a name changed
        // here must change there too.
        f.Method("OnPressed", &PressCounter::OnPressed);
        f.Method("OnPressedWith", &PressCounter::OnPressedWith);
    }
};
VEX_REGISTER_COMPONENT(PressCounter);

class LayoutAndTemplateTest : public UiTest {};

TEST_F(LayoutAndTemplateTest, VerticalGroupStacksChildrenAndFitterSizesTheColumn) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* column = MakeRect("Column", canvas, {0, 0}, {300, 10});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->padding.top = 10;
    group->spacing = 5;
    // With height control on, the group gives each child its preferred height instead of keeping
    // its rect: B starts 40 high and ends at 60. Forced expansion is off so that no spare height
    // is added to the children.
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject* a = MakeRect("A", column, {0, 0}, {100, 40});
    a->AddComponent<LayoutElement>()->preferredHeight = 40;
    GameObject* b = MakeRect("B", column, {0, 0}, {100, 40});
    b->AddComponent<LayoutElement>()->preferredHeight = 60;
    // An inactive child must take neither height nor a gap, otherwise the sum checked below would
    // be at least 5 too large.
    GameObject* hidden = MakeRect("Hidden", column, {0, 0}, {100, 40});
    hidden->SetActive(false);
    Canvas::ForceUpdateCanvases();

    // Top padding, A, one gap and B: 10 + 40 + 5 + 60 = 115, replacing the 10 the column was
    // created with.
    EXPECT_NEAR(column->rectTransform()->rect().height, 10 + 40 + 5 + 60, 1e-3f);
    Vector3 ca[4], cb[4];
    a->rectTransform()->GetWorldCorners(ca);
    b->rectTransform()->GetWorldCorners(cb);
    Vector3 top[4];
    column->rectTransform()->GetWorldCorners(top);
    // Corner 0 is the bottom and corner 1 the top of the left edge, with y growing upwards. Going
    // down the column, the checks read padding, A, gap and B in turn.
    EXPECT_NEAR(top[1].y - ca[1].y, 10, 1e-3f);
    EXPECT_NEAR(ca[1].y - ca[0].y, 40, 1e-3f);
    EXPECT_NEAR(ca[0].y - cb[1].y, 5, 1e-3f);
    EXPECT_NEAR(cb[1].y - cb[0].y, 60, 1e-3f);
}

// A fitted column of fitted rows: each row must be measured before the column that stacks
// it. A row under an inactive object and a switched-off group are left as they are.
TEST_F(LayoutAndTemplateTest, NestedGroupsMeasureInnerRowsBeforeTheColumnThatStacksThem) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* column = MakeRect("Column", canvas, {0, 0}, {10, 10});
    auto* outer = column->AddComponent<VerticalLayoutGroup>();
    outer->spacing = 4;
    outer->childControlWidth = outer->childControlHeight = true;
    outer->childForceExpandWidth = outer->childForceExpandHeight = false;
    auto* columnFit = column->AddComponent<ContentSizeFitter>();
    columnFit->horizontalFit = columnFit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Builds a row whose cells all prefer a square of the given size. The row has no fitter of its
    // own; it reports a preferred size and the outer group, which controls both axes, applies it.
    // Everything starts at 1 x 1, so a row measured too late would leave the column too small.
    auto row = [](GameObject* parent, const char* name, int cells, float cell) {
        GameObject* r = MakeRect(name, parent, {0, 0}, {1, 1});
        auto* g = r->AddComponent<HorizontalLayoutGroup>();
        g->spacing = 2;
        g->childControlWidth = g->childControlHeight = true;
        g->childForceExpandWidth = g->childForceExpandHeight = false;
        for (int i = 0; i < cells; ++i) {
            auto* e = MakeRect("Cell", r, {0, 0}, {1, 1})->AddComponent<LayoutElement>();
            e->preferredWidth = e->preferredHeight = cell;
        }
        return r;
    };
    GameObject* wide = row(column, "Wide", 3, 30);   // 3 x 30 + 2 x 2 = 94 wide, 30 high
    GameObject* tall = row(column, "Tall", 1, 50);   // 50 x 50
    GameObject* off = MakeRect("Off", canvas, {0, 0}, {7, 7});
    off->SetActive(false);
    // If it were measured, this row would become 2 x 20 + 2 = 42 wide; it has to keep its width of
    // 1 because its parent is inactive.
    GameObject* asleep = row(off, "Asleep", 2, 20);
    GameObject* idle = MakeRect("Idle", canvas, {0, 0}, {9, 9});
    idle->AddComponent<HorizontalLayoutGroup>()->SetEnabled(false);
    // The cell asks for 40, but the group above it is disabled, so its width stays at 3.
    auto* idleCell = MakeRect("Cell", idle, {0, 0}, {3, 3})->AddComponent<LayoutElement>();
    idleCell->preferredWidth = idleCell->preferredHeight = 40;
    Canvas::ForceUpdateCanvases();

    EXPECT_NEAR(wide->rectTransform()->rect().width, 94, 1e-3f);
    EXPECT_NEAR(wide->rectTransform()->rect().height, 30, 1e-3f);
    EXPECT_NEAR(tall->rectTransform()->rect().height, 50, 1e-3f);
    // Across the stacking direction the column takes its widest row, 94 against 50; along it, the
    // heights and the gap add up.
    EXPECT_NEAR(column->rectTransform()->rect().width, 94, 1e-3f);
    EXPECT_NEAR(column->rectTransform()->rect().height, 30 + 4 + 50, 1e-3f);
    EXPECT_NEAR(asleep->rectTransform()->rect().width, 1, 1e-3f);
    EXPECT_NEAR(idleCell->gameObject()->rectTransform()->rect().width, 3, 1e-3f);
}

TEST_F(LayoutAndTemplateTest, FitterTakesTheTextsPreferredHeight) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeRect("Rule", canvas, {0, 0}, {200, 10});
    auto* text = box->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "one two three four five six seven eight nine ten";
    // Only the vertical axis is fitted. The width stays at 200 and serves as the wrapping width
    // from which the text's preferred height follows.
    box->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    float h = box->rectTransform()->rect().height;
    EXPECT_NEAR(h, text->preferredHeight(), 1e-3f);
    EXPECT_GT(h, 2 * 20) << "the text wraps in 200 units";
    EXPECT_NEAR(box->rectTransform()->rect().width, 200, 1e-3f);
}

TEST_F(LayoutAndTemplateTest, GridPlacesCellsInRows) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* grid = MakeRect("Grid", canvas, {0, 0}, {330, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    GameObject* cells[5];
    for (int i = 0; i < 5; ++i) cells[i] = MakeRect("Cell" + std::to_string(i), grid, {0, 0}, {1, 1});
    Canvas::ForceUpdateCanvases();
    // Three columns fit into 330 units; the fourth cell starts the second row.
    Vector3 c0[4], c3[4], c2[4];
    // Three cells need 3 x 100 + 2 x 10 = 320 units, while a fourth would need 430. The third cell
    // therefore starts 2 x (100 + 10) = 220 to the right of the first, and the fourth lies under
    // the first with a gap of 10.
    cells[0]->rectTransform()->GetWorldCorners(c0);
    cells[2]->rectTransform()->GetWorldCorners(c2);
    cells[3]->rectTransform()->GetWorldCorners(c3);
    EXPECT_NEAR(c0[0].x, c3[0].x, 1e-3f);
    EXPECT_NEAR(c0[0].y - c3[1].y, 10, 1e-3f);
    EXPECT_NEAR(c2[0].x - c0[0].x, 220, 1e-3f);
    EXPECT_NEAR(c0[2].x - c0[0].x, 100, 1e-3f);
}

TEST_F(LayoutAndTemplateTest, TemplateBuildsWidgetsAndBindsTheClick) {
    // The button lists two click targets, one in the short string form and one as an object
    // carrying an argument. Both start from "." and still reach the counter on the root, one level
    // above the button. The label is as large as the button but is no raycast target, so it does
    // not stand in the way of the click.
    const char* json = R"({
      "name": "PopupTest",
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"type": "Canvas", "sortingOrder": 3}, {"type": "PressCounter"}],
      "children": [
        {"name": "Close", "rect": {"sizeDelta": [200, 80]},
         "components": [
           {"type": "Image", "color": [1, 0, 0, 1], "sprite": "UI/Close"},
           {"type": "Button", "onClick": [".:PressCounter.OnPressed",
                                          {"target": ".", "component": "PressCounter", "method": "OnPressedWith", "arg": 7}]}
         ],
         "children": [
           {"name": "Label", "rect": {"sizeDelta": [200, 80]},
            "components": [{"type": "Text", "text": "<color=#ffffff>Close</color>", "fontSize": 30, "alignment": 4,
                            "raycastTarget": false}]}
         ]}
      ]
    })";
    std::string error;
    // Parsing gives an empty result and fills the error text on failure, so it is checked before
    // anything is instantiated.
    auto t = Template::Parse(json, "Prefabs/PopupTest", &error);
    ASSERT_TRUE(t) << error;
    GameObject* popup = Instantiate(t);
    ASSERT_NE(popup, nullptr) << (errors.empty() ? "" : errors.back());
    auto* canvas = popup->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    auto* label = popup->transform()->Find("Close/Label")->gameObject()->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->fontSize, 30);
    Frame();

    auto* counter = popup->GetComponent<PressCounter>();
    // One click must run both listeners: the first raises the count and the second stores 7.
    Click(At({0, 0}));
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(counter->lastArg, 7);

    // A copy of the live popup binds its button to its own counter.
    GameObject* copy = Instantiate(popup);
    ASSERT_NE(copy, nullptr);
    // Both popups cover the same spot, so the copy is raised from order 3 to 9 to receive the next
    // click. The first counter staying at 1 then shows that the copied button no longer points at
    // the original.
    copy->GetComponent<Canvas>()->sortingOrder = 9;
    Frame();
    Click(At({0, 0}));
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(copy->GetComponent<PressCounter>()->presses, 1);
}

TEST_F(LayoutAndTemplateTest, AnimatorStatesTriggersAndTimedHandOver) {
    GameObject* ball = GameObject::Create("Ball");
    auto* anim = ball->AddComponent<Animator>();
    // A state gives its name, length in seconds, whether it loops and the state that follows it.
    // Click runs once for 0.5 s and then hands over to Idle.
    anim->states = {{"Idle", 1, true, ""}, {"Click", 0.5f, false, "Idle"}, {"Hint", 1, true, ""}};
    // A transition gives source, target, trigger, bool name and the bool value it waits for. The
    // first has an empty source and is still taken from Idle.
    anim->transitions = {{"", "Click", "setClick", "", true}, {"Idle", "Hint", "", "isHint", true}, {"Hint", "Idle", "", "isHint", false}};
    // Awake picked the first state.
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // No frame runs between setting a trigger or bool and reading the state, so these transitions
    // must not wait for the next update.
    anim->SetTrigger("setClick");
    EXPECT_EQ(anim->currentStateName(), "Click");
    EXPECT_FALSE(anim->IsTriggerSet("setClick")) << "the transition used it";
    Frame(20);  // 0.4 s
    EXPECT_EQ(anim->currentStateName(), "Click");
    // 20 frames x 0.02 s = 0.4 s, and 0.4 / 0.5 = 0.8 of the state's length.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.8f, 1e-3f);
    // Ten more frames bring the total to 0.6 s, past the 0.5 s length, so the timed hand-over has
    // happened.
    Frame(10);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetBool("isHint", true);
    EXPECT_EQ(anim->currentStateName(), "Hint");
    anim->SetBool("isHint", false);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->Play("Hint");
    EXPECT_EQ(anim->currentStateName(), "Hint");
    // An unknown name leaves the current state alone and is reported as an error.
    anim->Play("Nope");
    EXPECT_EQ(anim->currentStateName(), "Hint");
    EXPECT_FALSE(errors.empty());
    // A disabled animator stands still.
    anim->SetEnabled(false);
    // No transition uses this trigger, but isHint is still false, which is the condition for going
    // from Hint to Idle. Staying in Hint for 100 frames, or 2 s, shows that conditions are not
    // followed while disabled.
    anim->SetTrigger("unused");
    Frame(100);
    EXPECT_EQ(anim->currentStateName(), "Hint");
}

TEST_F(LayoutAndTemplateTest, ParticleSystemPlaysForItsDurationAndLifetime) {
    GameObject* fx = GameObject::Create("Effect");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->duration = 1;
    ps->loop = false;
    ps->startLifetime = 0.5f;
    ps->rateOverTime = 20;
    // Five particles at time 0, on top of the steady 20 per second.
    ps->bursts = {{0, 5}};
    // Adding the system alone must bring its renderer along.
    EXPECT_NE(fx->GetComponent<ParticleSystemRenderer>(), nullptr);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    Frame();
    // A lower bound is used because the steady rate may add to the burst.
    EXPECT_GE(ps->particleCount(), 5);
    Frame(49);  // 1 s: emission over
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "its last particles still live";
    // 26 x 0.02 s = 0.52 s, just over the 0.5 s lifetime, so even a particle emitted at the very
    // end has died.
    Frame(26);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Frame(5);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
    // Simulating moves the stopped system forward by 0.2 s and leaves it paused, so its particle
    // count must hold over the following frames until Play resumes it.
    ps->Simulate(0.2f);
    EXPECT_TRUE(ps->isPaused());
    int count = ps->particleCount();
    Frame(5);
    EXPECT_EQ(ps->particleCount(), count) << "a simulated system waits paused";
    ps->Play();
    Frame();
    EXPECT_TRUE(ps->isPlaying());
}

}  // namespace

namespace {

// The kind of a component is remembered per type; asked over and over, in mixed order, it
// stays what the type is.
TEST_F(LayoutAndTemplateTest, AComponentKindStaysWhatItsTypeIsAskedInAnyOrder) {
    using namespace engine;
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = GameObject::CreateUI("Item", canvas->transform());
    struct Case {
        Component* component;
        uint32_t kind;
    };
    // Images and texts carry the graphic bit together with their own, so the whole mask is
    // compared. A plain transform and a null pointer must both give 0.
    const std::vector<Case> cases = {
        {canvas->GetComponent<Canvas>(), detail::kUiCanvas},
        {go->AddComponent<Image>(), detail::kUiGraphic | detail::kUiImage},
        {go->AddComponent<CanvasGroup>(), detail::kUiCanvasGroup},
        {go->AddComponent<VerticalLayoutGroup>(), detail::kUiLayoutGroup},
        {go->AddComponent<ContentSizeFitter>(), detail::kUiSizeFitter},
        {go->AddComponent<LayoutElement>(), detail::kUiLayoutElement},
        {GameObject::CreateUI("Label", go->transform())->AddComponent<Text>(), detail::kUiGraphic | detail::kUiText},
        {go->transform(), 0},
        {nullptr, 0},
    };
    for (int round = 0; round < 3; ++round) {
        // There are nine cases, an odd number, so stepping by two modulo nine still visits each
        // one once: 0, 2, 4, 6, 8, 1, 3, 5, 7. With an even number of cases half of them would be
        // skipped in that round.
        for (size_t i = 0; i < cases.size(); ++i) {
            // Forwards, then backwards, then every other one first.
            const Case& c = cases[round == 1 ? cases.size() - 1 - i : round == 2 ? (i * 2) % cases.size() : i];
            SCOPED_TRACE("round " + std::to_string(round) + " case " + std::to_string(i));
            EXPECT_EQ(detail::UiKindOf(c.component), c.kind);
        }
    }
}

}  // namespace
