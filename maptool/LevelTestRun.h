#pragma once
// The level test tool's run: plays each level of the form's range the form's number of times,
// one play after another, by the board bot in the Game scene at the form's time scale. It
// steps once per frame, so the frame never blocks; between plays the form comes back and tells
// how far the run is. Every play's result goes as one line to <home>/leveltest/<start>.jsonl.
#include <string>
#include <vector>

#include "board/BoardBot.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class LevelTestRun : public engine::Behaviour {
public:
    struct LevelSummary {
        int level = 0;
        int plays = 0;
        int wins = 0;
        int movesLeftSum = 0;
    };
    struct Settings {
        int firstLevel = 1;
        int lastLevel = 1;
        int playCount = 1;
        float timeScale = 1;
        double startUnixTime = 0;
    };

    // The run in progress or the last one ended (kept across scenes).
    static inline engine::Ref<LevelTestRun> current;

    // Starts a run in place of any earlier one; `form` is the form's root, hidden while a
    // level plays.
    static LevelTestRun* Begin(const Settings& settings, engine::GameObject* form);

    bool Running() const { return step_ != Step::Done; }
    // "Level 2 of 5 (play 1 of 3)" while running.
    std::string ProgressText() const;
    // One line per level played: wins/plays and the average moves left.
    std::string ResultText() const;
    const std::vector<LevelSummary>& Summaries() const { return summaries_; }
    const std::string& ResultPath() const { return resultPath_; }
    // A result line could not be written to the file.
    bool WriteFailed() const { return writeFailed_; }

protected:
    void Update() override;

private:
    enum class Step { StartPlay, Playing, Returning, Done };
    void StartPlay();
    void WatchPlay();
    void Record(const BoardBot::Result& r);
    void Finish();

    Settings settings_;
    Step step_ = Step::Done;
    int level_ = 0;
    int play_ = 0;
    int waitedFrames_ = 0;
    engine::Ref<BoardBot> bot_;
    engine::Ref<engine::GameObject> form_;
    std::vector<LevelSummary> summaries_;
    std::string resultPath_;
    bool writeFailed_ = false;
};
