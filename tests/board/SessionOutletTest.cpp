// The play session's outlet: what a board-only play tells and asks of the screens around it,
// in order, and that a play without any outlet still reaches its result.
#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "board/BoardBot.h"
#include "board/ControlAssistant.h"
#include "board/SessionOutlet.h"
#include "core/PlayerDataManager.h"
#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "tests/board/BoardFixture.h"

namespace {

const char* Name(LevelPopup kind) {
    switch (kind) {
        case LevelPopup::MessageStart: return "MessageStart";
        case LevelPopup::LiteTutorial: return "LiteTutorial";
        case LevelPopup::GameOver: return "GameOver";
        case LevelPopup::GameOverCollectInfo: return "GameOverCollectInfo";
        case LevelPopup::Quit: return "Quit";
        case LevelPopup::GameStartResult: return "GameStartResult";
    }
    return "?";
}

// Records what the session says; its popups stack up until closed as a player closes them.
struct RecordingOutlet {
    std::vector<std::string> events;
    std::vector<int> moves, scores;
    std::vector<bool> stepsWon;
    std::vector<LevelPopupRequest> opened;
    std::vector<LevelPopupRequest> stack;

    void Install() {
        SessionOutlet& o = sessionOutlet;
        o.analytics.levelStarted = [this](int gid) { events.push_back("levelStarted:" + std::to_string(gid)); };
        o.hud.levelShown = [this](const MapData& level) { events.push_back("levelShown:" + std::to_string(level.gid)); };
        o.analytics.playBegan = [this](const GameMain&) { events.push_back("playBegan"); };
        o.analytics.moveUsed = [this] { events.push_back("moveUsed"); };
        o.analytics.levelWon = [this](const GameMain&) { events.push_back("levelWon"); };
        o.analytics.levelLost = [this](const GameMain&) { events.push_back("levelLost"); };
        o.analytics.levelLeft = [this](int gid) { events.push_back("levelLeft:" + std::to_string(gid)); };
        o.hud.moveCountChanged = [this](int n) { moves.push_back(n); };
        o.hud.scoreChanged = [this](int n) { scores.push_back(n); };
        o.hud.stepEnded = [this](bool won, bool afterBooster) {
            if (!afterBooster) stepsWon.push_back(won);
            events.push_back(afterBooster ? "boosterStepEnded" : "stepEnded");
        };
        o.popups.open = [this](const LevelPopupRequest& r) {
            events.push_back(std::string("open:") + Name(r.kind));
            opened.push_back(r);
            stack.push_back(r);
            return true;
        };
        o.popups.anyOpen = [this] { return !stack.empty(); };
        o.popups.onTop = [this] { return !stack.empty(); };
        o.popups.closeTop = [this] {
            if (stack.empty()) return false;
            LevelPopupRequest top = stack.back();
            stack.pop_back();
            if (top.close) top.close();
            return true;
        };
        o.popups.closeAll = [this] { stack.clear(); };
    }
    ptrdiff_t IndexOf(const std::string& e) const {
        auto it = std::find(events.begin(), events.end(), e);
        return it == events.end() ? -1 : it - events.begin();
    }
    long Count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }
};

}  // namespace

class SessionOutletTest : public BoardTest {
protected:
    void TearDown() override {
        sessionOutlet = SessionOutlet{};
        BoardTest::TearDown();
    }
    bool LoadLevels() {
        ServerDataTable* t = ServerDataTable::Instance();
        return t->LoadGameLevelDataFromLocalFile() && t->LoadGameMapDataFromLocalFile() && MapData::LevelCount() > 0;
    }
    BoardBot::Result Play(int level, int seed) {
        engine::Random::InitState(static_cast<uint32_t>(seed));
        engine::GameObject* host = game->gameObject();
        if (!ControlAssistant::main) host->AddComponent<ControlAssistant>();
        BoardBot* bot = host->AddComponent<BoardBot>();
        bot->seed = seed;
        game->StartProto(level);
        const double limit = bot->HangSeconds();
        engine::Engine::RunUntil([bot, limit] { return bot->Done() || bot->GetResult().simSeconds > limit; }, limit + 1, 50.0);
        // The result popup's close is the player's last step.
        for (int i = 0; i < 5; ++i) Frame();
        return bot->GetResult();
    }
};

// A shipped level won and one lost, played by the bot through a recording outlet: the level
// is announced, laid out and introduced first; every move is counted down, its score shown
// and its step ended; the result asks for its own popup with the session's own figures.
TEST_F(SessionOutletTest, APlayTellsItsCountersStepsAndResultInOrder) {
    struct Case {
        int level, seed;
        const char* result;
    };
    for (const Case c : {Case{1, 1, "win"}, Case{57, 3, "loss"}}) {
        TearDown();
        SetUp();
        ASSERT_TRUE(LoadLevels());
        RecordingOutlet rec;
        rec.Install();
        const BoardBot::Result r = Play(c.level, c.seed);
        const std::string line = BoardBot::ResultLine(r);
        ASSERT_EQ(r.result, c.result) << "the case no longer shows its result: " << line;
        ASSERT_TRUE(MapData::main);
        const std::string gid = std::to_string(c.level);

        // Announced, laid out, introduced; the play begins once the intro is closed.
        EXPECT_EQ(rec.IndexOf("levelStarted:" + gid), 0) << line;
        EXPECT_LT(rec.IndexOf("levelStarted:" + gid), rec.IndexOf("levelShown:" + gid)) << line;
        EXPECT_LT(rec.IndexOf("levelShown:" + gid), rec.IndexOf("open:MessageStart")) << line;
        EXPECT_LT(rec.IndexOf("open:MessageStart"), rec.IndexOf("moveUsed")) << line;
        EXPECT_NE(rec.IndexOf("playBegan"), -1) << line;

        // One count-down and one step end per move; the counter shows each count once.
        EXPECT_EQ(rec.Count("moveUsed"), r.movesUsed) << line;
        EXPECT_EQ(rec.Count("stepEnded"), r.movesUsed) << line;
        const int start = MapData::main->moveCount;
        ASSERT_GE(rec.moves.size(), static_cast<size_t>(r.movesUsed)) << line;
        for (int i = 0; i < r.movesUsed; ++i) EXPECT_EQ(rec.moves[static_cast<size_t>(i)], start - 1 - i) << line;
        EXPECT_EQ(rec.moves.back(), game->moveCount) << line;
        ASSERT_FALSE(rec.scores.empty()) << line;
        EXPECT_TRUE(std::is_sorted(rec.scores.begin(), rec.scores.end())) << line;
        EXPECT_EQ(rec.scores.back(), game->Score) << line;

        if (std::string(c.result) == "win") {
            // The winning step says so; the clear popup comes after the win is recorded.
            ASSERT_FALSE(rec.stepsWon.empty());
            EXPECT_TRUE(rec.stepsWon.back()) << line;
            const ptrdiff_t clear = rec.IndexOf("open:GameStartResult");
            ASSERT_NE(clear, -1) << line;
            EXPECT_LT(rec.IndexOf("levelWon"), clear) << line;
            const LevelPopupRequest& req = rec.opened.back();
            EXPECT_EQ(req.kind, LevelPopup::GameStartResult);
            EXPECT_EQ(req.score, game->Score);
            EXPECT_EQ(req.stars, std::max(1, game->StarPoint()));
            EXPECT_TRUE(req.close && req.ok);
            EXPECT_EQ(rec.Count("levelLost"), 0) << line;
        } else {
            // The continue offer is the one the session names; declined, the loss is recorded.
            const std::string offer = std::string("open:") + Name(game->GetGameOverPoupupType());
            const ptrdiff_t at = rec.IndexOf(offer);
            ASSERT_NE(at, -1) << line;
            EXPECT_LT(at, rec.IndexOf("levelLost")) << line;
            EXPECT_EQ(rec.Count("levelWon"), 0) << line;
            EXPECT_EQ(rec.Count("open:GameStartResult"), 0) << line;
            EXPECT_FALSE(std::any_of(rec.stepsWon.begin(), rec.stepsWon.end(), [](bool w) { return w; })) << line;
        }
        EXPECT_NE(rec.IndexOf("levelLeft:" + gid), -1) << line;
        EXPECT_TRUE(rec.stack.empty()) << line;
    }
}

// Nothing around the board: the intro, the continue offer and the clear popup lead on by
// themselves, and both results are reached.
TEST_F(SessionOutletTest, WithoutAnOutletALevelStillPlaysToItsResult) {
    for (const auto& [level, seed, result] : {std::tuple{1, 1, "win"}, std::tuple{57, 3, "loss"}}) {
        TearDown();
        SetUp();
        ASSERT_TRUE(LoadLevels());
        const BoardBot::Result r = Play(level, seed);
        EXPECT_EQ(r.result, result) << BoardBot::ResultLine(r);
        EXPECT_EQ(game->resultCount, 1) << BoardBot::ResultLine(r);
    }
}

// Moves bought before the level fly to the HUD's counter, which grants them on arrival; with
// no counter to fly to they are granted at once.
TEST_F(SessionOutletTest, BoughtMovesFlyWhenACounterTakesThemElseAreGrantedAtOnce) {
    struct Case {
        const char* name;
        bool installed, counter;
        int granted;
    };
    for (const Case c : {Case{"no outlet", false, false, 3}, Case{"no counter", true, false, 3},
                         Case{"counter", true, true, 0}}) {
        TearDown();
        SetUp();
        std::vector<std::pair<int, bool>> flights;
        if (c.installed)
            sessionOutlet.hud.flyBoughtMoves = [&flights, counter = c.counter](int n, std::optional<engine::Vector3> from) {
                flights.emplace_back(n, from.has_value());
                return counter;
            };
        levelMoves = 10;
        ASSERT_TRUE(Build({"N1 N2 N3", "N2 N3 N1"})) << c.name;
        const int before = game->moveCount;
        GameMain::rewardMove3ByADStart = true;
        game->ProcessAfterOnMessageStartCompleted();
        EXPECT_FALSE(GameMain::rewardMove3ByADStart) << c.name;
        EXPECT_EQ(game->moveCount, before + c.granted) << c.name;
        if (c.installed) {
            ASSERT_EQ(flights.size(), 1u) << c.name;
            EXPECT_EQ(flights[0], std::make_pair(3, false)) << c.name;
        }
        sessionOutlet = SessionOutlet{};
    }
}

// The board centres its cells on the origin the session holds, not on any screen's anchor:
// the same board on two origins stands apart by their difference.
TEST_F(SessionOutletTest, TheBoardStandsOnTheSessionsOrigin) {
    const std::vector<std::string> rows{"N1 N2 N3", "N2 N3 N1", "N3 N1 N2"};
    ASSERT_TRUE(Build(rows));
    const engine::Vector3 home = board->slotGroup->transform()->position();
    TearDown();
    SetUp();
    game->boardOrigin = {12.5f, -40.0f, 0.0f};
    ASSERT_TRUE(Build(rows));
    const engine::Vector3 moved = board->slotGroup->transform()->position();
    EXPECT_FLOAT_EQ(moved.x - home.x, 12.5f);
    EXPECT_FLOAT_EQ(moved.y - home.y, -40.0f);
}

// A win tells the outlet which level was cleared and whether it was the player's current one,
// read before the score moves the current level on; a test play of the level editor's level
// tells nothing and keeps no score, so the player's level stays. Whether a prize waits is the red-packet layer's to know, past the outlet.
TEST_F(SessionOutletTest, AWinTellsWhetherItClearedTheCurrentLevelUnlessTheEditorSentIt) {
    struct Heard {
        int level;
        bool currentLevel;
        int currentWhenHeard;
        bool operator==(const Heard&) const = default;
    };
    struct Case {
        const char* name;
        int level;
        bool fromEditor;
        std::vector<Heard> heard;
        int currentAfter;
    };
    constexpr int kCurrent = 5;
    const std::vector<Case> cases = {
        {"the current level", kCurrent, false, {{kCurrent, true, kCurrent}}, kCurrent + 1},
        {"an earlier level", 2, false, {{2, false, kCurrent}}, kCurrent},
        {"the editor's level at the current number", kCurrent, true, {}, kCurrent},
        {"the editor's level at an earlier number", 2, true, {}, kCurrent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerDataManager* player = PlayerDataManager::Instance();
        Frame();  // the profile loads on the first frame
        player->CurrentLevelNo = kCurrent;
        SceneControlManager::Instance()->OldSceneType = c.fromEditor ? SceneType::MapTool : SceneType::Lobby;
        std::vector<Heard> heard;
        sessionOutlet.ads.levelCleared = [&heard, player](int level, bool currentLevel) {
            heard.push_back({level, currentLevel, player->CurrentLevelNo});
        };
        std::vector<LevelPopup> popups;
        sessionOutlet.popups.open = [&popups](const LevelPopupRequest& r) { return popups.push_back(r.kind), true; };
        ASSERT_TRUE(Build({"N1 N2 N3"}));
        MapData::main->gid = c.level;
        EXPECT_EQ(GameMain::IsFromMapTool(), c.fromEditor);
        game->PopupOpenWin();
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(player->CurrentLevelNo, c.currentAfter);
        ASSERT_FALSE(popups.empty());
        EXPECT_STREQ(Name(popups.back()), "GameStartResult") << "the clear popup follows";
        sessionOutlet = SessionOutlet{};
    }
}
