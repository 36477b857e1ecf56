#pragma once
// A jam bottle of one colour that stands for the level: hits on it or beside it fill it, and
// once full it throws jam drops that turn plain chips of other colours into its colour.
#include <vector>

#include "board/blocks/BlockInterface.h"
#include "core/model/BoosterType.h"
#include "engine/Routine.h"

class CandyFactory : public BlockInterface {
public:
    int SpewCandyID = 0;
    int CreateCount = 3;
    int SpewCandyCount = 5;
    float SpewCandyMoveDuration = 1.0f;
    int needCreateCandyCount = 3;
    int eventCountBorn = 0;
    // False while a spread runs.
    bool completeBombCandyFactory = true;
    std::vector<engine::Ref<engine::GameObject>> listObjDropEffect;
    // Drops started by the last spread (tests read it).
    int lastSpreadDrops = 0;

    template <class F>
    static void DescribeFields(F& f) {
        BlockInterface::DescribeFields(f);
        f.Field("SpewCandyID", &CandyFactory::SpewCandyID);
        f.Field("CreateCount", &CandyFactory::CreateCount);
        f.Field("SpewCandyCount", &CandyFactory::SpewCandyCount);
        f.Field("SpewCandyMoveDuration", &CandyFactory::SpewCandyMoveDuration);
    }

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    void CrushedByNearSlot();
    void SpewCandyByBooster(BoosterType boosterType);

protected:
    void OnDestroy() override;

private:
    engine::Routine SpreadJam(bool isExplode, bool beInterval);
    engine::Routine ThrowJamDrop(engine::Ref<Slot> target);
    void Trigger(const char* name);
    int dropsInFlight_ = 0;
};
