/*
 * Presses a button wired by its template to the link component, once with a help address in the
 * shared server data and once without, and checks the error lines.
 */
#include "core/components/ButtonLinkToCSUrl.h"

#include "core/ServerDataTable.h"
#include "engine/ui/Selectable.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class ButtonLinkToCSUrlTest : public ComponentTest {
protected:
    engine::Button* MakeButton() {
        // The onClick entry names the object, here the button's own as \".\", then the component
        // and its method.
        engine::GameObject* go = Build(R"({"name": "ButtonHelp", "rect": {}, "components": [
            {"type": "Image"}, {"type": "ButtonLinkToCSUrl"},
            {"type": "Button", "onClick": [".:ButtonLinkToCSUrl.OnPressButton"]}]})");
        // A failed build is passed on as null because gtest's ASSERT macros need a function
        // returning void; the tests assert on the result instead.
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
};

TEST_F(ButtonLinkToCSUrlTest, PressOpensTheHelpAddress) {
    ServerDataTable::Instance()->faqCsUrl = "https://help.vexmarrow.example/faq";
    engine::Button* button = MakeButton();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    EXPECT_TRUE(errors.empty());
}

TEST_F(ButtonLinkToCSUrlTest, NoAddressIsReported) {
    // The server data is a shared instance, so each test sets the address it needs instead of
    // relying on what another left there.
    ServerDataTable::Instance()->faqCsUrl.clear();
    engine::Button* button = MakeButton();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("ButtonLinkToCSUrl: no customer-service address in the settings"));
}

}  // namespace
