// The goal counters: set up from the level, counted down as pieces fly to their HUD icons
// (the collect throws), and the test of goals met.
#include <algorithm>
#include <cmath>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"
#include "engine/ui/SpriteRenderer.h"

namespace {
size_t Index(CollectBlockType t) { return static_cast<size_t>(t); }
// Must hold before Index is used on the goal arrays: Null and Max bound the real kinds and have no
// counter of their own.
bool ValidGoal(CollectBlockType t) { return t > CollectBlockType::Null && t < CollectBlockType::Max; }
}  // namespace

// ---- goals ----

void GameMain::SetupGoals() {
    isCollectMode = false;
    // Stands as the target when the level has no OreoCracker or BringDown goal; a goal of either
    // kind overwrites both counts below.
    targetBringDownCount = targetBringDownRemainCount;
    countOfEachTargetCount.fill(0);
    countOfEachTargetCountPreValue.fill(0);
    if (!MapData::main) return;
    for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
        if (goal.blockType.empty() || goal.count <= 0) continue;
        const CollectBlockType kind = goal.GetCollectBlockType();
        if (!ValidGoal(kind)) continue;
        // The two arrays start equal and then part: the PreValue one falls when a piece is
        // launched, this one when it lands. A kind listed twice keeps its last count, not the sum.
        countOfEachTargetCount[Index(kind)] = goal.count;
        countOfEachTargetCountPreValue[Index(kind)] = goal.count;
        // Stays false when no entry is usable, and IsGameSuccess then returns false even though
        // the counters are at zero.
        isCollectMode = true;
        if (kind == CollectBlockType::OreoCracker || kind == CollectBlockType::BringDown)
            targetBringDownRemainCount = targetBringDownCount = goal.count;
    }
}

void GameMain::PrevThrowCollectItem(CollectBlockType type) {
    if (!ValidGoal(type)) return;
    int& pre = countOfEachTargetCountPreValue[Index(type)];
    if (pre > 0) --pre;
}

// The chip's colour id doubles as the goal kind and as the offset into the tail effects, so both
// enums must keep their six colours in the same order.
void GameMain::DecreaseCollectCandy(int id, const engine::Vector3& startPos) {
    if (id < 0 || id > 5) return;
    const auto type = static_cast<CollectBlockType>(id);
    // Tests the launch count, which allows for pieces still in the air: with 2 left and three
    // chips crushed together, two are thrown and the third returns here.
    if (countOfEachTargetCountPreValue[Index(type)] <= 0) return;
    PrevThrowCollectItem(type);
    engine::GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(
        static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::CandyCollectTailBlockRed) + id));
    // Placed before the throw, which starts the flight from the object's own position and falls
    // back on startPos when there is no object.
    if (eff) eff->transform()->SetPosition(startPos);
    ThrowCollectItem(eff, type, 0.0f, startPos);
}

void GameMain::DecreaseCollectMakeSpecialBlock(CollectBlockType type, const engine::Vector3& startPos, int id) {
    if (!ValidGoal(type) || countOfEachTargetCountPreValue[Index(type)] == 0) return;
    engine::GameObject* eff = nullptr;
    // The id picks the tail colour and is clamped, so -1 gives the first tail. A kind in neither
    // branch leaves eff null: the throw still runs its timing and its count, with nothing to see.
    if (type == CollectBlockType::MakeSimpleBomb || type == CollectBlockType::MakeHBomb || type == CollectBlockType::MakeVBomb)
        eff = SpawnStringEffect::GetSpawnEffectObject(
            static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::CandyCollectTailRed) + std::clamp(id, 0, 5)));
    else if (type == CollectBlockType::MakeRainbowChip)
        eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::CollectMakeRainbowBlock);
    PrevThrowCollectItem(type);
    if (eff) eff->transform()->SetPosition(startPos);
    ThrowCollectItem(eff, type, 0.0f, startPos);
}

namespace {
void WhiteSprites(engine::GameObject* item) {
    for (auto* r : item->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetColor(engine::Color::white());
}

// Back to its pool looking as it was taken, or destroyed when it has none.
void RemoveThrowCollectItem(engine::GameObject* o) {
    // The flight tweens have the piece as their target, so this stops them; one left running would
    // go on moving or fading a pooled object.
    engine::Tweens::Kill(o);
    // A pooled piece comes back as a board piece, drawn with the board.
    GameMain::PutOnEffectLayer(o, false);
    // An object that has a pool but is not spawned matches neither branch and is left alone.
    if (engine::PoolManager::IsSpawned(o)) {
        o->transform()->SetLocalScale({1, 1, 1});
        WhiteSprites(o);
        engine::PoolManager::Despawn(o);
    } else if (!engine::PoolManager::PoolOf(o)) {
        engine::Object::Destroy(o);
    }
}
}  // namespace

// Lowers the landing count on arrival; the launch count is the caller's to lower beforehand.
// startDelay shifts the scaling, not the movement.
void GameMain::ThrowCollectItem(engine::GameObject* item, CollectBlockType type, float startDelay,
                                const engine::Vector3& from) {
    ++throwingCollectItemCount;
    // On the effect camera's layer: the piece lands on a goal icon of the HUD.
    PutOnEffectLayer(item);
    engine::Ref<engine::GameObject> ref = item;
    const engine::Vector3 start = item ? item->transform()->position() : from;
    const engine::Vector3 target = Ask(sessionOutlet.hud.goalCounterPosition, engine::Vector3{}, type);
    const float d = CalculateThrowingTime(start, target);
    bool collect = true;
    float wait = d;
    // A goal already at zero gets no flight: the piece waits d seconds and is removed uncounted.
    // LollimereConnect passes at zero because DecreaseCollect still reports it to the HUD.
    if (type != CollectBlockType::LollimereConnect && countOfEachTargetCount[Index(type)] == 0) {
        collect = false;
    } else {
        // Numbers the throws of one frame 0, 1, 2 and so on, so that they leave one interval
        // apart; the coroutine restarts the numbering on the next frame.
        const int n = throwingIntervalCount++;
        StartCoroutine([this]() -> engine::Routine {
            co_await engine::NextFrame{};
            throwingIntervalCount = 0;
        });
        const float moveDelay = throwingIntervalTime * static_cast<float>(n);
        if (type != CollectBlockType::PocketCandy) SoundSFX::PlayCapDelay(this, d, SFXIndex::CollectGet);
        // The piece fades just before it reaches the icon, a little earlier over the tall HUD.
        const float h = Ask(sessionOutlet.hud.portraitLayout, true) ? 0.3f : 0.2f;
        // With d = 0.8, moveDelay = 0.2 and h = 0.3 the fade starts at 0.7 and the counter falls
        // then too, ahead of the landing at 1.0. The floor of zero covers very short flights.
        wait = std::max(0.0f, d + moveDelay - h);
        if (item) {
            WhiteSprites(item);
            engine::Transform* t = item->transform();
            engine::Tweens::Move(t, target, d).SetDelay(moveDelay).SetEase(engine::Ease::InOutCubic).SetTarget(item);
            for (auto* r : item->GetComponentsInChildren<engine::SpriteRenderer>(true))
                engine::Tweens::Fade(r, 0.0f, 0.1f).SetDelay(wait).SetTarget(item);
            const bool colour = static_cast<int>(type) >= 0 && static_cast<int>(type) <= 5;
            if (!colour) {
                const engine::Vector3 b = t->localScale();
                const float last = type == CollectBlockType::RescueGingerMan ? 0.1f : 0.5f;
                engine::Tweens::Scale(t, b * 1.18f, d / 2).SetDelay(startDelay).SetTarget(item);
                engine::Tweens::Scale(t, last, d / 2).SetDelay(d / 2 + startDelay).SetTarget(item);
            }
            if (type == CollectBlockType::Crow || type == CollectBlockType::MagicalCrow)
                StartCoroutine([ref, d] { return Utils::LookAtTarget(ref, d); });
        }
    }
    StartCoroutine([this, ref, type, collect, wait]() -> engine::Routine {
        co_await engine::WaitSeconds{wait};
        --throwingCollectItemCount;
        // Counts even if the piece was destroyed in flight, so a lost object cannot leave the goal
        // unmet.
        if (collect) DecreaseCollect(type, false);
        if (!ref.Get()) co_return;
        // The counter has its piece; the piece itself goes once its fade has played.
        if (collect) co_await engine::WaitSeconds{0.1f};
        if (engine::GameObject* o = ref.Get()) RemoveThrowCollectItem(o);
    });
}

// Pass true for countPrevValue when nothing was reserved at launch; after a throw it must be
// false, or the launch count drops twice.
void GameMain::DecreaseCollect(CollectBlockType type, bool countPrevValue) {
    if (!ValidGoal(type)) return;
    if (countPrevValue) PrevThrowCollectItem(type);
    int& count = countOfEachTargetCount[Index(type)];
    // Runs even when the goal count is already zero: CheckLollimere needs this board count at zero
    // before it reports a finished connection.
    if (type == CollectBlockType::RescueFriend)
        if (BoardManager* board = BoardManager::main.Get(); board && board->remainRescueFriendInBoard > 0)
            --board->remainRescueFriendInBoard;
    if (count > 0) {
        --count;
        AddScore(ScoreManager::GetScoreUnit(ScoreType::CollectItem));
        Tell(sessionOutlet.hud.goalCountChanged, type, count);
    } else if (type == CollectBlockType::LollimereConnect) {
        Tell(sessionOutlet.hud.goalCountChanged, type, -1);
    }
}

// Also writes reachedTheTarget, so it is more than a query. With isPreValueCheck it answers for
// pieces still in flight as if they had landed.
bool GameMain::IsGameSuccess(bool isPreValueCheck) {
    reachedTheTarget = false;
    if (!isCollectMode) return false;
    const auto& counts = isPreValueCheck ? countOfEachTargetCountPreValue : countOfEachTargetCount;
    if (std::any_of(counts.begin(), counts.end(), [](int c) { return c > 0; })) return false;
    reachedTheTarget = true;
    return true;
}
