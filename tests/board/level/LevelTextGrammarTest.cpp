// The level text grammar: every token read, written and read back, and malformed text refused
// with a message that names the field and the cell.
#include <algorithm>
#include <functional>

#include "LevelModelCompare.h"
#include "LevelTestSupport.h"

namespace {

using Check = std::function<void(const MapBoardData&)>;

// One cell token, the text the writer must give back for it, and a check on the model in between.
// The two texts differ where reading normalises: "X" and "N-1" both come back as "R", and "N5Z" as
// "N5".
struct CellCase {
    std::string token;    // cell (0, 0)
    std::string written;  // what the writer makes of the model read
    // Runs on the model of the first read; the model of the second read is only compared with it.
    Check check;
    // Handed to the writer alone, since reading takes no goal. The BDS and BDE cases set a
    // bring-down goal because under Score the writer leaves the BDS layer out.
    GoalTarget mode = GoalTarget::Score;
};

// gtest prints a parameter through this operator, so a failing case shows its token instead of the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const CellCase& c) { return os << c.token; }

// The powerUps grid holds plain ints, so the enum value has to be cast before EXPECT_EQ can
// compare the two.
int P(Powerup p) { return static_cast<int>(p); }

// A token is a first layer and then further layers, split by ":". In "N3H:G:DRL" the first layer
// gives colour 3 with a ColorHBomb, G gives the cell a generator drop list, and DRL sets the drop
// direction to right with the drop lock on.
const std::vector<CellCase>& CellCases() {
    // A local static is built on the first call, so the list is ready whenever the suite below
    // asks for it, and the returned reference stays valid.
    static const std::vector<CellCase> cases = {
        {"R", "R", [](const MapBoardData& b) { EXPECT_TRUE(b.slots(0, 0)); EXPECT_EQ(b.chips(0, 0), 0); }},
        {"X", "R", [](const MapBoardData& b) { EXPECT_TRUE(b.slots(0, 0)); EXPECT_EQ(b.chips(0, 0), 0); }},
        {"N-1", "R", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), 0); }},
        {"E", "E", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), -1); }},
        {"N4", "N4", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), 4); EXPECT_EQ(b.powerUps(0, 0), 0); }},
        {"N6", "N6", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), 6); }},
        {"N5Z", "N5", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), 5); EXPECT_EQ(b.powerUps(0, 0), 0); }},
        {"N3H", "N3H", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), 3); EXPECT_EQ(b.powerUps(0, 0), P(Powerup::ColorHBomb)); }},
        {"N2V", "N2V", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::ColorVBomb)); }},
        {"N1B", "N1B", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::SimpleBomb)); }},
        {"N0B", "N0B", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), 0); EXPECT_EQ(b.powerUps(0, 0), P(Powerup::SimpleBomb)); }},
        {"N0W", "N0W", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::RainbowBomb)); }},
        // Colourless specials are saved without a colour, so none is kept from text either.
        {"N3W", "N0W", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), 0); EXPECT_EQ(b.powerUps(0, 0), P(Powerup::RainbowBomb)); }},
        {"N0L", "N0L", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::CandyChip)); }},
        {"N0D", "N0D", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::BringDownObject)); }},
        {"N0R", "N0R", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::Chameleon)); }},
        {"N0O", "N0O", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::OreoCracker)); }},
        // Special pieces without a chip code.
        {"N2:P2", "N2:P2", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), 2); EXPECT_EQ(b.powerUps(0, 0), P(Powerup::CrossBomb)); }},
        {"R:P6", "R:P6", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::ColorDiagonalRBomb)); }},
        {"N4:P7", "N4:P7", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::ColorDiagonalLBomb)); }},
        {"N1:P8", "N1:P8", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::ColorRandomLineBomb)); }},
        {"R:P9", "R:P9", [](const MapBoardData& b) { EXPECT_EQ(b.powerUps(0, 0), P(Powerup::Plus5Move)); }},
        {"0", "0", [](const MapBoardData& b) { EXPECT_FALSE(b.slots(0, 0)); }},
        {"0:WH", "0", [](const MapBoardData& b) { EXPECT_FALSE(b.slots(0, 0)); EXPECT_FALSE(b.wallsH(0, 0)); }},
        {"O4", "O4", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::Crow); EXPECT_EQ(b.chips(0, 0), 0); }},
        {"O2.3", "O2.3", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::Crunky_HP3); }},
        {"O8.H3.B2", "O8.H3.B2", [](const MapBoardData& b) { EXPECT_EQ(static_cast<int>(b.blocks(0, 0)), 32); }},
        {"O11.6.H3", "O11.6.H3", [](const MapBoardData& b) { EXPECT_EQ(static_cast<int>(b.blocks(0, 0)), 68); }},
        {"O13.2:1", "O13.2:1", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::NumberChocolate_2); EXPECT_EQ(b.inOrder(0, 0), 1); }},
        {"O6", "O6", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::PastryBag); EXPECT_EQ(b.param1(0, 0), 0); }},
        // As the first layer the pastry bag's numbers are not read.
        {"O6.3.2", "O6", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::PastryBag); EXPECT_EQ(b.param1(0, 0), 0); }},
        {"R:O6.3.2", "O6:O6.3.2", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::PastryBag); EXPECT_EQ(b.param1(0, 0), 3); EXPECT_EQ(b.param2(0, 0), 2); }},
        {"O6:O6.12.1", "O6:O6.12.1", [](const MapBoardData& b) { EXPECT_EQ(b.param1(0, 0), 12); EXPECT_EQ(b.param2(0, 0), 1); }},
        // A chip under a first-layer block is not kept.
        {"N1:O4", "O4", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::Crow); EXPECT_EQ(b.chips(0, 0), 0); }},
        {"N1:O1", "N1:O1", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::ChocolateJail); EXPECT_EQ(b.chips(0, 0), 1); }},
        {"O1", "R:O1", [](const MapBoardData& b) { EXPECT_EQ(b.blocks(0, 0), IBlockType::ChocolateJail); EXPECT_EQ(b.chips(0, 0), 0); }},
        {"E:O1", "E:O1", [](const MapBoardData& b) { EXPECT_EQ(b.chips(0, 0), -1); EXPECT_EQ(b.blocks(0, 0), IBlockType::ChocolateJail); }},
        {"R:G", "R:G", [](const MapBoardData& b) { EXPECT_TRUE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(0, 0))); }},
        {"R:GS", "R:GS", [](const MapBoardData& b) { EXPECT_TRUE(b.dicGeneratorSpecialDropBlock.ContainsKey(BoardPosition(0, 0))); }},
        {"R:G:GS", "R:GS:G", [](const MapBoardData& b) { EXPECT_EQ(b.dicGeneratorDropBlock.Count() + b.dicGeneratorSpecialDropBlock.Count(), 2u); }},
        {"R:GX", "R", [](const MapBoardData& b) { EXPECT_TRUE(b.dicGeneratorDropBlock.Empty()); }},
        {"R:DR", "R:DR", [](const MapBoardData& b) { EXPECT_EQ(b.dropDirection(0, 0), DropDirection::Right); EXPECT_FALSE(b.dropLock(0, 0)); }},
        {"R:DL", "R:DL", [](const MapBoardData& b) { EXPECT_EQ(b.dropDirection(0, 0), DropDirection::Left); EXPECT_FALSE(b.dropLock(0, 0)); }},
        {"R:DU", "R:DU", [](const MapBoardData& b) { EXPECT_EQ(b.dropDirection(0, 0), DropDirection::Up); }},
        {"R:DD", "R", [](const MapBoardData& b) { EXPECT_EQ(b.dropDirection(0, 0), DropDirection::Down); }},
        {"R:DDL", "R:DDL", [](const MapBoardData& b) { EXPECT_EQ(b.dropDirection(0, 0), DropDirection::Down); EXPECT_TRUE(b.dropLock(0, 0)); }},
        {"R:DRL", "R:DRL", [](const MapBoardData& b) { EXPECT_EQ(b.dropDirection(0, 0), DropDirection::Right); EXPECT_TRUE(b.dropLock(0, 0)); }},
        {"R:RB24", "R:RB24", [](const MapBoardData& b) { EXPECT_EQ(b.rescueGinerManSize(0, 0), RescueGingerManSize::Size2x4); }},
        {"R:RB80", "R", [](const MapBoardData& b) { EXPECT_EQ(b.rescueGinerManSize(0, 0), RescueGingerManSize::Null); }},
        {"R:B1", "R:B1", [](const MapBoardData& b) { EXPECT_EQ(b.rockCandyTile(0, 0), 1); }},
        {"R:B2", "R:B2", [](const MapBoardData& b) { EXPECT_EQ(b.rockCandyTile(0, 0), 2); }},
        {"R:B3", "R", [](const MapBoardData& b) { EXPECT_EQ(b.rockCandyTile(0, 0), 0); }},
        {"R:J", "R:J", [](const MapBoardData& b) { EXPECT_TRUE(b.jellyTile(0, 0)); }},
        {"R:MK", "R:MK", [](const MapBoardData& b) { EXPECT_TRUE(b.milkTile(0, 0)); }},
        {"R:BDS", "R:BDS", [](const MapBoardData& b) { EXPECT_TRUE(b.bringDownGenerator(0, 0)); }, GoalTarget::BringDown},
        {"R:BDE", "R:BDE", [](const MapBoardData& b) { EXPECT_TRUE(b.bringDownGoal(0, 0)); }, GoalTarget::CollectCracker},
        {"R:BDS:BDE", "R:BDS:BDE", [](const MapBoardData& b) { EXPECT_TRUE(b.bringDownGoal(0, 0)); }, GoalTarget::BringDown},
        {"R:RAIL45", "R:RAIL45", [](const MapBoardData& b) {
             // The next rail cell is one digit for x and one for y, so "RAIL45" leads to (4, 5).
             // Two more digits, as in "RAIL4507", are the image; without them it is 0.
             EXPECT_TRUE(b.rail(0, 0));
             // Find gives a pointer, so this check must come before the dereference below.
             // ASSERT_NE leaves only the lambda: the test body that called it still goes on to
             // write the cell.
             ASSERT_NE(b.dicRailNextPosition.Find(BoardPosition(0, 0)), nullptr);
             EXPECT_EQ(*b.dicRailNextPosition.Find(BoardPosition(0, 0)), BoardPosition(4, 5));
             EXPECT_EQ(b.railImage(0, 0), 0);
         }},
        {"R:RAIL4507", "R:RAIL4507", [](const MapBoardData& b) { EXPECT_EQ(b.railImage(0, 0), 7); }},
        {"R:RAIL4516", "R:RAIL4516", [](const MapBoardData& b) { EXPECT_EQ(b.railImage(0, 0), 16); }},
        {"R:SAFE", "R:SAFE", [](const MapBoardData& b) { EXPECT_TRUE(b.safeObsSlot(0, 0)); }},
        {"R:TN3", "R:TN3", [](const MapBoardData& b) { EXPECT_EQ(b.tunnel(0, 0), 3); }},
        {"R:RBN03", "R:RBN03", [](const MapBoardData& b) { EXPECT_EQ(b.ribbon(0, 0), 3); EXPECT_EQ(b.knot(0, 0), 0); }},
        {"R:RBN03.2", "R:RBN03.2", [](const MapBoardData& b) { EXPECT_EQ(b.ribbon(0, 0), 3); EXPECT_EQ(b.knot(0, 0), 2); }},
        {"R:RBN12", "R:RBN12", [](const MapBoardData& b) { EXPECT_EQ(b.ribbon(0, 0), 12); }},
        {"R:YARN", "R:YARN", [](const MapBoardData& b) { EXPECT_TRUE(b.yarn(0, 0)); EXPECT_EQ(b.clothButton(0, 0), 0); }},
        {"R:YARN.4", "R:YARN.4", [](const MapBoardData& b) { EXPECT_TRUE(b.yarn(0, 0)); EXPECT_EQ(b.clothButton(0, 0), 4); }},
        {"R:WH", "R:WH", [](const MapBoardData& b) { EXPECT_TRUE(b.wallsH(0, 0)); }},
        {"R:WV", "R:WV", [](const MapBoardData& b) { EXPECT_TRUE(b.wallsV(0, 0)); }},
        {"R:ZZ", "R", [](const MapBoardData&) {}},
        {"N3H:G:DRL:O1:RB12:B2:J:MK:RAIL1205:SAFE:TN1:RBN12.3:YARN.2:WH:WV",
         "N3H:G:DRL:O1:RB12:B2:J:MK:RAIL1205:SAFE:TN1:RBN12.3:YARN.2:WH:WV", [](const MapBoardData& b) {
             // Many layers at once, already in the order the writer uses, so the text comes back
             // unchanged. O1 is a jail and leaves the chip N3H under it in place. "RB12" and
             // "RBN12.3" begin alike but are a 1x2 rescue footprint and ribbon 12 with knot 3.
             EXPECT_EQ(b.blocks(0, 0), IBlockType::ChocolateJail);
             EXPECT_EQ(b.rescueGinerManSize(0, 0), RescueGingerManSize::Size1x2);
             EXPECT_EQ(b.knot(0, 0), 3);
             EXPECT_EQ(b.clothButton(0, 0), 2);
         }},
    };
    return cases;
}

// LevelTest is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CellTokenTest : public LevelTest, public ::testing::WithParamInterface<CellCase> {};

// Goes from text to model, to text and to model again. The written text may differ from the token,
// but it must mean the same board: "R:RB80" is written as "R", and both have to read as a cell
// without a rescue footprint.
TEST_P(CellTokenTest, ReadsWritesAndReadsBack) {
    const CellCase& c = GetParam();
    auto first = ReadBoard(c.token);
    // A result is true on success. The ASSERT ends the test on failure, so value() below is
    // reached only when there is a board to take.
    ASSERT_TRUE(first) << first.error();
    c.check(first.value());

    // Only cell (0, 0) is written. The other 80 cells have no token in either read and so become
    // random cells both times, which lets this one token stand for the whole board.
    auto written = first.value().GetSlotInfoJsonFormat(0, 0, c.mode);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(written.value(), c.written);

    auto second = ReadBoard(written.value());
    ASSERT_TRUE(second) << second.error();
    // Equal boards give an empty string, so on a mismatch EXPECT_EQ prints what CompareBoards
    // found.
    EXPECT_EQ(levelcompare::CompareBoards(first.value(), second.value()), "");
}

// No name generator is given, so gtest names these tests by index. A case put in the middle of the
// list renumbers those after it, which matters to test filters.
INSTANTIATE_TEST_SUITE_P(AllTokens, CellTokenTest, ::testing::ValuesIn(CellCases()));

// ---- malformed cells ----

struct BadCell {
    // The text of a whole board, not of one cell: the commas place the bad token, so "R,R,N7"
    // fails at cell (2, 0).
    std::string boardData;
    std::string message;  // a part of the error text
};

std::ostream& operator<<(std::ostream& os, const BadCell& c) { return os << c.boardData; }

class BadCellTest : public LevelTest, public ::testing::WithParamInterface<BadCell> {};

TEST_P(BadCellTest, FailsWithFieldAndCell) {
    const BadCell& c = GetParam();
    auto r = ReadBoard(c.boardData);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("board_data"), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
    // The fixture's listener adds each Error line, so a single entry shows that the failure was
    // logged once and not again on its way up.
    EXPECT_EQ(errors.size(), 1u);
}

// Numeric cases often sit one step past a limit: hit points run from 1 to 3, so "O2.4" fails, and
// rail x stops at 8, so "R:RAIL95" fails. Layers with a common start must still be told apart:
// "R:RBN1" is a ribbon short of its second digit, while "R:RB33" is a rescue footprint of unknown
// size.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BadCellTest,
    ::testing::Values(BadCell{",R", "cell (0, 0) \"\": empty first layer"},
                      BadCell{"R,:G", "cell (1, 0)"}, BadCell{"N", "lacks its colour"},
                      BadCell{"NX", "is not a digit"}, BadCell{"N-", "is not a digit"},
                      BadCell{"R,R,N7", "cell (2, 0) \"N7\": chip colour 7 out of range 0..6"},
                      BadCell{"N9H", "chip colour 9 out of range"}, BadCell{"O2", "lacks its hit points"},
                      BadCell{"O2.x", "is not a number"}, BadCell{"O2.4", "hit points 4 out of range 1..3"},
                      BadCell{"O3.0", "colour 0 out of range 1..6"}, BadCell{"O11.1", "lacks its hit points"},
                      BadCell{"O11.7.H1", "colour 7 out of range"}, BadCell{"O8.X", "is not a number"},
                      BadCell{"O8.H4", "out of range 1..3"}, BadCell{"O13.7", "out of range 0..6"},
                      BadCell{"O14", "unknown block code \"O14\""}, BadCell{"R:O99", "unknown block code"},
                      BadCell{"O13.1:-3", "number chocolate order -3 out of range"},
                      BadCell{"R:RBN1", "shorter than 5"}, BadCell{"R:RBN00", "ribbon 0 out of range 1..99"},
                      BadCell{"R:RBN-1", "ribbon -1 out of range"}, BadCell{"R:RAIL4", "shorter than 6"},
                      BadCell{"R:RAIL95", "rail next x 9 out of range 0..8"},
                      BadCell{"R:RAIL45-1", "rail image -1 out of range"}, BadCell{"R:TN", "shorter than 3"},
                      BadCell{"R:D", "lacks its direction"}, BadCell{"R:O6.1", "lacks its turns and count"},
                      BadCell{"R:O6.1.200", "pastry bag count 200 out of range 0..99"},
                      BadCell{"R:RB33", "rescue footprint 3x3 is no known size"},
                      BadCell{"R:P4", "is not one of P2"}, BadCell{"E:P2", "special piece on a cell without chip"}));

TEST_F(LevelTest, BoardWithMoreThan81CellsFails) {
    // One cell here and 81 from the loop make 82, the smallest count that overruns a 9 by 9 board.
    std::string text = "R";
    for (int i = 0; i < 81; ++i) text += ",R";
    auto r = ReadBoard(text);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("has 82 cells, at most 81"), std::string::npos) << r.error();
}

// A short text is no error. Cells without a token become slots with chip 0, the random colour, and
// the board keeps its full 9 by 9 size.
TEST_F(LevelTest, ShortOrEmptyBoardLeavesRandomCells) {
    for (const char* text : {"", "NULL", "0,E"}) {
        auto r = ReadBoard(text);
        ASSERT_TRUE(r) << r.error();
        const MapBoardData& b = r.value();
        EXPECT_EQ(b.width, 9);
        EXPECT_EQ(b.height, 9);
        // Starts at 2 because "0,E" sets cells 0 and 1 itself; from there on the three texts must
        // agree.
        for (int k = 2; k < 81; ++k) {
            EXPECT_TRUE(b.slots(k % 9, k / 9));
            EXPECT_EQ(b.chips(k % 9, k / 9), 0);
        }
    }
    // Tokens that are present still count. "0" takes the slot at (0, 0) away, and "E" leaves (1,
    // 0) without a chip, held as -1, which is distinct from the 0 of a random chip.
    auto r = ReadBoard("0,E");
    EXPECT_FALSE(r.value().slots(0, 0));
    EXPECT_EQ(r.value().chips(1, 0), -1);
    // Token k is cell (k mod 9, k div 9): the tenth token is the first cell of row 1.
    auto row = ReadBoard("R,R,R,R,R,R,R,R,R,N5");
    EXPECT_EQ(row.value().chips(0, 1), 5);
}

// ---- the other fields of a map record ----

struct FieldCase {
    std::string name;
    std::function<void(PacketGameMapData&)> set;  // the text as read
    // Sees the model of the first read.
    std::function<void(const MapBoardData&)> check;
    // Sees the record written from that model, whose text may be fuller than the one set: "10,20"
    // comes back as "10,20,25,25,0,0".
    std::function<void(const PacketGameMapData&)> checkWritten;
};

std::ostream& operator<<(std::ostream& os, const FieldCase& c) { return os << c.name; }

class MapFieldTest : public LevelTest, public ::testing::WithParamInterface<FieldCase> {};

// The round trip of the cell tests for a whole record: set changes the fields of a default record,
// FromBoard writes the board back into a new one, and reading that must give an equal board.
TEST_P(MapFieldTest, ReadsWritesAndReadsBack) {
    const FieldCase& c = GetParam();
    PacketGameMapData p;
    p.gid = 3;
    p.mid = 1;
    c.set(p);
    auto first = MapBoardData::Read(p);
    ASSERT_TRUE(first) << first.error();
    c.check(first.value());
    // Score is enough for these cases, as none of them sets a bring-down cell that this goal would
    // leave out.
    auto written = PacketGameMapData::FromBoard(3, 1, GoalTarget::Score, first.value());
    ASSERT_TRUE(written) << written.error();
    c.checkWritten(written.value());
    auto second = MapBoardData::Read(written.value());
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(levelcompare::CompareBoards(first.value(), second.value()), "");
}

// Where the written text is shorter than the text read, the model has not kept the rest. The
// "Other:1" part of map_param is gone after a write, and a tutorial with three numbers instead of
// four is written as an empty text.
INSTANTIATE_TEST_SUITE_P(
    AllFields, MapFieldTest,
    ::testing::Values(
        FieldCase{"road_none", [](PacketGameMapData& p) { p.road = "-1-1:-1-1"; },
                  [](const MapBoardData& b) { EXPECT_EQ(b.gateEnterX, -1); EXPECT_EQ(b.gateExitY, -1); },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.road, "-1-1:-1-1"); }},
        FieldCase{"road_gates", [](PacketGameMapData& p) { p.road = "25:47"; },
                  [](const MapBoardData& b) {
                      // Each gate is an x digit and a y digit, enter gate first: "25:47" enters at
                      // (2, 5) and exits at (4, 7). A gate that is not there is written "-1-1".
                      EXPECT_EQ(b.gateEnterX, 2); EXPECT_EQ(b.gateEnterY, 5);
                      EXPECT_EQ(b.gateExitX, 4); EXPECT_EQ(b.gateExitY, 7);
                      EXPECT_TRUE(b.IsExitPosition(4, 7));
                  },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.road, "25:47"); }},
        FieldCase{"road_exit_only", [](PacketGameMapData& p) { p.road = "-1-1:80"; },
                  [](const MapBoardData& b) { EXPECT_EQ(b.gateEnterX, -1); EXPECT_EQ(b.gateExitX, 8); },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.road, "-1-1:80"); }},
        FieldCase{"drop_block_prob_short", [](PacketGameMapData& p) { p.drop_block_prob = "10,20"; },
                  [](const MapBoardData& b) { EXPECT_EQ(b.dropBlockProb, (std::array<int32_t, 6>{10, 20, 25, 25, 0, 0})); },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.drop_block_prob, "10,20,25,25,0,0"); }},
        FieldCase{"moving", [](PacketGameMapData& p) { p.moving = "2545:22,0011:13"; },
                  [](const MapBoardData& b) {
                      ASSERT_EQ(b.listMovingSlot.size(), 2u);
                      // "2545:22" is start x and y, target x and y, then width and height: a 2 by
                      // 2 part that goes from (2, 5) to (4, 5).
                      const auto& m = b.listMovingSlot[0];
                      EXPECT_EQ(m.startX, 2); EXPECT_EQ(m.startY, 5); EXPECT_EQ(m.targetX, 4);
                      EXPECT_EQ(m.targetY, 5); EXPECT_EQ(m.width, 2); EXPECT_EQ(m.height, 2);
                  },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.moving, "2545:22,0011:13"); }},
        FieldCase{"rotation", [](PacketGameMapData& p) { p.rotation = "44:3C,22:2R"; },
                  [](const MapBoardData& b) {
                      // The letter after the size carries two flags at once: "C" reads as
                      // clockwise without a grid, "R" as not clockwise with one.
                      ASSERT_EQ(b.listRotationSlot.size(), 2u);
                      EXPECT_TRUE(b.listRotationSlot[0].isClockwork);
                      EXPECT_FALSE(b.listRotationSlot[0].isGrid);
                      EXPECT_FALSE(b.listRotationSlot[1].isClockwork);
                      EXPECT_TRUE(b.listRotationSlot[1].isGrid);
                  },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.rotation, "44:3C,22:2R"); }},
        FieldCase{"drop_list",
                  [](PacketGameMapData& p) {
                      std::string board;
                      // Token 75 is cell (3, 8), since 75 = 8 * 9 + 3. Its G layer is what makes
                      // room for a drop list; the text for (4, 8), which has no such layer, is
                      // passed over without an error.
                      for (int k = 0; k < 81; ++k) board += (k ? "," : "") + std::string(k == 75 ? "R:G" : "R");
                      p.board_data = board;
                      // "38" is x 3, y 8, and seven entries follow, where "0" is a random simple
                      // chip. The writer ends this list with a "," even when no special list comes
                      // after it, hence the last comma in the expected text.
                      p.drop = "38=N1:0:N2H:0:0:0:0,48=N1:0:0:0:0:0:0";
                  },
                  [](const MapBoardData& b) {
                      const MapDataGeneratorDrop* g = b.dicGeneratorDropBlock.Find(BoardPosition(3, 8));
                      ASSERT_NE(g, nullptr);
                      EXPECT_EQ(g->dropBlocks[0], MapDataDropBlock(ChipType::SimpleChip, 1));
                      EXPECT_EQ(g->dropBlocks[2], MapDataDropBlock(ChipType::HBomb, 2));
                      EXPECT_TRUE(g->dropBlocks[1].IsRandomSimpleChip());
                      EXPECT_EQ(b.dicGeneratorDropBlock.Count(), 1u);  // (4, 8) has no generator
                  },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.drop, "38=N1:0:N2H:0:0:0:0,"); }},
        FieldCase{"special_drop_list",
                  [](PacketGameMapData& p) {
                      std::string board;
                      // Tokens 75 and 76 are (3, 8) and (4, 8). Both get a special list, but the
                      // drop text fills only the first, so the second stays without weights.
                      for (int k = 0; k < 81; ++k)
                          board += (k ? "," : "") + std::string(k == 75 ? "R:GS" : k == 76 ? "R:GS" : "R");
                      p.board_data = board;
                      // "GS|" marks a special list, whose entries are a chip code, a "-" and a
                      // weight.
                      p.drop = "GS|38=N1-40:N2H-10:N0R-5";
                  },
                  [](const MapBoardData& b) {
                      const MapDataGeneratorSpecialDrop* g = b.dicGeneratorSpecialDropBlock.Find(BoardPosition(3, 8));
                      ASSERT_NE(g, nullptr);
                      EXPECT_EQ(g->dropBlocks[0], MapDataDropProbBlock(ChipType::SimpleChip, 1, 40));
                      // A special list has a fixed place for each chip, and the code decides the
                      // place, not the position in the text. "N2H" is the second entry written but
                      // lands at 7, and "N0R", the third, at 26.
                      EXPECT_EQ(g->dropBlocks[7], MapDataDropProbBlock(ChipType::HBomb, 2, 10));
                      EXPECT_EQ(g->dropBlocks[26], MapDataDropProbBlock(ChipType::ChamelonChip, 0, 5));
                      // Reading does not add up the weights: they come to 55 here, yet totalProb
                      // stays 0.
                      EXPECT_EQ(g->totalProb, 0);
                  },
                  // the second special list has no weights and still leaves its ","
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.drop, "GS|38=N1-40:N2H-10:N0R-5,"); }},
        FieldCase{"map_param", [](PacketGameMapData& p) { p.map_param = "Other:1/Tutorial:1,2,3,4"; },
                  [](const MapBoardData& b) {
                      // Parts are split by "/", and the four numbers are the x and y of two cells,
                      // (1, 2) and (3, 4). All four are needed: in the next case three leave
                      // tutorial1X at -1.
                      EXPECT_EQ(b.tutorial1X, 1); EXPECT_EQ(b.tutorial1Y, 2);
                      EXPECT_EQ(b.tutorial2X, 3); EXPECT_EQ(b.tutorial2Y, 4);
                  },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.map_param, "Tutorial:1,2,3,4"); }},
        FieldCase{"map_param_incomplete", [](PacketGameMapData& p) { p.map_param = "Tutorial:1,2,3"; },
                  [](const MapBoardData& b) { EXPECT_EQ(b.tutorial1X, -1); },
                  [](const PacketGameMapData& p) { EXPECT_EQ(p.map_param, ""); }},
        FieldCase{"null_texts",
                  [](PacketGameMapData& p) {
                      // "NULL" in these texts has to leave the model as a default MapBoardData. It
                      // is not written back as "NULL": road and drop_block_prob return with their
                      // default values spelled out.
                      p.road = p.board_data = p.moving = p.rotation = p.drop_block_prob = p.drop = p.map_param = "NULL";
                  },
                  [](const MapBoardData& b) { EXPECT_EQ(levelcompare::CompareBoards(b, MapBoardData()), ""); },
                  [](const PacketGameMapData& p) {
                      EXPECT_EQ(p.road, "-1-1:-1-1");
                      EXPECT_EQ(p.drop_block_prob, "25,25,25,25,0,0");
                      EXPECT_EQ(p.drop, "");
                  }}));

struct BadField {
    std::string name;
    std::function<void(PacketGameMapData&)> set;
    // A part of the error text; the prefix with level and map is checked apart from it.
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const BadField& c) { return os << c.name; }

class BadMapFieldTest : public LevelTest, public ::testing::WithParamInterface<BadField> {};

// A board with one generator cell, token 75 at (3, 8), that holds both a normal and a special
// list. Drop texts that begin with "38=" or "GS|38=" therefore find a list to fill.
std::string BoardWithGenerators() {
    std::string board;
    // The token is made a std::string because the separator is a plain character pointer, and two
    // of those cannot be joined with "+".
    for (int k = 0; k < 81; ++k) board += (k ? "," : "") + std::string(k == 75 ? "R:G:GS" : "R");
    return board;
}

// The record is sound until set spoils one field, so the error must come from that field.
TEST_P(BadMapFieldTest, FailsWithField) {
    const BadField& c = GetParam();
    PacketGameMapData p;
    p.gid = 7;
    p.mid = 2;
    p.board_data = BoardWithGenerators();
    c.set(p);
    auto r = MapBoardData::Read(p);
    ASSERT_FALSE(r);
    // rfind from position 0 can match only at the very start, so a result of 0 means that the
    // error begins with level and map.
    EXPECT_EQ(r.error().rfind("level 7 map 2: ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
}

// A "," at the end of moving leaves an empty last part, which is refused, whereas drop skips such
// parts. 2000000000 still fits a 32-bit int, so it tests the range check and not the number
// parser. "N0" is no drop code because a random entry is written "0". A normal list has seven
// entries, so the eighth, index 7, is refused.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BadMapFieldTest,
    ::testing::Values(
        BadField{"road_no_colon", [](PacketGameMapData& p) { p.road = "25"; }, "road: has no \":\""},
        BadField{"road_short_part", [](PacketGameMapData& p) { p.road = "5:47"; }, "road: enter gate \"5\" is shorter"},
        BadField{"road_off_board", [](PacketGameMapData& p) { p.road = "25:49"; }, "road: exit gate y 9 out of range 0..8"},
        BadField{"moving_short", [](PacketGameMapData& p) { p.moving = "254:22"; }, "moving: part \"254:22\""},
        BadField{"moving_no_colon", [](PacketGameMapData& p) { p.moving = "254522"; }, "moving: part"},
        BadField{"moving_trailing", [](PacketGameMapData& p) { p.moving = "2545:22,"; }, "moving: part \"\""},
        BadField{"moving_zero_width", [](PacketGameMapData& p) { p.moving = "2545:02"; }, "width 0 out of range 1..9"},
        BadField{"rotation_short", [](PacketGameMapData& p) { p.rotation = "4:3C"; }, "rotation: part \"4:3C\""},
        BadField{"rotation_zero", [](PacketGameMapData& p) { p.rotation = "44:0C"; }, "size 0 out of range"},
        BadField{"prob_too_many", [](PacketGameMapData& p) { p.drop_block_prob = "1,2,3,4,5,6,7"; }, "has 7 values, at most 6"},
        BadField{"prob_all_zero", [](PacketGameMapData& p) { p.drop_block_prob = "0,0,0,0,0,0"; }, "every colour weight is 0"},
        BadField{"prob_negative", [](PacketGameMapData& p) { p.drop_block_prob = "-5,25"; }, "colour 1 weight -5 out of range"},
        BadField{"prob_huge", [](PacketGameMapData& p) { p.drop_block_prob = "2000000000"; }, "colour 1 weight 2000000000 out of range 0..1000"},
        BadField{"drop_eighth_entry", [](PacketGameMapData& p) { p.drop = "38=N1:0:0:0:0:0:0:N2"; }, "entry 7 \"N2\": an entry after the seventh"},
        BadField{"drop_unknown_code", [](PacketGameMapData& p) { p.drop = "38=N9"; }, "drop: drop list (3, 8) entry 0 \"N9\": no chip code"},
        BadField{"drop_random_code", [](PacketGameMapData& p) { p.drop = "38=N0"; }, "no chip code"},
        BadField{"special_no_dash", [](PacketGameMapData& p) { p.drop = "GS|38=N1"; }, "lacks its \"-\""},
        BadField{"special_not_listed", [](PacketGameMapData& p) { p.drop = "GS|38=N0B-5"; }, "is not in the special list"},
        BadField{"special_zero_weight", [](PacketGameMapData& p) { p.drop = "GS|38=N1-0"; }, "weight 0 out of range 1..1000"},
        BadField{"special_truncated", [](PacketGameMapData& p) { p.drop = "GS|3"; }, "is truncated"},
        BadField{"tutorial_off_board", [](PacketGameMapData& p) { p.map_param = "Tutorial:1,2,3,9"; }, "tutorial cell 2 y 9 out of range"}));

// Split at ",", the text gives "38=", "", "3" and "GS|", each of at most three characters. They
// are skipped because the writer itself leaves empty parts behind. Four characters are no longer
// skipped: "GS|3" fails as truncated in the suite above.
TEST_F(LevelTest, DropPartsShorterThanFourAreSkipped) {
    PacketGameMapData p;
    p.board_data = BoardWithGenerators();
    p.drop = "38=,,3,GS|";
    auto r = MapBoardData::Read(p);
    ASSERT_TRUE(r) << r.error();
    // No part reached the list of (3, 8), so its entries are all still random. Find is
    // dereferenced directly because the G layer of that cell has made the list.
    EXPECT_TRUE(r.value().dicGeneratorDropBlock.Find(BoardPosition(3, 8))->IsAllRandomValue());
}

// ---- a rich sub-board survives a write and a read ----

TEST_F(LevelTest, EditedSubBoardSurvivesWriteAndRead) {
    // Many kinds of cell value, list and field are set together on one board, so a value that the
    // text drops, or that spoils its neighbour, shows in the comparison at the end.
    MapBoardData b;
    b.slots(0, 0) = false;
    b.SetChip(1, 0, ChipType::HBomb, 3);
    b.SetChip(2, 0, ChipType::Empty, 0);
    b.SetChip(3, 0, ChipType::RainbowBomb, 0);
    b.SetChip(4, 0, ChipType::SimpleChip, 6);
    b.SetBlock(5, 0, IBlockType::Crunky_HP2);
    // param1 is the turns and param2 the count. A first-layer "O6" carries neither, so the writer
    // has to repeat the block as a later layer, in the form "O6:O6.3.2", for the numbers to
    // survive.
    b.SetBlock(6, 0, IBlockType::PastryBag);
    b.param1(6, 0) = 4;
    b.param2(6, 0) = 2;
    b.SetBlock(7, 0, IBlockType::NumberChocolate_4);
    b.inOrder(7, 0) = 2;
    b.SetChip(8, 0, ChipType::SimpleChip, 2);
    b.SetBlock(8, 0, IBlockType::ChocolateJail);
    // CrossBomb has no letter in the chip code, so it travels as the extra layer P2 behind the
    // coloured chip.
    b.powerUps(0, 1) = static_cast<int>(Powerup::CrossBomb);
    b.chips(0, 1) = 5;
    b.rockCandyTile(1, 1) = 2;
    b.jellyTile(2, 1) = true;
    b.milkTile(3, 1) = true;
    // The two rail cells lead to each other, a loop of two. The first has image 9 and the second
    // none set, so both forms of the rail layer are used.
    b.SetRailNextPosition(4, 1, 5, 1);
    b.railImage(4, 1) = 9;
    b.SetRailNextPosition(5, 1, 4, 1);
    b.tunnel(6, 1) = 2;
    b.ribbon(7, 1) = 4;
    b.knot(7, 1) = 1;
    b.yarn(8, 1) = true;
    b.clothButton(8, 1) = 3;
    b.safeObsSlot(0, 2) = true;
    b.wallsH(1, 2) = true;
    b.wallsV(1, 2) = true;
    b.dropDirection(2, 2) = DropDirection::Up;
    b.dropLock(3, 2) = true;
    b.SetRescueBear(4, 2, 4, 2);
    // These two flags survive only because the record below is written for the BringDown goal;
    // under Score the generator would be left out.
    b.bringDownGenerator(5, 8) = true;
    b.bringDownGoal(5, 0) = true;
    // The order of adding counts, as it is the order of the lists in the text: "28=" stands before
    // "68=" in the record checked below.
    b.AddGeneratorDropList(BoardPosition(2, 8));
    b.AddGeneratorDropList(BoardPosition(6, 8));
    ASSERT_TRUE(b.SetGeneratorDropBlock(BoardPosition(2, 8), 3, "N4V"));
    ASSERT_TRUE(b.SetGeneratorDropBlock(BoardPosition(6, 8), 0, "E"));
    // The index must be the place that belongs to the chip, 24 for N0W and 2 for N3, or the writer
    // refuses the list. Place 24 is filled first, yet N3 comes first in the text, because the
    // writer goes by place and not by the order of the calls.
    ASSERT_TRUE(b.SetGeneratorSpecialDropBlock(BoardPosition(0, 8), 24, "N0W", 15));
    ASSERT_TRUE(b.SetGeneratorSpecialDropBlock(BoardPosition(0, 8), 2, "N3", 60));
    // Direction and distance are those of the refused "moving" case further down. There they lead
    // from y 1 to -2, off the board; here they lead from y 7 to 4.
    b.AddMovingSlot(2, 7, 3, 2, 2, 3);
    b.AddRotationSlot(true, 5, 5, 4, false);
    // The weights differ from one another and from the default 25,25,25,25,0,0, so a lost or
    // swapped one cannot go unnoticed.
    b.dropBlockProb = {10, 20, 30, 40, 50, 60};
    b.gateEnterX = 1;
    b.gateEnterY = 8;
    b.gateExitX = 7;
    b.gateExitY = 0;
    b.tutorial1X = 3;
    b.tutorial1Y = 4;
    b.tutorial2X = 3;
    b.tutorial2Y = 5;

    auto record = PacketGameMapData::FromBoard(5, 1, GoalTarget::BringDown, b);
    ASSERT_TRUE(record) << record.error();
    EXPECT_EQ(record.value().drop, "28=0:0:0:N4V:0:0:0,68=E:0:0:0:0:0:0,GS|08=N3-60:N0W-15");
    auto read = MapBoardData::Read(record.value());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(levelcompare::CompareBoards(b, read.value()), "");
}

// ---- the writer refuses values the text cannot carry ----

struct Unwritable {
    std::string name;
    // Changes a default board by writing to its grids or through its setters. The setters used
    // here take values that lie off the board, such as rail x 9, so it is left to the writer to
    // refuse them.
    std::function<void(MapBoardData&)> edit;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const Unwritable& c) { return os << c.name; }

class UnwritableTest : public LevelTest, public ::testing::WithParamInterface<Unwritable> {};

// The model can hold values that have no form in the text. A tunnel is a single digit there, as in
// "TN3", so 12 must stop FromBoard with an error instead of yielding text that reads back as
// something else.
TEST_P(UnwritableTest, RefusedWithCellAndField) {
    MapBoardData b;
    GetParam().edit(b);
    auto r = PacketGameMapData::FromBoard(9, 2, GoalTarget::Score, b);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().rfind("level 9 map 2: ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
    EXPECT_EQ(errors.size(), 1u);
}

// The writer's ranges include the model's value for "nothing there", so they can be wider than the
// reader's: ribbon 0 is accepted here, while the text "RBN00" is refused. Values are checked even
// where the text would not show them: a hole is written as a bare "0", yet rock candy -1 on it is
// still an error.
INSTANTIATE_TEST_SUITE_P(
    Refused, UnwritableTest,
    ::testing::Values(
        Unwritable{"codeless_block", [](MapBoardData& b) { b.SetBlock(3, 5, IBlockType::FruitsBox); },
                   "board_data: cell (3, 5): block FruitsBox has no code in level text"},
        Unwritable{"digging_blank", [](MapBoardData& b) { b.SetBlock(0, 0, IBlockType::DiggingBlank); }, "block DiggingBlank has no code"},
        Unwritable{"block_value", [](MapBoardData& b) { b.blocks(1, 1) = static_cast<IBlockType>(80); }, "cell (1, 1): block 80 out of range 0..75"},
        Unwritable{"chip_colour", [](MapBoardData& b) { b.chips(2, 0) = 8; }, "cell (2, 0): chip colour 8 out of range -1..6"},
        Unwritable{"prepared_colour", [](MapBoardData& b) { b.chips(2, 0) = 9; }, "chip colour 9 out of range"},
        Unwritable{"special_value", [](MapBoardData& b) { b.powerUps(4, 4) = 20; }, "cell (4, 4): special piece 20 out of range 0..13"},
        Unwritable{"special_without_chip", [](MapBoardData& b) { b.chips(4, 4) = -1; b.powerUps(4, 4) = 4; }, "chip colour under a special piece -1"},
        Unwritable{"tunnel", [](MapBoardData& b) { b.tunnel(3, 5) = 12; }, "cell (3, 5): tunnel 12 out of range 0..9"},
        Unwritable{"ribbon", [](MapBoardData& b) { b.ribbon(0, 3) = 100; }, "ribbon 100 out of range 0..99"},
        Unwritable{"knot", [](MapBoardData& b) { b.ribbon(0, 3) = 1; b.knot(0, 3) = 10; }, "knot 10 out of range 0..9"},
        Unwritable{"cloth", [](MapBoardData& b) { b.yarn(0, 3) = true; b.clothButton(0, 3) = 11; }, "cloth button 11 out of range"},
        Unwritable{"rail_image", [](MapBoardData& b) { b.SetRailNextPosition(1, 1, 2, 1); b.railImage(1, 1) = 100; }, "rail image 100 out of range"},
        Unwritable{"rail_next", [](MapBoardData& b) { b.SetRailNextPosition(1, 1, 9, 1); }, "rail next x 9 out of range 0..8"},
        Unwritable{"rock_candy", [](MapBoardData& b) { b.rockCandyTile(1, 1) = 3; }, "rock candy 3 out of range 0..2"},
        Unwritable{"rock_candy_hole", [](MapBoardData& b) { b.slots(1, 1) = false; b.rockCandyTile(1, 1) = -1; }, "rock candy -1"},
        Unwritable{"order", [](MapBoardData& b) { b.SetBlock(1, 1, IBlockType::NumberChocolate_1); b.inOrder(1, 1) = -2; }, "number chocolate order -2"},
        Unwritable{"pastry", [](MapBoardData& b) { b.SetBlock(1, 1, IBlockType::PastryBag); b.param1(1, 1) = 300; }, "pastry bag turns 300"},
        Unwritable{"drop_direction", [](MapBoardData& b) { b.dropDirection(1, 1) = static_cast<DropDirection>(7); }, "drop direction 7"},
        Unwritable{"rescue", [](MapBoardData& b) { b.rescueGinerManSize(1, 1) = static_cast<RescueGingerManSize>(12); }, "rescue footprint 12 is no known size"},
        Unwritable{"gate_half", [](MapBoardData& b) { b.gateEnterX = -1; b.gateEnterY = 5; }, "road: enter gate: x -1 out of range 0..8"},
        Unwritable{"gate_far", [](MapBoardData& b) { b.gateExitX = 3; b.gateExitY = 10; }, "road: exit gate: y 10"},
        Unwritable{"moving", [](MapBoardData& b) { b.AddMovingSlot(2, 1, 3, 1, 1, 3); }, "moving: moving part at (2, 1): target y -2"},
        Unwritable{"moving_size", [](MapBoardData& b) { b.AddMovingSlot(2, 1, 0, 10, 1, 1); }, "width 10 out of range 1..9"},
        Unwritable{"rotation", [](MapBoardData& b) { b.AddRotationSlot(false, 4, 4, 11, true); }, "rotation: rotating part at (4, 4): size 11"},
        Unwritable{"colour_weights", [](MapBoardData& b) { b.dropBlockProb = {0, 0, 0, 0, 0, 0}; }, "drop_block_prob: every colour weight is 0"},
        Unwritable{"colour_weight", [](MapBoardData& b) { b.dropBlockProb[2] = 5000; }, "colour 3 weight 5000"},
        Unwritable{"tutorial", [](MapBoardData& b) { b.tutorial1X = 9; b.tutorial1Y = b.tutorial2X = b.tutorial2Y = 1; }, "map_param: tutorial cell 1 x 9"},
        Unwritable{"drop_entry", [](MapBoardData& b) {
                       // Set directly in the list, as SetGeneratorDropBlock takes a code text and
                       // not a chip type with a colour. A SimpleBomb in a drop list needs a colour
                       // from 1 to 6, so 0 is refused.
                       b.AddGeneratorDropList(BoardPosition(1, 8));
                       b.dicGeneratorDropBlock.Find(BoardPosition(1, 8))->dropBlocks[2] = MapDataDropBlock(ChipType::SimpleBomb, 0);
                   }, "drop: drop list (1, 8): entry 2: chip colour 0 out of range 1..6"},
        Unwritable{"drop_kind", [](MapBoardData& b) {
                       b.AddGeneratorDropList(BoardPosition(1, 8));
                       // On a cell a CrossBomb is carried by the extra layer P2. A drop entry has
                       // no layers, only a chip code, so the same piece cannot be written here.
                       b.dicGeneratorDropBlock.Find(BoardPosition(1, 8))->dropBlocks[0] = MapDataDropBlock(ChipType::CrossBomb, 2);
                   }, "chip CrossBomb of colour 2 has no drop code"},
        Unwritable{"special_place", [](MapBoardData& b) { b.SetGeneratorSpecialDropBlock(BoardPosition(1, 8), 3, "N1", 5); },
                   "special drop list (1, 8): entry 3: holds N1 where N4 belongs"},
        Unwritable{"generator_cell", [](MapBoardData& b) { b.AddGeneratorDropList(BoardPosition(9, 8)); b.SetGeneratorDropBlock(BoardPosition(9, 8), 0, "N1"); },
                   "generator x 9 out of range 0..8"}));

// Yarn and Ribbon set as blocks get no "O" code. The cell begins with "R" like a random one, and
// the block shows only as its YARN or RBN layer. The ribbon number is padded to two digits, so 2
// becomes "RBN02".
TEST_F(LevelTest, YarnAndRibbonBlocksTravelInTheirLayers) {
    MapBoardData b;
    b.SetBlock(2, 2, IBlockType::Yarn);
    b.SetBlock(3, 2, IBlockType::Ribbon);
    b.ribbon(3, 2) = 2;
    auto yarn = b.GetSlotInfoJsonFormat(2, 2, GoalTarget::Score);
    auto ribbon = b.GetSlotInfoJsonFormat(3, 2, GoalTarget::Score);
    ASSERT_TRUE(yarn && ribbon);
    EXPECT_EQ(yarn.value(), "R:YARN");
    EXPECT_EQ(ribbon.value(), "R:RBN02");
}

// The goal given to the writer decides whether the flag reaches the text. Under Score it stays in
// the model but is not written, so a board read back from that text would no longer have it.
TEST_F(LevelTest, BringDownCellsAreWrittenOnlyInBringDownModes) {
    MapBoardData b;
    b.bringDownGenerator(0, 0) = true;
    EXPECT_EQ(b.GetSlotInfoJsonFormat(0, 0, GoalTarget::Score).value(), "R");
    EXPECT_EQ(b.GetSlotInfoJsonFormat(0, 0, GoalTarget::BringDown).value(), "R:BDS");
    EXPECT_EQ(b.GetSlotInfoJsonFormat(0, 0, GoalTarget::CollectCracker).value(), "R:BDS");
}

// Pins the exact text of the field writers, first on a default board, where no moving parts and no
// tutorial give empty texts, then with drop lists added.
TEST_F(LevelTest, WriterFormsOfTheFields) {
    MapBoardData b;
    EXPECT_EQ(b.GetRoadJsonFormat().value(), "-1-1:-1-1");
    EXPECT_EQ(b.GetDropBlockProbJsonFormat().value(), "25,25,25,25,0,0");
    EXPECT_EQ(b.GetMovingJsonFormat().value(), "");
    EXPECT_EQ(b.GetMapParamJsonFormat().value(), "");
    // Lists are written in the order they were added, not in cell order.
    b.SetGeneratorDropBlock(BoardPosition(5, 8), 0, "N2");
    // The call above filled (5, 8) without adding its list first, because the setter makes a list
    // that is not there yet.
    b.AddGeneratorDropList(BoardPosition(1, 8));
    // This list is given no weight. It writes nothing of its own but keeps its separator, which is
    // where the "," at the front of ",GS|38=N1-5" comes from.
    b.AddGeneratorSpecialDropList(BoardPosition(2, 8));
    b.AddGeneratorSpecialDropList(BoardPosition(3, 8));
    b.SetGeneratorDropBlock(BoardPosition(1, 8), 6, "N0L");
    b.SetGeneratorSpecialDropBlock(BoardPosition(3, 8), 0, "N1", 5);
    EXPECT_EQ(b.GetGeneratorDropJsonFormat().value(), "58=N2:0:0:0:0:0:0,18=0:0:0:0:0:0:N0L");
    EXPECT_EQ(b.GetGeneratorSpecialDropJsonFormat().value(), ",GS|38=N1-5");
    auto record = PacketGameMapData::FromBoard(1, 1, GoalTarget::Score, b);
    // The record puts one more "," between the normal and the special lists. With the one left by
    // the empty list of (2, 8) that makes ",,", and the reader skips the empty part between them.
    EXPECT_EQ(record.value().drop, "58=N2:0:0:0:0:0:0,18=0:0:0:0:0:0:N0L,,GS|38=N1-5");
    const std::string board = record.value().board_data;
    // 81 cells need 80 separators, so untouched cells are written too and none is cut from the
    // end.
    EXPECT_EQ(std::count(board.begin(), board.end(), ','), 80);
}

}  // namespace
