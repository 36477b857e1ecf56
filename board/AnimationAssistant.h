#pragma once
// The board's swap animator, published in `main` when it wakes: the player's swap of two
// chips with its gates and swap back, the instant exchange of the shuffles and the shake of a
// chip that cannot move, and the teleport pass.
#include <functional>
#include <utility>

#include "core/Utils.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class Chip;
class GameMain;
class Slot;

class AnimationAssistant : public engine::Behaviour {
public:
    static inline engine::Ref<AnimationAssistant> main;
    bool forceSwap = false;
    float swapDuration = 0.2f;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("forceSwap", &AnimationAssistant::forceSwap);
        f.Field("swapDuration", &AnimationAssistant::swapDuration);
    }

    bool Swaping() const { return swaping_; }
    // Starts the swap routine while the level is in play.
    void SwapTwoItem(Chip* a, Chip* b, Side swapDirection);
    engine::Routine SwapTwoItemRoutine(engine::Ref<Chip> a, engine::Ref<Chip> b, Side swapDirection);
    void SwapTwoItemNow(Chip* a, Chip* b);
    // Ends every swap at once (the board they move on is being rebuilt).
    void StopSwaps();
    // The two colours a mix of a (swiped) and b is given, first one first.
    static std::pair<int, int> MixColours(const Chip& a, const Chip& b);
    void ShakeChip(Chip* chip);
    // The teleport pass of a chip to `target` (shrink, lightning, grow back there).
    void TeleportChip(Chip* chip, Slot* target);
    engine::Routine TeleportChipRoutine(engine::Ref<Chip> chip, engine::Ref<Slot> target);

    // A swap starts and ends the session's turn; the session sits above the animator and
    // fills these when it wakes.
    struct TurnSteps {
        std::function<void(GameMain& session)> start;
        std::function<void(GameMain& session, bool passToBossTurn)> end;
    };
    static inline TurnSteps turnSteps;

protected:
    void Awake() override { main = this; }
    void Start() override;
    void OnDestroy() override {
        if (main.Get() == this) main = nullptr;
    }

private:
    // The routine's nine gates; true when the swap may start.
    bool PassGates(Chip* a, Chip* b) const;
    bool swaping_ = false;
};
