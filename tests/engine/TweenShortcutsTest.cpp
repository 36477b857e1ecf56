/*
 * Checks tweens that act on engine objects, driven by whole engine frames rather than by stepping
 * the tween system directly. Shortcuts such as Move and Fade bind a tween to a transform, rect or
 * component, the frame loop advances it, and the tests compare object state and callback counters
 * after a known time. A recurring rule is that a tween does not outlive its target: it ends
 * without running OnComplete or OnKill. FakeGroup supplies the alpha and fill that Fade and
 * FillAmount reach through the access interfaces.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/TweenAccess.h"

using namespace engine;

namespace {

class TweenEngineTest : public EngineTest {};

// A component with an alpha, as a canvas group or a widget would have.
class FakeGroup : public Behaviour, public AlphaAccess, public FillAccess {
public:
    float alpha = 1.0f;
    float fill = 0.0f;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float GetFillAmount() const override { return fill; }
    void SetFillAmount(float f) override { fill = f; }
};

TEST_F(TweenEngineTest, TweenOfADestroyedTargetIsKilledWithoutCallbacks) {
    GameObject* go = GameObject::Create("Chip");
    int updates = 0, completes = 0, kills = 0;
    Tween t = Tweens::Move(go->transform(), Vector3(10, 0, 0), 1.0f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    Frame();
    EXPECT_EQ(updates, 1);
    // The destroy is deferred, so the target still exists when the tweens step in the next frame
    // and updates reaches 2. The frame after that finds it gone, and the tween ends with no
    // further update.
    Object::Destroy(go);  // at the end of the next frame
    Frame();
    EXPECT_EQ(updates, 2);
    Frame();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);

    // Completing a tween whose target is already gone runs nothing either.
    GameObject* other = GameObject::Create("Other");
    Tween u = Tweens::Scale(other->transform(), 2.0f, 1.0f).OnComplete([&] { ++completes; });
    Object::DestroyImmediate(other);
    // Kill(true) would normally jump to the end value and run OnComplete. With the target gone
    // there is nothing to write to, so the counter stays at 0 and no error is logged.
    u.Kill(true);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TweenEngineTest, FrameLoopAdvancesTweensAndUnscaledOnesIgnoreTimeScale) {
    GameObject* go = GameObject::Create("Panel");
    Tweens::LocalMoveY(go->transform(), 100.0f, 1.0f).SetEase(Ease::Linear);
    GameObject* spinner = GameObject::Create("Spinner");
    Tweens::LocalRotate(spinner->transform(), Vector3(0, 0, 360), 3.0f, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetUpdate(true);
    // Half of the one-second linear move to 100 gives y = 50. The spinner turns 360 degrees in 3
    // s, which is 120 a second, whatever the time scale.
    Engine::RunFor(0.5);
    EXPECT_NEAR(go->transform()->localPosition().y, 50.0f, 1e-3f);
    Time::SetTimeScale(0.0f);
    Engine::RunFor(4.0);
    EXPECT_NEAR(go->transform()->localPosition().y, 50.0f, 1e-3f);
    // 4.5 s of unscaled time: one and a half turns, read back inside [0, 360).
    EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 180.0f, 0.05f);
    // LocalMoveY must write y alone and leave the other axes as they were.
    EXPECT_EQ(go->transform()->localPosition().x, 0.0f);
}

TEST_F(TweenEngineTest, TweenStartedInUpdateEndsBeforeAWaitOfTheSameLength) {
    struct Starter : Behaviour {
        bool doneAtWaitEnd = false;
        bool resumed = false;
        Tween tween;
        void Update() override {
            // Update runs every frame, so this guard keeps it to one tween and one routine. The
            // tween is started first, and both count one second from the same Update.
            if (tween.core()) return;
            tween = Tweens::Scale(transform(), 2.0f, 1.0f);
            StartCoroutine([this]() -> Routine {
                co_await WaitSeconds{1.0f};
                // Both flags are set without a suspension between them, so once RunUntil sees
                // resumed, doneAtWaitEnd is already final.
                resumed = true;
                doneAtWaitEnd = !tween.IsActive();
            });
        }
    };
    GameObject* go = GameObject::Create("Host");
    auto* s = go->AddComponent<Starter>();
    Engine::RunUntil([&] { return s->resumed; }, 3.0);
    EXPECT_TRUE(s->doneAtWaitEnd);
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-5f);
}

TEST_F(TweenEngineTest, RectAndAccessShortcuts) {
    GameObject* ui = GameObject::CreateUI("Tip");
    RectTransform* rt = ui->rectTransform();
    rt->SetAnchoredPosition(Vector2(5, -200));
    auto* group = ui->AddComponent<FakeGroup>();
    group->alpha = 0.0f;
    Tweens::AnchorPosY(rt, 0.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::SizeDelta(rt, Vector2(300, 40), 0.5f).SetEase(Ease::Linear);
    Tweens::Fade(group, 1.0f, 0.5f).SetEase(Ease::Linear);
    Tweens::FillAmount(group, 1.0f, 1.0f).SetEase(Ease::Linear);
    // Ten frames of 0.025 s make 0.25 s: half of the 0.5 s tweens and a quarter of the fill. So y
    // goes from -200 to -100, alpha reaches 0.5 and fill 0.25.
    Engine::RunFrames(10, 0.025);
    EXPECT_NEAR(rt->anchoredPosition().y, -100.0f, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().x, 5.0f, 1e-6f);
    EXPECT_NEAR(rt->sizeDelta().x, 200.0f, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(group->fill, 0.25f, 1e-4f);

    // Killing by the object finds the tweens of its transform and components.
    EXPECT_TRUE(Tweens::IsTweening(ui));
    // The four are the position, size, fade and fill tweens. Passing true also moves them to their
    // end values, which the next checks read.
    EXPECT_EQ(Tweens::Kill(ui, true), 4);
    EXPECT_NEAR(rt->anchoredPosition().y, 0.0f, 1e-6f);
    EXPECT_NEAR(group->fill, 1.0f, 1e-6f);
    EXPECT_FALSE(Tweens::IsTweening(ui));
}

TEST_F(TweenEngineTest, ShortcutsOnNullTargetsAreHarmless) {
    Tween t = Tweens::Move(nullptr, Vector3(1, 1, 1), 1.0f).OnComplete([] { FAIL(); });
    // A null target gives back an inactive handle, and neither Kill(true) nor a later frame may
    // reach the OnComplete above.
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    Frame();
}

TEST_F(TweenEngineTest, ResetDropsTweensWithoutCallbacks) {
    GameObject* go = GameObject::Create("A");
    int kills = 0;
    Tweens::Move(go->transform(), Vector3(1, 0, 0), 1.0f).OnKill([&] { ++kills; });
    float v = 0.0f;
    // This tween has no engine object behind it, so it shows that the reset drops free-standing
    // tweens as well as bound ones.
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).OnKill([&] { ++kills; });
    Engine::Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frame();
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(v, 0.0f);
}

}  // namespace

namespace {

// Neither tween is being advanced when its target goes: one is paused, the other has finished but
// stays alive with auto-kill off. Both must still be noticed and removed.
TEST_F(TweenEngineTest, PausedAndFinishedTweensOfADestroyedTargetAreKilledToo) {
    GameObject* paused = GameObject::Create("Paused");
    GameObject* finished = GameObject::Create("Finished");
    int callbacks = 0;
    Tween p = Tweens::LocalMoveX(paused->transform(), 5.0f, 1.0f).OnKill([&] { ++callbacks; });
    Tween f = Tweens::LocalMoveX(finished->transform(), 5.0f, 0.02f)
                  .SetAutoKill(false)
                  .OnKill([&] { ++callbacks; });
    auto waitP = p.WaitForCompletion();
    auto waitF = f.WaitForCompletion();
    p.Pause();
    Frame();
    // The rest only means something if both tweens are still alive here, so these checks stop the
    // test on failure.
    ASSERT_TRUE(f.IsComplete());
    ASSERT_TRUE(p.IsActive() && f.IsActive());
    Object::DestroyImmediate(paused);
    Object::DestroyImmediate(finished);
    Frame();
    EXPECT_FALSE(p.IsActive());
    EXPECT_FALSE(f.IsActive());
    EXPECT_TRUE(waitP->isDone()) << "a routine waiting on it goes on";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenEngineTest, WaitingForATweenInsideASequenceEndsWhenItEndsOrTheSequenceIsKilled) {
    GameObject* chip = GameObject::Create("Chip");
    struct Case {
        bool killSequence;
        // Frames until the wait is done. Played, the 0.1 s tween takes five; when the sequence is
        // killed before the third frame, the wait ends in that frame.
        int doneFrame;
    } cases[] = {{false, 5}, {true, 3}};
    for (const Case& c : cases) {
        Tween first = Tweens::LocalMoveX(chip->transform(), 5.0f, 0.1f);
        Sequence s = Tweens::NewSequence();
        s.Append(first).AppendInterval(1.0f);
        auto wait = first.WaitForCompletion();
        int start = Time::frameCount(), doneAt = -1;
        // The limit of ten frames keeps a wait that never ends from hanging the test; doneAt then
        // stays -1 and the check fails.
        for (int i = 1; i <= 10 && doneAt < 0; ++i) {
            if (c.killSequence && i == 3) s.Kill();
            Frame();
            if (wait->isDone()) doneAt = Time::frameCount() - start;
        }
        EXPECT_EQ(doneAt, c.doneFrame) << (c.killSequence ? "killed" : "played");
        // When played, the sequence still has its one-second interval to run, so it is killed
        // before the next case reuses the chip.
        s.Kill();
    }
}

}  // namespace
