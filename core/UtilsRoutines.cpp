/*
 * Two coroutines stepped once a frame: one waits until a condition has held without a break for a
 * given time, the other turns a flying object to face along its path.
 */
#include <cmath>

#include "core/Utils.h"
#include "engine/Time.h"
#include "engine/Transform.h"

engine::Routine Utils::WaitFor(std::function<bool()> Action, float delay) {
    double sum = 0.0;
    for (;;) {
        if (Action && Action())
            sum += engine::Time::unscaledDeltaTime();
        else
            sum = 0.0;
        // One false frame resets the sum, and an empty Action counts as false. The sum must exceed
        // the delay, not just reach it.
        if (sum > delay) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine Utils::LookAtTarget(engine::Ref<engine::GameObject> objThrowItem, float throwFlyingTime) {
    if (!objThrowItem) co_return;
    float elapsed = 0.0f;
    engine::Vector3 last = objThrowItem->transform()->position();
    co_await engine::NextFrame{};
    for (;;) {
        if (!objThrowItem) co_return;
        engine::Transform* t = objThrowItem->transform();
        float dt = engine::Time::deltaTime();
        elapsed += dt;
        engine::Vector3 pos = t->position();
        // A frame with no elapsed time is skipped, as it would divide by zero.
        if (dt > 0.0f) {
            engine::Vector3 velocity = (pos - last) / dt;
            engine::Vector3 ahead = t->InverseTransformPoint(pos + velocity);
            float a = std::atan2(ahead.x, ahead.y);
            engine::Vector3 e = t->localEulerAngles();
            // Radians to degrees: a point straight to the local right gives 90, so z drops by 90
            // and the up axis swings onto the path.
            t->SetLocalEulerAngles({e.x, e.y, e.z - a * 57.29578f});
        }
        last = pos;
        if (elapsed >= throwFlyingTime) co_return;
        co_await engine::NextFrame{};
    }
}
