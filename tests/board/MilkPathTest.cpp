// Milk-path levels: the flood from the enter gate and its diagonal rule, cells that stay dry,
// the exit reached with a friend left; rescue figures freed by their last cover; the move on
// to the next sub-board.
#include <string>
#include <vector>

#include "board/RescueGingerMan.h"
#include "engine/ui/Camera.h"
#include "tests/board/BoardFixture.h"

namespace {
struct SubBoard {
    std::vector<std::string> rows;
    std::string road;
};
}  // namespace

class MilkPathTest : public BoardTest {
protected:
    // Builds a level of several sub-boards with their gates ("XY:XY", enter then exit).
    bool BuildMaps(const std::vector<SubBoard>& maps, GoalTarget target) {
        PacketGameLevelData record;
        record.gid = 1;
        record.game_mode = static_cast<int>(target);
        record.move_count = levelMoves;
        record.collect_data = collect;
        record.map_count = static_cast<int>(maps.size());
        record.star_point_1 = 100;
        record.star_point_2 = 200;
        record.star_point_3 = 300;
        std::vector<std::shared_ptr<PacketGameMapData>> records;
        for (size_t i = 0; i < maps.size(); ++i) {
            auto map = std::make_shared<PacketGameMapData>();
            map->gid = 1;
            map->mid = static_cast<int>(i) + 1;
            map->board_data = BoardText(maps[i].rows);
            map->road = maps[i].road;
            records.push_back(map);
        }
        LevelResult<MapData> level = MapData::FromRecords(record, records);
        if (!level) {
            ADD_FAILURE() << level.error();
            return false;
        }
        game->StartProto(std::make_shared<MapData>(level.take()));
        SkipScaleIn();
        game->StopSession();
        game->isPlaying = true;
        return board->slotGroup.Get() != nullptr;
    }
    void StartMilk() {
        game->StartCoroutine([g = game] { return g->LollimereRoutine(); });
    }
    int Goal(CollectBlockType t) const { return game->countOfEachTargetCount[static_cast<size_t>(t)]; }
    RescueGingerMan* Figure(const std::string& key) const {
        for (RescueGingerMan* f : board->rescueGingerManGroup
                                      ? board->rescueGingerManGroup->GetComponentsInChildren<RescueGingerMan>()
                                      : std::vector<RescueGingerMan*>{})
            if (RescueGingerMan::Key(f->anchorX, f->anchorY) == key) return f;
        return nullptr;
    }
};

// A diagonal takes milk only through a straight cell milk has entered: the first one named
// (Top or Bottom), else the second (Right or Left). The two straight cells carry rock candy so
// they never fill themselves.
TEST_F(MilkPathTest, ADiagonalStepNeedsMilkInAStraightNeighbour) {
    struct Case {
        const char* name;
        bool bottomEntered, leftEntered, fills;
    };
    const Case cases[] = {
        {"through the bottom", true, false, true},
        {"through the left", false, true, true},
        {"both", true, true, true},
        {"neither", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(BuildMaps({{{"N1:B1 N2", "N3 N4:B1"}, ""}}, GoalTarget::Lollimere));
        // (0,0) full; (1,1) is its top-right; Bottom of (1,1) is (1,0), Left is (0,1).
        S(0, 0)->IsFilledSweet = true;
        S(1, 0)->isFillSweet = c.bottomEntered;
        S(0, 1)->isFillSweet = c.leftEntered;
        game->CheckRemainSlotHaveToFillMilk();
        RunFor(0.4);
        EXPECT_EQ(S(1, 1)->IsFilledSweet, c.fills);
        EXPECT_FALSE(S(1, 0)->IsFilledSweet) << "rock candy stays dry";
        EXPECT_FALSE(S(0, 1)->IsFilledSweet) << "rock candy stays dry";
    }
}

// The flood from the enter gate: the exit with a friend left only shows the check mark; rock
// candy and rail cells stop it.
TEST_F(MilkPathTest, TheFloodConnectsTheGatesOnlyWhenNoFriendIsLeft) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool connected, reachedExit;
        int dryX;  // a cell of row 0 that stays dry, -1 for none
    };
    const Case cases[] = {
        {"open row", {"N1 N2 N3"}, true, true, -1},
        {"a friend out of reach", {"N1 N2 N3 0 O5"}, false, true, -1},
        {"rock candy between", {"N1 N2:B1 N3"}, false, false, 1},
        {"a rail cell between", {"N1 N2:RAIL1000 N3"}, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sub-board with a next one: the last has no exit.
        ASSERT_TRUE(BuildMaps({{c.rows, "00:20"}, {c.rows, "00:20"}}, GoalTarget::Lollimere));
        // No turn ends, so a connection does not move on to the next sub-board.
        game->isTurnResultEnd = false;
        StartMilk();
        RunFor(3.0);
        EXPECT_EQ(game->isConnectedLollimere, c.connected);
        EXPECT_EQ(game->isConnectedOnlyLollimere, c.reachedExit);
        EXPECT_TRUE(S(0, 0)->IsFilledSweet);
        EXPECT_EQ(S(2, 0)->IsFilledSweet, c.reachedExit);
        if (c.dryX >= 0) {
            EXPECT_FALSE(S(c.dryX, 0)->IsFilledSweet);
        }
    }
}

// Milk that entered the board elsewhere (a carton's) connects the gates from its own cell,
// past the rock candy that stops the flood from the enter gate.
TEST_F(MilkPathTest, MilkFromACartonConnectsTheGates) {
    // A sub-board with a next one (the last has no exit), and no turn end to move on to it.
    ASSERT_TRUE(BuildMaps({{{"N1 N2:B1 N3 N4"}, "00:30"}, {{"N1 N2 N3 N4"}, "00:30"}}, GoalTarget::Lollimere));
    game->isTurnResultEnd = false;
    S(2, 0)->IsFilledSweet = true;
    StartMilk();
    RunFor(3.0);
    EXPECT_TRUE(game->isConnectedLollimere);
    EXPECT_TRUE(S(3, 0)->IsFilledSweet);
    EXPECT_FALSE(S(1, 0)->IsFilledSweet);
}

TEST_F(MilkPathTest, MilkReachingAFriendFreesItAndThenConnects) {
    collect = "O5:1";
    ASSERT_TRUE(BuildMaps({{{"N1 O5 N3"}, "00:20"}, {{"N1 N2 N3"}, "00:20"}}, GoalTarget::Lollimere));
    game->SetupGoals();
    ASSERT_EQ(board->remainRescueFriendInBoard, 1);
    game->isTurnResultEnd = false;
    StartMilk();
    RunFor(6.0);
    EXPECT_EQ(board->remainRescueFriendInBoard, 0);
    EXPECT_EQ(Goal(CollectBlockType::RescueFriend), 0);
    EXPECT_TRUE(game->isConnectedOnlyLollimere);
}

// A figure leaves when its last cover breaks, lying down when it is wider than high.
TEST_F(MilkPathTest, AFigureIsFreedByItsLastCover) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::string key;
        std::vector<std::pair<int, int>> covers;
        const char* trigger;
    };
    const Case cases[] = {
        {"2x1", {"N1:RB21:B1 N2:B1 N3"}, "0x0", {{0, 0}, {1, 0}}, "Rotation"},
        {"1x2", {"N1:RB12:B1 N2", "N3:B1 N4"}, "0x1", {{0, 1}, {0, 0}}, "NoRotation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collect = "RB:1";
        ASSERT_TRUE(BuildMaps({{c.rows, ""}}, GoalTarget::RescueGingerMan));
        game->SetupGoals();
        RescueGingerMan* figure = Figure(c.key);
        ASSERT_NE(figure, nullptr);
        game->EventCounter();
        board->SlotCrush(c.covers[0].first, c.covers[0].second, false, ScoreType::None, false, 0, 0, Side::Null, false, -1);
        RunFor(0.5);
        EXPECT_TRUE(figure->trigger.empty()) << "one cover is left";
        board->SlotCrush(c.covers[1].first, c.covers[1].second, false, ScoreType::None, false, 0, 0, Side::Null, false, -1);
        RunFor(0.1);
        EXPECT_EQ(figure->trigger, c.trigger);
        RunFor(4.0);
        EXPECT_EQ(Goal(CollectBlockType::RescueGingerMan), 0);
    }
}

TEST_F(MilkPathTest, TwoLastCoversInOneTurnFreeTheFigureOnce) {
    collect = "RB:2";
    ASSERT_TRUE(BuildMaps({{{"N1:RB21:B1 N2:B1 N3"}, ""}}, GoalTarget::RescueGingerMan));
    game->SetupGoals();
    game->EventCounter();
    board->SlotCrush(0, 0, false, ScoreType::None, false, 0, 0, Side::Null, false, -1);
    board->SlotCrush(1, 0, false, ScoreType::None, false, 0, 0, Side::Null, false, -1);
    game->CheckRescueGingerMan(0, 0);
    game->CheckRescueGingerMan(1, 0);
    RunFor(4.0);
    EXPECT_EQ(Goal(CollectBlockType::RescueGingerMan), 1);
}

TEST_F(MilkPathTest, AFigureNothingCoversIsFreedWhenPlayStarts) {
    collect = "RB:1";
    ASSERT_TRUE(BuildMaps({{{"N1:RB21 N2 N3"}, ""}}, GoalTarget::RescueGingerMan));
    game->SetupGoals();
    game->isPlaying = false;
    game->ProcessAfterOnMessageStartCompleted();
    RunFor(5.0);
    EXPECT_TRUE(game->isPlaying);
    EXPECT_EQ(Goal(CollectBlockType::RescueGingerMan), 0);
}

TEST_F(MilkPathTest, OneSubBoardMovesNothing) {
    ASSERT_TRUE(BuildMaps({{{"N1 N2 N3"}, "00:20"}}, GoalTarget::Lollimere));
    engine::GameObject* group = board->slotGroup.Get();
    game->StartCoroutine([b = board] { return b->GoNextMapOrClear(); });
    RunFor(2.0);
    EXPECT_EQ(board->slotGroup.Get(), group);
    EXPECT_FALSE(game->IsMovingNextMap);
}

// An exit on the top row: the next sub-board is built 680 up and the camera glides there; the
// old cells are gone after the glide; moves and score carry over.
TEST_F(MilkPathTest, AnExitOnTheTopRowMovesBoardAndCameraUp) {
    engine::GameObject* camObj = engine::GameObject::Create("Camera");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<engine::Camera>();
    const std::vector<std::string> first{"N1", "N2", "N3", "N4", "N5", "N6", "N1", "N2", "N3"};
    ASSERT_TRUE(BuildMaps({{first, "00:08"}, {{"N2 N3 N4"}, "00:20"}}, GoalTarget::Lollimere));
    game->moveCount = 7;
    game->Score = 55;
    engine::Ref<engine::GameObject> oldGroup = board->slotGroup;
    const engine::Vector3 oldCell = S(0, 0)->transform()->position();
    const engine::Vector3 cam = camObj->transform()->position();
    game->StartCoroutine([b = board] { return b->GoNextMapOrClear(); });
    RunFor(0.5);
    EXPECT_TRUE(game->IsMovingNextMap);
    RunFor(3.0);
    EXPECT_FALSE(game->IsMovingNextMap);
    EXPECT_EQ(board->CurrentMapIndex, 1);
    EXPECT_EQ(oldGroup.Get(), nullptr) << "the old board is gone after the glide";
    ASSERT_NE(S(2, 0), nullptr);
    EXPECT_EQ(S(0, 1), nullptr) << "the cells are the next sub-board's";
    EXPECT_NEAR(S(0, 0)->transform()->position().y - oldCell.y, 680.0f, 0.01f);
    EXPECT_NEAR(camObj->transform()->position().y - cam.y, 680.0f, 0.01f);
    EXPECT_EQ(game->moveCount, 7);
    EXPECT_EQ(game->Score, 55);
    // The next level starts with the camera where the scene had it.
    MapData::main->currentBoardDataIndex = 0;
    board->StartBoard();
    EXPECT_NEAR(camObj->transform()->position().y, cam.y, 0.01f);
}

// The flood visits a filling cell every frame; the fill and its effect start only once.
TEST_F(MilkPathTest, AFillingCellIsNotRestartedByTheNextVisit) {
    ASSERT_TRUE(BuildMaps({{{"N1 N2"}, "00:10"}}, GoalTarget::Lollimere));
    S(0, 0)->FillMilk();
    const int effects = game->fillingMilkEffectCount;
    EXPECT_GT(effects, 0);
    RunFor(0.1);
    S(0, 0)->FillMilk();
    EXPECT_EQ(game->fillingMilkEffectCount, effects);
    RunFor(0.16);
    EXPECT_TRUE(S(0, 0)->IsFilledSweet) << "full 0.24 s after the first visit";
}

// A milk-path level holds play off for a moment as it starts, and nothing falls while play is
// off; the first board pass waits for a resting board. Started while the new chips still fall
// into their cells (no goals intro to wait for), the play must still reach its first turn.
TEST_F(MilkPathTest, AStartWhileChipsFallReachesTheFirstTurn) {
    struct Case {
        const char* name;
        const char* topLeft;
        const char* rotation;
    };
    const Case cases[] = {
        {"nothing to change", "N1", ""},
        {"a chameleon", "N0R", ""},
        {"a turning square", "N1", "12:3C"},
        {"a slime", "O9", ""},
        {"a candy factory", "O3.1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        session = true;
        road = "00:40";
        rotation = c.rotation;
        // Rock candy down the middle keeps the milk from the exit.
        ASSERT_TRUE(Build({std::string(c.topLeft) + " N2 N3:B1 N4 N5", "N2 N3 N4:B1 N5 N1", "N3 N4 N5:B1 N1 N2",
                           "N4 N5 N1:B1 N2 N3", "N5 N1 N2:B1 N3 N4"},
                          GoalTarget::Lollimere));
        ASSERT_GT(game->gravity, 0) << "the chips are falling as the play starts";
        const bool ready = engine::Engine::RunUntil(
            [g = game] { return g->isPlaying && g->isTurnResultEnd && GameMain::CanIWait(); }, 10.0, 50.0);
        EXPECT_TRUE(ready) << "isPlaying " << game->isPlaying << " isTurnResultEnd " << game->isTurnResultEnd
                           << " gravity " << game->gravity << " animate " << game->animate;
        EXPECT_FALSE(game->isConnectedLollimere);
        EXPECT_FALSE(game->isGameResult);
    }
}
