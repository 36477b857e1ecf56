/*
 * Declares a chip whose form is held in fields: subType selects the chameleon behaviour, and
 * increaseMoveCount makes its destruction hand out five moves.
 */
#pragma once
// The plain coloured chip, with its chameleon and plus-five-moves forms.
#include "board/chips/Chip.h"

enum class SimpleChipSubType : int { None = 0, Chameleon = 1 };

class SimpleChip : public Chip {
public:
    SimpleChipSubType subType = SimpleChipSubType::None;
    bool haveOCCToken = false;
    // In seconds, the life of the colour-change effect. DoDynamic waits 0.4 less than this, so the
    // value should stay above 0.4.
    float chameleonChangeDelay = 1.0f;
    bool increaseMoveCount = false;
    engine::Ref<engine::GameObject> ObjChameleonIdle;

    template <class F>
    static void DescribeFields(F& f) {
        Chip::DescribeFields(f);
        f.Field("increaseMoveCount", &SimpleChip::increaseMoveCount);
        f.Field("chameleonChangeDelay", &SimpleChip::chameleonChangeDelay);
    }

    SimpleChip() { chipType = ChipType::SimpleChip; }
    void SetPowerupChameleon();
    virtual void DoDynamic();
    void AttachOCCToken() {}
    void OnDespawned() override;

protected:
    engine::Routine DestroyChipFunction() override;
};
