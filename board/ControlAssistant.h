#pragma once
// The board input, published in `main`: the mouse (or a touch the engine reports as the
// mouse) presses a chip, a swipe of 30 pixels within 45 degrees of a side swaps it with that
// neighbour, and a tapped chip stays selected for `waitingLimitTime` so that a tap on a
// neighbour swaps the two.
#include "core/Utils.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
}
class CandyChip;
class Chip;
class Slot;

class ControlAssistant : public engine::Behaviour {
public:
    static inline engine::Ref<ControlAssistant> main;
    static constexpr float swipeLength = 30.0f;

    engine::Ref<engine::Camera> controlCamera;
    engine::Ref<Chip> pressedChip;
    engine::Ref<CandyChip> pressedCandyChip;
    engine::Vector2 pressPoint{};
    bool firstTap = false;
    float waitingTimeAfterFirstTap = 0;
    float waitingLimitTime = 1.0f;
    float WaitingKeyTime = 0;
    int WaitingKeyDepth = 0;
    bool PauseControl = false;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("controlCamera", &ControlAssistant::controlCamera);
        f.Field("waitingLimitTime", &ControlAssistant::waitingLimitTime);
    }

    // A press at a screen point on `chip` (null: nothing under the point).
    void Press(Chip* chip, engine::Vector2 point);
    // The swipe check with the offset from the press point, in screen pixels.
    void CheckSwap(engine::Vector2 move);
    // A swiped candy chip swaps with a piece it mixes with, else rolls toward `side`.
    void RollOrSwapCandy(Chip* candy, Slot* s, Side side);
    void OnTimerAfterFirstTap();
    void ReleasePressedChip();
    // The cell under the mouse, or null.
    Slot* GetSlotFromTouch() const;
    // The chip and cell under a screen point; false when nothing is hit.
    bool HitTest(engine::Vector2 screen, Chip** chip, Slot** slot) const;

protected:
    void Awake() override { main = this; }
    void OnEnable() override { WaitingKeyTime = 0; }
    void Update() override;
    void OnDestroy() override {
        if (main.Get() == this) main = nullptr;
    }

private:
    void DecktopUpdate2();
    void CheckCantSwapOfDesktop();
    bool Gates() const;
};
