/*
 * Plays a level without a person and sums up how it went. Each frame Update closes a popup if one
 * is open, and otherwise, on a board ready for input, takes the move from GameMain's hint and
 * sends it to ControlAssistant as a press and a drag, or rolls a candy chip when there is no hint.
 * Nothing is written to the board directly. GetResult can be asked at any time and reads the
 * session as it stands, while ResultLine turns that result into text.
 */
#include "board/BoardBot.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "board/BoardManager.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "core/Utils.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(BoardBot);

// The table is indexed by the integer value of GameFailResultReason, so its order must follow that
// enum. A value outside 0 to 8 gives "Other".
const char* BoardBot::ReasonText(int reason) {
    static const char* names[] = {"None", "Clear", "UserManualQuitButton", "ScoreNoStar", "MissionFailed",
                                  "NoMoreMoveCount", "ShuffleLimit", "NotMoveBlock", "Other"};
    return reason >= 0 && reason <= 8 ? names[reason] : "Other";
}

// A missing session also counts as done, and GetResult then reports it as refused.
bool BoardBot::Done() const {
    GameMain* g = GameMain::main.Get();
    return !g || g->refused || g->resultCount > 0;
}

double BoardBot::HangSeconds() const {
    // A level of 30 moves gets 20 + 15 * 30 = 470 simulated seconds; without map data the limit is
    // 20.
    const int moves = MapData::main ? MapData::main->moveCount : 0;
    return 20.0 + 15.0 * moves;
}

void BoardBot::Update() {
    simSeconds_ += engine::Time::deltaTime();
    GameMain* g = GameMain::main.Get();
    if (!g) return;
    // Taken once, as soon as map data exists; -1 means not yet taken, and GetResult then reports 0
    // moves used.
    if (startMoves_ < 0 && MapData::main) startMoves_ = MapData::main->moveCount;
    // Tutorials and the continue offer are closed with their close actions.
    // A player's close, so that the goals intro slides out and starts the play.
    if (Ask(sessionOutlet.popups.closeTop, false)) return;
    ControlAssistant* input = ControlAssistant::main.Get();
    BoardManager* board = BoardManager::main.Get();
    if (!input || !board || !g->isPlaying || g->isGameResult || !g->isTurnResultEnd || g->moveCount <= 0 ||
        !GameMain::CanIWait() || g->IsGameSuccess(true))
        return;
    if (!g->ChooseHint() || !g->bestMove) {
        // No swap makes a match, yet a candy chip that can roll keeps the board from being
        // shuffled: the hint then shows the candy, and a player rolls it.
        RollACandy();
        return;
    }
    const GameMain::Move m = *g->bestMove;
    Slot* from = board->GetSlot(m.fromX, m.fromY);
    Chip* chip = from ? from->GetChip() : nullptr;
    if (!chip) return;
    // The drag is twice the swipe length along the move: from (3, 4) to (4, 4) it is (2 *
    // swipeLength, 0).
    const float len = 2 * ControlAssistant::swipeLength;
    const engine::Vector2 dir{static_cast<float>(m.toX - m.fromX) * len, static_cast<float>(m.toY - m.fromY) * len};
    input->ReleasePressedChip();
    input->Press(chip, {0, 0});
    input->CheckSwap(dir);
    // The hint describes the board before this swipe, so it is dropped and the next one is chosen
    // afresh.
    g->SetBestMovesNull();
}

void BoardBot::RollACandy() {
    ControlAssistant* input = ControlAssistant::main.Get();
    BoardManager* board = BoardManager::main.Get();
    if (!input || !board) return;
    for (Slot* s : board->AllSlots()) {
        Chip* candy = s->GetChip();
        if (!candy || candy->chipType != ChipType::CandyChip || s->GetBlock()) continue;
        for (Side side : Utils::straightSides) {
            Slot* n = (*s)[side];
            Chip* other = n ? n->GetChip() : nullptr;
            // An empty neighbour cell is accepted; a missing or uncontrollable one, or one holding
            // a mouse chip, is passed over.
            if (!n || !n->canBeControl || (other && other->chipType == ChipType::MouseChip)) continue;
            const float len = 2 * ControlAssistant::swipeLength;
            input->ReleasePressedChip();
            input->Press(candy, {0, 0});
            input->CheckSwap({static_cast<float>(Utils::SideOffsetX(side)) * len, static_cast<float>(Utils::SideOffsetY(side)) * len});
            return;
        }
    }
}

BoardBot::Result BoardBot::GetResult() const {
    Result r;
    r.seed = seed;
    r.simSeconds = simSeconds_;
    GameMain* g = GameMain::main.Get();
    r.level = MapData::main ? MapData::main->gid : 0;
    if (!g) {
        r.result = "refused";
        return r;
    }
    if (g->refused) r.result = "refused";
    else if (g->resultCount == 0) r.result = "hang";
    else r.result = g->failReason == GameFailResultReason::Clear ? "win" : "loss";
    r.reason = g->refused ? "Other" : ReasonText(static_cast<int>(g->failReason));
    // A win reads its moves from remainMoveCount, any other outcome from moveCount. Starting with
    // 30 and 12 left gives 18 used, and the count never drops below 0.
    const int left = g->failReason == GameFailResultReason::Clear ? g->remainMoveCount : g->moveCount;
    r.movesLeft = left;
    r.movesUsed = startMoves_ >= 0 ? std::max(0, startMoves_ - left) : 0;
    r.score = g->Score;
    // What the player got: a win awards at least one star, whatever the score's stars.
    r.stars = r.result == "win" ? std::max(1, g->StarPoint()) : g->StarPoint();
    r.shuffles = g->shuffleOccurredCount;
    return r;
}

std::string BoardBot::ResultLine(const Result& r) {
    // An ordered_json keeps the keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["seed"] = r.seed;
    j["result"] = r.result;
    j["reason"] = r.reason;
    j["moves_used"] = r.movesUsed;
    j["moves_left"] = r.movesLeft;
    j["score"] = r.score;
    j["stars"] = r.stars;
    j["shuffles"] = r.shuffles;
    // Rounds to two decimals by adding a half and cutting: 12.346 becomes 1235.1, then 1235, then
    // 12.35.
    j["sim_seconds"] = static_cast<double>(static_cast<long long>(r.simSeconds * 100 + 0.5)) / 100.0;
    return j.dump();
}
