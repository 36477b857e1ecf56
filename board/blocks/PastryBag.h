#pragma once
// Stays on its cell for the level and, every (makeTurnCount + 1)-th turn it takes, shoots a
// chocolate jail onto a random plain chip. A crush stuns it for one turn; the hammer kills it.
#include "board/blocks/BlockInterface.h"
#include "core/model/BoosterType.h"
#include "engine/Routine.h"

class PastryBag : public BlockInterface {
public:
    int makeTurnCount = 0;
    int makeChocolateCount = 0;
    int currentTurnCount = 0;
    bool isStunned = false;
    bool isCrushed = false;
    engine::Coroutine shotCoroutine;
    engine::Ref<engine::GameObject> mObjCrushedEffect;
    engine::Ref<engine::GameObject> objCrushedEffect;
    engine::Vector3 PosOffset{};
    engine::Vector3 effectPosOffset{};
    // The jail of the last shot (tests and the kill's wait read it).
    engine::Ref<BlockInterface> lastJail;

    template <class F>
    static void DescribeFields(F& f) {
        BlockInterface::DescribeFields(f);
        f.Field("PosOffset", &PastryBag::PosOffset);
        f.Field("effectPosOffset", &PastryBag::effectPosOffset);
    }

    bool EnableBoosterHammer() const override { return !isCrushed; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    void CrushByBooster(BoosterType boosterType);
    engine::Routine ShotChocolate();
    bool IsShooting() const { return shooting_; }

private:
    engine::Routine DoShotChocolate();
    void StunnedByCrush();
    engine::Routine CrushByMagicHammer();
    void EndStunLoop();
    engine::Vector3 EffectPos() const;
    bool shooting_ = false;
};
