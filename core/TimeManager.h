#pragma once
// Runs an action once after a delay, on the delayed-action object that the scenes provide
// (kept across scenes). Without that object the action is dropped. Game time, main thread.
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class TimeManager : public engine::Behaviour {
public:
    static inline engine::Ref<TimeManager> instance;

    static void DelayExcuteAction(float timeSec, std::function<void()> action);

protected:
    void Awake() override;

private:
    engine::Routine _DelayExcuteAction(float timeSec, std::function<void()> action);
};
