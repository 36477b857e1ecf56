#pragma once
// Plays the opening or closing tweens of several panels at once, in list order.
#include <vector>

#include "core/components/UITweenList.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UITweenListPlayer : public engine::Behaviour {
public:
    std::vector<engine::Ref<UITweenList>> arrUITweenList;

    void PlayTweenListOpen();
    void PlayTweenListClose();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("arrUITweenList", &UITweenListPlayer::arrUITweenList);
        f.Method("PlayTweenListOpen", &UITweenListPlayer::PlayTweenListOpen);
        f.Method("PlayTweenListClose", &UITweenListPlayer::PlayTweenListClose);
    }
};
