// Pieces the builder places over several cells: tunnel walls, rail portals, the milk-path
// gates; and the fruit box with its drag line.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/blocks/FruitsBox.h"
#include "tests/board/BoardFixture.h"

namespace {
// Brings a local z turn into 0 to 360 so it can be compared with one expected number: -90 becomes
// 270. fmod keeps the sign, hence the added 360, and a value within 0.01 of a full turn, such as
// 359.995, counts as 0 so rounding can't split equal turns.
float Turn(engine::Transform* t) {
    float z = std::fmod(t->localEulerAngles().z, 360.0f);
    if (z < 0) z += 360.0f;
    return std::fabs(z - 360.0f) < 0.01f ? 0.0f : z;
}

// Children of a transform whose names start with `prefix`.
std::vector<engine::Transform*> Named(engine::Transform* t, const std::string& prefix) {
    // Only direct children are looked at, and a null transform gives an empty list because the
    // loop tests it before asking for a child count.
    std::vector<engine::Transform*> out;
    for (int i = 0; t && i < t->childCount(); ++i)
        if (engine::Transform* c = t->GetChild(i); c && c->gameObject()->name().rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}
}  // namespace

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class LinkedPieceTest : public BoardTest {};

TEST_F(LinkedPieceTest, ATunnelIsWalledOnItsDiagonalsAndTheTwoSidesItsCodeCloses) {
    // Rows are written top first while y counts up from the bottom, so TN6 in the first string is
    // cell (0, 2) and TN1 in the last is (0, 0).
    ASSERT_TRUE(Build({"R:TN6 R R:TN7 R R R R R R", "R R R R R R R R R",
                       "R:TN1 R R:TN2 R R:TN3 R R:TN4 R:TN5"}));
    struct Case {
        int x, y;
        std::set<Side> closed;
    };
    // The first six entries stand in the same order as the tubes below, which are matched to them
    // by index.
    const Case cases[] = {
        {0, 0, {Side::Top, Side::Bottom}}, {2, 0, {Side::Left, Side::Right}}, {4, 0, {Side::Top, Side::Right}},
        {6, 0, {Side::Top, Side::Left}},   {7, 0, {Side::Left, Side::Bottom}}, {0, 2, {Side::Right, Side::Bottom}},
        {2, 2, {}},  // a code past 6: the diagonals only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Slot* s = S(c.x, c.y);
        for (Side d : Utils::slantedSides) EXPECT_TRUE(s->WallMask(d));
        // Every straight side is checked, so a wall on a side that should be open fails just as a
        // missing one does.
        for (Side d : Utils::straightSides) EXPECT_EQ(s->WallMask(d), c.closed.count(d) == 1) << static_cast<int>(d);
    }
    // Each tunnel shows one tube, turned to its open sides.
    const std::vector<std::pair<std::string, float>> tubes{{"Tunnel", 0},      {"Tunnel", 90},      {"TunnelBend", 0},
                                                           {"TunnelBend", 90}, {"TunnelBend", 180}, {"TunnelBend", 270}};
    // Runs over the tubes, one fewer than the cases; the last case has no tube and is checked
    // after the loop.
    for (std::size_t i = 0; i < tubes.size(); ++i) {
        // The prefix also matches "TunnelBend", so a cell holding both a straight tube and a bend
        // would fail the count; the exact name is compared next.
        auto found = Named(S(cases[i].x, cases[i].y)->transform(), "Tunnel");
        ASSERT_EQ(found.size(), 1u) << i;
        EXPECT_EQ(found[0]->gameObject()->name(), tubes[i].first) << i;
        EXPECT_NEAR(Turn(found[0]), tubes[i].second, 0.01f) << i;
    }
    EXPECT_TRUE(Named(S(2, 2)->transform(), "Tunnel").empty());
    // The walls hold after the neighbours are looked up again (cells moving do that).
    board->RefreshNearSlots();
    // A second tube here would mean that the refresh had placed the pieces again.
    EXPECT_EQ(Named(S(0, 0)->transform(), "Tunnel").size(), 1u);
    EXPECT_EQ(S(0, 0)->NearSlot(Side::Top), nullptr);
    // The wall is seen from the plain cell above too: (0, 1) loses its Bottom neighbour although
    // it has no tunnel code itself.
    EXPECT_EQ(S(0, 1)->NearSlot(Side::Bottom), nullptr);
    EXPECT_EQ(S(0, 0)->NearSlot(Side::Right), S(1, 0));
    EXPECT_EQ(S(0, 0)->NearSlot(Side::TopRight), nullptr);
}

// A loop with two jumps, (0,0) -> (4,0) and (4,1) -> (0,1), and a loop of neighbours.
const std::vector<std::string> kRails{"R:RAIL0003 R R R R:RAIL0103 R R:RAIL6001 R:RAIL6101",
                                      "R:RAIL4002 R R R R:RAIL4114 R R:RAIL7001 R:RAIL7101"};

TEST_F(LinkedPieceTest, EachRailJumpGetsAPortalPairTurnedByItsRailPieces) {
    // The digits after RAIL are the next cell's x and y, then the piece: RAIL4002 on (0, 0) leads
    // to (4, 0) with piece 2. The first loop runs (0,0), (4,0), (4,1), (0,1) and back; the second
    // stays within columns 6 and 7.
    ASSERT_TRUE(Build(kRails));
    ASSERT_EQ(board->listRailStartSlot.size(), 2u);
    EXPECT_EQ(board->listRailStartSlot[0].Get(), S(0, 0));
    EXPECT_TRUE(S(4, 1)->isRailRoad);
    EXPECT_EQ(S(4, 1)->railNextSlot.Get(), S(0, 1));
    struct Case {
        int x, y;
        float turn;
    };
    // Leaving (0,0) with piece 2: 90; landing on (4,0) with 14: 270; leaving (4,1) with 3:
    // 180; landing on (0,1) with 3: 0.
    const Case cases[] = {{0, 0, 90}, {4, 0, 270}, {4, 1, 180}, {0, 1, 0}};
    std::vector<std::string> colours;
    for (const Case& c : cases) {
        auto portals = Named(S(c.x, c.y)->transform(), "EffPotal");
        ASSERT_EQ(portals.size(), 1u) << c.x << "," << c.y;
        EXPECT_NEAR(Turn(portals[0]), c.turn, 0.01f) << c.x << "," << c.y;
        // "EffPotal" is eight letters long, so the character at index 8 is the colour letter. The
        // colours are kept in case order: entries 0 and 1 belong to the first jump, 2 and 3 to the
        // second.
        colours.push_back(portals[0]->gameObject()->name().substr(8, 1));
    }
    EXPECT_EQ(colours[0], colours[1]) << "a pair shares its colour";
    EXPECT_EQ(colours[2], colours[3]);
    const std::string order = "ROYGBP";
    // The modulo wraps the order round: after P at index 5 comes (5 + 1) % 6 = 0, which is R.
    EXPECT_EQ((order.find(colours[0]) + 1) % 6, order.find(colours[2])) << "the next jump takes the next colour";
    for (int x : {6, 7})
        for (int y : {0, 1}) EXPECT_TRUE(Named(S(x, y)->transform(), "EffPotal").empty()) << "no jump, no portal";
}

TEST_F(LinkedPieceTest, ThePortalColoursStartAtARandomColour) {
    std::set<std::string> starts;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // The seed has to be set before Build, since the portals get their colours while the board
        // is built.
        engine::Random::InitState(seed);
        ASSERT_TRUE(Build(kRails));
        auto portals = Named(S(0, 0)->transform(), "EffPotal");
        ASSERT_EQ(portals.size(), 1u);
        starts.insert(portals[0]->gameObject()->name());
        // Each seed gets a fresh fixture. Ending the pass with SetUp leaves a live one for the
        // next pass, or for the TearDown the test framework runs after the test.
        TearDown();
        SetUp();
    }
    // Different seeds may land on the same colour, so the test asks for three different names out
    // of eight rather than eight.
    EXPECT_GE(starts.size(), 3u);
}

TEST_F(LinkedPieceTest, AGateStandsOutsideItsEdgeTurnedToTheBoard) {
    struct Case {
        std::string enter;
        float dx, dy, turn;
    };
    // The two digits are the enter cell's x and y. On a 9 by 9 board 0 and 8 are the edges, so
    // "40" puts the gate 68 below the bottom row, while "44" touches no edge and stays on its cell
    // unturned.
    const Case cases[] = {{"40", 0, -68, 180}, {"48", 0, 68, 0}, {"04", -68, 0, 90}, {"84", 68, 0, 270},
                          {"44", 0, 0, 0}};
    std::vector<std::string> rows(9, "R R R R R R R R R");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enter);
        // The -1-1 half leaves the path without an exit, so only the enter gate is under test.
        road = c.enter + ":-1-1";
        ASSERT_TRUE(Build(rows, GoalTarget::Lollimere));
        engine::GameObject* gate = board->objLollimereGateEnter.Get();
        ASSERT_NE(gate, nullptr);
        const engine::Vector3 cell = S(c.enter[0] - '0', c.enter[1] - '0')->transform()->position();
        EXPECT_NEAR(gate->transform()->position().x - cell.x, c.dx, 0.01f);
        EXPECT_NEAR(gate->transform()->position().y - cell.y, c.dy, 0.01f);
        EXPECT_NEAR(Turn(gate->transform()), c.turn, 0.01f);
        TearDown();
        SetUp();
    }
}

TEST_F(LinkedPieceTest, TheLastSubBoardHasNoExitAndEachGateGetsOneFill) {
    std::vector<std::string> rows(9, "R R R R R R R R R");
    // The road names an exit at (4, 8), yet it is dropped because this sub-board is the last; the
    // same road with two sub-boards keeps it.
    road = "40:48";
    ASSERT_TRUE(Build(rows, GoalTarget::Lollimere));
    EXPECT_EQ(board->objLollimereGateExit.Get(), nullptr) << "the last path ends on the board";
    EXPECT_EQ(board->boardData->gateExitX, -1);
    TearDown();
    SetUp();

    road = "40:48";
    boardCount = 2;
    ASSERT_TRUE(Build(rows, GoalTarget::Lollimere));
    engine::GameObject* enter = board->objLollimereGateEnter.Get();
    engine::GameObject* exit = board->objLollimereGateExit.Get();
    ASSERT_NE(enter, nullptr);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(Named(enter->transform(), "Eff_QMmode_fillmilk").size(), 1u) << "the enter gate fills once";
    EXPECT_TRUE(Named(exit->transform(), "Eff_QMmode_fillmilk").empty());
    ASSERT_EQ(Named(exit->transform(), "Eff_straw_arrow2").size(), 1u);
    EXPECT_NEAR(exit->transform()->position().y - S(4, 8)->transform()->position().y, 68, 0.01f);
    // The milk reaching the exit gives it its fill in place of the arrow.
    board->StartEffectLollimereGateFillMilk(false);
    Frame();
    auto fills = Named(exit->transform(), "Eff_QMmode_fillmilk");
    ASSERT_EQ(fills.size(), 1u);
    // Turn reads the local angle, so this 180 is relative to the gate and not to the board.
    EXPECT_NEAR(Turn(fills[0]), 180, 0.01f);
    EXPECT_TRUE(Named(exit->transform(), "Eff_straw_arrow2").empty());
    EXPECT_EQ(board->GetGateDirection(4, 8), Side::Top);
    // No gate stands on (0, 3): the direction follows from the cell's place on the edge alone.
    EXPECT_EQ(board->GetGateDirection(0, 3), Side::Left);
}

TEST_F(LinkedPieceTest, TheDragLineTurnsByItsDirection) {
    struct Case {
        float dx, dy, angle;
    };
    // Horizontal drags give 90, vertical ones 0, diagonals -45 or 45 by their slope. The last two
    // pairs test the tolerance: 68 by 62 still counts as a diagonal, while 68 by 30 fits no
    // direction and falls back to 0.
    const Case cases[] = {{68, 0, 90},    {-68, 0, 90},   {0, 68, 0},   {0, -68, 0},  {68, 68, -45},
                          {-68, -68, -45}, {-68, 68, 45}, {68, -68, 45}, {68, 62, -45}, {68, 30, 0}};
    const engine::Vector3 from{100, 200, 0};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BoardManager::FruitBoxDragLineAngle(from, {from.x + c.dx, from.y + c.dy, 0}), c.angle)
            << c.dx << "," << c.dy;
    ASSERT_TRUE(Build({"R R"}));
    engine::GameObject* line = board->GetNewFruitBoxDragLine(from, {from.x + 68, from.y + 68, 0});
    ASSERT_NE(line, nullptr);
    // The line's centre lies 34 from the start along the diagonal, about 24.04 on each axis, not
    // at the midpoint between the two cells, which would be 34 on each.
    EXPECT_NEAR(line->transform()->position().x, from.x + 34 / std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(line->transform()->position().y, from.y + 34 / std::sqrt(2.0f), 0.01f);
    // The angle of -45 reads as 315 once Turn has normalised it.
    EXPECT_NEAR(Turn(line->transform()), 315, 0.01f);
}

TEST_F(LinkedPieceTest, AFruitBoxIgnoresCrushesAndLeavesWhenTheDragTakesIt) {
    ASSERT_TRUE(Build({"R E"}));
    engine::GameObject* obj = ContentAssistant::main->GetItem("FruitsBox", S(1, 0)->transform()->position());
    auto* box = obj->GetComponent<FruitsBox>();
    ASSERT_NE(box, nullptr);
    // The box is put on the empty cell by hand: its type and slot are set and the slot is told of
    // it before Initialize runs, after which the cell no longer has gravity.
    box->blockType = IBlockType::FruitsBox;
    box->slot = S(1, 0);
    S(1, 0)->SetBlock(box);
    box->Initialize();
    EXPECT_FALSE(S(1, 0)->gravity);
    EXPECT_FALSE(box->EnableBoosterHammer());
    game->EventCounter();
    // Crushes the neighbour first and then the box's own cell, so neither a nearby nor a direct
    // hit may remove it.
    board->SlotCrush(0, 0, true, ScoreType::None, true, 0, 0, Side::Null, false, -1);
    board->SlotCrush(1, 0, true, ScoreType::None, true, 0, 0, Side::Null, false, -1);
    Frame();
    EXPECT_EQ(S(1, 0)->GetBlock(), box);
    auto* mark = obj->GetComponent<FruitsBoxDragEnable>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->putType, FruitsBoxDragEnable::PutType::FruitsBox);
    mark->SetParentSlot();
    EXPECT_EQ(mark->parentSlot.Get(), S(1, 0));
    // Removal has to undo all that placing did: the slot lets go of the block, gravity returns and
    // the board data shows no block.
    box->RemoveBlock();
    EXPECT_EQ(S(1, 0)->GetBlock(), nullptr);
    EXPECT_TRUE(S(1, 0)->gravity);
    EXPECT_EQ(board->boardData->blocks(1, 0), IBlockType::None);
}

TEST_F(LinkedPieceTest, ARescueFootprintRunsRightAndDownFromItsAnchor) {
    std::vector<std::string> rows(9, "R R R R R R R R R");
    // The second string is y = 7 because the top row is 8. From there the figure covers x 1 to 6
    // and y 7 down to 5.
    rows[1] = "R R:RB63 R R R R R R R";  // the anchor (1, 7), 6 wide and 3 high
    ASSERT_TRUE(Build(rows, GoalTarget::RescueGingerMan));
    // The second pass repeats the checks on the rebuilt board, where the size is already written
    // on all 18 covered cells and must not turn them into further anchors.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const MapBoardData& d = *board->boardData;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const bool covered = x >= 1 && x <= 6 && y >= 5 && y <= 7;
                ASSERT_EQ(d.rescueGinerManSize(x, y) == RescueGingerManSize::Size6x3, covered) << x << "," << y;
                if (!covered) continue;
                // Sub-positions count right and down from the anchor: (1, 7) is 0, 0 and the far
                // corner (6, 5) is 5, 2.
                EXPECT_EQ(d.rescueGingerManSubPosX(x, y), x - 1);
                EXPECT_EQ(d.rescueGingerManSubPosY(x, y), 7 - y);
            }
        ASSERT_EQ(board->ObjRescueGingerMan.size(), 1u);
        EXPECT_EQ(board->ObjRescueGingerMan.count("1x7"), 1u);
        // Building the sub-board again finds the one anchor only.
        board->CreateBoard();
    }
}
