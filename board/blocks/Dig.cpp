/*
 * Wears a digging block down one layer per crush event, then releases what its block code holds.
 * BlockCrush counts the layers and plays sound and animation; at zero it starts
 * BlockCrush_Coroutine once, which works out the content, sends the matching crushes, moves or
 * goal item through the board's and session's steps, and only then frees the cell. The block
 * therefore still stands on its cell while its content is released. The explosion helpers are
 * static or take plain coordinates, so the coroutine feeds them the cell's position.
 */
#include "board/blocks/Dig.h"

#include <cstdlib>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/SessionOutlet.h"
#include "board/cells/Slot.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(Dig);
VEX_REGISTER_COMPONENT(DigBlank);

namespace {
enum class Content { None, Candy, Bomb, FiveMoves, Column, Treasure };

// Candy, bomb, moves and column codes come in runs of three and treasure in a run of nine, so 28
// gives Bomb and 46 gives Treasure. A code outside these runs gives None, and the block then goes
// without releasing anything.
Content ContentOf(IBlockType type) {
    const int c = static_cast<int>(type);
    if (c >= 24 && c <= 26) return Content::Candy;
    if (c >= 27 && c <= 29) return Content::Bomb;
    if (c >= 30 && c <= 32) return Content::FiveMoves;
    if (c >= 33 && c <= 35) return Content::Column;
    if (c >= 42 && c <= 50) return Content::Treasure;
    return Content::None;
}

// A play effect of the game-playing pool; none when the pool lacks it.
engine::GameObject* PlayEffect(SpawnStringGamePlayingType type) {
    const std::string name = SpawnStringGamePlaying::Get(type);
    // The pool and the template are both checked before spawning, so a missing effect costs only
    // the visual and the caller gets null.
    if (!engine::PoolManager::HasPool("GamePlaying") || !engine::PoolManager::GetPool("GamePlaying")->HasTemplate(name))
        return nullptr;
    return SpawnStringGamePlaying::GetSpawnObject(type);
}

// Places a spawned effect and hands it back to its pool after `life` seconds; a null effect is
// ignored, so callers pass spawn results straight in.
void Returned(engine::GameObject* eff, const engine::Vector3& at, float life) {
    if (!eff) return;
    eff->transform()->SetPosition(at);
    engine::PoolManager::Despawn(eff, life);
}
}  // namespace

void Dig::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
    eventCountBorn = CurrentEventCount();
    changeAnimator = GetComponent<engine::Animator>();
    ShowLevel();
}

void Dig::ShowLevel() {
    if (level < 1 || level > static_cast<int>(levelSprites.size())) return;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->sprite = levelSprites[static_cast<size_t>(level - 1)];
}

// `levelsLeft` is the count after the hit: a three-layer block passes 2, 1 and 0 in turn. The
// block code matters only at 2, and a count outside 0 to 2 is silent.
void Dig::PlayCrushSound(IBlockType type, int levelsLeft) {
    switch (levelsLeft) {
        case 0: SoundSFX::Play(SFXIndex::DigLastBlock); break;
        case 1: SoundSFX::Play(SFXIndex::DigBlock); break;
        case 2: SoundSFX::Play(type == IBlockType::Digging_HP3_Bomb2 ? SFXIndex::Dig5Move : SFXIndex::DigBlock); break;
        default: break;
    }
}

void Dig::BlockCrush(int, int) {
    // One event can reach the block from its own cell and from neighbours; only the first call of
    // an event takes a layer.
    if (eventCountBorn == CurrentEventCount()) return;
    eventCountBorn = CurrentEventCount();
    --level;
    PlayCrushSound(blockType, level);
    if (engine::Animator* a = changeAnimator.Get()) {
        // The state is read before any trigger is set, because it decides which one fits: the four
        // normal level 3 and level 2 states take SetSkip, all others SetLevelDown.
        const std::string& state = a->currentStateName();
        const bool skip = state == "Obstacle_D_normal_lv3_Candy" || state == "Obstacle_D_normal_lv2_Candy" ||
                          state == "Obstacle_D_normal_lv3" || state == "Obstacle_D_normal_lv2";
        a->SetTrigger(skip ? "SetSkip" : "SetLevelDown");
        a->SetTrigger("SetLevelDownComplete");
    }
    ShowLevel();
    // The object outlives its last layer, so later events still lower `level` below zero.
    // `destroying` makes sure the release starts only once.
    if (level <= 0 && !destroying) {
        destroying = true;
        StartCoroutine([this] { return BlockCrush_Coroutine(); });
    }
}

// The longer axis wins: (1, 2) gives Top and (-2, 0) gives Left. For (1, 1) a coin flip picks
// Right or Top; (0, 0) gives Null either way.
Side Dig::FindRollingDirection(int x, int y) {
    const Side h = x > 0 ? Side::Right : x < 0 ? Side::Left : Side::Null;
    const Side v = y > 0 ? Side::Top : y < 0 ? Side::Bottom : Side::Null;
    const int ax = std::abs(x), ay = std::abs(y);
    if (ax == ay) return engine::Random::Range(0, 2) == 0 ? h : v;
    return ax < ay ? v : h;
}

// Nine cells of the 3x3 square, row by row from the lowest y, then four tips two cells out. Around
// (4, 4) that is (3, 3) to (5, 5), then (6, 4), (2, 4), (4, 6) and (4, 2).
std::vector<int2> Dig::BombCells(int x, int y) {
    std::vector<int2> cells;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) cells.emplace_back(x + dx, y + dy);
    cells.emplace_back(x + 2, y);
    cells.emplace_back(x - 2, y);
    cells.emplace_back(x, y + 2);
    cells.emplace_back(x, y - 2);
    return cells;
}

void Dig::SlotClushDig(int x, int y, int id, bool isPaintJelly) {
    PieceBoard* board = PieceBoard::Main();
    Slot* own = slot.Get();
    // The limits are the largest map size, not this board's own, so a cell beyond a smaller board
    // is still passed on to slotCrush.
    if (!board || !own || x < 0 || y < 0 || x >= MapData::MaxWidth || y >= MapData::MaxHeight) return;
    Tell(board->steps.slotCrush, x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id,
         FindRollingDirection(x - own->x, y - own->y), isPaintJelly, -1);
}

// Each branch needs its own set of live objects and is passed over when one is missing, but the
// steps at the end run in every case, so the cell is freed even if nothing could be released.
engine::Routine Dig::BlockCrush_Coroutine() {
    // The release follows the hit: the crush that took the last layer finishes first.
    co_await engine::NextFrame{};
    Slot* s = slot.Get();
    PieceBoard* board = PieceBoard::Main();
    PieceSession* g = PieceSession::Current();
    const engine::Vector3 at = transform()->position();
    const Content content = ContentOf(blockType);
    if ((content == Content::Candy || content == Content::Treasure) && g) {
        CollectBlockType goal = CollectBlockType::DiggingCandy;
        SpawnStringGamePlayingType kind = SpawnStringGamePlayingType::EffectDiggingCollect;
        if (content == Content::Treasure) {
            // Three treasure codes share a grade: 42 to 44 give 0, 45 to 47 give 1, 48 to 50 give
            // 2. Code 46 gives (46 - 42) / 3 = 1, the G2 goal and effect.
            const int grade = (static_cast<int>(blockType) - 42) / 3;
            static const CollectBlockType goals[] = {CollectBlockType::DiggingTreasure_G1,
                                                     CollectBlockType::DiggingTreasure_G2,
                                                     CollectBlockType::DiggingTreasure_G3};
            static const SpawnStringGamePlayingType kinds[] = {
                SpawnStringGamePlayingType::EffectDiggingCollectTreasureG1,
                SpawnStringGamePlayingType::EffectDiggingCollectTreasureG2,
                SpawnStringGamePlayingType::EffectDiggingCollectTreasureG3};
            goal = goals[grade];
            kind = kinds[grade];
        }
        // Held as a Ref because the half-second wait below may outlive the effect; it is looked up
        // again after the wait.
        engine::Ref<engine::GameObject> collect = PlayEffect(kind);
        if (engine::GameObject* c = collect.Get()) {
            c->transform()->SetPosition(at);
            c->transform()->SetLocalScale({1, 1, 1});
            auto* mine = GetComponent<engine::SpriteRenderer>();
            if (auto* r = c->GetComponent<engine::SpriteRenderer>(); r && mine) r->sortingOrder = mine->sortingOrder;
        }
        co_await engine::WaitSeconds{0.5f};
        // The session may have ended during the wait, so the pointer taken before it is not
        // reused.
        g = PieceSession::Current();
        if (g) {
            const engine::Vector3 target = Ask(sessionOutlet.hud.goalCounterPosition, engine::Vector3{}, goal);
            if (engine::GameObject* trail = PlaceEffect(SpawnStringEffectType::BringDownEffectTrail, at, 0)) {
                // The trail lives exactly as long as the computed flight from the block to the
                // goal counter.
                engine::PoolManager::Despawn(trail, PieceSession::CalculateThrowingTime(at, target));
                if (engine::GameObject* c = collect.Get()) {
                    trail->transform()->SetParent(c->transform(), false);
                    trail->transform()->SetLocalPosition({0, 0, 0});
                    auto* tr = trail->GetComponent<engine::SpriteRenderer>();
                    if (auto* r = c->GetComponent<engine::SpriteRenderer>(); r && tr) r->sortingOrder = tr->sortingOrder;
                }
            }
            Tell(g->steps.prevThrowCollectItem, goal);
            Tell(g->steps.throwCollectItem, collect.Get(), goal, 0, at);
        }
    } else if (content == Content::Bomb && s) {
        Returned(SpawnStringEffect::GetSpawnEffectObjectSimpleBombCrush(0), at, 1.0f);
        Returned(SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixRemove(0), at, 1.0f);
        const int x = s->x, y = s->y;
        const bool jelly = s->IsPaintedJelly;
        // The centre is among these cells while this block still holds it. `destroying` is already
        // set, so a hit that comes back here cannot start a second release.
        for (const int2& c : BombCells(x, y)) SlotClushDig(c.x, c.y, -1, jelly);
        if ((board = PieceBoard::Main()))
            Tell(board->steps.slotCrush, x, y, false, ScoreType::CrushItem3x3, false, 0, -1, Side::Null,
                 false, -1);
    } else if (content == Content::FiveMoves && g) {
        // No HUD to fly to: the moves are granted at once.
        if (!Ask(sessionOutlet.hud.flyBoughtMoves, false, 5, std::optional<engine::Vector3>(at))) Tell(g->steps.increaseMoveCount, 5);
        g->IsGettingItem = true;
    } else if (content == Content::Column && s && board && board->boardData) {
        Returned(SpawnStringEffect::GetSpawnEffectObjectVBombCrush(0), at, 1.2f);
        const int x = s->x, y = s->y, h = board->boardData->height;
        const bool jelly = s->IsPaintedJelly;
        // Spreads from the centre in pairs, one cell up and one down per step. With h = 9 and y =
        // 2, the first two steps crush rows 3 and 1, then 4 and 0; the rest reach only rows 5 to
        // 8. The centre follows last.
        for (int i = 1; i < h; ++i) {
            if (y + i < h)
                Tell(board->steps.slotCrush, x, y + i, false, ScoreType::ChipCrushByItemBlock, true, 0, -1,
                     Side::Top, jelly, -1);
            if (y - i >= 0)
                Tell(board->steps.slotCrush, x, y - i, false, ScoreType::ChipCrushByItemBlock, true, 0, -1,
                     Side::Bottom, jelly, -1);
        }
        Tell(board->steps.slotCrush, x, y, false, ScoreType::CrushItem4x1, false, 0, -1, Side::Null, false,
             -1);
    }
    Crush();
    ReleaseSlot();
    // Hidden at once, but kept for DestroyDelay before the object goes.
    ShowSprites(false);
    Destroy(gameObject(), DestroyDelay);
}

void DigBlank::Initialize() {
    if (Slot* s = slot.Get()) s->gravity = false;
    eventCountBorn = CurrentEventCount();
    changeAnimator = GetComponent<engine::Animator>();
}
