#pragma once
// The four mixes of bombs and line bombs. Each crushes its pattern around the mix cell, then
// hits the mix cell's own block and layers and gives its cells back.
#include "board/mix/BombMixEffect.h"

// Bomb + bomb: the 5 x 5 square, all in one frame.
class SimpleSimpleMixEffect : public BombMixEffect {
public:
    int sx = 0, sy = 0;
    void StartMixEffect() override;

private:
    engine::Routine Run();
};

// Two line bombs: the full row and the full column through the mix cell, outward.
class HVBombMixEffect : public BombMixEffect {
public:
    int sx = 0, sy = 0;
    bool isCompleteHLine = false;
    bool isCompleteVLine = false;
    void OnSpawned() override;
    void StartMixEffect() override;

private:
    engine::Routine Run();
    engine::Routine Line(bool horizontal, bool paint);
};

// Bomb + line bomb: three full rows (or columns), outward from the mix cell.
class BombLineMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override;

protected:
    explicit BombLineMixEffect(bool horizontal) : horizontal_(horizontal) {}

private:
    engine::Routine Run();
    bool horizontal_;
};

class SimpleHBombMixEffect : public BombLineMixEffect {
public:
    SimpleHBombMixEffect() : BombLineMixEffect(true) {}
};

class SimpleVBombMixEffect : public BombLineMixEffect {
public:
    SimpleVBombMixEffect() : BombLineMixEffect(false) {}
};
