#pragma once
// Base of every board block: how a crush reaches it, the booster flags and its set-up once
// it stands on its cell.
#include <memory>

#include "board/animation/AnimationController.h"
#include "board/level/LevelCodes.h"
#include "engine/PoolManager.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class Slot;
enum class SpawnStringEffectType : int;

class BlockInterface : public AnimationObject, public engine::Poolable {
public:
    IBlockType blockType = IBlockType::None;
    bool destroying = false;
    std::shared_ptr<const engine::Template> PrefabCrushPoolObject;
    engine::Ref<Slot> slot;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("blockType", &BlockInterface::blockType);
        f.Field("PrefabCrushPoolObject", &BlockInterface::PrefabCrushPoolObject);
    }

    virtual bool EnableBoosterHammer() const = 0;
    virtual bool EnableBoosterCandyCrane() const { return false; }
    virtual bool EnableBoosterCandyPack() const = 0;
    virtual void Initialize() = 0;
    virtual void BlockCrush(int fromCrushId, int subId) = 0;
    virtual bool CanBeCrushedByNearSlot() const = 0;

    // Marks the block as leaving and clears its code in the level grid.
    void Crush();
    void OnDespawned() override;
    engine::GameObject* GetCrushPoolObject();
    void DespawnCrushPoolObject(engine::GameObject* despawnObj, float despawnTime);

    // Shows or hides every sprite of the block (its own and its children's).
    void ShowSprites(bool show);
    // The play's event count now (0 without a play).
    static int CurrentEventCount();
    // An effect of the game-effect pool placed at `at` and returned after `life` seconds (kept
    // when `life` is 0); none when the pool lacks it.
    static engine::GameObject* PlaceEffect(SpawnStringEffectType type, const engine::Vector3& at, float life);

protected:
    // The cell lets chips fall again and forgets the block; the fall shading is recomputed.
    void ReleaseSlot();

    // The crush template joins the game-playing pool whenever the pool lacks it.
    void Awake() override;
};
