#pragma once
// A player for headless checks: on a resting board it swipes, through the board input, the
// move the hint would show (its random pass draws from the engine's seeded source), or rolls
// a candy chip when no swap makes a match (the board is not shuffled while one can roll), closes
// any popup the play opens (so a continue offer is declined), waits out the festival and
// keeps the play's result for one report line.
//
// The front end adds it next to the play session, starts the level, runs frames until Done()
// or until HangSeconds() of simulated time have passed (a hang), and prints ResultLine().
#include <string>

#include "engine/Behaviour.h"

class BoardBot : public engine::Behaviour {
public:
    struct Result {
        int level = 0;
        int seed = 0;
        std::string result;  // "win", "loss", "refused" or "hang"
        std::string reason;
        int movesUsed = 0;
        int movesLeft = 0;
        int score = 0;
        int stars = 0;
        int shuffles = 0;
        double simSeconds = 0;
    };

    int seed = 0;

    bool Done() const;
    // Simulated seconds after which a play without a result counts as a hang.
    double HangSeconds() const;
    // The play's result now ("hang" while it has none).
    Result GetResult() const;
    // One JSON object on one line, keys in a fixed order.
    static std::string ResultLine(const Result& r);
    static const char* ReasonText(int reason);

protected:
    void Update() override;

private:
    // Rolls the first candy chip that has a way to roll (board order, sides in the board's order).
    void RollACandy();
    double simSeconds_ = 0;
    int startMoves_ = -1;
};
