#pragma once
// Ticks while a scroll view moves: from each drag start, a tick every `speed` / |vertical
// velocity| seconds while the view moves at least 1 unit per second.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

class PlayScrollSound : public engine::Behaviour, public engine::IBeginDragHandler {
public:
    int speed = 100;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Coroutine curCoroutine;

    void OnBeginDrag(engine::PointerEventData& e) override;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("speed", &PlayScrollSound::speed);
    }

protected:
    void Start() override;

private:
    engine::Routine Tick();
};
