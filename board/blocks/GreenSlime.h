#pragma once
// A green slime stays on its cell and grows, once a turn, a child onto a chip next to it or
// next to a child already joined to it. A child covers its chip until a crush on or beside it
// pops it; a popped child or a crush on the parent costs the parent its next growth, and the
// hammer kills the parent for good.
#include <string>
#include <vector>

#include "board/blocks/BlockInterface.h"
#include "core/model/BoosterType.h"
#include "engine/Routine.h"

class GreenSlimeChild;
class SlotGravity;

class GreenSlimeParent : public BlockInterface {
public:
    bool CanBreeding = true;
    bool isCrushed = false;
    bool isEffecting = false;
    engine::Ref<engine::GameObject> objCrushedEffect;
    engine::Ref<engine::GameObject> objDeathLoopEffect;
    std::vector<engine::Ref<GreenSlimeChild>> listSimeChild;
    std::string IdleAnimationName;
    std::vector<Slot*> availableSlot;
    std::vector<Slot*> searchedSlot;

    template <class F>
    static void DescribeFields(F& f) {
        BlockInterface::DescribeFields(f);
        f.Field("IdleAnimationName", &GreenSlimeParent::IdleAnimationName);
    }

    bool EnableBoosterHammer() const override { return !isCrushed; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    void CrushByBooster(BoosterType boosterType);
    // Starts this turn's growth; the routine ends when the board runs again.
    engine::Coroutine Breeding();

private:
    engine::Routine DoBreeding();
    void FindAvailableSlot(Slot* baseSlot);
    engine::Routine EndStunLoop();
    engine::Routine CrushByMagicHammer();
    void StunnedByCrush();
};

class GreenSlimeChild : public BlockInterface {
public:
    static constexpr float PopDelay = 0.333f;
    engine::Ref<GreenSlimeParent> parentSlime;
    engine::Ref<SlotGravity> gravity;
    int eventCountBorn = 0;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override {}
    void Initialize(GreenSlimeParent* parent);
    void BlockCrush(int fromCrushId, int subId) override;

protected:
    void OnDestroy() override;
};
