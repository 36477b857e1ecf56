/*
 * Drives a vertical ScrollRect with queued pointer input and checks where its content ends up, how
 * fast it moves and what it reports. The fixture builds the view, hooks up a listener that gathers
 * reported positions and runs one frame. Tests then pick a movement type, drag with a frame after
 * each pointer event, and read the content's y. That y grows from 0 at the top of the column to
 * 800 at its bottom, while the normalized position falls from 1 to 0.
 */
#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// A 400 x 400 view over a 400 x 1200 column, scrolling vertically.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto [view, viewContent] = MakeMaskedView({400, 400});
        content = viewContent;
        content->SetSizeDelta({0, 1200});
        content->SetAnchoredPosition({0, 0});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2 p) { reported.push_back(p.y); });
        Frame();
    }

    // Drags from the view's centre by `dy` pixels in `steps` frames, then lets go. The first
    // move passes the drag threshold; the content follows the pointer from there.
    void Drag(float dy, int steps) {
        Vector2 press = At({0, 0});
        Input::QueuePointerDown(press);
        Frame();
        // The 11 pixels spent on the threshold are not part of the scroll: Drag(300, 6) is
        // expected to move the content by 300, not 311.
        Vector2 start(press.x, press.y + (dy >= 0 ? 11 : -11));
        Input::QueuePointerMove(start);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // Worked out from `start` each time, so rounding does not add up and the last step
            // lands on start + dy: 300 in 6 steps gives 50, 100 and so on to 300.
            Input::QueuePointerMove({start.x, start.y + dy * i / steps});
            Frame();
        }
        Input::QueuePointerUp({start.x, start.y + dy});
        Frame();
    }

    float y() const { return content->anchoredPosition().y; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<float> reported;
};

TEST_F(ScrollRectTest, ClampedMovementStopsAtBothEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    Drag(300, 6);
    EXPECT_NEAR(y(), 300, 0.01f);
    // 300 is already scrolled, so 2000 more would pass the range of 1200 - 400 = 800 and the clamp
    // decides the result.
    Drag(2000, 10);
    EXPECT_NEAR(y(), 800, 0.01f) << "the bottom of the column meets the bottom of the view";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    Drag(-5000, 10);
    EXPECT_NEAR(y(), 0, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollRectTest, ElasticMovementSpringsBackAfterRelease) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    scroll->inertia = false;
    Drag(-300, 6);  // pull the top down past its end
    EXPECT_LT(y(), 0);
    EXPECT_GT(y(), -300) << "dragging past the end moves less than the pointer";
    Frame(50);
    EXPECT_NEAR(y(), 0, 0.01f);
    EXPECT_EQ(scroll->velocity(), Vector2());
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndSlowsDown) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Inertia keeps its default here. A drag of 200 uses a quarter of the 800 range and leaves 600
    // to coast through.
    Drag(200, 4);
    float atRelease = y();
    float v1 = scroll->velocity().y;
    EXPECT_GT(v1, 0);
    Frame(5);
    EXPECT_GT(y(), atRelease);
    float v2 = scroll->velocity().y;
    EXPECT_LT(v2, v1);
    scroll->StopMovement();
    float stopped = y();
    Frame(5);
    EXPECT_FLOAT_EQ(y(), stopped);
}

TEST_F(ScrollRectTest, NormalizedPositionAndValueChanged) {
    // Counted from the bottom: 0.25 puts the content at (1 - 0.25) * 800 = 600.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(y(), 600, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    // Drops the reports made so far, so that the one caused by the call above is counted alone.
    reported.clear();
    Frame();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 0.25f, 1e-4f);
    Frame(3);
    EXPECT_EQ(reported.size(), 1u) << "nothing moved, nothing reported";
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewCannotScroll) {
    content->SetSizeDelta({0, 100});
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag(300, 5);
    EXPECT_NEAR(y(), 0, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
}

TEST_F(ScrollRectTest, ViewAtRestOnAScaledCanvasReportsNothing) {
    // A phone screen: the canvas is scaled and the view sits at an uneven place on it.
    Device::SetScreenSize(1080, 2340);
    GameObject* canvas = MakeCanvas("Scaled");
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    Image* view = MakeImage("View", canvas, {37.3f, -121.7f}, {413.7f, 389.1f});
    GameObject* contentObj = GameObject::CreateUI("Content", view->transform());
    RectTransform* c = contentObj->rectTransform();
    c->SetAnchorMin({0, 1});
    c->SetAnchorMax({1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, 1234.5f});
    auto* s = view->gameObject()->AddComponent<ScrollRect>();
    s->content = c;
    s->horizontal = false;
    int changes = 0;
    s->onValueChanged.AddListener([&changes](Vector2) { ++changes; });
    for (float end : {1.0f, 0.0f, 0.37f}) {
        SCOPED_TRACE(end);
        for (auto type : {ScrollRect::MovementType::Elastic, ScrollRect::MovementType::Clamped}) {
            s->movementType = type;
            s->SetVerticalNormalizedPosition(end);
            Frame(30);
            Vector2 rest = c->anchoredPosition();
            // Going to `end` raises reports of its own, so the count restarts only once 30 frames
            // have let the view settle.
            changes = 0;
            Frame(30);
            EXPECT_EQ(changes, 0) << "a view at rest reports no movement";
            EXPECT_EQ(c->anchoredPosition(), rest);
            EXPECT_EQ(s->velocity(), Vector2());
        }
    }
}

}  // namespace
