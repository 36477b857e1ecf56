#pragma once
// A scripted play of one level: the swipes of a list applied in order through the board input,
// each once the board rests, with one JSON line per swipe of the board it leaves. A level
// whose drop lists fix every chip plays the same on every run, so the lines are a check of
// the board that anyone can run from the command line.
//
// The front end starts the level, adds this next to the play session and runs frames until
// Done(); every finished swipe goes to onLine.
#include <functional>
#include <string>
#include <vector>

#include "core/model/BoosterType.h"
#include "board/level/LevelResult.h"
#include "board/level/MapData.h"
#include "engine/Behaviour.h"

class BoardReplay : public engine::Behaviour {
public:
    struct Swipe {
        int x = 0, y = 0;  // level coordinates, y 0 the bottom row
        char dir = 0;      // 'L', 'R', 'U' (y + 1) or 'D'; 0 for a booster
        bool booster = false;
        BoosterType kind = BoosterType::NONE;
    };

    // "x,y,D;x,y,D;B:kind:x,y" (kind a booster name or its number 0 to 4); false with the
    // reason for a malformed list. Blanks around the parts are allowed.
    static bool ParseSwipes(const std::string& text, std::vector<Swipe>& out, std::string& error);
    // A level from the text of a level file {"LevelData": [rows], "MapData": [rows]}: the
    // LevelData row `row` and the MapData rows of its level number, in mid order.
    static LevelResult<MapData> LevelFromText(const std::string& text, int row);

    // The board now, rows from the top, nine level-text chip tokens each ("" for no chip).
    static std::vector<std::vector<std::string>> BoardTokens();

    std::vector<Swipe> swipes;
    std::function<void(const std::string& line)> onLine;
    // Simulated seconds the board must rest before the next swipe (and before a line).
    float restSeconds = 1.0f;

    // Every swipe reported, the level over, or the level refused.
    bool Done() const { return done_; }
    int Reported() const { return turn_; }

protected:
    void Update() override;

private:
    void Apply(const Swipe& s);
    void Report(const char* result);
    bool done_ = false;
    bool waiting_ = false;  // a swipe was applied and its line is due
    bool boosterRunning_ = false;
    size_t next_ = 0;
    int turn_ = 0;
    float rest_ = 0;
};
