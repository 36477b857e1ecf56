#pragma once
// Yarn: cells joined by threads, some carrying one to three cloth buttons. Each hit on a
// buttoned cell breaks one button (every hit counts, no once-per-event guard); when the last
// one breaks the threads are pulled out on all four sides, freeing each plain yarn cell they
// pass, and a buttoned cell left without any thread loses all its buttons and goes too.
// A buttoned cell with no link at all leaves by itself once its last button breaks, since no
// pull would ever reach it.
#include <map>

#include "board/blocks/BlockInterface.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class Yarn : public BlockInterface {
public:
    static constexpr float ThreadOffset = 17.0f;
    // Seconds between the two image removals of one pull step.
    static constexpr float PullStep = 0.1f;

    int clothButtonLevel = 0;
    std::map<int, engine::Ref<engine::GameObject>> dicClothButton;
    std::map<Side, engine::Ref<Yarn>> dicYarn;
    std::map<Side, engine::Ref<engine::GameObject>> dicYarnImg;

    bool EnableBoosterHammer() const override { return clothButtonLevel > 0; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return clothButtonLevel > 0; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;

    // The thread image of this cell towards `side`.
    void CreateYarn(Side side);
    // Links the yarn cell on `side`; a side already linked keeps its link.
    void SetSideYarn(Side side, Yarn* yarn);
    // Shows the button object of `level` (1 to 3); other levels do nothing.
    void CreateClothButton(int level);
    void CrushClothButtonAllLevel();
    void RemoveYarnPath(Side side);
    // Leaves the board once: the cell is freed and the object destroyed.
    void DestroyBlock();

private:
    engine::Routine ProcessCrushClothButton();
    engine::Routine ProcessCrushClothButtonAllLevel();
    // Removes this cell's thread image on `side` with its effect; false when it had none.
    bool RemoveThreadImage(Side side);
};
