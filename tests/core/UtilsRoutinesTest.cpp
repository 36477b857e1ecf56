#include <gtest/gtest.h>

#include <cmath>

#include "CoreEngineFixture.h"
#include "core/Utils.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

class RoutineHost : public engine::Behaviour {};

class UtilsRoutinesTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        host = engine::GameObject::Create("RoutineHost")->AddComponent<RoutineHost>();
    }
    RoutineHost* host = nullptr;
};

}  // namespace

TEST_F(UtilsRoutinesTest, WaitForNeedsAnUnbrokenRunOfTrueFrames) {
    // 0.1 s frames; the condition must hold over more than 0.25 s, so on three frames in a row.
    std::vector<bool> script = {true, true, false, true, true, true, true, true};
    int frame = 0;
    int endedOn = -1;
    host->StartCoroutine([&]() -> engine::Routine {
        co_await Utils::WaitFor([&] { return script[static_cast<size_t>(frame)]; }, 0.25f);
        endedOn = frame;
    });
    for (frame = 1; frame < 8 && endedOn < 0; ++frame) engine::Engine::RunFrame(0.1);
    // Frames 0-1 count, frame 2 fails and starts again, frames 3, 4, 5 end it.
    EXPECT_EQ(endedOn, 5);
}

TEST_F(UtilsRoutinesTest, WaitForCountsUnscaledTime) {
    engine::Time::SetTimeScale(0.0f);
    bool done = false;
    host->StartCoroutine([&]() -> engine::Routine {
        co_await Utils::WaitFor([] { return true; }, 0.25f);
        done = true;
    });
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(0.1);
    EXPECT_TRUE(done);
}

TEST_F(UtilsRoutinesTest, LookAtTargetTurnsUpAlongTheMotion) {
    engine::Ref<engine::GameObject> item = engine::GameObject::Create("Item");
    host->StartCoroutine(Utils::LookAtTarget(item, 1.0f));
    for (int i = 0; i < 5; ++i) {
        // Moving right: the up axis turns to +x, a z rotation of -90 degrees (270).
        item->transform()->SetPosition(item->transform()->position() + engine::Vector3(10, 0, 0));
        engine::Engine::RunFrame(0.1);
    }
    EXPECT_NEAR(item->transform()->localEulerAngles().z, 270.0f, 0.01f);
    engine::Vector3 up = item->transform()->up();
    EXPECT_NEAR(up.x, 1.0f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
}
