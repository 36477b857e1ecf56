// The static level check: one small level per rule, each failing with its line, and the
// reader's lenient spots, each warning once while reading as before.
#include <map>
#include <utility>

#include "LevelModelCompare.h"
#include "LevelTestSupport.h"
#include "board/level/LevelCheck.h"
#include "board/level/LevelText.h"

namespace {

using Edits = std::map<std::pair<int, int>, std::string>;

// A 9 x 9 board of random chips fed from generators on its top row, with some cells replaced.
std::string Board(const Edits& edits = {}) {
    // Cells are written row by row from row 0 at the bottom, so k = 0 is (0, 0), k = 13 is x = 4,
    // y = 1, and k = 80 is the top right cell (8, 8).
    std::string text;
    for (int k = 0; k < 81; ++k) {
        const int x = k % 9, y = k / 9;
        auto it = edits.find({x, y});
        if (k > 0) text += ",";
        // An edit replaces the whole token of its cell, layers included. On row 8 this also
        // removes the generator: an edit of "R" at (3, 8) leaves column 3 with nothing to feed it.
        text += it != edits.end() ? it->second : y == 8 ? "R:G" : "R";
    }
    return text;
}

// The same edit for every cell of a row.
Edits Row(int y, const std::string& token, Edits edits = {}) {
    // The row overwrites whatever the given edits hold for its cells. In nested calls the inner
    // row is set first, so the outer call wins where both name the same row.
    for (int x = 0; x < 9; ++x) edits[{x, y}] = token;
    return edits;
}

// The texts of one sub-board, with defaults that form a sound board. A test changes only the text
// it is about, so a problem it finds comes from that change.
struct MapText {
    std::string board = Board();
    // The part after the colon is the exit gate. Here both gates are on no cell, which is fine
    // while the level is no milk-path level.
    std::string road = "-1-1:-1-1";
    std::string drop;
    // One weight for each colour from N1 to N6. N5 and N6 have weight 0 and never fall, which is
    // why a goal of "N6:10" fails the check while the default N1 passes.
    std::string dropProb = "25,25,25,25,0,0";
    std::string mapParam;
};

// The level-wide texts plus the sub-boards, again sound by default: a goal whose colour falls,
// moves within 10 to 60 and rising star scores.
struct LevelText {
    int mode = 0;
    std::string collect = "N1:10";
    std::string mapMode;
    int moves = 20;
    std::array<int, 3> stars{100, 200, 300};
    std::vector<MapText> maps{MapText{}};
};

// The fixed gid 1 is what makes each expected message start with "level 1".
std::shared_ptr<PacketGameLevelData> Record(const LevelText& t) {
    auto r = std::make_shared<PacketGameLevelData>();
    r->gid = 1;
    r->game_mode = t.mode;
    r->move_count = t.moves;
    // The count is taken from the list, so the level record and the records built by Maps agree
    // however many sub-boards a test sets.
    r->map_count = static_cast<int>(t.maps.size());
    r->star_point_1 = t.stars[0];
    r->star_point_2 = t.stars[1];
    r->star_point_3 = t.stars[2];
    r->collect_data = t.collect;
    r->map_mode = t.mapMode;
    return r;
}

// Builds the map records that go with Record. They share its gid, and their order is that of the
// sub-boards.
std::vector<std::shared_ptr<PacketGameMapData>> Maps(const LevelText& t) {
    std::vector<std::shared_ptr<PacketGameMapData>> maps;
    for (std::size_t i = 0; i < t.maps.size(); ++i) {
        auto m = std::make_shared<PacketGameMapData>();
        m->gid = 1;
        // Ids start at 1 while the list index starts at 0, so maps[1] is the record that messages
        // call map 2 or sub-board 2.
        m->mid = static_cast<int>(i) + 1;
        m->road = t.maps[i].road;
        m->board_data = t.maps[i].board;
        m->drop = t.maps[i].drop;
        m->drop_block_prob = t.maps[i].dropProb;
        m->map_param = t.maps[i].mapParam;
        maps.push_back(m);
    }
    return maps;
}

// Joins the lines into one text, so that a failed comparison prints each problem on its own line.
// An empty list gives an empty text, which is how the tests express that nothing was found.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

// Adds to the shared fixture a record of each warning that reaches the log, so tests can compare
// the logged warnings with those a WarningScope collects.
class LevelCheckTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The listener captures this, so it must not outlive the fixture. The returned id is kept
        // because TearDown needs it to remove the listener.
        warningListener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning) loggedWarnings.push_back(text);
        });
    }
    void TearDown() override {
        // Removed before the base class tears down, so that no later log call reaches a fixture
        // that is already gone.
        engine::Log::RemoveListener(warningListener_);
        LevelTest::TearDown();
    }
    // Builds fresh records for each call, so no state passes from one checked level to the next.
    std::vector<std::string> Check(const LevelText& t) { return LevelCheck::Check(*Record(t), Maps(t)); }

    // Grows through the whole test, since nothing clears it by itself. A test that counts the
    // warnings of one step has to clear it just before that step.
    std::vector<std::string> loggedWarnings;

private:
    int warningListener_ = 0;
};

// A milk-path level of two sub-boards with a rescue friend the milk reaches.
LevelText MilkLevel() {
    LevelText t;
    t.mode = static_cast<int>(GoalTarget::Lollimere);
    t.collect = "O5:1";
    MapText m;
    m.road = "48:40";
    m.board = Board({{{2, 0}, "O5"}});
    // Both sub-boards hold a friend at (2, 0), so there are two friends for a goal of one. The
    // sound-level test passes this, so a goal below the number placed is accepted.
    t.maps = {m, m};
    return t;
}

// A cracker level whose milk starts on the row of its exits.
LevelText CrackerLevel(const Edits& extra = {}) {
    LevelText t;
    t.mode = static_cast<int>(GoalTarget::CollectCracker);
    t.collect = "N0O:2";
    t.mapMode = "KeepShow:2,Prob:34/33/33";
    // Row 0 holds both the milk (MK) and the exits (BDE), so the milk is at its target from the
    // start and no carton is needed to raise it.
    Edits e = Row(0, "R:MK:BDE", Row(8, "R:G:BDS"));
    // The extra edits are applied last and so win over the two prepared rows. Adding "R:MK" on row
    // 1 gives milk above the exits on row 0, which the check refuses.
    for (const auto& [cell, token] : extra) e[cell] = token;
    t.maps[0].board = Board(e);
    return t;
}

LevelText TutorialLevel(const std::string& swapped) {
    LevelText t;
    // The swap moves the chip of (4, 4) to (3, 4), right below the N1 chips at (3, 5) and (3, 6).
    // With "N1" that makes three in column 3, rows 4 to 6; with "N3" it makes no line.
    t.maps[0].board = Board({{{3, 6}, "N1"}, {{3, 5}, "N1"}, {{3, 4}, "N2"}, {{4, 4}, swapped}});
    // The four numbers are the x and y of the two cells to swap: (3, 4) and (4, 4).
    t.maps[0].mapParam = "Tutorial:3,4,4,4";
    return t;
}

TEST_F(LevelCheckTest, SoundLevelsPass) {
    // These levels guard against a check that is too strict. Several are near twins of failing
    // levels in the next test, differing only in the detail that the rule looks at.
    const std::vector<std::pair<std::string, LevelText>> sound = {
        {"plain", LevelText{}},
        {"milk path with a friend on two sub-boards", MilkLevel()},
        {"cracker with milk at its exits", CrackerLevel()},
        {"cracker with a carton to raise the milk",
         [] {
             LevelText t = CrackerLevel();
             // The exits are on row 1, one above the milk, so the milk has to rise. The O10 carton
             // set at (4, 0) below is what makes this sound; the same board without it fails the
             // next test.
             Edits e = Row(0, "R:MK", Row(1, "R:BDE", Row(8, "R:G:BDS")));
             e[{4, 0}] = "O10:MK";
             t.maps[0].board = Board(e);
             return t;
         }()},
        {"tutorial swap making a line", TutorialLevel("N1")},
        {"covered rescue figure",
         [] {
             LevelText t;
             t.mode = static_cast<int>(GoalTarget::RescueGingerMan);
             t.collect = "RB:1,N2:10";
             // The figure placed at (3, 5) also takes up (3, 4), the cell below. Its own cell is
             // covered by B1 and the lower one by O1, so no part of it lies bare.
             t.maps[0].board = Board({{{3, 5}, "R:RB12:B1"}, {{3, 4}, "R:O1"}});
             return t;
         }()},
    };
    for (const auto& [name, level] : sound) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Lines(Check(level)), "");
    }
    // Checked once after the loop. The list is not cleared between levels, so it covers the reads
    // of all of them.
    EXPECT_TRUE(loggedWarnings.empty());
}

// A level that breaks a rule, paired with the line the check has to give for it.
struct Rule {
    std::string name;
    LevelText level;
    std::string line;  // one of the problems, word for word
};

TEST_F(LevelCheckTest, EachRuleFailsWithItsLine) {
    // Applies the edit to a fresh default level and returns the result, so each rule starts from a
    // level that passes.
    auto with = [](auto edit) {
        LevelText t;
        edit(t);
        return t;
    };
    // Lines about one board name a sub-board, while lines about goals, moves or stars name only
    // the level. The last two cases show that what the reader reports, a warning or a refusal,
    // also comes back as a problem line, there with the reader's own "map 1" wording.
    const std::vector<Rule> rules = {
        {"cells cut off", with([](LevelText& t) {
             Edits e;
             // Gaps in column 0 from row 1 up, together with the gap at (1, 0), take away both
             // neighbours of (0, 0) and leave it alone.
             for (int y = 1; y < 9; ++y) e[{0, y}] = "0";
             e[{1, 0}] = "0";
             t.maps[0].board = Board(e);
         }),
         "level 1 sub-board 1: cell (0, 0) is cut off from the rest of the board"},
        {"column without generator", with([](LevelText& t) {
             t.maps[0].board = Board({{{3, 8}, "R"}});
         }),
         "level 1 sub-board 1: cell (3, 8) tops column 3 without a generator"},
        {"column cut by a gap", with([](LevelText& t) {
             t.maps[0].board = Board({{{3, 4}, "0"}});
         }),
         "level 1 sub-board 1: cell (3, 4) is a gap that cuts column 3"},
        {"cell under a block", with([](LevelText& t) {
             // The block stands at (3, 5), but the line names (3, 4), the first cell below it that
             // chips can no longer fall into.
             t.maps[0].board = Board({{{3, 5}, "O3.1"}});
         }),
         "level 1 sub-board 1: cell (3, 4) is under a block, so no chip ever falls into it"},
        {"goal colour never falls", with([](LevelText& t) { t.collect = "N6:10"; }),
         "level 1: goal \"N6\" asks for a colour that never falls"},
        {"jelly goal unequal to the jelly", with([](LevelText& t) {
             // The boards must hold exactly as much jelly as the goal asks for: here three J
             // layers against a goal of 5.
             t.mode = static_cast<int>(GoalTarget::Jelly);
             t.collect = "J:5";
             t.maps[0].board = Board({{{1, 1}, "R:J"}, {{2, 1}, "R:J"}, {{3, 1}, "R:J"}});
         }),
         "level 1: asks for 5 jelly, the boards have 3"},
        {"too few moves", with([](LevelText& t) { t.moves = 5; }), "level 1: gives 5 moves, not 10 to 60"},
        {"stars out of order", with([](LevelText& t) {
             t.stars = {300, 200, 400};
         }),
         "level 1: star scores 300, 200, 400 do not rise from above 0"},
        {"two colours", with([](LevelText& t) { t.maps[0].dropProb = "50,50,0,0,0,0"; }),
         "level 1 sub-board 1: drops 2 colours, at least 3"},
        {"special list of two colours", with([](LevelText& t) {
             // The list only counts for a cell with a special generator, so the GS layer at (3, 8)
             // and the "38" in the drop text have to name the same cell.
             t.maps[0].board = Board({{{3, 8}, "R:GS"}});
             t.maps[0].drop = "GS|38=N1-5:N2-5";
         }),
         "level 1 sub-board 1: cell (3, 8) has a special drop list of 2 plain colours, at least 3"},
        {"bare rescue figure", with([](LevelText& t) {
             t.mode = static_cast<int>(GoalTarget::RescueGingerMan);
             t.collect = "RB:1,N2:10";
             // B1 covers only the figure's own cell. The part at (3, 4) is a plain random chip, so
             // that cell is the one reported.
             t.maps[0].board = Board({{{3, 5}, "R:RB12:B1"}});
         }),
         "level 1 sub-board 1: cell (3, 4) has no cover over part of the rescue figure at (3, 5)"},
        {"rescue figure off the board", with([](LevelText& t) {
             t.mode = static_cast<int>(GoalTarget::RescueGingerMan);
             t.collect = "RB:1,N2:10";
             // On row 0 the lower part of the figure would fall on row -1, off the board.
             t.maps[0].board = Board({{{3, 0}, "R:RB12:B1"}});
         }),
         "level 1 sub-board 1: cell (3, -1) is no cell, but part of the rescue figure at (3, 0)"},
        {"friend without milk", with([](LevelText& t) {
             t.maps[0].board = Board({{{4, 0}, "O5"}});
         }),
         "level 1 sub-board 1: cell (4, 0) holds a rescue friend on a level without a milk path"},
        {"friend goal without milk", with([](LevelText& t) {
             // The goal alone breaks a rule of its own, apart from the one about the friend's cell
             // in the case before.
             t.collect = "O5:1";
             t.maps[0].board = Board({{{4, 0}, "O5"}});
         }),
         "level 1: asks for rescue friends on a level without a milk path"},
        {"milk gate on no cell",
         [] {
             LevelText t = MilkLevel();
             // Only the second sub-board is changed, which shows that each board is checked and
             // that the line names the right one.
             t.maps[1].road = "48:-1-1";
             return t;
         }(),
         "level 1 sub-board 2: has its milk exit gate on no cell"},
        {"later sub-board never reached", with([](LevelText& t) {
             t.maps = {MapText{}, MapText{}};
         }),
         "level 1: has 2 sub-boards, but only milk-path and Digging levels ever leave the first"},
        {"cracker without exits",
         [] {
             LevelText t = CrackerLevel();
             t.maps[0].board = Board(Row(8, "R:G:BDS"));
             return t;
         }(),
         "level 1 sub-board 1: has no bring-down exit cell"},
        {"cracker milk above its target", CrackerLevel(Row(1, "R:MK")),
         "level 1 sub-board 1: starts its milk at row 1, above its target row 0"},
        {"cracker target the milk never reaches",
         [] {
             LevelText t = CrackerLevel();
             t.maps[0].board = Board(Row(0, "R:MK", Row(1, "R:BDE", Row(8, "R:G:BDS"))));
             return t;
         }(),
         "level 1 sub-board 1: has no milk carton to raise the milk from row 0 to row 1"},
        {"tutorial swap without a match", TutorialLevel("N3"),
         "level 1 sub-board 1: the tutorial cells (3, 4) and (4, 4) swap into no match"},
        {"tutorial cells apart",
         [] {
             LevelText t = TutorialLevel("N1");
             // The cells (3, 4) and (5, 4) are two columns apart, so they could not be swapped at
             // all.
             t.maps[0].mapParam = "Tutorial:3,4,5,4";
             return t;
         }(),
         "level 1 sub-board 1: the tutorial cells (3, 4) and (5, 4) are no neighbours"},
        {"goal nothing counts", with([](LevelText& t) { t.collect = "N0L:3"; }),
         "level 1 has the goal \"N0L\", which this build cannot count"},
        {"reader warning", with([](LevelText& t) {
             t.maps[0].board = Board({{{0, 0}, "X"}});
         }),
         "level 1: map 1: board_data: cell (0, 0) \"X\": unknown first layer \"X\" read as a random chip"},
        {"level that does not read", with([](LevelText& t) {
             t.maps[0].board = Board({{{0, 0}, "N"}});
         }),
         "level 1: map 1: board_data: cell (0, 0) \"N\": chip layer \"N\" lacks its colour"},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        const std::vector<std::string> problems = Check(rule.level);
        // Looks for the line anywhere in the result, because one change can break more than one
        // rule. The level without cracker exits, for example, has no milk either.
        EXPECT_NE(std::find(problems.begin(), problems.end(), rule.line), problems.end())
            << "expected: " << rule.line << "\ngot:" << Lines(problems);
    }
}

// A text with one oddity and a clean text that must read as the same level. The comparison is what
// shows that the fallback does just what its warning says.
struct LenientSpot {
    std::string name;
    LevelText lenient;
    LevelText plain;      // what the lenient text reads as
    std::string warning;  // the one warning, word for word
};

LevelText WithMap(const MapText& m) {
    LevelText t;
    t.maps = {m};
    return t;
}

TEST_F(LevelCheckTest, EachLenientSpotWarnsOnceAndReadsAsBefore) {
    auto board = [](const Edits& e) {
        MapText m;
        m.board = Board(e);
        return WithMap(m);
    };
    const std::string all = Board();
    MapText shortBoard, shortPlain;
    // Drops the last token, the "R:G" of (8, 8). That leaves 80 cells ending with the "R:G" of (7,
    // 8).
    shortBoard.board = all.substr(0, all.rfind(','));
    // The lost cell comes back as a random chip without a generator, so the twin ends in "R" and
    // not in "R:G".
    shortPlain.board = shortBoard.board + ",R";
    MapText overflow, overflowPlain;
    // The fourth weight is above 2147483647, the largest 32-bit value. It counts as 0 and is not
    // cut down to the largest value.
    overflow.dropProb = "25,25,25,99999999999,0,0";
    overflowPlain.dropProb = "25,25,25,0,0,0";
    MapText offBoard, noGenerator, noSpecial;
    // Columns and rows run from 0 to 8, so (9, 9) is off the board. The next two lists name (3,
    // 4), which is on the board but has no generator of the needed kind.
    offBoard.drop = "99=N1";
    noGenerator.drop = "34=N1";
    noSpecial.drop = "GS|34=N1-5";
    MapText tooShort;
    tooShort.drop = "34";
    LevelText badCount;
    // The bad number reads as 0, which is also the value of a level without this option. The
    // default level can therefore serve as its plain twin.
    badCount.mapMode = "ReducingMoveCount:abc";
    // No board text and a board of bare N0 cells both read as a board of random chips.
    MapText noBoard, bareBoard, randomBoard, bareWithGaps, randomWithGaps;
    noBoard.board = "";
    // Row 8 is overwritten with "R" because the board played in place of an empty text has no
    // generators.
    randomBoard.board = Board(Row(8, "R"));
    bareBoard.board = randomBoard.board;
    // The search goes on from the place just replaced. This ends because "N0" holds no R, so the
    // same spot is never found twice.
    for (std::size_t at = 0; (at = bareBoard.board.find('R', at)) != std::string::npos;) bareBoard.board.replace(at, 1, "N0");
    // A row of gaps at the bottom. The replacement below touches only the letter R, so the gaps
    // stay and must still be gaps in the level that is read.
    randomWithGaps.board = Board(Row(8, "R", Row(0, "0")));
    bareWithGaps.board = randomWithGaps.board;
    for (std::size_t at = 0; (at = bareWithGaps.board.find('R', at)) != std::string::npos;)
        bareWithGaps.board.replace(at, 1, "N0");

    // Where the plain twin is the default level, the odd part is dropped or read as a value that
    // changes nothing.
    const std::vector<LenientSpot> spots = {
        {"board text shorter than its cells", WithMap(shortBoard), WithMap(shortPlain),
         "level 1: map 1: board_data: has 80 of 81 cells, ending at \"R:G\"; cell (8, 8) on keep random "
         "chips"},
        {"non-number in a cell", board({{{2, 3}, "R:TNx"}}), LevelText{},
         "level 1: map 1: board_data: cell (2, 3) \"R:TNx\": \"x\" is not a number, read as 0"},
        {"non-number in the mode options", badCount, LevelText{},
         "level 1: map_mode: \"abc\" is not a number, read as 0"},
        {"unknown later layer", board({{{2, 3}, "R:ZZ"}}), LevelText{},
         "level 1: map 1: board_data: cell (2, 3) \"R:ZZ\": unknown layer \"ZZ\" ignored"},
        {"unknown generator layer", board({{{2, 3}, "R:GX"}}), LevelText{},
         "level 1: map 1: board_data: cell (2, 3) \"R:GX\": unknown layer \"GX\" ignored"},
        {"unknown drop direction", board({{{2, 3}, "R:DX"}}), LevelText{},
         "level 1: map 1: board_data: cell (2, 3) \"R:DX\": drop layer \"DX\" has no known direction, "
         "ignored"},
        {"unknown first layer", board({{{2, 3}, "X"}}), LevelText{},
         "level 1: map 1: board_data: cell (2, 3) \"X\": unknown first layer \"X\" read as a random chip"},
        {"drop list off the board", WithMap(offBoard), LevelText{},
         "level 1: map 1: drop: drop list \"99=N1\" for cell (9, 9), which has no generator, ignored"},
        {"drop list without its generator", WithMap(noGenerator), LevelText{},
         "level 1: map 1: drop: drop list \"34=N1\" for cell (3, 4), which has no generator, ignored"},
        {"special list without its generator", WithMap(noSpecial), LevelText{},
         "level 1: map 1: drop: special drop list \"GS|34=N1-5\" for cell (3, 4), which has no special "
         "generator, "
         "ignored"},
        {"drop part too short", WithMap(tooShort), LevelText{},
         "level 1: map 1: drop: part \"34\" is shorter than 4 characters, ignored"},
        {"count that overflows", WithMap(overflow), WithMap(overflowPlain),
         "level 1: map 1: drop_block_prob: number \"99999999999\" overflows, read as 0"},
        {"empty board text", WithMap(noBoard), WithMap(randomBoard),
         "level 1: map 1: board_data: is empty; a full board of random chips is played"},
        {"board of only N0 cells", WithMap(bareBoard), WithMap(randomBoard),
         "level 1: map 1: board_data: has only N0 cells; a board of random chips is played"},
        {"board of only N0 cells and gaps", WithMap(bareWithGaps), WithMap(randomWithGaps),
         "level 1: map 1: board_data: has only N0 cells; a board of random chips is played"},
    };
    for (const LenientSpot& spot : spots) {
        SCOPED_TRACE(spot.name);
        loggedWarnings.clear();
        // Opened inside the loop, so each spot starts with no warnings.
        leveltext::WarningScope scope;
        auto lenient = MapData::FromRecords(*Record(spot.lenient), Maps(spot.lenient));
        ASSERT_TRUE(lenient) << lenient.error();
        EXPECT_EQ(scope.Warnings(), std::vector<std::string>{spot.warning});
        // Has to stop the test on failure, because the next line reads the first entry.
        ASSERT_EQ(loggedWarnings.size(), 1u);
        EXPECT_EQ(loggedWarnings[0], "Level text: " + spot.warning);

        // Takes the warnings of the second read for itself while the first scope is still open.
        leveltext::WarningScope plainScope;
        auto plain = MapData::FromRecords(*Record(spot.plain), Maps(spot.plain));
        ASSERT_TRUE(plain) << plain.error();
        // The twin must be free of warnings, or the comparison would only match one fallback with
        // another.
        EXPECT_TRUE(plainScope.Warnings().empty());
        EXPECT_EQ(levelcompare::CompareLevels(lenient.value(), plain.value()), "");
    }
    EXPECT_TRUE(errors.empty());
}

// A level without moves or goals reads with a warning and LevelCheck refuses it; one N0 cell
// among placed ones, like "R", warns of nothing.
TEST_F(LevelCheckTest, NoMovesOrNoGoalsWarnWhileReadingAndAreRefused) {
    struct Case {
        const char* name;
        int moves;
        const char* collect;
        // In the order the check gives them: first the reader's warning, then the check's own
        // line.
        std::vector<std::string> problems;
    };
    // An empty goal text and a text of empty slots get different warnings but end in the same
    // refusal.
    const std::vector<Case> cases = {
        {"no moves", 0, "N1:10",
         {"level 1: move_count is 0; the level gives no moves", "level 1: gives 0 moves, not 10 to 60"}},
        {"empty goals", 20, "",
         {"level 1: collect_data: is empty; the level has no goals", "level 1: has no goal"}},
        {"only empty goal slots", 20, ",,",
         {"level 1: collect_data: names no goal; the level has none", "level 1: has no goal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelText t;
        t.moves = c.moves;
        t.collect = c.collect;
        loggedWarnings.clear();
        // Compares the whole list, so an extra problem or another order fails too.
        EXPECT_EQ(Lines(LevelCheck::Check(*Record(t), Maps(t))), Lines(c.problems));
        ASSERT_EQ(loggedWarnings.size(), 1u);
        // Only the reader's warning reaches the log. The check's own line is returned to the
        // caller and not logged.
        EXPECT_EQ(loggedWarnings[0], "Level text: " + c.problems[0]);
    }
    LevelText mixed;
    // The warning about N0 cells is for boards where each cell is N0 or a gap. Here the other
    // cells hold R, so none is due.
    mixed.maps[0].board = Board({{{4, 4}, "N0"}, {{2, 2}, "N0:J"}});
    loggedWarnings.clear();
    EXPECT_EQ(Lines(LevelCheck::Check(*Record(mixed), Maps(mixed))), "");
    EXPECT_TRUE(loggedWarnings.empty());
}

TEST_F(LevelCheckTest, WarningsStayWithTheirOwnRead) {
    LevelText bad;
    bad.maps[0].board = Board({{{2, 3}, "X"}});
    {
        // Stays open around both checks, to show that the scope used inside a check keeps its
        // warnings from reaching this one.
        leveltext::WarningScope outer;
        EXPECT_EQ(Check(bad).size(), 1u);         // the check's own read sees its warning ...
        EXPECT_TRUE(Check(LevelText{}).empty());  // ... and the next read starts from none
        EXPECT_TRUE(outer.Warnings().empty());    // a scope outside sees neither
    }
    // With no scope open the warning is only logged.
    loggedWarnings.clear();
    ASSERT_TRUE(MapData::FromRecords(*Record(bad), Maps(bad)));
    // The read still succeeds and the warning is not lost, since logging does not depend on a
    // scope.
    EXPECT_EQ(loggedWarnings.size(), 1u);
}

}  // namespace
