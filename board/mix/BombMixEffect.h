#pragma once
// The mix table: which two specials swapped together become one mix effect, and the pool
// entry of that effect. Mix puts the effect into the cell where the pair met.
#include <map>
#include <vector>
#include <utility>

#include "board/chips/Chip.h"
#include "board/level/LevelCodes.h"
#include "core/Utils.h"
#include "engine/Ref.h"

class Slot;
class SlotForChip;
enum class SpawnStringBlockType : int;

// Two chip kinds; the order never matters.
struct BombPair {
    ChipType a = ChipType::None, b = ChipType::None;
    BombPair(ChipType pa, ChipType pb) : a(pa), b(pb) {}
    bool CompareTo(const BombPair& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
    bool CompareTo(ChipType pa, ChipType pb) const { return CompareTo(BombPair(pa, pb)); }
    // Ordered form, the key of the table.
    std::pair<int, int> Key() const {
        int x = static_cast<int>(a), y = static_cast<int>(b);
        return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
    }
};

class BombMixEffect : public Chip {
public:
    static inline engine::Ref<Slot> lockGravitySlot;
    static inline engine::Ref<Slot> lockGravitySlotFrom;
    bool destroingLock = true;
    int targetId = 0;
    int subId = 0;
    // The two cells this mix locked; each mix frees only its own.
    engine::Ref<Slot> lockSlot;
    engine::Ref<Slot> lockSlotFrom;

    static void Initialize();
    static bool ContainsPair(ChipType pa, ChipType pb);
    static bool ContainsPair(const BombPair& pair);
    // The pool entry of the pair's mix template; false for a pair outside the table.
    static bool MixTemplate(ChipType pa, ChipType pb, SpawnStringBlockType* out);
    // Starts the pair's mix in `slot` (the cell the swiped chip moved into). A pair outside
    // the table does nothing; a mix whose template the pool lacks gives both cells back.
    static void Mix(ChipType pa, ChipType pb, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                    Side swapDirection);

    virtual void StartMixEffect() {}
    void OnSpawned() override;
    void OnDespawned() override;

protected:
    // Waits for the cell, then marks the mix as working; false when the board is gone.
    struct StartState {
        int sx = 0, sy = 0;
        bool paint = false;
    };
    engine::Routine CommonStart(StartState* out);
    // Crushes one cell of the pattern; cells off the board are skipped. True when crushed.
    bool CrushAt(int x, int y, Side dir, bool paint);
    // The last crush of the mix cell: its block and layers only.
    void CrushOwnCell(int sx, int sy, bool paint);
    // Waits for `destroingLock`, frees this mix's cells and goes back to the pool.
    engine::Routine EndMix();
    // Resumes a cell unless a newer live mix still holds it as its mix cell.
    void ReleaseCell(Slot* cell);
    // Handles, so a mix destroyed with its board reads null.
    static inline std::vector<engine::Ref<BombMixEffect>> live;
    void LeaveLive();

private:
    static inline bool isInit = false;
    static inline std::map<std::pair<int, int>, SpawnStringBlockType> data;
};
