#pragma once
// The hook chip animation clips call by name.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
}

class ChipAnimationEvent : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> aniComponent;
    // Cross-fades to the named clip over 0.2 s.
    void PlayAnimation(const std::string& name);
    template <class F>
    static void DescribeFields(F& f) {
        f.Method("PlayAnimation", &ChipAnimationEvent::PlayAnimation);
    }
};
