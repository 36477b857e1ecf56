#pragma once
// The opening and closing tweens of one panel. When created it orders each list by start
// delay, largest first, and leaves every tween disabled at its start value; a play call
// rewinds and enables the tweens of one list, which plays them. Missing entries are skipped.
#include <vector>

#include "core/components/TweenComponent.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UITweenList : public engine::Behaviour {
public:
    std::vector<engine::Ref<TweenComponent>> m_listTweenOpen;
    std::vector<engine::Ref<TweenComponent>> m_listTweenClose;

    const std::vector<engine::Ref<TweenComponent>>& listTweenOpen() const { return m_listTweenOpen; }

    void PlayTweenListOpen();
    void PlayTweenListClose();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("m_listTweenOpen", &UITweenList::m_listTweenOpen);
        f.Field("m_listTweenClose", &UITweenList::m_listTweenClose);
        f.Method("PlayTweenListOpen", &UITweenList::PlayTweenListOpen);
        f.Method("PlayTweenListClose", &UITweenList::PlayTweenListClose);
    }

protected:
    void Awake() override;
};
