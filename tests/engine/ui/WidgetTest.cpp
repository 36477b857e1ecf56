/*
 * Drives toggles, sliders, input fields, drop-downs and buttons through simulated input and checks
 * both their state and the events they raise. Each test builds its widgets on a fresh canvas,
 * attaches listeners that append to local vectors, and runs a frame before the first input.
 * Clicks, text and keys are queued and take effect only when a frame runs, so expectations follow
 * a `Click` or `Frame` call. Direct setter calls are checked without a frame in between.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class WidgetTest : public UiTest {
protected:
    // Builds a background that takes the pointer and a check mark that shows the state. The check
    // mark is no raycast target, so a click on it reaches the toggle's own image. The start state
    // is set without notifying, and the group is joined last.
    Toggle* MakeToggle(const char* name, GameObject* parent, Vector2 at, ToggleGroup* group, bool on) {
        Image* bg = MakeImage(name, parent, at, {60, 60});
        Image* check = MakeImage("Checkmark", bg->gameObject(), {0, 0}, {40, 40});
        check->raycastTarget = false;
        auto* t = bg->gameObject()->AddComponent<Toggle>();
        t->graphic = check;
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        return t;
    }
};

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", canvas, {-100, 0}, group, true);
    Toggle* b = MakeToggle("B", canvas, {100, 0}, group, false);
    std::vector<std::string> changes;
    a->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("A") + (on ? "1" : "0")); });
    b->onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("B") + (on ? "1" : "0")); });
    Frame();

    // B spans 70 to 130 units right of the centre, clear of A, so this click hits B alone. The
    // group turns A off in response, and the expected order has A's "off" event before B's "on".
    Click(At({100, 0}));
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->graphic->enabled());
    EXPECT_TRUE(b->graphic->enabled());
    std::vector<std::string> expected{"A0", "B1"};
    EXPECT_EQ(changes, expected);

    // Switching the only one on off is not allowed.
    Click(At({100, 0}));
    EXPECT_TRUE(b->isOn());
    // With this flag set, the same click that was refused above now leaves the group with no
    // toggle on.
    group->allowSwitchOff = true;
    Click(At({100, 0}));
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, SliderFollowsThePointerAndPlacesItsFill) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* bg = MakeImage("Slider", canvas, {0, 0}, {400, 40});
    GameObject* area = MakeRect("Fill Area", bg->gameObject(), {0, 0}, {400, 40});
    Image* fill = MakeImage("Fill", area, {0, 0}, {0, 0}, Color(0, 1, 0, 1));
    fill->rectTransform()->SetAnchoredPosition({0, 0});
    auto* slider = bg->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill->rectTransform();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    Frame();

    Click(At({100, 0}));  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 8);  // 7.5 rounds to the even 8
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.8f);
    // Out-of-range values are clamped: 25 becomes the maximum, 10, and listeners receive the
    // clamped value. The silent set to 2 moves the slider to 2 / 10 = 0.2 but adds nothing to
    // `values`.
    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValueWithoutNotify(2);
    std::vector<float> expected{8, 10};
    EXPECT_EQ(values, expected);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.2f);
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWithinItsRules) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* box = MakeImage("Input", canvas, {0, 0}, {300, 60});
    auto* label = MakeRect("Text", box->gameObject(), {0, 0}, {280, 50})->AddComponent<Text>();
    label->raycastTarget = false;
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = label;
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    std::vector<std::string> ends;
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
    Frame();

    Input::QueueText("12a3-45");
    Frame();
    EXPECT_TRUE(field->text().empty()) << "not focused yet";
    Click(At({0, 0}));
    EXPECT_TRUE(field->isFocused());
    // The leading minus, 1 and 2 are taken, "a" is dropped, 3 fits, and the second minus is not
    // allowed inside a number. That makes four characters, the limit, so 4 and 5 are refused.
    Input::QueueText("-12a3-45");
    Frame();
    EXPECT_EQ(field->text(), "-123");
    // Two backspaces cut "-123" to "-1", then 9 is appended.
    Input::QueueText("\b\b9");
    Frame();
    EXPECT_EQ(field->text(), "-19");
    Input::QueueText("\n");
    Frame();
    EXPECT_FALSE(field->isFocused());
    std::vector<std::string> expected{"-19"};
    EXPECT_EQ(ends, expected);
    EXPECT_EQ(label->text, "-19");

    // Escape ends the entry and gives back the old text.
    Click(At({0, 0}));
    // "-19" has three characters, so one more digit still fits the limit of 4.
    Input::QueueText("5");
    Frame();
    EXPECT_EQ(field->text(), "-195");
    Input::QueueKeyPress(KeyCode::Escape);
    Frame();
    EXPECT_EQ(field->text(), "-19");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(WidgetTest, DropdownOpensAListAndChoosesARow) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* box = MakeImage("Dropdown", canvas, {0, 200}, {300, 50});
    auto* caption = MakeRect("Label", box->gameObject(), {0, 0}, {280, 50})->AddComponent<Text>();
    caption->raycastTarget = false;
    auto* dd = box->gameObject()->AddComponent<Dropdown>();
    dd->captionText = caption;
    dd->AddOptions({"1 - 1", "1 - 2", "1 - 3"});
    std::vector<int> chosen;
    dd->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    Frame();
    EXPECT_EQ(caption->text, "1 - 1");

    Click(At({0, 200}));
    ASSERT_TRUE(dd->IsExpanded());
    ASSERT_EQ(dd->ListRows().size(), 3u);
    Frame();
    // Rows are 50 units high below the drop-down: the third one's centre is 150 lower.
    Click(At({0, 200 - 150}));
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(caption->text, "1 - 3");
    std::vector<int> expected{2};
    EXPECT_EQ(chosen, expected);

    // A click beside the open list only closes it.
    Click(At({0, 200}));
    ASSERT_TRUE(dd->IsExpanded());
    Frame();
    // The box's lower edge is at 175 and three rows of 50 reach down to 25, so -400 is well
    // outside the list.
    Click(At({0, -400}));
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
}

TEST_F(WidgetTest, SelectableStateShowsOnItsGraphic) {
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeButton("B", canvas, {0, 0}, {100, 100}, &clicks);
    Frame();
    // `MakeButton` sets no target graphic; the button must have found one itself by now.
    Graphic* g = b->targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->stateTint, b->colors.normalColor);
    b->interactable = false;
    Frame();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(g->stateTint, b->colors.disabledColor);
    // The press is only queued here, so the button is interactable again by the time the frame
    // handles it. No release is queued, which keeps the button in the pressed state for the checks
    // below.
    Input::QueuePointerDown(At({0, 0}));
    b->interactable = true;
    Frame();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(g->stateTint, b->colors.pressedColor);
}

}  // namespace
