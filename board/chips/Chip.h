#pragma once
// Base of every piece in a cell: colour, the fall toward its cell, muteki (a fresh special's
// short immunity), the swap and click requests and the crush entry DestroyChip, which leaves
// what the piece does to its kind's DestroyChipFunction. Pieces are pooled ("Blocks").
#include "board/BoardClock.h"
#include "board/OwnTransform.h"
#include "board/animation/AnimationController.h"
#include "board/level/LevelCodes.h"
#include "core/Utils.h"
#include "engine/Math.h"
#include "engine/PoolManager.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}
class PieceSession;
class SlotForChip;
class Slot;
enum class SpawnStringBlockType : int;

enum class SwapDiagonalType : int { None = 0 };

class Chip : public AnimationObject, public engine::Poolable {
public:
    // A crushed rainbow bomb turns into its mix and a crushed candy rolls on. The mixes are
    // pieces above the chips: they set these when they load (null until then).
    struct MixStarts {
        void (*rainbow)(Slot* cell, const engine::Vector3& position, int fromCrushId);
        void (*candyRoll)(Slot* cell, Side side);
    };
    static inline MixStarts mixStarts{};
    // A chip that reaches a cell in its fall is handed on at once by the cell's gravity mover,
    // which stands above the chips: it sets this when it loads (null until then).
    static inline void (*passOnAtCell)(Slot* cell) = nullptr;

    static constexpr float velocityLimit = 1000.0f;
    static inline const engine::Vector3 dropScale{1.05f, 1.2f, 1.0f};
    static inline const engine::Vector3 baseScale{1, 1, 1};

    float acceleration = 2000.0f;
    engine::Ref<engine::Animator> aniController;
    // Read by the gravity pass: ticked (see BoardClock).
    Ticked<bool> canMove{true};
    ChipType chipType = ChipType::None;
    bool destroing = false;
    bool destroyable = true;
    // The colour, read by the match search: ticked (see BoardClock).
    Ticked<int> id{0};
    engine::Vector3 impulse{};
    engine::Vector3 impulsParent{0, 0, -1};
    bool isBouncePlaying = false;
    bool isCandyMix = false;
    bool isCombineBomb = false;
    bool isLockOnCrowMove = false;
    bool isMuteki = false;
    // Picked by a magical crow for a jail.
    bool targetAttakMagicCrow = false;
    bool isPlayingClickAnimation = false;
    engine::Vector3 lastPosition{};
    bool move = true;
    int movementID = 0;
    engine::Vector3 moveVector{};
    float mutekiDurationTime = 0;
    float mutekiSetTime = 0;
    engine::Ref<SlotForChip> parentSlot;
    // The cell this piece last left by a diagonal slide, until it next falls straight: two
    // cells that are each other's slide would hand it back and forth for ever.
    engine::Ref<Slot> slidFrom;
    int powerId = 0;
    SwapDiagonalType swapDirection = SwapDiagonalType::None;
    float velocity = 1;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("id", &Chip::id);
        f.Field("powerId", &Chip::powerId);
        f.Field("destroyable", &Chip::destroyable);
        f.Field("acceleration", &Chip::acceleration);
    }

    Chip();

    bool IsMatching() const { return isMatching_; }
    void SetIsMatching(bool value);
    bool IsMuteki() const { return isMuteki; }
    void SetMutekiTime(float sec);

    // The cell of the piece, or null.
    Slot* GetSlot() const;
    // The piece stands exactly on the cell's position (cheap while it is the cell's child).
    bool IsOnCell(const Slot* s) const;
    bool IsMatchable() const;
    int GetPotential() const { return GetPotential(powerId); }
    static int GetPotential(int i);
    // The straight direction a crushed candy chip rolls on: across a straight crush, any
    // for none, a diagonal one as it is.
    static Side CandyRollDirection(Side crushDir);
    static inline Side lastCandyRollDirection = Side::Null;

    void Swap(Side side);
    // Flies into a special being made at (toX, toY), then leaves its cell.
    void CombineBomb(int toX, int toY);
    // Hint animations: each runs until the session's event count changes.
    void Flashing(int eventCount);
    void LookAtMe(int eventCount);
    void CloseToYou(int eventCount, const engine::Vector3& dir);
    virtual void OnClick();

    void ParentRemove();
    void CommonCrush(bool enableCollect);
    void HideChip(bool enableCollect);
    void DestroyChip(int fromCrushId, Side crushDir, bool ignoreBlockCrush);
    // The candy chip leaves its cell at once when crushed; the other kinds do nothing here.
    virtual void CrushCandyChip() {}
    // The kind's destroy routine on its own, for a piece that goes off where another effect
    // put it (the bomb a rolling candy leaves).
    engine::Routine RunDestroyChipFunction() { return DestroyChipFunction(); }
    virtual void ShowCreateEffect();

    void SetBoundEffect();
    bool StopBounceEffect();

    // Back to the block pool when it still holds the piece as spawned; an unpooled piece is
    // destroyed.
    void ReturnToPool();

    void OnSpawned() override;
    void OnDespawned() override;

    // One frame of the fall (also run by Update).
    void RunDrop();
    // transform() without the look through the object.
    engine::Transform* OwnTransformOf() const { return own_.Of(this); }

protected:
    void Update() override;
    virtual engine::Routine DestroyChipFunction();
    // Sprites of the piece on or off (inactive children included when on).
    void SetSpritesEnabled(bool on);
    // A make effect on the piece: the piece is held `release` s, the effect goes `gone` s
    // later and the sprites show again.
    void RunMakeEffect(SpawnStringBlockType kind, float release, float gone);

private:
    // The two moving cases of RunDrop, apart so that a chip at rest runs a short frame:
    // the push back of an impulse, and the fall toward the cell (returns the cell then).
    void RunImpulse(PieceSession* g, Slot* s);
    Slot* FallTowardCell(PieceSession* g, Slot* s);

    bool isMatching_ = false;
    OwnTransform own_;
};
