/*
 * Checks how queued pointer, key and text events become the state that Input reports frame by
 * frame. The tests queue events first and then call Frame, because the edges, positions and text
 * they read come off the queue as frames run. Events that would hide one another, such as a press
 * and its release, are spread over successive frames, each with the position it was queued with.
 * Held state lives in Input itself, and Engine::Reset clears it.
 */
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"

using namespace engine;

namespace {

class InputTest : public UiTest {};

TEST_F(InputTest, PressAndReleaseQueuedTogetherAreSeenOnFramesOfTheirOwn) {
    Input::QueuePointerDown({100, 200});
    Input::QueuePointerUp({100, 200});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchFollowsTheHeldButton) {
    Input::QueuePointerDown({10, 10});
    Frame();
    // This frame brings no new event, so the touch ages to Stationary before the move is queued.
    // The delta is then taken from (10, 10): 40 - 10 = 30 and 50 - 10 = 40.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::QueuePointerMove({40, 50});
    Frame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(30, 40));
    EXPECT_EQ(t.position, Vector2(40, 50));
    // Began is also the phase of a default touch, so a phase alone does not prove that a finger is
    // down; touchCount does.
    EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began) << "out of range gives a default touch";
}

TEST_F(InputTest, KeysAndTypedText) {
    // One call queues both halves of the press, which is why the down edge shows in the first
    // frame and the up edge in the second.
    Input::QueueKeyPress(KeyCode::Escape);
    Input::QueueText("ab");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::inputString(), "");  // the text waits behind the key's release
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "ab");
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, ResetForgetsHeldState) {
    Input::QueuePointerDown({1, 1});
    Input::QueueKey(KeyCode::A, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // No frame runs after the reset, so held buttons, keys and touches must be gone at once.
    Engine::Reset();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseAreSeenWhereTheyHappened) {
    // A press at one place and a release at another, all queued within one long frame.
    Input::QueuePointerDown({10, 20});
    Input::QueuePointerUp({300, 400});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));

    // Two taps at two places during one stalled frame stay two taps at their places.
    Input::QueuePointerDown({50, 50});
    Input::QueuePointerUp({50, 50});
    Input::QueuePointerDown({500, 900});
    Input::QueuePointerUp({500, 900});
    std::vector<std::pair<std::string, Vector3>> seen;
    // Four queued events need four frames; the position is recorded beside each edge, so a merged
    // or misplaced tap would show up in the comparison.
    for (int i = 0; i < 4; ++i) {
        Frame();
        seen.emplace_back(Input::GetMouseButtonDown(0) ? "down" : Input::GetMouseButtonUp(0) ? "up" : "-",
                          Input::mousePosition());
    }
    std::vector<std::pair<std::string, Vector3>> expected{
        {"down", {50, 50, 0}}, {"up", {50, 50, 0}}, {"down", {500, 900, 0}}, {"up", {500, 900, 0}}};
    EXPECT_EQ(seen, expected);
}

}  // namespace
