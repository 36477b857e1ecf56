// Moves, hints and shuffles of a board at rest: the trial-and-undo move search, the hint
// choice and routine, and the automatic and booster shuffles.
#include <vector>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/blocks/BlockInterface.h"
#include "board/GameMain.h"
#include "board/MatchColourGrid.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/Chip.h"
#include "board/mix/BombMixEffect.h"
#include "board/ScoreManager.h"
#include "board/spawn/SpawnString.h"
#include "core/Utils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace {
ChipType TypeAt(BoardManager* board, int x, int y) {
    Slot* s = board->GetSlot(x, y);
    Chip* c = s ? s->GetChip() : nullptr;
    return c ? c->chipType : ChipType::None;
}

// A pair of neighbouring cells the move search may try: both exist, neither is a tunnel,
// no wall between them (blocks are the caller's test).
bool PairOpen(const MapBoardData& d, BoardManager* board, int x, int y, int tx, int ty) {
    if (!d.slots.InRange(x, y) || !d.slots.InRange(tx, ty) || !d.slots(x, y) || !d.slots(tx, ty)) return false;
    if (!board->GetSlot(x, y) || !board->GetSlot(tx, ty)) return false;
    if (d.tunnel(x, y) != 0 || d.tunnel(tx, ty) != 0) return false;
    if (tx != x) return !d.wallsV(x, y);
    return !d.wallsH(x, y);
}

// What the move search does with a pair of cells whose colours differ.
enum class Trial { Skip, Exchange, ExchangeAndReread };

// Whether the trial exchange of the chips of two cells can give either cell a match, tried on
// the copy of the colour grid: the exchange seats each chip in the other cell (and its colour
// in the grid), and the run scan of a cell finds nothing unless the grid holds two squares of
// the centre chip's colour on one of its lines. Most pairs end here without the exchange.
// A pair whose holders or grid squares are not in step with their chips is left to the
// exchange, which may then write other squares of the grid: the copy is read again after it.
Trial TrialFor(BoardManager* board, MatchColourGrid& colours, int x, int y, int tx, int ty) {
    Slot* a = board->GetSlot(x, y);
    Slot* b = board->GetSlot(tx, ty);
    SlotForChip* ha = a->slotForChip.Get();
    SlotForChip* hb = b->slotForChip.Get();
    Chip* ca = ha ? ha->GetChip() : nullptr;
    Chip* cb = hb ? hb->GetChip() : nullptr;
    // Without two chips the exchange does nothing: the scans read the board as it stands.
    if (!ca || !cb) return Trial::Exchange;
    if (ca->parentSlot.Get() != ha || cb->parentSlot.Get() != hb || a->x != x || a->y != y || b->x != tx ||
        b->y != ty || !colours.Inside(x, y) || !colours.Inside(tx, ty))
        return Trial::ExchangeAndReread;
    auto seated = [](const Chip* c) { return c->chipType == ChipType::BringDown ? 2 : c->id; };
    // The exchange and its undo write both squares anew from their chips.
    if (colours.At(x, y) != seated(ca) || colours.At(tx, ty) != seated(cb)) return Trial::ExchangeAndReread;
    // The exchange on the copy, tested and undone.
    colours.Set(x, y, seated(cb));
    colours.Set(tx, ty, seated(ca));
    const bool possible = colours.RunOfThreePossible(x, y, cb->id) || colours.RunOfThreePossible(tx, ty, ca->id);
    colours.Set(x, y, seated(ca));
    colours.Set(tx, ty, seated(cb));
    return possible ? Trial::Exchange : Trial::Skip;
}

template <class F>
void ForEachPair(F f) {
    for (int x = 0; x < MapData::MaxWidth - 1; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) f(x, y, x + 1, y);
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight - 1; ++y) f(x, y, x, y + 1);
}
}  // namespace

void GameMain::AnalizSwap(const Move& move) const {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    Slot* a = board->GetSlot(move.fromX, move.fromY);
    Slot* b = board->GetSlot(move.toX, move.toY);
    Chip* ca = a ? a->GetChip() : nullptr;
    Chip* cb = b ? b->GetChip() : nullptr;
    if (!ca || !cb) return;
    a->slotForChip->SetChip(cb);
    b->slotForChip->SetChip(ca);
}

std::vector<GameMain::Move> GameMain::FindMoves(bool cpuAI) const {
    std::vector<Move> moves;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData || !board->gameObject()->activeInHierarchy()) return moves;
    const MapBoardData& d = *board->boardData;
    MatchColourGrid colours(d);
    ForEachPair([&](int x, int y, int tx, int ty) {
        if (!PairOpen(d, board, x, y, tx, ty)) return;
        if (d.blocks(x, y) != IBlockType::None || d.blocks(tx, ty) != IBlockType::None) return;
        Move m;
        m.fromX = x, m.fromY = y, m.toX = tx, m.toY = ty;
        if (BombMixEffect::ContainsPair(TypeAt(board, x, y), TypeAt(board, tx, ty))) {
            moves.push_back(m);
            return;
        }
        if (d.chips(x, y) == d.chips(tx, ty)) return;
        const Trial trial = TrialFor(board, colours, x, y, tx, ty);
        if (trial == Trial::Skip) return;
        AnalizSwap(m);
        Slot* from = board->GetSlot(x, y);
        Slot* to = board->GetSlot(tx, ty);
        if (auto s = from->slotForChip->MatchAnaliz(cpuAI)) {
            m.solution = *s;
            m.potencial += s->potential;
        }
        if (auto s = to->slotForChip->MatchAnaliz(cpuAI)) {
            if (!m.solution || s->potential > m.potencial) m.solution = *s;
            m.potencial += s->potential;
        }
        const ChipType t1 = TypeAt(board, x, y), t2 = TypeAt(board, tx, ty);
        AnalizSwap(m);
        if (trial == Trial::ExchangeAndReread) colours = MatchColourGrid(d);
        if (m.solution && (m.potencial != 0 || (t1 != ChipType::SimpleChip && t2 != ChipType::SimpleChip)))
            moves.push_back(m);
    });
    return moves;
}

bool GameMain::IsCanMixMoves() const {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) return false;
    const MapBoardData& d = *board->boardData;
    bool found = false;
    ForEachPair([&](int x, int y, int tx, int ty) {
        if (found || !PairOpen(d, board, x, y, tx, ty)) return;
        const ChipType a = TypeAt(board, x, y), b = TypeAt(board, tx, ty);
        if (a == ChipType::None || b == ChipType::None) return;
        const bool blockA = d.blocks(x, y) != IBlockType::None, blockB = d.blocks(tx, ty) != IBlockType::None;
        if (blockA && b != ChipType::CandyChip) return;
        if (blockB || a == ChipType::CandyChip) {
            if (a != ChipType::CandyChip) return;
            if (b == ChipType::SimpleChip || b == ChipType::CandyChip) {
                found = true;
                return;
            }
        } else if (a == ChipType::SimpleChip && b == ChipType::CandyChip) {
            found = true;
            return;
        }
        if (BombMixEffect::ContainsPair(a, b)) found = true;
    });
    return found;
}

bool GameMain::IsExistCandyChipOrRainbowChip() const {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return false;
    for (Slot* s : board->AllSlots()) {
        Chip* c = s->GetChip();
        if (!s->block && c && (c->chipType == ChipType::RainbowBomb || c->chipType == ChipType::CandyChip)) return true;
    }
    return false;
}

bool GameMain::ChooseHint() {
    BoardManager* board = BoardManager::main.Get();
    if (!isPlaying || !board || IsMovingNextMap || !MapData::main) return false;
    std::vector<Move> moves = FindMoves(false);
    if (moves.empty()) return false;
    if (!bestMove && board->boardData) {
        const MapBoardData& d = *board->boardData;
        // The tutorial swap is hinted while its frame is shown, not after the first move.
        if (board->enabledTutorialOutlineEffect && d.tutorial1X != -1 && d.tutorial1Y != -1 && d.tutorial2X != -1 &&
            d.tutorial2Y != -1) {
            for (const Move& m : moves) {
                if (!m.solution) continue;
                const bool ab = m.fromX == d.tutorial1X && m.fromY == d.tutorial1Y && m.toX == d.tutorial2X && m.toY == d.tutorial2Y;
                const bool ba = m.fromX == d.tutorial2X && m.fromY == d.tutorial2Y && m.toX == d.tutorial1X && m.toY == d.tutorial1Y;
                if (ab || ba) bestMove = m;
            }
        }
    }
    if (!bestMove)
        for (const Move& m : moves)
            if (m.solution && m.solution->itemBlock51Count > 0) bestMove = m;
    if (!bestMove)
        for (const Move& m : moves)
            if (m.solution && (m.solution->itemBlock33Count > 0 || m.solution->itemBlock41Count > 0 ||
                               m.solution->boxCombinationCount > 0))
                bestMove = m;
    if (!bestMove) {
        int value = 3;
        size_t index = 0;
        for (size_t i = 0; i < moves.size(); ++i) {
            const Move& m = moves[i];
            int offer = 0;
            if (m.solution) {
                offer = m.solution->potential;
            } else {
                Chip* a = board->GetSlot(m.fromX, m.fromY)->GetChip();
                Chip* b = board->GetSlot(m.toX, m.toY)->GetChip();
                offer = (a ? a->GetPotential() : 0) * (b ? b->GetPotential() : 0);
                if (offer == 25) offer = 100;
            }
            if (offer > value) {
                value = offer;
                index = i;
            }
        }
        if (value > 3) bestMove = moves[index];
    }
    if (!bestMove) bestMove = moves[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(moves.size())))];
    return true;
}

void GameMain::ShowHintLookAtMeEffect(int x, int y) {
    BoardManager* board = BoardManager::main.Get();
    Slot* s = board ? board->GetSlot(x, y) : nullptr;
    if (Chip* c = s ? s->GetChip() : nullptr) c->LookAtMe(eventCount);
}

void GameMain::ShowHint() {
    BoardManager* board = BoardManager::main.Get();
    if (!isPlaying || !board || IsMovingNextMap || !MapData::main) return;
    if (!ChooseHint()) {
        if (!IsExistCandyChipOrRainbowChip()) return;
        for (Slot* s : board->AllSlots()) {
            if (Chip* c = s->GetChip(); c && c->chipType == ChipType::CandyChip) {
                c->LookAtMe(eventCount);
                ++hintShownCount;
                return;
            }
        }
        return;
    }
    ++hintShownCount;
    const Move& m = *bestMove;
    if (m.solution) {
        const Solution& s = *m.solution;
        if (s.h)
            for (int x = s.x - s.negH; x <= s.x + s.posH; ++x)
                if (x != s.x) ShowHintLookAtMeEffect(x, s.y);
        if (s.v)
            for (int y = s.y - s.negV; y <= s.y + s.posV; ++y)
                if (y != s.y) ShowHintLookAtMeEffect(s.x, y);
        if (m.fromX != s.x || m.fromY != s.y) ShowHintLookAtMeEffect(m.fromX, m.fromY);
        if (m.toX != s.x || m.toY != s.y) ShowHintLookAtMeEffect(m.toX, m.toY);
    } else {
        ShowHintLookAtMeEffect(m.fromX, m.fromY);
        ShowHintLookAtMeEffect(m.toX, m.toY);
    }
}

engine::Routine GameMain::ShowingHintRoutine() {
    int hintOrder = 0;
    const float delay = 3.5f;
    for (;;) {
        co_await Utils::WaitFor([] { return CanIWait(); }, 0.5f);
        float rest = 0;
        bool broken = false;
        while (rest < delay) {
            co_await engine::NextFrame{};
            if (!CanIWait()) {
                broken = true;
                break;
            }
            rest += engine::Time::deltaTime();
        }
        if (broken) continue;
        if (hintOrder < eventCount) {
            hintOrder = eventCount;
            ShowHint();
        }
    }
}

namespace {
// The plain chips that take part in a shuffle, with their cells.
std::vector<Chip*> ShuffledChips(BoardManager* board) {
    std::vector<Chip*> out;
    for (Slot* s : board->AllSlots())
        if (Chip* c = s->GetChip(); c && c->chipType == ChipType::SimpleChip && !s->block) out.push_back(c);
    return out;
}

engine::Routine Blend(bool toCentre, float speed) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->slotGroup) co_return;
    const engine::Vector3 centre = board->slotGroup->transform()->position();
    for (float t = 0; t < 1.0f;) {
        t = std::min(1.0f, t + speed * engine::Time::unscaledDeltaTime());
        for (Chip* c : ShuffledChips(board)) {
            const engine::Vector3 cell = c->GetSlot()->transform()->position();
            c->transform()->SetPosition(toCentre ? engine::Vector3::Lerp(cell, centre, t) : engine::Vector3::Lerp(centre, cell, t));
        }
        if (t >= 1.0f) break;
        co_await engine::NextFrame{};
    }
}
}  // namespace

bool GameMain::ShuffleAttempts() {
    BoardManager* board = BoardManager::main.Get();
    AnimationAssistant* anim = AnimationAssistant::main.Get();
    if (!board) return false;
    int attempts = 0;
    do {
        if (++attempts > 1001) return false;
        EventCounter();
        std::vector<SlotForChip*> holders;
        for (Slot* s : board->AllSlots())
            if (s->slotForChip) holders.push_back(s->slotForChip.Get());
        for (size_t j = 0; j < holders.size(); ++j) {
            const int a = j < 2 ? 0 : engine::Random::Range(0, static_cast<int>(j) - 1);
            Chip* cj = holders[j]->GetChip();
            Chip* ca = holders[static_cast<size_t>(a)]->GetChip();
            Slot* sj = holders[j]->slot.Get();
            if (cj && ca && cj->chipType == ChipType::SimpleChip && ca->chipType == ChipType::SimpleChip && sj &&
                !sj->block) {
                if (anim) anim->SwapTwoItemNow(cj, ca);
            }
        }
    } while (FindMoves(false).empty() || !FindSolutions().empty());
    return true;
}

engine::Routine GameMain::Shuffle(bool f, bool* tested) {
    if (tested) *tested = false;
    if (!isPlaying || !CanIShuffle()) co_return;
    co_await engine::WaitSeconds{0.2f};
    if (!CanIShuffle() || !isPlaying) co_return;
    if (tested) *tested = true;
    std::vector<Move> moves = FindMoves(false);
    if (!((moves.empty() || f) && rolling <= 0 && !IsCanMixMoves() && !isGameResult)) co_return;
    // Goals all met or on their way: the win follows, and a board emptied by the last match
    // must not turn it into a shuffle loss.
    if (IsGameSuccess(true)) co_return;
    isPlaying = false;
    co_await ShowTextEffect(SpawnStringEffectType::TextEffectShuffle);
    co_await Blend(true, 3.0f);
    const bool ok = ShuffleAttempts();
    co_await Blend(false, 3.0f);
    isPlaying = true;
    if (!ok) {
        // No playable arrangement: the chips are back in their cells and the level is lost
        // without a continue offer.
        engine::Log::Warning("GameMain: shuffle found no playable board");
        ResultGameLose(GameFailResultReason::ShuffleLimit);
        co_return;
    }
    ++shuffleOccurredCount;
}

engine::Routine GameMain::ShuffleBooster(bool* shuffled) {
    if (shuffled) *shuffled = false;
    if (!isPlaying || !CanIShuffle()) co_return;
    co_await engine::WaitSeconds{0.2f};
    if (!CanIShuffle() || !isPlaying) co_return;
    if (rolling > 0 || isGameResult) co_return;
    isPlaying = false;
    co_await Blend(true, 2.0f);
    const bool ok = ShuffleAttempts();
    co_await Blend(false, 2.0f);
    isPlaying = true;
    bestMove.reset();
    // Few colours rarely give an arrangement without a standing match: one that leaves a move
    // stands, and its matches resolve like a cascade. Only a board without a move is lost.
    if (!ok && FindMoves(false).empty()) {
        ResultGameLose(GameFailResultReason::ShuffleLimit);
        co_return;
    }
    if (shuffled) *shuffled = true;
}
