/*
 * Plays tween animations built from templates and checks when they move, restart and stop. The
 * loop component restarts the animation on the same object after each delay, counted from start to
 * start and not from the animation's end. Positions are read after a counted number of 0.02 s
 * frames. The last test uses the animation alone, held until it is told to play.
 */
#include "core/components/DoTweenLoopAnimation.h"

#include "core/components/TweenAnimation.h"
#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class DoTweenLoopAnimationTest : public ComponentTest {};

// Ease 1 is linear; a half-second move 100 units to the right, restarted every 2 s.
const char* kLoopingArrow = R"({"name": "Arrow", "components": [
    {"type": "TweenAnimation", "animationType": 2, "endValueV3": [100, 0, 0], "duration": 0.5, "easeType": 1},
    {"type": "DoTweenLoopAnimation", "delay": 2}]})";

TEST_F(DoTweenLoopAnimationTest, RestartsTheAnimationEveryDelayForever) {
    engine::GameObject* go = Build(kLoopingArrow);
    ASSERT_NE(go, nullptr);
    auto x = [&] { return go->transform()->localPosition().x; };
    // The move takes 25 frames, so after 30 it is over and the arrow waits at its end value.
    Frames(30);
    EXPECT_FLOAT_EQ(x(), 100.0f);
    Frames(70);  // 2 s
    EXPECT_FLOAT_EQ(x(), 100.0f);
    Frames(2);  // restarted 2 s after the start
    // A linear move of 100 units in 25 frames covers 4 a frame, so a value between 0 and 20 means
    // the animation began again within the last few frames.
    EXPECT_LT(x(), 20.0f);
    EXPECT_GT(x(), 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(x(), 100.0f);
    // Frame 202 in all, just past the second restart at 4 s, which shows that the loop goes on
    // after its first round.
    Frames(70);
    EXPECT_LT(x(), 20.0f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DoTweenLoopAnimationTest, EndsWithItsObject) {
    engine::GameObject* go = Build(kLoopingArrow);
    ASSERT_NE(go, nullptr);
    Frames(10);
    engine::Object::Destroy(go);
    // Four seconds is two more delays: a restart still pending for the destroyed object would show
    // up here.
    Frames(200);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DoTweenLoopAnimationTest, WithoutAnAnimationItDoesNothing) {
    engine::GameObject* go = Build(R"({"name": "Plain", "components": [{"type": "DoTweenLoopAnimation", "delay": 0.1}]})");
    ASSERT_NE(go, nullptr);
    Frames(20);
    EXPECT_EQ(go->transform()->localPosition().x, 0.0f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(DoTweenLoopAnimationTest, AnimationWithoutAnythingToAnimateReportsOnce) {
    engine::GameObject* go = Build(R"({"name": "Plain", "components": [
        {"type": "TweenAnimation", "animationType": 7}, {"type": "DoTweenLoopAnimation", "delay": 0.1}]})");
    ASSERT_NE(go, nullptr);
    // 0.6 s covers several delays of 0.1 s, yet the failure is logged a single time.
    Frames(30);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("TweenAnimation on \"Plain\": fade on an object with nothing to fade"));
}

TEST_F(DoTweenLoopAnimationTest, AnimationHeldUntilPlayedAndRewound) {
    engine::GameObject* go = Build(R"({"name": "Badge", "components": [
        {"type": "TweenAnimation", "animationType": 5, "endValueV3": [2, 2, 1], "duration": 0.2,
         "easeType": 1, "autoPlay": false}]})");
    ASSERT_NE(go, nullptr);
    auto* anim = go->GetComponent<TweenAnimation>();
    Frames(20);
    EXPECT_EQ(go->transform()->localScale().x, 1.0f);
    anim->Play();
    Frames(10);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2.0f);
    anim->Rewind();
    // Rewinding puts the scale back at once, without a frame, and the frames after it show that
    // the animation does not start again by itself.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
