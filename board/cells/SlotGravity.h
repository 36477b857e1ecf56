#pragma once
// The gravity mover of a cell: hands its resting chip on to the next free cell in the drop
// direction, or slides it diagonally into a shadowed cell nothing else will fill.
#include <array>
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class Chip;
class Slot;
class SlotForChip;

class SlotGravity : public engine::Behaviour {
public:
    engine::Ref<Chip> chip;
    bool shadow = false;
    engine::Ref<Slot> slot;
    engine::Ref<SlotForChip> slotForChip;

    SlotGravity();

    bool GravityReaction();
    void SlideLeft();
    void SlideRight();
    void Shading();
    static void Reshading();
    // The board-wide flag Shading writes.
    static bool ComputeShadow();

protected:
    void Awake() override;
    void Start() override { Shading(); }
    void Update() override { GravityReaction(); }

private:
    bool Slide(Slot* target);

    // The cell and holder on this mover's own object: they live exactly as long as it does,
    // so the per-frame pass reads them without a handle look-up.
    Slot* cell_ = nullptr;
    SlotForChip* holder_ = nullptr;

    // A pass that ended at rest (no chip, a chip that cannot move, or one between full cells)
    // read only ticked fields: while the board clock stands at restAt_ the next pass would end
    // the same way. What the clock cannot see is a chip that closed a way being destroyed:
    // those chips are kept here and must still be there.
    void RestAt(const Slot* down, const Slot* left, const Slot* right);
    bool StillAtRest() const;
    uint64_t restAt_ = 0;
    std::array<engine::Ref<Chip>, 3> restChips_{};
};
