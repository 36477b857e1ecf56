// Match resolution: the board scan for ready matches and the resolution of one of them into
// crushed cells, a special, goal progress and score.
#include <algorithm>
#include <utility>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/MatchColourGrid.h"
#include "board/cells/Slot.h"
#include "board/cells/SlotForChip.h"
#include "board/chips/Chip.h"
#include "core/SoundSFX.h"

void GameMain::IncCombo() {
    // The first match plays Combo_1 and the tenth plays the sound nine further on; later ones
    // repeat that sound while ComboCount keeps rising.
    const int index = std::min(ComboCount, 9);
    SoundSFX::Play(static_cast<SFXIndex>(static_cast<int>(SFXIndex::Combo_1) + index));
    ++ComboCount;
}

std::vector<GameMain::Solution> GameMain::FindSolutions() const {
    std::vector<Solution> list;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) return list;
    const MapBoardData& data = *board->boardData;
    const MatchColourGrid colours(data);
    // Cells outside the sub-board's size have no slot (BoardManager::GetSlot).
    const int columns = std::min(colours.Width(), data.slots.Width());
    const int rows = std::min(colours.Height(), data.slots.Height());
    // Remembers the last scan in which no cell could hold a run, so that an unchanged board is
    // answered without visiting its cells. It is written from this const method.
    NoRunSeen& seen = noRunSeen_;
    auto samePresent = [&] {
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                if (seen.present[static_cast<size_t>(x * rows + y)] != data.slots(x, y)) return false;
        return true;
    };
    // The sizes are compared before samePresent runs, since the stored flags are laid out with
    // rows as their stride and would be misread under another size.
    if (seen.clock == BoardClock::Now() && seen.board == BoardManager::main.Key() && seen.columns == columns &&
        seen.rows == rows && seen.colours == colours && samePresent())
        return list;
    bool scanned = false;
    for (int x = 0; x < columns; ++x) {
        // Every cell on every frame: the column's flags and cells are read straight.
        const bool* present = rows > 0 ? &data.slots(x, 0) : nullptr;
        // Walks the column by pointer, which relies on the keys of one column being consecutive in
        // y, as the presence flags are.
        const TickedRef<Slot>* cells = &board->slots[static_cast<size_t>(BoardManager::Key(x, 0))];
        for (int y = 0; y < rows; ++y) {
            if (!present[y]) continue;
            Slot* s = cells[y].Get();
            // The holder lives on the cell's own object (as Slot::GetChip reads it).
            SlotForChip* holder = s ? s->Holder() : nullptr;
            Chip* c = holder ? holder->GetChip() : nullptr;
            // A cheap test on the colour grid that spares most cells the full MatchAnaliz. Passing
            // it does not prove a match.
            if (!c || !colours.RunOfThreePossible(s->x, s->y, c->id)) continue;
            scanned = true;
            // Results are kept per centre cell and overlapping ones are not merged; MatchSolution
            // tests its centre again before acting.
            if (auto m = holder->MatchAnaliz(false)) list.push_back(*m);
        }
    }
    if (scanned) {
        // One candidate is enough to drop the remembered result, even if MatchAnaliz then found
        // nothing, so just scans without candidates are skipped later.
        seen.clock = 0;
    } else {
        // A cell or chip destroyed since reads null and is passed over as now: nothing to keep.
        seen.clock = BoardClock::Now();
        seen.board = BoardManager::main.Key();
        seen.colours = colours;
        seen.columns = columns;
        seen.rows = rows;
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) seen.present[static_cast<size_t>(x * rows + y)] = data.slots(x, y);
    }
    return list;
}

namespace {
struct SpecialOfMatch {
    Powerup kind = Powerup::None;
    ScoreType score = ScoreType::Match3;
    CollectBlockType goal = CollectBlockType::Null;
};

// A vertical four gives the horizontal bomb and a horizontal four the vertical one. The arm
// lengths leave out the centre: an L of three and three has arms 2 and 2 and count 5, so it makes
// a SimpleBomb. A straight five has one direction set and falls through to RainbowBomb, as does a
// crossing with an arm total of 4.
SpecialOfMatch ChooseSpecial(const GameMain::Solution& s) {
    const int hLen = s.negH + s.posH, vLen = s.negV + s.posV;
    if (s.count == 4 && s.v && !s.h) return {Powerup::ColorHBomb, ScoreType::MakeItem4x1, CollectBlockType::MakeHBomb};
    if (s.count == 4 && s.h && !s.v) return {Powerup::ColorVBomb, ScoreType::MakeItem4x1, CollectBlockType::MakeVBomb};
    if (s.count >= 5 && s.h && s.v && hLen <= 3 && vLen <= 3)
        return {Powerup::SimpleBomb, ScoreType::MakeItem3x3, CollectBlockType::MakeSimpleBomb};
    if (s.count >= 5) return {Powerup::RainbowBomb, ScoreType::MakeItem5x1, CollectBlockType::MakeRainbowChip};
    return {};
}
}  // namespace

void GameMain::MatchSolution(const Solution& solution) {
    // Counted before the guards, so even a solution that is no longer valid lets
    // ShowingHintRoutine offer a new hint.
    ++eventCount;
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    Slot* centre = board->GetSlot(solution.x, solution.y);
    Chip* centreChip = centre ? centre->GetChip() : nullptr;
    // The board may have changed since the solution was found, for instance through another match
    // of the same scan, so the centre must still hold a chip that can match.
    if (!centre || !centreChip || !centre->canBeCrush || !centreChip->IsMatchable()) return;
    const int color = centreChip->id;

    std::vector<Slot*> list;
    // Collects the cells afresh from the board, walking outward until the first cell that is
    // missing, cannot be crushed or holds another colour. The lengths in the solution are not used
    // here.
    auto scan = [&](int dx, int dy) {
        for (int px = solution.x + dx, py = solution.y + dy;; px += dx, py += dy) {
            Slot* s = board->GetSlot(px, py);
            if (!s || !s->canBeCrush) break;
            Chip* c = s->GetChip();
            if (!c || c->id != color || !c->IsMatchable()) break;
            list.push_back(s);
        }
    };
    if (solution.h) {
        scan(1, 0);
        scan(-1, 0);
    }
    if (solution.v) {
        scan(0, 1);
        scan(0, -1);
    }
    // The scans start one step away from the centre, so it is added once here, even when both
    // directions ran.
    list.push_back(centre);

    // The special goes where the most recently moved chip of the match stands.
    Slot* place = centre;
    // With movement ids 4, 9 and 2 the cell with 9 is chosen. On equal ids the first in the list
    // stays, and the centre is kept if no id exceeds -1.
    int newest = -1;
    for (Slot* s : list) {
        if (Chip* c = s->GetChip(); c && c->movementID > newest) {
            newest = c->movementID;
            place = s;
        }
    }
    Chip* placeChip = place->GetChip();
    // Copied before any crush, because the chip may be gone from its cell by the time these values
    // are used.
    const int origin = placeChip ? placeChip->id : color;
    const int placeMovement = placeChip ? placeChip->movementID : -1;
    const int px = place->x, py = place->y;

    bool paint = false;
    // One painted cell is enough: the whole match is then crushed with paint set.
    if (MapData::main && MapData::main->target == GoalTarget::Jelly)
        paint = std::any_of(list.begin(), list.end(), [](Slot* s) { return s->IsPaintedJelly; });

    const SpecialOfMatch special = ChooseSpecial(solution);
    const bool made = special.kind != Powerup::None;
    if (made) {
        IncCombo();
        // The order matters: the cell is crushed, a chip still left there is hidden, and then the
        // special is put into the emptied place.
        board->SlotCrush(px, py, true, special.score, true, solution.count - 1, origin, Side::Null, paint, -1);
        if (Chip* left = place->GetChip()) left->HideChip(true);
        const engine::Vector3 pos = board->GetSlotPosition(px, py);
        switch (special.kind) {
            case Powerup::ColorHBomb: board->GetNewColorHBomb(px, py, pos, color, false); break;
            case Powerup::ColorVBomb: board->GetNewColorVBomb(px, py, pos, color, false); break;
            case Powerup::SimpleBomb: board->GetNewBomb(px, py, pos, color, false); break;
            default: board->GetNewRainbowBomb(px, py, pos, false); break;
        }
        madeSpecials.push_back({px, py, MapData::GetChipTypeFromPower(special.kind), special.kind == Powerup::RainbowBomb ? 0 : color});
        DecreaseCollectMakeSpecialBlock(special.goal, pos, special.kind == Powerup::RainbowBomb ? 0 : color);
        // This cell was crushed above and now holds the special; left in the list, it would be
        // crushed again below.
        list.erase(std::remove(list.begin(), list.end(), place), list.end());
        SoundSFX::PlayCap(SFXIndex::Fusion);
        // Counted only when the player's own latest swap made it, not a cascade.
        if (placeMovement == lastMovementId && currentTurn == VSTurn::Player)
            Tell(sessionOutlet.analytics.specialMadeByMove, special.kind);
    }
    for (Slot* s : list) {
        if (!made) {
            board->SlotCrush(s->x, s->y, true, ScoreType::None, true, 0, origin, Side::Null, paint, -1);
            continue;
        }
        Chip* c = s->GetChip();
        if (!c) continue;
        const bool simple = c->chipType == ChipType::SimpleChip;
        const bool blockHit = board->SlotCrush(s->x, s->y, true, ScoreType::None, !simple, 0, origin, Side::Null, paint, -1);
        // A plain chip is handed to CombineBomb with the special's cell, but not if a block took
        // the hit or the crush changed what the cell holds.
        if (!blockHit && simple && s->GetChip() == c) c->CombineBomb(px, py);
    }
    if (!made) {
        // A match without a special scores once for the whole run, after its cells were crushed
        // with ScoreType::None.
        IncCombo();
        board->SetScore(px, py, ScoreType::Match3, origin, 0);
    }
}
