/*
 * Runs the rainbow mixes as coroutines that hold the session's drop lock while they crush cells.
 * The colour clear throws at its targets one by one, the special-making clear first converts plain
 * pieces and then fires a list of cells, and the ring clear walks growing circles around its cell.
 * The static target search of the first is shared with the second. The routines end in the same
 * way: matching and the drop lock are lowered, then destroingLock, and EndMix comes last. Pieces
 * can vanish during a wait, so targets are held as Refs and looked up again when their turn comes.
 */
#include "board/mix/RainbowMixes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "board/PieceBoard.h"
#include "board/PieceSession.h"
#include "board/blocks/BlockInterface.h"
#include "board/blocks/CandyFactory.h"
#include "board/blocks/SpriteDrink.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/spawn/SpawnString.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SpriteRenderer.h"

VEX_REGISTER_COMPONENT(RainbowChipMixEffect);

namespace {
// A crushed rainbow bomb becomes the mix that clears a colour.
void StartRainbowChipMix(Slot* s, const engine::Vector3& pos, int fromCrushId) {
    if (engine::GameObject* mix =
            SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowChipMixEffect)) {
        mix->transform()->SetPosition(pos);
        if (auto* m = mix->GetComponent<BombMixEffect>()) {
            // The mix has to sit in the cell before it starts: Run finds its cell through GetSlot
            // and ends without clearing anything when there is none.
            s->SetChip(m);
            m->canMove = false;
            // It clears the crushing colour, or the most frequent one for none.
            m->id = m->targetId = fromCrushId;
            m->subId = -1;
            m->StartMixEffect();
        } else {
            // A mix template without its effect only shows its picture a moment.
            engine::PoolManager::Despawn(mix, 1.0f);
        }
    }
}
// The comma expression sets the hook during static initialisation and yields true for the
// constant, so Chip can start this mix without knowing the class.
[[maybe_unused]] const bool rainbowChipMixHooked = (Chip::mixStarts.rainbow = StartRainbowChipMix, true);
}  // namespace
VEX_REGISTER_COMPONENT(RainbowBombMixEffect);
VEX_REGISTER_COMPONENT(RainbowRainbowMixEffect);

namespace {
// Tint of a throw by colour id (red, orange, yellow, green, blue, purple).
const std::array<engine::Color, 6> kThrowColours = {{{1.0f, 0.45f, 0.45f, 1},
                                                      {1.0f, 0.7f, 0.35f, 1},
                                                      {1.0f, 0.95f, 0.45f, 1},
                                                      {0.5f, 0.95f, 0.5f, 1},
                                                      {0.45f, 0.7f, 1.0f, 1},
                                                      {0.85f, 0.5f, 1.0f, 1}}};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

engine::GameObject* PutBlockObject(SpawnStringBlockType type, const engine::Vector3& pos) {
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(type);
    if (obj) {
        obj->transform()->SetPosition(pos);
        obj->transform()->SetLocalScale(Chip::baseScale);
    }
    return obj;
}

// The IsSpawned test lets this be called on null or on an object that has already gone back to the
// pool.
void Release(engine::GameObject* obj) {
    if (obj && engine::PoolManager::IsSpawned(obj)) engine::PoolManager::Despawn(obj);
}

void StopSound(engine::SoundHandle& h) {
    if (h) h->Stop();
    h = {};
}
}  // namespace

// ---- candidates ----

bool RainbowChipMixEffect::IsCandidate(const Chip* c) {
    if (!c || c->destroing || !c->gameObject()->activeInHierarchy()) return false;
    if (dynamic_cast<const BombMixEffect*>(c)) return false;
    // A piece without a cell still passes here, so callers that need the cell have to test for it
    // themselves.
    const Slot* s = c->GetSlot();
    return !s || s->canBeCrush;
}

namespace {
// These are raw pointers, good for use before the next wait; the routines below copy them into
// Refs at once.
std::vector<Chip*> Pieces() {
    PieceBoard* board = PieceBoard::Main();
    if (!board || !board->slotGroup) return {};
    return board->slotGroup->GetComponentsInChildren<Chip>(false);
}
// A negative id means no colour to match, so such pieces are neither counted nor targeted.
bool Counts(const Chip* c, bool plainOnly) {
    return RainbowChipMixEffect::IsCandidate(c) && c->id >= 0 && (!plainOnly || c->chipType == ChipType::SimpleChip);
}
}  // namespace

int RainbowChipMixEffect::MostFrequentColour(bool plainOnly) {
    std::map<int, int> count;
    for (Chip* c : Pieces())
        if (Counts(c, plainOnly)) ++count[c->id];
    // With counts of 5 for id 0 and 7 for ids 2 and 4, best goes from 0 to 2 and stays there, as 7
    // is not above 7. With no pieces it stays -1.
    int best = -1, bestCount = 0;
    for (const auto& [colour, n] : count)  // ascending ids: a tie keeps the lower one
        if (n > bestCount) {
            best = colour;
            bestCount = n;
        }
    return best;
}

std::vector<Chip*> RainbowChipMixEffect::FindTargets(int colour, bool plainOnly) {
    if (colour == -1) colour = MostFrequentColour(plainOnly);
    std::vector<Chip*> out;
    // Reached with -1 when no piece counts, and with other negative colours, which are not
    // replaced by the most frequent one.
    if (colour < 0) return out;
    for (Chip* c : Pieces())
        if (Counts(c, plainOnly) && c->id == colour) out.push_back(c);
    return out;
}

// The longest flight is corner to corner of a 9 x 9 board (11.3 cells); d / 11 is held at 1.
float RainbowChipMixEffect::ThrowTime(float d) { return Lerp(0.6f, 1.3f, std::clamp(d / 11.0f, 0.0f, 1.0f)); }
// The size a throw reaches halfway: 0.6 at no distance, 1.2 at 5.5 cells, 1.8 from 11 cells on.
float RainbowChipMixEffect::ThrowScale(float d) { return Lerp(0.6f, 1.8f, std::clamp(d / 11.0f, 0.0f, 1.0f)); }

// ---- colour clear ----

void RainbowChipMixEffect::StartMixEffect() {
    StartCoroutine([this]() { return Run(); });
}

engine::Routine RainbowChipMixEffect::Run() {
    Slot* cell = GetSlot();
    if (!cell) {
        // Nothing to clear from: give back the cells and the piece.
        destroingLock = false;
        co_await EndMix();
        co_return;
    }
    // Position and paint are copied now because the piece may leave its cell before CrushOwnCell
    // needs them at the end.
    const int sx = cell->x, sy = cell->y;
    const bool paint = cell->IsPaintedJelly;
    const engine::Vector3 pos = cell->transform()->position();
    transform()->SetPosition(pos);
    engine::Ref<engine::GameObject> use = PutBlockObject(SpawnStringBlockType::RainbowBombUse, pos);
    // The clear keeps the turn open until it ends.
    SetIsMatching(true);
    if (PieceSession* g = PieceSession::Current()) {
        g->EventCounter();
        g->isLockDrop = true;
    }
    co_await engine::WaitSeconds{0.1f};

    // The targets are fixed here, after the short wait, so pieces that take the colour later are
    // not thrown at. The shuffle makes the throws jump about the board instead of following board
    // order.
    std::vector<engine::Ref<Chip>> targets;
    for (Chip* c : FindTargets(targetId, false)) targets.emplace_back(c);
    Utils::Shuffle(targets);
    if (PieceSession* g = PieceSession::Current()) g->EventCounter();
    engine::SoundHandle loop = SoundSFX::Play(SFXIndex::RainbowBombLoop, true);
    SoundSFX::PlayCap(SFXIndex::RainbowBombStart);

    for (const engine::Ref<Chip>& ref : targets) {
        Chip* c = ref.Get();
        // A target that has left, is leaving or has no cell gets no throw, but its 0.1 s still
        // passes.
        Slot* ts = c && !c->destroing && c->gameObject()->activeInHierarchy() ? c->GetSlot() : nullptr;
        PieceBoard* board = PieceBoard::Main();
        if (ts && board) {
            const float dx = static_cast<float>(ts->x - sx), dy = static_cast<float>(ts->y - sy);
            const float d = std::sqrt(dx * dx + dy * dy);
            // A target 3 cells across and 4 up is 5 away: the flight takes about 0.92 s and the
            // throw grows to about 1.15.
            const float t = ThrowTime(d);
            if (engine::GameObject* fx = SpawnStringEffect::GetSpawnEffectObjectRainbowThrow(c->id)) {
                fx->transform()->SetPosition(transform()->position());
                fx->transform()->SetLocalScale(baseScale);
                if (c->id >= 0 && c->id < 6)
                    for (auto* r : fx->GetComponentsInChildren<engine::SpriteRenderer>(false))
                        r->SetColor(kThrowColours[static_cast<size_t>(c->id)]);
                engine::Tweens::Move(fx->transform(), c->transform()->position(), t).SetEase(engine::Ease::InOutCubic);
                // The two scale tweens share the flight: the first half grows, the delayed second
                // half shrinks back to 0.6, and the object returns to the pool at t, when the move
                // ends.
                engine::Tweens::Scale(fx->transform(), ThrowScale(d), t / 2).SetEase(engine::Ease::InCubic);
                engine::Tweens::Scale(fx->transform(), 0.6f, t / 2).SetDelay(t / 2);
                engine::PoolManager::Despawn(fx, t);
            }
            SoundSFX::PlayCap(SFXIndex::RainbowBombThrowEffect);
            // The step is given the flight time t, as is the sound below, so that both go with the
            // landing and not the launch.
            Tell(board->steps.delaySlotCrush, t, ts->x, ts->y, true, ScoreType::ChipCrushByItemBlock, true, 0,
                 targetId, Side::Null, paint, -1);
            SoundSFX::Play(SFXIndex::RainbowBombDamagedBlock, false, t);
        }
        co_await engine::WaitSeconds{0.1f};
    }

    co_await engine::WaitSeconds{1.0f};
    StopSound(loop);
    SoundSFX::PlayCap(SFXIndex::RainbowBombEnd);
    if (PieceSession* g = PieceSession::Current()) g->isLockDrop = false;
    // A mix made by a rolling candy was given its parentSlot directly and not seated with SetChip,
    // so it is not taken out of the cell here.
    if (!isCandyMix) ParentRemove();
    CrushOwnCell(sx, sy, paint);
    Release(use.Get());
    SetIsMatching(false);
    // SmallCandyAfterMixEffect::AfterEffect polls this flag, so it must come down on every way out
    // or the roll that started this mix would keep waiting.
    destroingLock = false;
    co_await EndMix();
}

// ---- special-making clear ----

void RainbowBombMixEffect::StartMixEffect() {
    StartCoroutine([this]() { return Run(); });
}

engine::Routine RainbowBombMixEffect::Run() {
    // CommonStart fills this through the pointer; it lives in the coroutine's frame and so stays
    // valid across the waits.
    StartState st;
    co_await CommonStart(&st);
    const engine::Vector3 pos = transform()->position();
    engine::Ref<engine::GameObject> use = PutBlockObject(SpawnStringBlockType::RainbowBombUse, pos);
    if (PieceSession* g = PieceSession::Current()) g->isLockDrop = true;
    engine::SoundHandle loop = SoundSFX::Play(SFXIndex::RainbowBombLoop, true);
    SoundSFX::PlayCap(SFXIndex::RainbowBombStart);

    std::vector<engine::Ref<Chip>> targets;
    // Plain pieces only: specials of the colour must not be converted. Those of the wanted kind
    // join the fire list below whatever their colour.
    for (Chip* c : RainbowChipMixEffect::FindTargets(targetId, true)) targets.emplace_back(c);
    Utils::Shuffle(targets);

    // Both line directions count as one kind, for the pieces already on the board and for the new
    // ones, whose direction is drawn piece by piece.
    const bool line = targetBomb == Powerup::ColorHBomb || targetBomb == Powerup::ColorVBomb;
    std::vector<engine::Ref<Slot>> fire;
    PieceBoard* board = PieceBoard::Main();
    // Collected before any conversion, so the old specials stand first in the list and the new
    // ones are not entered twice.
    if (board && board->slotGroup)
        for (Chip* c : board->slotGroup->GetComponentsInChildren<Chip>(false)) {
            if (!RainbowChipMixEffect::IsCandidate(c)) continue;
            Slot* s = c->GetSlot();
            if (!s) continue;
            const ChipType k = c->chipType;
            const bool same = (targetBomb == Powerup::SimpleBomb && k == ChipType::SimpleBomb) ||
                              (line && (k == ChipType::HBomb || k == ChipType::VBomb)) ||
                              (targetBomb == Powerup::CandyChip && k == ChipType::CandyChip);
            if (same) fire.emplace_back(s);
        }

    for (const engine::Ref<Chip>& ref : targets) {
        Powerup kind = targetBomb;
        if (line) kind = engine::Random::Range(0, 2) == 0 ? Powerup::ColorHBomb : Powerup::ColorVBomb;
        Chip* c = ref.Get();
        Slot* s = c && !c->destroing && c->gameObject()->activeInHierarchy() ? c->GetSlot() : nullptr;
        // The board is fetched again because a wait lies between two turns of the loop.
        board = PieceBoard::Main();
        // A null answer means no special was made, so the cell is left out of the fire list.
        if (s && board && Ask<Chip*>(board->steps.addPowerup, nullptr, s->x, s->y, kind, -1)) {
            fire.emplace_back(s);
            SoundSFX::PlayCap(SFXIndex::Fusion);
        }
        co_await engine::WaitSeconds{0.1f};
    }
    co_await engine::WaitSeconds{0.3f};
    if (PieceSession* g = PieceSession::Current()) g->EventCounter();

    // The list holds cells, not chips, because a conversion changes what stands in them. A cell
    // whose special an earlier blast has already set off is empty or leaving by now and is passed
    // over without the 0.1 s wait.
    for (const engine::Ref<Slot>& ref : fire) {
        Slot* s = ref.Get();
        Chip* c = s ? s->GetChip() : nullptr;
        if (!c || c->destroing) continue;
        if (st.paint) s->PaintJelly(true);
        // The block on the cell is hit before the chip is destroyed, both with -1 in place of a
        // colour.
        if (BlockInterface* b = s->GetBlock()) b->BlockCrush(-1, -1);
        c->DestroyChip(-1, Side::Null, false);
        co_await engine::WaitSeconds{0.1f};
    }
    co_await engine::WaitSeconds{0.1f};
    SetIsMatching(false);
    if (PieceSession* g = PieceSession::Current()) g->isLockDrop = false;
    CrushOwnCell(st.sx, st.sy, st.paint);
    Release(use.Get());
    StopSound(loop);
    SoundSFX::PlayCap(SFXIndex::RainbowBombEnd);
    destroingLock = false;
    co_await EndMix();
}

// ---- ring clear ----

void RainbowRainbowMixEffect::StartMixEffect() {
    StartCoroutine([this]() { return Run(Mode::Mix); });
}

void RainbowRainbowMixEffect::StartMixEffectRoundCrush() {
    StartCoroutine([this]() { return Run(Mode::RoundCrush); });
}

// The routine is returned instead of being given to StartCoroutine, so the caller can wait for its
// end.
engine::Routine RainbowRainbowMixEffect::BoosterKingCandyEffect() { return Run(Mode::Booster); }

void RainbowRainbowMixEffect::ProcessWorkingBlock(Slot* targetSlot) {
    if (!targetSlot) return;
    // The cast gives null for a cell without a block as well as for other blocks, so those are
    // left alone.
    if (auto* factory = dynamic_cast<CandyFactory*>(targetSlot->GetBlock()))
        factory->SpewCandyByBooster(BoosterType::CandyPack);  // spreads the jam at once
}

// Mix has the make picture, a 2.5 s opening and forced drinks; Booster has the camera shake and
// the factories, without the removal effect; RoundCrush goes almost straight to the rings and adds
// a last crush of its own cell.
engine::Routine RainbowRainbowMixEffect::Run(Mode mode) {
    if (mode == Mode::Mix)
        if (engine::GameObject* make = PutBlockObject(SpawnStringBlockType::RainbowRainbowMixMake,
                                                      transform()->position() + engine::Vector3{-1, 21, 0}))
            engine::PoolManager::Despawn(make, 3.45f);
    StartState st;
    co_await CommonStart(&st);
    sx = st.sx;
    sy = st.sy;
    if (PieceSession* g = PieceSession::Current()) g->isLockDrop = true;
    if (mode == Mode::Mix) {
        SoundSFX::PlayCap(SFXIndex::RainbowRainbowBombMix);
        co_await engine::WaitSeconds{2.5f};
    } else if (mode == Mode::Booster) {
        if (engine::Camera* cam = engine::Camera::main())
            engine::Tweens::ShakePosition(cam->transform(), 1.3f, 20.0f, 10, 90.0f, false, true);
    }
    if (mode != Mode::Booster)
        if (engine::GameObject* fx = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::RainbowRainbowMixRemove)) {
            fx->transform()->SetPosition(transform()->position());
            fx->transform()->SetLocalScale(baseScale);
            engine::PoolManager::Despawn(fx, 1.9f);
        }
    co_await engine::WaitSeconds{0.12f};

    // Circles overlap, so this set keeps a cell from being crushed twice. Ring 1 takes the centre
    // and its four neighbours (squared distance up to 1); ring 2 adds the eight cells with squared
    // distance 2 or 4.
    std::set<std::pair<int, int>> crushed;
    // On a 9 x 9 board a mix in one corner reaches the opposite one, 11.3 cells away, in ring 12,
    // so the later rings find nothing.
    for (int r = 1; r <= 17; ++r) {
        int ringCells = 0;
        for (int x = sx - r; x <= sx + r; ++x)
            for (int y = sy - r; y <= sy + r; ++y) {
                const int dx = x - sx, dy = y - sy;
                if (dx * dx + dy * dy > r * r || crushed.count({x, y})) continue;
                PieceBoard* board = PieceBoard::Main();
                // Going by its use here, IsInvalidCoordi returns true for a position on the board:
                // the cell is fetched only then.
                Slot* s = board && board->IsInvalidCoordi(x, y) ? board->GetSlot(x, y) : nullptr;
                if (!s) continue;
                crushed.insert({x, y});
                ++ringCells;
                Tell(board->steps.slotCrush, x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id,
                     Side::Null, st.paint, -1);
                // The block is read after the crush step, so the extra hit goes to whatever drink
                // still stands there.
                if (mode == Mode::Mix)
                    if (auto* drink = dynamic_cast<SpriteDrink*>(s->GetBlock())) drink->CrushByForce();
                if (mode == Mode::Booster) ProcessWorkingBlock(s);
            }
        // A ring past the board's edge crushes nothing and costs no time.
        if (ringCells > 0) co_await engine::WaitSeconds{0.1f};
    }
    SetIsMatching(false);
    if (PieceSession* g = PieceSession::Current()) g->isLockDrop = false;
    // The mix cell was already in ring 1 with dx = dy = 0; this is a further crush for this mode.
    if (mode == Mode::RoundCrush) CrushOwnCell(sx, sy, st.paint);
    destroingLock = false;
    co_await EndMix();
}
