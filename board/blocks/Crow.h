#pragma once
// Crows (code 16) and magical crows (code 17). Their rules:
// - A crow's cell holds no chip and lets no chip fall through it.
// - A crow is hit by a crush of its own cell or of a straight neighbour, once per event; one
//   hit drives it off the board and counts its goal (Crow 9, MagicalCrow 16).
// - Each crow step (after the player's turn, not at the level's first pass) a crow hops in
//   `PieceSession::CrowMovingTime` onto a random straight neighbour holding a plain chip without a
//   block, and that chip takes the crow's old cell (`isLockOnCrowMove` holds it meanwhile).
//   A crow with no such neighbour stays.
// - A magical crow, after its hop, picks one random plain chip without a block, not on a
//   generator cell (`targetAttakMagicCrow`), and locks it in a chocolate jail; each jail counts
//   one `PieceSession::magicalCrowHitCount`.
#include "board/blocks/BlockInterface.h"
#include "engine/Routine.h"

class Chip;

class Crow : public BlockInterface {
public:
    int eventCountBorn = 0;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return !destroying; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;

    // Starts this crow's move of the turn.
    void MoveCrow();
    virtual engine::Routine DoMoveCrow();

protected:
    virtual CollectBlockType Goal() const { return CollectBlockType::Crow; }
    // Hops onto a neighbour's plain chip; false when none is free.
    bool Hop();
};

class MagicalCrow : public Crow {
public:
    engine::Routine DoMoveCrow() override;

protected:
    CollectBlockType Goal() const override { return CollectBlockType::MagicalCrow; }
    // Locks one random plain chip in a jail; false when no chip can take one.
    bool AttackChip();
};
