/*
 * Plays a written list of swipes and boosters against a running level and emits one JSON line for
 * each. ParseSwipes turns the text into Swipe records and LevelFromText picks a level out of a
 * level file; both hand failures back as text. From then on Update drives the run frame by frame:
 * it waits until the board has rested long enough, reports the swipe applied before, then applies
 * the next one. waiting_ links the two halves, so a line is written only for a swipe already sent,
 * and done_ ends the run.
 */
#include "board/BoardReplay.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "board/BoardManager.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/SessionOutlet.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "engine/Log.h"
#include "engine/platform/Json.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(BoardReplay);

namespace {

// Strips blanks and tabs only, so a line break stays in the text. Text of nothing but blanks must
// leave early, since substr would throw on npos as its start.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Keeps empty pieces, which lets ParseSwipes see a trailing separator: "a;b;" gives "a", "b" and
// "". Empty text still gives one empty piece, so the result has at least one element.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(Trim(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Takes a single digit, so "10" and "-1" fail on length. On a digit past the limit, out is written
// although the result is false. The cast keeps isdigit defined for bytes above 127.
bool Coordinate(const std::string& text, int& out) {
    if (text.size() != 1 || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    out = text[0] - '0';
    return out < MapData::MaxWidth;
}

// The position in names becomes the enum value, so the list must stay in the order of BoosterType.
// "HBomb" and "3" both give the value 3; case matters.
bool BoosterKind(const std::string& text, BoosterType& out) {
    static const char* names[] = {"Hammer", "CandyPack", "Shuffle", "HBomb", "VBomb"};
    for (int i = 0; i < 5; ++i) {
        if (text == names[i] || text == std::to_string(i)) {
            out = static_cast<BoosterType>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

// Stops at the first bad part, and out then still holds the swipes read before it, so callers must
// go by the returned bool. For "3,4,U;B:HBomb:2,0;" the split gives three parts: a swipe up at
// 3,4, a booster at 2,0, and an empty last part that ends the loop.
bool BoardReplay::ParseSwipes(const std::string& text, std::vector<Swipe>& out, std::string& error) {
    out.clear();
    if (Trim(text).empty()) {
        error = "no swipes given";
        return false;
    }
    const std::vector<std::string> parts = Split(text, ';');
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const std::string where = "swipe " + std::to_string(i + 1) + " '" + part + "'";
        // A trailing ";" ends the list.
        if (part.empty() && i + 1 == parts.size() && i > 0) break;
        Swipe s;
        std::string cell = part;
        if (part.rfind("B:", 0) == 0) {
            // In "B:HBomb:2,0" the search from index 2 finds the second colon at 7, so the kind is
            // the five characters from 2 and cell becomes "2,0".
            const size_t colon = part.find(':', 2);
            if (colon == std::string::npos) {
                error = where + ": a booster is B:kind:x,y";
                return false;
            }
            if (!BoosterKind(Trim(part.substr(2, colon - 2)), s.kind)) {
                error = where + ": the booster kind is one of Hammer, CandyPack, Shuffle, HBomb, VBomb";
                return false;
            }
            s.booster = true;
            cell = part.substr(colon + 1);
        }
        const std::vector<std::string> f = Split(cell, ',');
        const size_t want = s.booster ? 2 : 3;
        // The size is tested first, so f[0] and f[1] are read only when they exist. An empty part
        // between two semicolons, or a lone ";", splits into one field and ends in this error.
        if (f.size() != want || !Coordinate(f[0], s.x) || !Coordinate(f[1], s.y)) {
            error = where + (s.booster ? ": a booster is B:kind:x,y" : ": a swipe is x,y,D") + " with x and y from 0 to 8";
            return false;
        }
        if (!s.booster) {
            if (f[2].size() != 1 || std::string("LRUD").find(f[2][0]) == std::string::npos) {
                error = where + ": the direction is one of L, R, U, D";
                return false;
            }
            s.dir = f[2][0];
        }
        out.push_back(s);
    }
    return true;
}

LevelResult<MapData> BoardReplay::LevelFromText(const std::string& text, int row) {
    std::string error;
    nlohmann::ordered_json file = engine::ParseJsonQuiet(text, &error);
    if (file.is_discarded()) return LevelResult<MapData>::Fail("the level file is not a JSON object: " + error);
    if (!file.is_object()) return LevelResult<MapData>::Fail("the level file is not a JSON object");
    if (!file.contains("LevelData") || !file["LevelData"].is_array() || !file.contains("MapData") || !file["MapData"].is_array())
        return LevelResult<MapData>::Fail("the level file needs the arrays \"LevelData\" and \"MapData\"");
    const auto& levels = file["LevelData"];
    if (row < 0 || static_cast<size_t>(row) >= levels.size())
        return LevelResult<MapData>::Fail("the level file has no LevelData row " + std::to_string(row) + " (it has " +
                                          std::to_string(levels.size()) + ")");
    auto record = PacketGameLevelData::FromJson(levels[static_cast<size_t>(row)]);
    if (!record) return LevelResult<MapData>::Fail("LevelData row " + std::to_string(row) + ": " + record.error());
    std::vector<std::shared_ptr<PacketGameMapData>> maps;
    for (size_t i = 0; i < file["MapData"].size(); ++i) {
        auto map = PacketGameMapData::FromJson(file["MapData"][i]);
        // A row must parse before its gid can be compared, so a malformed row of another level
        // fails the load too.
        if (!map) return LevelResult<MapData>::Fail("MapData row " + std::to_string(i) + ": " + map.error());
        if (map.value().gid == record.value().gid) maps.push_back(std::make_shared<PacketGameMapData>(map.take()));
    }
    if (maps.empty())
        return LevelResult<MapData>::Fail("the level file has no MapData row of level " + std::to_string(record.value().gid));
    // The stable sort keeps rows with equal mid in their file order.
    std::stable_sort(maps.begin(), maps.end(), [](const auto& a, const auto& b) { return a->mid < b->mid; });
    return MapData::FromRecords(record.value(), maps);
}

std::vector<std::vector<std::string>> BoardReplay::BoardTokens() {
    std::vector<std::vector<std::string>> rows;
    BoardManager* board = BoardManager::main.Get();
    for (int y = MapData::MaxHeight - 1; y >= 0; --y) {
        std::vector<std::string> row;
        for (int x = 0; x < MapData::MaxWidth; ++x) {
            Slot* s = board ? board->GetSlot(x, y) : nullptr;
            Chip* c = s ? s->GetChip() : nullptr;
            // A chip already being destroyed counts as no chip. The format call gets the id plus
            // one, so id 0 goes in as 1. Without a board the grid keeps its full size, with every
            // token empty.
            row.push_back(c && !c->destroing ? MapData::GetChipJsonFormat(c->chipType, c->id + 1) : "");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The order of the checks matters. A refused level ends without a line, and the result is looked
// at before the rest test, because that test needs a game still in play and would hold back the
// last line.
void BoardReplay::Update() {
    if (done_) return;
    GameMain* g = GameMain::main.Get();
    if (!g) return;
    if (g->refused) {
        done_ = true;
        return;
    }
    // The level-start message and tutorials are closed; a continue offer is declined.
    // Closed as a player closes them, so the goals intro runs its action and starts the play.
    if (Ask(sessionOutlet.popups.closeTop, false)) {
        rest_ = 0;
        return;
    }
    if (g->resultCount > 0) {
        // The swipe that ended the level gets its line here, without waiting for a rest. With no
        // swipe pending the run ends without a line.
        if (waiting_) Report(g->failReason == GameFailResultReason::Clear ? "win" : "loss");
        done_ = true;
        return;
    }
    // A jelly level's board input opens only once its first jelly has landed; a swipe sent
    // before would be refused and reported as a turn that never happened.
    const bool rests = g->isPlaying && !g->isGameResult && g->isTurnResultEnd && GameMain::CanIWait() && !boosterRunning_ &&
                       Slot::isFirstJellyComplete;
    // Rest must be unbroken: one unsettled frame puts the count back to 0. With restSeconds 1.0
    // and frames of 0.25 seconds, the fourth resting frame in a row acts.
    if (!rests) {
        rest_ = 0;
        return;
    }
    rest_ += engine::Time::deltaTime();
    if (rest_ < restSeconds) return;
    rest_ = 0;
    // The earlier swipe is reported first, because Apply clears madeSpecials and sets the board
    // moving. After the last swipe the same pass writes its line and sets done_; an empty list
    // ends after the first rest with no line.
    if (waiting_) {
        Report(nullptr);
        waiting_ = false;
    }
    if (next_ >= swipes.size()) {
        done_ = true;
        return;
    }
    Apply(swipes[next_++]);
    waiting_ = true;
}

// Uses GameMain unchecked, since Update has just found it. Clearing madeSpecials makes the coming
// line list only what this swipe made.
void BoardReplay::Apply(const Swipe& s) {
    GameMain* g = GameMain::main.Get();
    g->madeSpecials.clear();
    if (s.booster) {
        // Set before the routine starts: if it ran to its end inside StartCoroutine, a later
        // assignment would leave the flag true and Update would never find the board at rest.
        boosterRunning_ = true;
        const BoosterType kind = s.kind;
        const int x = s.x, y = s.y;
        // The routine is started on GameMain and may outlast this component, so it reaches back
        // through a Ref.
        engine::Ref<BoardReplay> self = this;
        g->StartCoroutine([g, kind, x, y, self]() -> engine::Routine {
            bool used = false;
            co_await g->UseBoosterAt(kind, x, y, &used);
            if (!used) engine::Log::Warning("BoardReplay: the booster at " + std::to_string(x) + "," + std::to_string(y) + " was not used");
            if (BoardReplay* r = self.Get()) r->boosterRunning_ = false;
        });
        return;
    }
    ControlAssistant* input = ControlAssistant::main.Get();
    BoardManager* board = BoardManager::main.Get();
    Slot* from = board ? board->GetSlot(s.x, s.y) : nullptr;
    Chip* chip = from ? from->GetChip() : nullptr;
    // Update sets waiting_ after Apply in any case, so a swipe that finds no chip still gets its
    // line and the turn numbers stay in step with the list.
    if (!input || !chip) {
        engine::Log::Warning("BoardReplay: no chip to swipe at " + std::to_string(s.x) + "," + std::to_string(s.y));
        return;
    }
    const float len = 2 * ControlAssistant::swipeLength;
    engine::Vector2 dir{};
    // ParseSwipes lets only L, R, U and D through, so the default stands for D.
    switch (s.dir) {
        case 'L': dir = {-len, 0}; break;
        case 'R': dir = {len, 0}; break;
        case 'U': dir = {0, len}; break;
        default: dir = {0, -len}; break;
    }
    input->ReleasePressedChip();
    input->Press(chip, {0, 0});
    input->CheckSwap(dir);
}

// Ordered JSON keeps the keys in the order they are set here, so equal runs give equal text.
void BoardReplay::Report(const char* result) {
    GameMain* g = GameMain::main.Get();
    nlohmann::ordered_json j;
    j["turn"] = ++turn_;
    j["board"] = BoardTokens();
    j["score"] = g ? g->Score : 0;
    j["moves_left"] = g ? g->moveCount : 0;
    nlohmann::ordered_json goals = nlohmann::ordered_json::object();
    if (g && MapData::main) {
        for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
            const CollectBlockType kind = goal.GetCollectBlockType();
            // kind indexes countOfEachTargetCount, so Null, Max and values beyond them must not
            // get past here. Goals with the same blockType share one key, the later count
            // replacing the earlier.
            if (goal.blockType.empty() || kind <= CollectBlockType::Null || kind >= CollectBlockType::Max) continue;
            goals[goal.blockType] = g->countOfEachTargetCount[static_cast<size_t>(kind)];
        }
    }
    j["goals"] = goals;
    // Made an array up front so that a turn without specials prints [] and not null; goals starts
    // as an object for the same reason.
    nlohmann::ordered_json specials = nlohmann::ordered_json::array();
    if (g)
        for (const GameMain::MadeSpecial& m : g->madeSpecials)
            specials.push_back({{"token", MapData::GetChipJsonFormat(m.type, m.color + 1)}, {"x", m.x}, {"y", m.y}});
    j["specials"] = specials;
    // The null case is spelled out because a JSON string cannot be built from a null char pointer.
    j["result"] = result ? nlohmann::ordered_json(result) : nlohmann::ordered_json(nullptr);
    if (onLine) onLine(j.dump());
}
