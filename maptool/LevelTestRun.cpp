/*
 * Drives a range of levels through the Game scene as a state machine that moves on in Update. A
 * play goes from StartPlay through Playing to Returning, which waits for the tool scene, counts
 * the play and either starts the next one or finishes. A level that does not load skips Playing
 * and goes straight to Returning. Both a played and a refused game end in Record, which adds to
 * the level's summary and appends one line to the result file.
 */
#include "maptool/LevelTestRun.h"

#include <cstdio>
#include <filesystem>

#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/level/MapData.h"
#include "core/Format.h"
#include "core/SceneControlManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/platform/Paths.h"

namespace {

// Frames a play may take to reach the Game scene before it counts as refused.
constexpr int kLevelTestSceneWaitFrames = 3000;

// Looks before it adds, so a component already on the host is reused and not doubled.
template <class T>
T* LevelTestEnsure(engine::GameObject* host) {
    if (T* c = host->GetComponent<T>()) return c;
    return host->AddComponent<T>();
}

}  // namespace

LevelTestRun* LevelTestRun::Begin(const Settings& settings, engine::GameObject* form) {
    if (LevelTestRun* old = current.Get()) engine::Object::Destroy(old->gameObject());
    engine::GameObject* host = engine::GameObject::Create("LevelTestRun");
    // The host has to outlive the scene changes of its own run, or the run would end with the
    // first play.
    engine::Object::DontDestroyOnLoad(host);
    LevelTestRun* run = host->AddComponent<LevelTestRun>();
    run->settings_ = settings;
    run->form_ = form;
    run->level_ = settings.firstLevel;
    run->play_ = 0;
    run->step_ = Step::StartPlay;
    // The folder is always the home's: nothing typed reaches the path.
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(engine::Paths::PersistentDataPath()) / "leveltest";
    std::error_code ec;
    // With an error code this overload reports failure without throwing. A folder that could not
    // be made shows up later, when Record cannot open its file.
    fs::create_directories(dir, ec);
    // The cast drops the fraction, so a start of 12.9 gives the file name 12.jsonl.
    run->resultPath_ = (dir / (std::to_string(static_cast<long long>(settings.startUnixTime)) + ".jsonl")).string();
    current = run;
    return run;
}

std::string LevelTestRun::ProgressText() const {
    // Both ends of the range count: levels 3 to 7 make 5, and level 4 is shown as level 2 of 5.
    const int total = settings_.lastLevel - settings_.firstLevel + 1;
    return Format("Level {0} of {1} (play {2} of {3})", level_ - settings_.firstLevel + 1, total, play_ + 1,
                  settings_.playCount);
}

std::string LevelTestRun::ResultText() const {
    std::string text;
    for (const LevelSummary& s : summaries_) {
        // The cast keeps the fraction, so 7 moves over 2 plays give 3.5. Lost plays weigh in the
        // average as well, since Record sums the moves left of each play.
        const double avg = s.plays > 0 ? static_cast<double>(s.movesLeftSum) / s.plays : 0.0;
        text += Format("Level {0}: {1}/{2} won, {3:F1} moves left on average\n", s.level, s.wins, s.plays, avg);
    }
    return text;
}

namespace {

// The line of a play that never started: the level did not load or the game scene never came.
BoardBot::Result LevelTestRefused(int level, int seed) {
    // Fields not set here keep the defaults of the result type. The level and seed are those the
    // play would have had, so the line can be matched to its place in the run.
    BoardBot::Result r;
    r.level = level;
    r.seed = seed;
    r.result = "refused";
    r.reason = "Other";
    return r;
}

}  // namespace

void LevelTestRun::Update() {
    switch (step_) {
        case Step::StartPlay: StartPlay(); break;
        case Step::Playing: WatchPlay(); break;
        case Step::Returning: {
            SceneControlManager* scenes = SceneControlManager::Instance();
            // Nothing is counted until the scene change is over, so the form is not shown and the
            // next play is not started halfway through a load.
            if (scenes->IsLoadingScene) break;
            if (scenes->CurrentSceneType != SceneType::LevelTestTool) {
                // The play's own flow may have moved on (to the lobby): come back all the same.
                scenes->LoadScene(SceneType::LevelTestTool, SceneChangeEffect::Color);
                break;
            }
            if (engine::GameObject* form = form_.Get()) form->SetActive(true);
            // play_ counts from 0. With 3 plays a level it runs 0, 1, 2, then falls back to 0 as
            // the level goes up.
            if (++play_ >= settings_.playCount) {
                play_ = 0;
                ++level_;
            }
            if (level_ > settings_.lastLevel) {
                Finish();
            } else {
                step_ = Step::StartPlay;
            }
            break;
        }
        case Step::Done: break;
    }
}

void LevelTestRun::StartPlay() {
    SceneControlManager* scenes = SceneControlManager::Instance();
    if (scenes->IsLoadingScene) return;
    LevelResult<MapData> loaded = MapData::Load(level_);
    if (!loaded) {
        engine::Log::Warning("Level test: level " + std::to_string(level_) + " does not load: " + loaded.error());
        // Only this play is refused. The level is tried again for each of its remaining plays, so
        // its summary still reaches the full play count.
        Record(LevelTestRefused(level_, play_ + 1));
        step_ = Step::Returning;
        return;
    }
    MapData::main = std::make_shared<MapData>(loaded.take());
    // The seed depends on the play and not on the level: play 1 of each level starts from seed 1,
    // play 2 from seed 2.
    engine::Random::InitState(static_cast<uint32_t>(play_ + 1));
    engine::Time::SetTimeScale(settings_.timeScale);
    if (engine::GameObject* form = form_.Get()) form->SetActive(false);
    // An empty bot_ tells WatchPlay that the new play still has to be set up.
    bot_.Reset();
    waitedFrames_ = 0;
    scenes->LoadScene(SceneType::Game, SceneChangeEffect::Color);
    step_ = Step::Playing;
}

void LevelTestRun::WatchPlay() {
    SceneControlManager* scenes = SceneControlManager::Instance();
    if (!bot_) {
        GameMain* session = GameMain::main.Get();
        if (scenes->IsLoadingScene || scenes->CurrentSceneType != SceneType::Game || !session) {
            // Two ways to be refused: more than the allowed number of waiting frames, or a
            // finished load that ended in another scene. The second one acts at once, so LoadScene
            // must have raised IsLoadingScene or changed the scene type by the next Update.
            if (++waitedFrames_ > kLevelTestSceneWaitFrames || (!scenes->IsLoadingScene && scenes->CurrentSceneType != SceneType::Game)) {
                Record(LevelTestRefused(level_, play_ + 1));
                step_ = Step::Returning;
            }
            return;
        }
        LevelTestEnsure<ControlAssistant>(session->gameObject());
        bot_ = LevelTestEnsure<BoardBot>(session->gameObject());
        bot_->seed = play_ + 1;
    }
    BoardBot* bot = bot_.Get();
    // A play also ends when its simulated time passes the bot's hang limit. It is then recorded
    // with whatever result the bot holds at that moment.
    if (!bot->Done() && bot->GetResult().simSeconds <= bot->HangSeconds()) return;
    // Copied out before the bot is destroyed below. The level is set from the run, because Record
    // groups its summaries by it.
    BoardBot::Result r = bot->GetResult();
    r.level = level_;
    Record(r);
    engine::Object::Destroy(bot);
    bot_.Reset();
    engine::Time::SetTimeScale(1);
    step_ = Step::Returning;
    scenes->LoadScene(SceneType::LevelTestTool, SceneChangeEffect::Color);
}

void LevelTestRun::Record(const BoardBot::Result& r) {
    // Comparing with the last summary is enough, since the plays of one level follow each other
    // and the level only goes up.
    if (summaries_.empty() || summaries_.back().level != r.level) summaries_.push_back(LevelSummary{r.level});
    LevelSummary& s = summaries_.back();
    ++s.plays;
    if (r.result == "win") ++s.wins;
    s.movesLeftSum += r.movesLeft;
    const std::string line = BoardBot::ResultLine(r) + "\n";
    // Opened and closed for each line, so the lines of earlier plays are already in the file if
    // the run is cut short.
    std::FILE* f = std::fopen(resultPath_.c_str(), "ab");
    bool written = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // Closing flushes the buffer and can fail where the write seemed to work. fclose stands first
    // in the condition so that the file is closed even after a short write.
    if (f) written = std::fclose(f) == 0 && written;
    if (!written) {
        engine::Log::Error("Level test: cannot write " + resultPath_);
        writeFailed_ = true;
    }
}

void LevelTestRun::Finish() {
    step_ = Step::Done;
    // The form's time scale can still be in force here, when the last play was refused while
    // waiting for the Game scene.
    engine::Time::SetTimeScale(1);
    engine::Log::Info("Level test: done, results in " + resultPath_);
}
