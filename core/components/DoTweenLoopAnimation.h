#pragma once
// Plays the tween animation of its object again from its beginning every `delay` seconds,
// for as long as the object lives. Without a tween animation on the object it does nothing.
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class DoTweenLoopAnimation : public engine::Behaviour {
public:
    float delay = 0.0f;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("delay", &DoTweenLoopAnimation::delay);
    }

protected:
    void Start() override;

private:
    engine::Routine Loop();
};
