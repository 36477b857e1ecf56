// The play session's other turns: boosters used on a cell, the five-moves text, and the
// scripted replay with its swipe list, level file and report lines.
#include <nlohmann/json.hpp>

#include "board/BoardReplay.h"
#include "board/ControlAssistant.h"
#include "core/GlobalSetting.h"
#include "tests/board/BoardFixture.h"

namespace {
using Kind = BoosterType;
}

// Adds a running session to the board fixture, so turns open and close and boosters play as
// coroutines. Start comes first in a test that uses it, because Use and Chips expect the resting
// board it leaves.
class SessionTest : public BoardTest {
protected:
    // A resting board with the session running.
    void Start(const std::vector<std::string>& rows) {
        session = true;
        // ASSERT macros return from the function they stand in, which is why this helper is void.
        ASSERT_TRUE(Build(rows));
        // Past the level's first board pass.
        RunFor(1.5);
        // The tests read counters and begin turns right after this, so the opening pass must be
        // over and the game ready for input.
        ASSERT_TRUE(game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait());
    }
    // Plays one booster to its end and returns whether it was accepted. The coroutine writes both
    // flags through references to this function's locals, so the wait below has to see it end
    // before they go out of scope.
    bool Use(Kind kind, int x, int y) {
        bool used = false, ended = false;
        game->StartCoroutine([this, kind, x, y, &used, &ended]() -> engine::Routine {
            co_await game->UseBoosterAt(kind, x, y, &used);
            ended = true;
        });
        engine::Engine::RunUntil([&ended] { return ended; }, 5.0, 50.0);
        // Gives the falls and the turn's end time to play before the caller counts chips and
        // events.
        RunFor(2.0);
        return used;
    }
    int Chips() const {
        int n = 0;
        // A chip marked destroing can still be held by its cell, so it is left out; otherwise a
        // crushed chip would count as one that survived.
        for (Slot* s : board->AllSlots())
            if (Chip* c = s->GetChip(); c && !c->destroing) ++n;
        return n;
    }
};

TEST_F(SessionTest, ABoosterOnACellActsWithoutUsingAMove) {
    struct Case {
        const char* name;
        Kind kind;
        int x, y;
        bool used;
        int chipsLeft;  // of the 3 x 3 board below (no match stands, and nothing new falls)
        bool playable = true;  // an emptied board is shuffled by the session, which counts events
    } cases[] = {
        {"hammer crushes one chip", Kind::Hammer, 1, 1, true, 8},
        {"hammer on a cell without a square", Kind::Hammer, 5, 5, false, 9},
        {"horizontal line clears its row", Kind::HBomb, 0, 1, true, 6},
        {"vertical line clears its column", Kind::VBomb, 2, 0, true, 6},
        {"the candy pack clears every ring around its cell", Kind::CandyPack, 1, 1, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls these once per test, not once per case. Without a new game the refused
        // hammer would still see itemBoosterType left at Hammer by the case before it, and its
        // check for NONE would fail.
        TearDown();
        SetUp();
        // Rows are listed from the top, while y counts from the bottom. The hammer at (1,1) takes
        // the middle N2 and the N4 above drops in, so that row reads N4 N4 N2: no match follows
        // and 8 chips stay.
        Start({"N2 N4 N4", "N4 N2 N2", "N2 N4 N1"});
        // Read after Start, so that events of the opening pass are not charged to the booster.
        const int events = game->eventCount, moves = game->moveCount;
        EXPECT_EQ(Use(c.kind, c.x, c.y), c.used);
        EXPECT_EQ(Chips(), c.chipsLeft);
        EXPECT_EQ(game->moveCount, moves);
        EXPECT_TRUE(game->isTurnResultEnd);
        if (c.used) {
            // Spent once and once more at the booster turn's end.
            if (c.playable) {
                EXPECT_EQ(game->eventCount, events + 2);
            }
            EXPECT_EQ(game->itemBoosterType, c.kind);
            EXPECT_TRUE(game->IsUseBooster);
            EXPECT_EQ(engine::Time::targetFrameRate(), GlobalSetting::LOW_FPS);
        } else {
            // A refusal has to come before anything is recorded: neither the event count nor the
            // booster type may change.
            EXPECT_EQ(game->eventCount, events);
            EXPECT_EQ(game->itemBoosterType, Kind::NONE);
        }
    }
}

TEST_F(SessionTest, TheFirstBoardIsBeingSetUntilTheFirstPlacementHasRun) {
    // Built by hand because Start would run past the moment the first check looks at.
    session = true;
    ASSERT_TRUE(Build({"N2 N4 N4", "N4 N2 N2", "N2 N4 N1"}));
    EXPECT_TRUE(game->isFirstBoardSetting);
    RunFor(1.5);
    ASSERT_TRUE(game->isPlaying && game->isTurnResultEnd);
    EXPECT_FALSE(game->isFirstBoardSetting);
}

TEST_F(SessionTest, ABoosterIsRefusedWhilePlayIsOff) {
    Start({"N2 N4 N4", "N4 N2 N2", "N2 N4 N1"});
    // Switched off after Start, which itself insists on isPlaying.
    game->isPlaying = false;
    EXPECT_FALSE(Use(Kind::Hammer, 1, 1));
    EXPECT_EQ(Chips(), 9);
}

TEST_F(SessionTest, TheFiveMovesTextHoldsTheTurnWhenFiveMovesAreLeft) {
    // The turn that leaves exactly five moves shows the text for 0.9 s before it ends.
    double seconds[2] = {};
    for (int i = 0; i < 2; ++i) {
        TearDown();
        SetUp();
        // The swap costs one move, so 6 leaves exactly five and brings up the text, while 7 leaves
        // six and gives the same turn without it.
        levelMoves = i == 0 ? 6 : 7;
        Start({"N3 N4 N3 N4", "N1 N2 N1 N1"});
        // The bottom row becomes N2 N1 N1 N1, a run at x 1 to 3. A swap without a match would go
        // back and spend no move.
        C(0, 0)->Swap(Side::Right);
        // The turn ends its move once the swap has played.
        ASSERT_TRUE(engine::Engine::RunUntil([this] { return !game->isTurnResultEnd; }, 2.0, 50.0));
        // The count starts once the turn is open. At 50 frames a second the cap of 500 is ten
        // seconds, which keeps a stuck turn from hanging the test.
        int frames = 0;
        while (!game->isTurnResultEnd && frames < 500) Frame(), ++frames;
        seconds[i] = frames / 50.0;
    }
    // Swap, crush and fall are the same in both rounds, so subtracting leaves the text's 0.9 s.
    // The 0.05 s of slack is two and a half frames.
    EXPECT_GE(seconds[0] - seconds[1], 0.85) << seconds[0] << " against " << seconds[1];
}

// ---- the replay ----

TEST(SwipeListTest, ReadsSwipesAndBoosters) {
    std::vector<BoardReplay::Swipe> s;
    std::string error;
    // Spaces before an entry and a semicolon after the last one are accepted, so this text holds
    // four entries and not five.
    ASSERT_TRUE(BoardReplay::ParseSwipes(" 3,4,R; 0,8,D;B:HBomb:2,2;B:2:0,0;", s, error)) << error;
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].x, 3);
    EXPECT_EQ(s[0].y, 4);
    EXPECT_EQ(s[0].dir, 'R');
    EXPECT_FALSE(s[0].booster);
    EXPECT_EQ(s[1].dir, 'D');
    EXPECT_TRUE(s[2].booster);
    EXPECT_EQ(s[2].kind, Kind::HBomb);
    // A booster may be given by number as well as by name; 2 is read as Shuffle.
    EXPECT_EQ(s[3].kind, Kind::Shuffle);
}

TEST(SwipeListTest, RefusesMalformedSwipesNamingThem) {
    // Each text must be refused with an error containing the words in mentions. Entries are
    // numbered from one, and an empty entry between two others is an error, unlike the one after a
    // closing semicolon.
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"", "no swipes"},
        {"3,4", "swipe 1 '3,4'"},
        {"3,4,X", "one of L, R, U, D"},
        {"9,0,L", "from 0 to 8"},
        {"1,1,L;;2,2,R", "swipe 2"},
        {"-1,0,L", "from 0 to 8"},
        {"1,1,LR", "one of L, R, U, D"},
        {"B:Wand:1,1", "Hammer, CandyPack"},
        {"B:Hammer", "B:kind:x,y"},
        {"B:Hammer:1,1,R", "B:kind:x,y"},
    };
    for (const Case& c : cases) {
        std::vector<BoardReplay::Swipe> s;
        std::string error;
        EXPECT_FALSE(BoardReplay::ParseSwipes(c.text, s, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << ": " << error;
    }
}

TEST(LevelFileTest, PicksTheRowAndItsMaps) {
    const std::string text = R"({"LevelData": [{"gid": 1, "move_count": 20, "collect_data": "N1:5"},
                                                 {"gid": 7, "move_count": 12, "collect_data": "N2:3", "map_count": 1}],
                                  "MapData": [{"gid": 1, "mid": 1, "board_data": "N1,N2"},
                                              {"gid": 7, "mid": 1, "board_data": "N2,N2,N1"}]})";
    // The row is a position in LevelData counted from zero, not a gid: row 1 is the level with gid
    // 7. Its maps are then found by that gid.
    auto level = BoardReplay::LevelFromText(text, 1);
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(level.value().gid, 7);
    EXPECT_EQ(level.value().moveCount, 12);
    // The errors name what was looked for. Row 2 of two rows is just past the end, and a gid of
    // the wrong type is reported with its row instead of escaping as an exception.
    struct Case {
        std::string text;
        int row;
        const char* mentions;
    } cases[] = {
        {"not json", 0, "not a JSON object"},
        {R"({"LevelData": []})", 0, "\"MapData\""},
        {text, 2, "no LevelData row 2 (it has 2)"},
        {R"({"LevelData": [{"gid": 3}], "MapData": [{"gid": 1, "mid": 1}]})", 0, "no MapData row of level 3"},
        {R"({"LevelData": [{"gid": "x"}], "MapData": []})", 0, "LevelData row 0"},
    };
    for (const Case& c : cases) {
        auto bad = BoardReplay::LevelFromText(c.text, c.row);
        EXPECT_FALSE(bad) << c.mentions;
        if (!bad) {
            EXPECT_NE(bad.error().find(c.mentions), std::string::npos) << bad.error();
        }
    }
}

TEST_F(SessionTest, TheReplayReportsEverySwipeOnceTheBoardRests) {
    Start({"N1 N4 N1 N2 N2", "N4 N1 N4 N3 N4", "N1 N2 N1 N1 N3"});
    // The replay is added before the assistant here and after it in the next test, so both orders
    // are run.
    BoardReplay* replay = game->gameObject()->AddComponent<BoardReplay>();
    game->gameObject()->AddComponent<ControlAssistant>();
    std::vector<nlohmann::json> lines;
    replay->onLine = [&lines](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); };
    std::string error;
    // A match of three (the chips above fall, nothing new comes), then a swap that matches
    // nothing and goes back.
    ASSERT_TRUE(BoardReplay::ParseSwipes("0,0,R;0,0,R", replay->swipes, error));
    ASSERT_TRUE(engine::Engine::RunUntil([replay] { return replay->Done(); }, 30.0, 50.0));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["turn"], 1);
    EXPECT_EQ(lines[0]["moves_left"], 19);
    EXPECT_EQ(lines[0]["score"], 60);
    EXPECT_TRUE(lines[0]["result"].is_null());
    // Rows are written from the top of the full 9 x 9 grid: rows[8] is y 0 and rows[6] is y 2.
    // Cells outside the small board are empty strings.
    const auto& rows = lines[0]["board"];
    ASSERT_EQ(rows.size(), 9u);
    ASSERT_EQ(rows[8].size(), 9u);
    // The swipe makes N2 N1 N1 N1 N3 and the run at x 1 to 3 goes. Columns 1 to 3 drop by one,
    // bringing N1 N4 N3 down and leaving their top cells empty.
    const std::vector<std::string> bottom = {"N2", "N1", "N4", "N3", "N3", "", "", "", ""};
    const std::vector<std::string> top = {"N1", "", "", "", "N2", "", "", "", ""};
    EXPECT_EQ(rows[8].get<std::vector<std::string>>(), bottom);
    EXPECT_EQ(rows[6].get<std::vector<std::string>>(), top);
    EXPECT_EQ(rows[0].get<std::vector<std::string>>(), std::vector<std::string>(9, ""));
    // The swipe that went back still gets its own line and turn number, but spends no move and
    // adds no score.
    EXPECT_EQ(lines[1]["turn"], 2);
    EXPECT_EQ(lines[1]["board"], lines[0]["board"]);
    EXPECT_EQ(lines[1]["moves_left"], 19);
    EXPECT_EQ(lines[1]["score"], 60);
    EXPECT_EQ(lines[1]["specials"].size(), 0u);
}

TEST_F(SessionTest, TheReplayListsTheSpecialsATurnMakes) {
    Start({"N3 N4 N1 N3", "N1 N1 N2 N1"});
    game->gameObject()->AddComponent<ControlAssistant>();
    BoardReplay* replay = game->gameObject()->AddComponent<BoardReplay>();
    std::vector<nlohmann::json> lines;
    replay->onLine = [&lines](const std::string& l) { lines.push_back(nlohmann::json::parse(l)); };
    std::string error;
    // Swiping the N1 at (2,1) down fills the gap in the bottom row, giving N1 four times. The bomb
    // is expected at (2,0), where that chip landed.
    ASSERT_TRUE(BoardReplay::ParseSwipes("2,1,D", replay->swipes, error));
    ASSERT_TRUE(engine::Engine::RunUntil([replay] { return replay->Done(); }, 30.0, 50.0));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]["specials"].size(), 1u);
    // Four in a row make a line bomb of their colour where the swiped chip landed.
    EXPECT_EQ(lines[0]["specials"][0]["token"], "N1V");
    EXPECT_EQ(lines[0]["specials"][0]["x"], 2);
    EXPECT_EQ(lines[0]["specials"][0]["y"], 0);
}
