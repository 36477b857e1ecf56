/*
 * Reads the spinner's angle after set numbers of frames and checks a steady turn, then checks the
 * report when no spinner is set.
 */
#include "core/components/PanelLoading.h"

#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class PanelLoadingTest : public ComponentTest {};

TEST_F(PanelLoadingTest, SpinsAFullTurnEveryThreeSecondsFromItsOwnAngle) {
    engine::GameObject* go = Build(R"({"name": "PanelLoading", "rect": {}, "components": [
        {"type": "PanelLoading", "rotateImg": "Spinner"}],
      "children": [{"name": "Spinner", "rect": {"rotation": [0, 0, 30]}}]})");
    ASSERT_NE(go, nullptr);
    engine::Transform* spinner = go->transform()->Find("Spinner");
    struct Case {
        int frames;  // since the panel was made, 0.02 s each
        float z;
    };
    // It starts in the first frame and turns 120 degrees a second.
    const Case cases[] = {{25, 90}, {50, 150}, {75, 210}, {150, 30}, {225, 210}, {1575, 210}};
    int done = 0;
    for (const Case& c : cases) {
        // Frame counts in the table are totals, so just the difference is run; the cases must stay
        // in rising order.
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(spinner->localEulerAngles().z, c.z, 0.2f) << c.frames;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PanelLoadingTest, WithoutASpinnerItReports) {
    engine::GameObject* go = Build(R"({"name": "PanelLoading", "rect": {}, "components": [{"type": "PanelLoading"}]})");
    ASSERT_NE(go, nullptr);
    Frame();
    EXPECT_TRUE(Logged("PanelLoading on \"PanelLoading\": no spinner image set"));
}

}  // namespace
