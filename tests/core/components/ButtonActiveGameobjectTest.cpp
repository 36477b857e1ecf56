/*
 * Drives a button through its selection states and checks which of two child objects is active.
 * Each test builds the button from a template, changes its state through the interactable flag or
 * pointer events, and runs a frame before looking. The normal and disabled states swap the
 * children, while highlighted and pressed leave them as they are.
 */
#include "core/components/ButtonActiveGameobject.h"

#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class ButtonActiveGameobjectTest : public ComponentTest {
protected:
    engine::GameObject* MakeButton() {
        return Build(R"({"name": "ButtonBuy", "rect": {}, "components": [
            {"type": "Image"},
            {"type": "ButtonActiveGameobject", "ObjNormalState": "On", "ObjDisabledState": "Off"}],
          "children": [{"name": "On", "rect": {}}, {"name": "Off", "rect": {}}]})");
    }
    // Reads the child's own active flag. The child must exist, as the result of Find is used
    // unchecked; a hidden child is still found.
    static bool Shown(engine::GameObject* root, const char* child) {
        return root->transform()->Find(child)->gameObject()->activeSelf();
    }
};

TEST_F(ButtonActiveGameobjectTest, ShowsOneObjectPerStateAndNoColourChange) {
    engine::GameObject* go = MakeButton();
    ASSERT_NE(go, nullptr);
    auto* button = go->GetComponent<ButtonActiveGameobject>();
    Frame();
    EXPECT_EQ(button->transition, engine::Selectable::Transition::None);
    EXPECT_TRUE(Shown(go, "On"));
    EXPECT_FALSE(Shown(go, "Off"));

    // The flag is a plain field, so the frame after each change gives the button its chance to
    // notice it and swap the objects.
    button->interactable = false;
    Frame();
    EXPECT_FALSE(Shown(go, "On"));
    EXPECT_TRUE(Shown(go, "Off"));

    button->interactable = true;
    Frame();
    EXPECT_TRUE(Shown(go, "On"));
    EXPECT_FALSE(Shown(go, "Off"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ButtonActiveGameobjectTest, HighlightAndPressChangeNothing) {
    engine::GameObject* go = MakeButton();
    ASSERT_NE(go, nullptr);
    auto* button = go->GetComponent<ButtonActiveGameobject>();
    Frame();
    // Hidden by hand; only a normal or disabled state would show it again.
    go->transform()->Find("On")->gameObject()->SetActive(false);
    engine::PointerEventData e;
    button->OnPointerEnter(e);
    Frame();
    // These state checks prove that the button really was highlighted and then pressed; without
    // them the hidden objects below would also pass if the events had been ignored.
    ASSERT_EQ(button->currentSelectionState(), engine::Selectable::SelectionState::Highlighted);
    button->OnPointerDown(e);
    Frame();
    ASSERT_EQ(button->currentSelectionState(), engine::Selectable::SelectionState::Pressed);
    EXPECT_FALSE(Shown(go, "On"));
    EXPECT_FALSE(Shown(go, "Off"));
}

// With no disabled object set, disabling still hides the normal one and logs no error for the one
// left out.
TEST_F(ButtonActiveGameobjectTest, ObjectsNotSetAreSkipped) {
    engine::GameObject* go = Build(R"({"name": "Bare", "rect": {}, "components": [
        {"type": "Image"}, {"type": "ButtonActiveGameobject", "ObjNormalState": "On"}],
      "children": [{"name": "On", "rect": {}}]})");
    ASSERT_NE(go, nullptr);
    auto* button = go->GetComponent<ButtonActiveGameobject>();
    Frame();
    button->interactable = false;
    Frame();
    EXPECT_FALSE(Shown(go, "On"));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
