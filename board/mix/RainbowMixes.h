#pragma once
// The mixes of a rainbow chip: with a plain chip (or crushed) it clears one colour, with a
// special it turns one colour into that special and fires them, with another rainbow it
// clears the board ring by ring (also the candy pack booster's burst).
#include <vector>

#include "board/mix/BombMixEffect.h"

class BlockInterface;

// The colour clear. Crushed rainbow chips run it too, with the crushing colour as targetId.
class RainbowChipMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override;
    void StartMixEffectWithoutRainbowEffect() { StartMixEffect(); }

    // A piece a rainbow may pick: alive, not leaving, on a cell that can be crushed (or on
    // none). Mix pieces are never picked: they carry their colour only as a crush source.
    static bool IsCandidate(const Chip* c);
    // The colour with the most candidates (plain chips only when asked); ties keep the lower
    // id; -1 when there is none.
    static int MostFrequentColour(bool plainOnly);
    // Every candidate of the colour (the most frequent one for -1), specials included unless
    // plainOnly, in board order.
    static std::vector<Chip*> FindTargets(int colour, bool plainOnly);
    // Flight time of a throw over d cells; past the board's diagonal it stays at the longest.
    static float ThrowTime(float d);
    static float ThrowScale(float d);

private:
    engine::Routine Run();
};

// Rainbow + bomb, line bomb or candy: the colour's plain chips become that special; the
// specials of that kind already on the board fire first, then the new ones.
class RainbowBombMixEffect : public BombMixEffect {
public:
    Powerup targetBomb = Powerup::SimpleBomb;

    template <class F>
    static void DescribeFields(F& f) {
        Chip::DescribeFields(f);
        f.Field("targetBomb", &RainbowBombMixEffect::targetBomb);
    }

    void StartMixEffect() override;

private:
    engine::Routine Run();
};

// Two rainbows: every cell within r of the mix cell, r = 1 to 17, one ring each 0.1 s.
class RainbowRainbowMixEffect : public BombMixEffect {
public:
    int sx = 0, sy = 0;

    void StartMixEffect() override;
    // The ring clear without its opening, ending with a crush of the mix cell's layers.
    void StartMixEffectRoundCrush();
    // The candy pack booster's burst on the cell this piece was put into: a camera shake in
    // place of the opening, jam factories in the rings spread at once. Ends with the piece
    // back in its pool; the booster awaits it.
    engine::Routine BoosterKingCandyEffect();
    // A candy factory on the cell spreads its jam at once.
    static void ProcessWorkingBlock(Slot* targetSlot);

private:
    enum class Mode { Mix, Booster, RoundCrush };
    engine::Routine Run(Mode mode);
};
