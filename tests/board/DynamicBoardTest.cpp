// Boards that change by themselves once a turn: the path of a sliding rectangle, its trips
// there and back, squares turning a quarter either way, generators staying on their squares or
// travelling with their cells, rails carrying their contents, the crow step's wait, chameleons.
#include <map>
#include <string>
#include <vector>

#include "board/cells/SlotGenerator.h"
#include "board/chips/SimpleChip.h"
#include "core/ServerDataTable.h"
#include "tests/board/BoardFixture.h"

namespace {
std::vector<std::string> FullBoard() {
    std::vector<std::string> rows;
    for (int i = 0; i < 9; ++i)
        rows.push_back(i % 2 ? "N1 N2 N3 N4 N5 N6 N1 N2 N3" : "N4 N5 N6 N1 N2 N3 N4 N5 N6");
    return rows;
}
}  // namespace

class DynamicBoardTest : public BoardTest {
protected:
    // Runs one routine of the play to its end (at most `limit` simulated seconds).
    bool Run(std::function<engine::Routine()> routine, double limit = 10.0) {
        bool done = false;
        game->StartCoroutine([routine, &done]() -> engine::Routine {
            co_await routine();
            done = true;
        });
        engine::Engine::RunUntil([&done] { return done; }, limit, 50.0);
        return done;
    }
    // The cell objects of the board by their squares.
    std::map<int, Slot*> Cells() const {
        std::map<int, Slot*> out;
        for (Slot* s : board->AllSlots()) out[BoardManager::Key(s->x, s->y)] = s;
        return out;
    }
    static int K(int x, int y) { return BoardManager::Key(x, y); }
};

TEST_F(DynamicBoardTest, ARectangleListsItsLeadingEdgeFirst) {
    struct Case {
        const char* name;
        MapDataMovingSlot part;
        std::vector<std::pair<int, int>> firstFrom;  // the first "from" squares, in order
    };
    // A 2 x 3 rectangle (anchor top-left) at (1, 5).
    const Case cases[] = {
        {"right by 2: right column, top row first", {1, 5, 3, 5, 2, 3}, {{2, 5}, {2, 4}, {2, 3}, {1, 5}}},
        {"left by 1: left column first", {3, 5, 2, 5, 2, 3}, {{3, 5}, {3, 4}, {3, 3}, {4, 5}}},
        {"down by 2: bottom row first", {1, 5, 1, 3, 2, 3}, {{1, 3}, {1, 4}, {1, 5}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GameMain::FromToCoordinate> path = GameMain::GetMovingPathEachSlot(c.part);
        ASSERT_EQ(path.size(), 6u);
        for (size_t i = 0; i < c.firstFrom.size(); ++i) {
            EXPECT_EQ(path[i].FromX, c.firstFrom[i].first) << i;
            EXPECT_EQ(path[i].FromY, c.firstFrom[i].second) << i;
            EXPECT_EQ(path[i].ToX - path[i].FromX, c.part.targetX - c.part.startX);
            EXPECT_EQ(path[i].ToY - path[i].FromY, c.part.targetY - c.part.startY);
        }
    }
    MapDataMovingSlot back{1, 5, 3, 5, 2, 3};
    back.isMoveReverse = true;
    const auto path = GameMain::GetMovingPathEachSlot(back);
    EXPECT_EQ(path.front().FromX, 3) << "moving back from the target, left column first";
    EXPECT_EQ(path.front().ToX, 1);
}

// A rectangle slides at the first placement, stays through a turn nothing hit it, and slides
// back at its next trigger; its generator travels with it.
TEST_F(DynamicBoardTest, ARectangleSlidesThereAndBackOnItsTriggers) {
    std::vector<std::string> rows = FullBoard();
    rows[3] = "N1 N2:G N3 N4 N5 N6 N1 N2 N3";  // (1, 5) holds a generator
    moving = "1535:23";
    ASSERT_TRUE(Build(rows));
    auto before = Cells();
    ASSERT_TRUE(Run([this] { return game->DoMoveBoard(true); }));
    MapDataMovingSlot& part = board->boardData->listMovingSlot.front();
    EXPECT_TRUE(part.isMoveReverse);
    for (int x = 1; x <= 2; ++x)
        for (int y = 3; y <= 5; ++y) {
            EXPECT_EQ(S(x + 2, y), before[K(x, y)]) << x << "," << y;
            EXPECT_NEAR(S(x + 2, y)->transform()->position().x, board->GetSlotPosition(x + 2, y).x, 0.01f);
        }
    EXPECT_EQ(S(1, 5), nullptr) << "the squares left behind hold no cell";
    EXPECT_TRUE(board->dicGeneratorDrop.ContainsKey(BoardPosition(3, 5)));
    EXPECT_FALSE(board->dicGeneratorDrop.ContainsKey(BoardPosition(1, 5)));

    // A turn without a hit: it stays.
    game->TurnStart();
    auto atTarget = Cells();
    ASSERT_TRUE(Run([this] { return game->DoMoveBoard(false); }));
    EXPECT_EQ(Cells(), atTarget);

    // A crush inside it where it now stands sends it back.
    game->TurnStart();
    part.CheckTriggerCrushSlot(4, 4);
    ASSERT_TRUE(Run([this] { return game->DoMoveBoard(false); }));
    EXPECT_FALSE(part.isMoveReverse);
    for (int x = 1; x <= 2; ++x)
        for (int y = 3; y <= 5; ++y) EXPECT_EQ(S(x, y), before[K(x, y)]) << x << "," << y;
    EXPECT_TRUE(board->dicGeneratorDrop.ContainsKey(BoardPosition(1, 5)));
}

// Play resumes only once the longest of the moves has ended.
TEST_F(DynamicBoardTest, TwoRectanglesOfDifferentLengthsWaitForTheLonger) {
    std::vector<std::string> rows = FullBoard();
    moving = "0888:11,0717:11";  // eight cells right, then one cell right
    rows[0] = "N1 0 0 0 0 0 0 0 0";
    rows[1] = "N2 0 N4 N5 N6 N1 N2 N3 N4";
    ASSERT_TRUE(Build(rows));
    Slot* far = S(0, 8);
    ASSERT_NE(far, nullptr);
    bool resumedEarly = false;
    game->StartCoroutine([this, far, &resumedEarly]() -> engine::Routine {
        while (game->isPlaying || game->animate == 0) co_await engine::NextFrame{};
        while (!game->isPlaying) co_await engine::NextFrame{};
        resumedEarly = std::abs(far->transform()->position().x - board->GetSlotPosition(8, 8).x) > 0.5f;
    });
    ASSERT_TRUE(Run([this] { return game->DoMoveBoard(true); }));
    EXPECT_EQ(S(8, 8), far);
    EXPECT_FALSE(resumedEarly) << "play resumed while the eight-cell move still ran";
}

// A 3 x 3 square around (4, 4), either way: every cell lands by the quarter-turn remap.
TEST_F(DynamicBoardTest, ASquareTurnsAQuarterEitherWay) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        TearDown();
        SetUp();
        rotation = clockwise ? "44:3C" : "44:3R";
        ASSERT_TRUE(Build(FullBoard()));
        auto before = Cells();
        std::map<int, int> colours;
        for (Slot* s : board->AllSlots()) colours[K(s->x, s->y)] = board->boardData->chips(s->x, s->y);
        ASSERT_TRUE(Run([this] { return game->DoRotationBoard(true); }));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const int di = clockwise ? j : 2 - j, dj = clockwise ? 2 - i : i;
                Slot* moved = S(3 + di, 3 + dj);
                ASSERT_NE(moved, nullptr);
                EXPECT_EQ(moved, before[K(3 + i, 3 + j)]) << "from offset " << i << "," << j;
                EXPECT_EQ(board->boardData->chips(3 + di, 3 + dj), colours[K(3 + i, 3 + j)]);
                EXPECT_NEAR(moved->transform()->position().y, board->GetSlotPosition(3 + di, 3 + dj).y, 0.01f);
                if (Chip* c = moved->GetChip()) {
                    EXPECT_NEAR(c->transform()->eulerAngles().z, 0.0f, 0.01f);
                }
            }
        EXPECT_EQ(S(0, 0), before[K(0, 0)]) << "cells outside the square stay";
        EXPECT_TRUE(game->isPlaying);
        EXPECT_EQ(game->animate, 0);
    }
}

TEST_F(DynamicBoardTest, AGeneratorStaysOnItsSquareWhenTheSquareTurns) {
    std::vector<std::string> rows = FullBoard();
    rows[3] = "N1 N2 N3 N4:G N5 N6 N1 N2 N3";  // (3, 5): the square's top-left
    rotation = "44:3C";
    ASSERT_TRUE(Build(rows));
    Slot* oldGenerator = S(3, 5);
    ASSERT_NE(oldGenerator->GetComponent<SlotGenerator>(), nullptr);
    ASSERT_TRUE(Run([this] { return game->DoRotationBoard(true); }));
    Slot* now = S(3, 5);
    ASSERT_NE(now, oldGenerator);
    ASSERT_NE(now->GetComponent<SlotGenerator>(), nullptr);
    EXPECT_TRUE(now->GetComponent<SlotGenerator>()->enabled());
    EXPECT_TRUE(now->generator);
    EXPECT_EQ(now->GetComponent<SlotGenerator>()->slot.Get(), now);
    EXPECT_EQ(S(5, 5), oldGenerator) << "the old generator cell went to the top-right";
    EXPECT_FALSE(oldGenerator->generator);
    EXPECT_FALSE(oldGenerator->GetComponent<SlotGenerator>()->enabled());
}

// Two squares turning side by side, the second started later: play stays stopped until the
// last one ends.
TEST_F(DynamicBoardTest, TwoTurningSquaresResumePlayAfterTheLast) {
    rotation = "11:3C,66:3R";
    ASSERT_TRUE(Build(FullBoard()));
    auto& parts = board->boardData->listRotationSlot;
    MapDataRotationSlot* a = &parts[0];
    MapDataRotationSlot* b = &parts[1];
    int running = 0;
    bool playedWhileTurning = false;
    auto turn = [this, &running](MapDataRotationSlot* p) {
        ++running;
        game->StartCoroutine([this, p, &running]() -> engine::Routine {
            co_await game->DoRotationBoardEachBoard(p, true);
            --running;
        });
    };
    turn(a);
    RunFor(0.3);
    turn(b);
    engine::Engine::RunUntil([&] {
        if (running > 0 && game->isPlaying) playedWhileTurning = true;
        return running == 0;
    }, 5.0, 50.0);
    EXPECT_EQ(running, 0);
    EXPECT_FALSE(playedWhileTurning) << "the first square to end resumed play";
    EXPECT_TRUE(game->isPlaying);
    EXPECT_EQ(game->animate, 0);
}

// A loop of four rail cells: each chip moves one cell on; the one crossing the jump back
// enters from the side its new cell's rail picture gives.
TEST_F(DynamicBoardTest, ARailOfFourShiftsByOne) {
    std::vector<std::string> rows = FullBoard();
    rows[4] = "N1 N1:RAIL2401 N2:RAIL3400 N3:RAIL4400 N4:RAIL1400 N5 N6 N1 N2";
    ASSERT_TRUE(Build(rows));
    board->SetRailSlot();
    ASSERT_EQ(board->listRailStartSlot.size(), 1u);
    std::vector<Chip*> chips;
    for (int x = 1; x <= 4; ++x) chips.push_back(C(x, 4));
    game->StartCoroutine([g = game] { return g->DoMoveRailBoard(); });
    // Right after the shift the jumping chip stands one cell left of its new cell.
    engine::Engine::RunUntil([this] { return game->animate > 0; }, 2.0, 50.0);
    Frame();
    EXPECT_LT(chips[3]->transform()->position().x, board->GetSlotPosition(1, 4).x - 30);
    RunFor(1.0);
    EXPECT_EQ(C(2, 4), chips[0]);
    EXPECT_EQ(C(3, 4), chips[1]);
    EXPECT_EQ(C(4, 4), chips[2]);
    EXPECT_EQ(C(1, 4), chips[3]);
    EXPECT_NEAR(chips[3]->transform()->position().x, board->GetSlotPosition(1, 4).x, 0.5f);
    EXPECT_EQ(C(0, 4)->id, 0) << "cells off the rail keep their chips";
    EXPECT_EQ(game->animate, 0);
    EXPECT_FALSE(game->isLockDrop);
}

// Two magical-crow hits in one crow step lengthen it by 0.4 s once.
TEST_F(DynamicBoardTest, CrowHitsLengthenTheCrowStepOnce) {
    ASSERT_TRUE(Build(FullBoard()));
    auto timeStep = [this](int hits) {
        game->StartCoroutine([this, hits]() -> engine::Routine {
            co_await engine::NextFrame{};
            while (game->animate == 0) co_await engine::NextFrame{};
            game->magicalCrowHitCount += hits;
        });
        const float start = engine::Time::time();
        EXPECT_TRUE(Run([this] { return game->DoMoveCrow(); }));
        return engine::Time::time() - start;
    };
    const float plain = timeStep(0);
    const float hit = timeStep(2);
    EXPECT_NEAR(hit - plain, 0.4f, 0.05f);
}

TEST_F(DynamicBoardTest, ChameleonsChangeColourAtTheTurnEnd) {
    ASSERT_TRUE(Build(FullBoard()));
    Chip* c = board->AddPowerup(4, 4, Powerup::Chameleon, 2);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(board->HasChameleon());
    ASSERT_TRUE(Run([this] { return game->waitDynamicBoardCommon(false); }));
    auto* now = dynamic_cast<SimpleChip*>(C(4, 4));
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->subType, SimpleChipSubType::Chameleon);
    EXPECT_NE(now->id, 2);
    EXPECT_EQ(game->chameleonColorChanged, 1);
}

// A sliding rectangle lands on holes: a cell standing where it lands would lose its place in
// the cell table and stay on screen under the moved cells. Checked over every shipped level.
TEST_F(DynamicBoardTest, ShippedRectanglesLandOnHoles) {
    ServerDataTable* t = ServerDataTable::Instance();
    ASSERT_TRUE(t->LoadGameLevelDataFromLocalFile() && t->LoadGameMapDataFromLocalFile());
    for (const auto& [gid, record] : MapData::dicServerGameData) {
        LevelResult<MapData> level = MapData::Load(gid);
        ASSERT_TRUE(level) << level.error();
        const MapData& m = level.value();
        for (size_t i = 0; i < m.listBoardData.size(); ++i) {
            const MapBoardData& b = *m.listBoardData[i];
            for (const MapDataMovingSlot& part : b.listMovingSlot) {
                auto inPart = [&part](int x, int y, int ax, int ay) {
                    return x >= ax && x < ax + part.width && y <= ay && y > ay - part.height;
                };
                for (int x = part.targetX; x < part.targetX + part.width; ++x)
                    for (int y = part.targetY; y > part.targetY - part.height; --y) {
                        if (inPart(x, y, part.startX, part.startY) || !b.slots.InRange(x, y)) continue;
                        EXPECT_FALSE(b.slots(x, y)) << "level " << gid << " board " << i + 1 << ": a cell stands at ("
                                                     << x << ", " << y << ") where a rectangle lands";
                    }
            }
        }
    }
}
