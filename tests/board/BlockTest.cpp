// Blocks by code: the builder's table, what it places, near hits, once-per-event hits and the
// jail, crunchy, soda and milk-carton blocks.
#include <string>
#include <vector>

#include "board/blocks/BlockTable.h"
#include "board/blocks/ChocolateJail.h"
#include "board/blocks/Crow.h"
#include "board/blocks/Crunky.h"
#include "board/blocks/Dig.h"
#include "board/blocks/GreenSlime.h"
#include "board/blocks/MilkCarton.h"
#include "board/blocks/PastryBag.h"
#include "board/blocks/SpriteDrink.h"
#include "board/cells/SlotGravity.h"
#include "tests/board/BoardFixture.h"

namespace {
// One expected row of the block table. Colour and level are not part of it, because they matter
// for few codes and are checked on their own after the loop.
struct RowCase {
    IBlockType code;
    const char* item;
    const char* prefix;
    CollectBlockType goal;
    BlockList list;
};
}  // namespace

TEST(BlockTableTest, EachCodeNamesItsItemPrefixGoalAndList) {
    using C = CollectBlockType;
    using L = BlockList;
    // For families with several colours or levels the cases lean on the ends, such as
    // CandyFactory_1 and CandyFactory_6, where a slip in the numbering shows first. A Null goal
    // means the block counts toward none, and a None list that the board keeps no list of it.
    const RowCase cases[] = {
        {IBlockType::ChocolateJail, "ChocolateJail", "ChocolateJail_", C::ChocolateJail, L::None},
        {IBlockType::CandyFactory_1, "Eff_jam_R", "JamBottle_", C::Null, L::CandyFactory},
        {IBlockType::CandyFactory_6, "Eff_jam_P", "JamBottle_", C::Null, L::CandyFactory},
        {IBlockType::Crunky_HP1, "Obstacle_Crunky_lv1", "Block_", C::Crunky, L::None},
        {IBlockType::Crunky_HP3, "Obstacle_Crunky_lv3", "Block_", C::Crunky, L::None},
        {IBlockType::RescueFriend, "Obstacle_gingerman_idle", "RescueFriend", C::RescueFriend, L::None},
        {IBlockType::Crow, "Eff_Crow_idle", "Block_", C::Crow, L::Crow},
        {IBlockType::MagicalCrow, "Eff_MC_idle", "Block_", C::MagicalCrow, L::Crow},
        {IBlockType::PastryBag, "Obstacle_pastrybag_idle", "PastryBag_", C::Null, L::PastryBag},
        {IBlockType::Digging_HP2, "Obstacle_D_normal_lv2", "Block_", C::Null, L::None},
        {IBlockType::Digging_HP3_Collect, "Obstacle_D_normal_Candy_lv3", "Block_", C::DiggingCandy, L::None},
        {IBlockType::Digging_HP1_Bomb1, "Obstacle_D_Question_b1_lv1", "Block_", C::Null, L::None},
        {IBlockType::Digging_HP3_Bomb3, "Obstacle_D_Question_b3_lv3", "Block_", C::Null, L::None},
        {IBlockType::GreenSlime, "Obstacle_Slime_body_idle", "Slime_", C::Null, L::Slime},
        {IBlockType::DiggingBlank, "Obstacle_D_Blank", "DigBlank_", C::Null, L::None},
        {IBlockType::MilkCarton, "Obstacle_MilkCarton", "MilkCorton_", C::Null, L::MilkCarton},
        {IBlockType::Pocket, "Obstacle_Pocket", "Pocket_", C::PocketCandy, L::None},
        {IBlockType::Digging_HP1_Treasure_G1, "Obstacle_D_normal_Treasure_G1_lv1", "Block_", C::DiggingTreasure_G1, L::None},
        {IBlockType::Digging_HP2_Treasure_G2, "Obstacle_D_normal_Treasure_G2_lv2", "Block_", C::DiggingTreasure_G2, L::None},
        {IBlockType::Digging_HP3_Treasure_G3, "Obstacle_D_normal_Treasure_G3_lv3", "Block_", C::DiggingTreasure_G3, L::None},
        {IBlockType::SpriteDrink_1_HP1, "Obstacle_Sprite_Drink_R", "SpriteDrink_", C::CarbonatedDrink, L::None},
        {IBlockType::SpriteDrink_4_HP2, "Obstacle_Sprite_Drink_G", "SpriteDrink_", C::CarbonatedDrink, L::None},
        {IBlockType::SpriteDrink_6_HP3, "Obstacle_Sprite_Drink_P", "SpriteDrink_", C::CarbonatedDrink, L::None},
        {IBlockType::NumberChocolate, "Obstacle_Number_Chocolate", "NumberChocolate_", C::Null, L::NumberChocolate},
        {IBlockType::NumberChocolate_6, "Obstacle_Number_Chocolate", "NumberChocolate_", C::Null, L::NumberChocolate},
    };
    for (const RowCase& c : cases) {
        auto row = BlockTable::Row(c.code);
        // The row is optional, so a missing one must stop the test before the lines below
        // dereference it.
        ASSERT_TRUE(row.has_value()) << ToString(c.code);
        EXPECT_EQ(row->item, c.item) << ToString(c.code);
        EXPECT_EQ(row->namePrefix, c.prefix) << ToString(c.code);
        EXPECT_EQ(row->goal, c.goal) << ToString(c.code);
        EXPECT_EQ(row->list, c.list) << ToString(c.code);
    }
    // Colour and level of the soda bottles and fixed-colour numbers come from the code.
    EXPECT_EQ(BlockTable::Row(IBlockType::SpriteDrink_3_HP2)->colour, 2);
    // The table counts from 0 where the code's name counts from 1: bottle 3 has colour 2 and HP2
    // has level 1. The built block's own Level counts from 1 instead.
    EXPECT_EQ(BlockTable::Row(IBlockType::SpriteDrink_3_HP2)->level, 1);
    EXPECT_EQ(BlockTable::Row(IBlockType::NumberChocolate_4)->colour, 3);
    // Without a number in its code the block has no fixed colour, which -1 stands for.
    EXPECT_EQ(BlockTable::Row(IBlockType::NumberChocolate)->colour, -1);
    // These codes must give an empty result and not a default row. GreenSlimeChild is among them
    // because children come from a parent's growth.
    for (IBlockType none : {IBlockType::None, IBlockType::FruitsBox, IBlockType::Mouse, IBlockType::MouseBlockEnd,
                            IBlockType::Weed, IBlockType::Ribbon, IBlockType::DiggingBlock, IBlockType::GreenSlimeChild,
                            IBlockType::Yarn})
        EXPECT_FALSE(BlockTable::Row(none).has_value()) << ToString(none);
}

// Shared by the tests that need a real board. Hit crushes a cell within the current event, so a
// test calls EventCounter itself when the next crush must count as new.
class BlockTest : public BoardTest {
protected:
    // One crush of a cell in the current event: colour `colour`, chip included.
    bool Hit(int x, int y, int colour = -1, bool radius = true, bool withChip = false) {
        return board->SlotCrush(x, y, radius, ScoreType::None, withChip, 0, colour, Side::Null, false, -1);
    }
    // The number still to collect, not the number collected: a goal of 5 reads 4 after one jail.
    int Goal(CollectBlockType t) const { return game->countOfEachTargetCount[static_cast<size_t>(t)]; }
    template <class T>
    T* B(int x, int y) const {
        // A missing cell, an empty cell and a block of another kind all give null, so a null alone
        // does not tell which it was.
        Slot* s = S(x, y);
        return s ? dynamic_cast<T*>(s->GetBlock()) : nullptr;
    }
};

TEST_F(BlockTest, TheBuilderPlacesEachBlockOnItsCellWithNameListAndHeldGravity) {
    ASSERT_TRUE(Build({"R:O1 O2.3 O11.2.H3 O10", "O4 O7 O6:O6.3.2 R"}));
    // Top row is y = 1.
    auto* jail = B<ChocolateJail>(0, 1);
    ASSERT_NE(jail, nullptr);
    EXPECT_EQ(jail->gameObject()->name(), "ChocolateJail_0x1");
    EXPECT_NE(C(0, 1), nullptr) << "a jail keeps the chip it locks";
    auto* crunky = B<Crunky>(1, 1);
    ASSERT_NE(crunky, nullptr);
    EXPECT_EQ(crunky->level, 3);
    EXPECT_EQ(crunky->gameObject()->name(), "Block_1x1");
    // Unlike the jail, a crunchy block fills its cell and leaves no chip in it.
    EXPECT_EQ(C(1, 1), nullptr);
    auto* drink = B<SpriteDrink>(2, 1);
    ASSERT_NE(drink, nullptr);
    // The token O11.2.H3 gives the bottle's number from 1, which becomes id 1, while the level 3
    // is kept as written.
    EXPECT_EQ(drink->DrinkID, 1);
    EXPECT_EQ(drink->Level, 3);
    EXPECT_EQ(drink->blockType, IBlockType::SpriteDrink_2_HP3);
    EXPECT_EQ(drink->gameObject()->name(), "SpriteDrink_2x1");
    ASSERT_NE(B<MilkCarton>(3, 1), nullptr);
    EXPECT_EQ(B<MilkCarton>(3, 1)->gameObject()->name(), "MilkCorton_3x1");
    ASSERT_NE(B<Crow>(0, 0), nullptr);
    // MagicalCrow derives from Crow, so the first cast succeeds for both kinds and the second one
    // tells them apart.
    EXPECT_EQ(dynamic_cast<MagicalCrow*>(B<Crow>(0, 0)), nullptr);
    ASSERT_NE(dynamic_cast<MagicalCrow*>(B<Crow>(1, 0)), nullptr);
    auto* bag = B<PastryBag>(2, 0);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->makeTurnCount, 3);
    EXPECT_EQ(bag->makeChocolateCount, 2);
    EXPECT_EQ(bag->gameObject()->name(), "PastryBag_2x0");

    // Plain and magical crows share one list.
    EXPECT_EQ(board->listCrowBlock.size(), 2u);
    EXPECT_EQ(board->listPastryBag.size(), 1u);
    EXPECT_EQ(board->listMilkCarton.size(), 1u);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 0}, {1, 0}, {2, 0}})
        EXPECT_FALSE(S(x, y)->gravity) << x << "," << y;
    // The one cell without a block, to show that gravity is held by the blocks and not by the
    // board as a whole.
    EXPECT_TRUE(S(3, 0)->gravity);
    // The block hangs under its cell in the scene, so its position follows the cell's.
    EXPECT_EQ(S(0, 1)->GetBlock()->transform()->parent(), S(0, 1)->transform());
}

// Whether the block took a hit: each kind shows it in its own state.
bool TookAHit(BlockInterface* b, int event, int milkBefore) {
    // No block left means the hit destroyed it, which counts as taken.
    if (!b) return true;
    // Blocks with levels survive a hit and stamp it with the event's number, so a stamp equal to
    // the current event proves the hit.
    if (auto* k = dynamic_cast<Crunky*>(b)) return k->eventCountBorn == event;
    if (auto* d = dynamic_cast<SpriteDrink*>(b)) return d->eventCountBorn == event;
    if (auto* dig = dynamic_cast<Dig*>(b)) return dig->eventCountBorn == event;
    if (auto* bag = dynamic_cast<PastryBag*>(b)) return bag->isStunned;
    if (auto* slime = dynamic_cast<GreenSlimeParent*>(b)) return !slime->CanBreeding;
    // A carton keeps no mark of its own; a hit shows as a change in the game's milk height.
    if (dynamic_cast<MilkCarton*>(b)) return GameMain::main->curOreoMilkHeight != milkBefore;
    // Jails and crows end here: they have no levels, so a hit sets them breaking.
    return b->destroying;
}

TEST_F(BlockTest, ARadiusCrushOfAnEmptyCellReachesOnlyTheNeighboursThatTakeNearHits) {
    struct Case {
        const char* token;
        bool reached;
    };
    // Crunchy blocks, sodas, crows and digging blocks feel a crush beside them. Jails, bags,
    // cartons and slime parents need one on their own cell.
    const Case cases[] = {{"O2.2", true},  {"O11.1.H2", true}, {"O4", true},  {"O7", true},
                          {"R:O1", false}, {"O6:O6.1.1", false}, {"O10", false}, {"O9", false},
                          {"O8.H2", true}, {"O8.H2.C1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // The middle cell has neither chip nor block; the block sits right of it.
        ASSERT_TRUE(Build({std::string("N2 E ") + c.token}));
        // A new event keeps a stamp from the time of building from passing for a hit.
        game->EventCounter();
        BlockInterface* b = S(2, 0)->GetBlock();
        ASSERT_NE(b, nullptr);
        const int milk = game->curOreoMilkHeight;
        // Colour 0 is the colour of the O11.1 bottle, which would not wear down by another.
        Hit(1, 0, 0);
        // The pointer taken before the hit is passed on just when the cell still has a block, so a
        // destroyed block is never read.
        EXPECT_EQ(TookAHit(S(2, 0)->GetBlock() ? b : nullptr, game->eventCount, milk), c.reached);
        TearDown();
        SetUp();
    }
}

TEST_F(BlockTest, ACrushOnAJailCellDoesNotSpreadToItsNeighbours) {
    ASSERT_TRUE(Build({"O2.1 N1:O1 O2.1"}));
    game->EventCounter();
    // Radius and chip are both on, the widest crush Hit can make, and the jail still takes it
    // alone.
    Hit(1, 0, 0, true, true);
    EXPECT_TRUE(B<ChocolateJail>(1, 0)->destroying);
    ASSERT_NE(B<Crunky>(0, 0), nullptr);
    EXPECT_EQ(B<Crunky>(0, 0)->level, 1);
    EXPECT_EQ(B<Crunky>(2, 0)->level, 1);
    EXPECT_FALSE(B<Crunky>(0, 0)->destroying);
}

TEST_F(BlockTest, OnceAnEventBlocksTakeOneHitPerEventAndCartonsEveryHit) {
    // Three crushes of the same cell in one event, then what that left.
    collect = "O1:5,O2:5,O11:5";
    for (const char* token : {"N1:O1", "O2.3", "N1:O11.1.H3", "O8.H3"}) {
        SCOPED_TRACE(token);
        ASSERT_TRUE(Build({token, "R"}));
        game->SetupGoals();
        game->EventCounter();
        // Colour 0 suits the soda bottle, and the other blocks here take a hit of any colour.
        for (int i = 0; i < 3; ++i) Hit(0, 1, 0);
        BlockInterface* b = S(0, 1)->GetBlock();
        // A jail is still in its cell after the hit because it needs time to break, so this holds
        // for all four tokens.
        ASSERT_NE(b, nullptr);
        if (auto* j = dynamic_cast<ChocolateJail*>(b)) {
            EXPECT_TRUE(j->destroying);
            // Three crushes take one from the goal: 5 becomes 4.
            EXPECT_EQ(Goal(CollectBlockType::ChocolateJail), 4);
        }
        if (auto* k = dynamic_cast<Crunky*>(b)) {
            // The level drops from 3 to 2 and not to 0, since the second and third crush belong to
            // the same event.
            EXPECT_EQ(k->level, 2);
        }
        if (auto* d = dynamic_cast<SpriteDrink*>(b)) {
            EXPECT_EQ(d->Level, 2);
        }
        if (auto* dig = dynamic_cast<Dig*>(b)) {
            EXPECT_EQ(dig->level, 2);
        }
        // The next event takes the next hit.
        game->EventCounter();
        // For the levelled blocks this takes 2 down to 1. The jail has no level, so none of the
        // checks below apply to it.
        Hit(0, 1, 0);
        if (auto* k = B<Crunky>(0, 1)) {
            EXPECT_EQ(k->level, 1);
        }
        if (auto* d = B<SpriteDrink>(0, 1)) {
            EXPECT_EQ(d->Level, 1);
        }
        if (auto* dig = B<Dig>(0, 1)) {
            EXPECT_EQ(dig->level, 1);
        }
        TearDown();
        SetUp();
    }
    // Cartons: every hit raises the milk, events or not.
    ASSERT_TRUE(Build({"R:BDE R", "R R", "R R", "O10 R"}, GoalTarget::CollectCracker));
    game->EventCounter();
    // The starting height is read and not assumed, because building the board sets it.
    const int start = game->curOreoMilkHeight;
    Hit(0, 0);
    Hit(0, 0);
    // Both hits fall in one event and both count.
    EXPECT_EQ(game->curOreoMilkHeight, start + 2);
}

TEST_F(BlockTest, AJailBreaksOnceCountsAtOnceAndFreesItsChipHalfASecondLater) {
    collect = "O1:2";
    ASSERT_TRUE(Build({"N1:O1 N2"}));
    game->SetupGoals();
    Chip* locked = C(0, 0);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(board->boardData->blocks(0, 0), IBlockType::ChocolateJail);
    game->EventCounter();
    // The match's crush reaches the jail through its chip; the chip stays.
    EXPECT_TRUE(Hit(0, 0, 0));
    EXPECT_EQ(Goal(CollectBlockType::ChocolateJail), 1);
    // The lowered flag is what keeps the pastry bags from making a new jail in this turn.
    EXPECT_FALSE(game->canMakeChocolateJail);
    EXPECT_EQ(C(0, 0), locked);
    EXPECT_FALSE(Hit(0, 0, 0)) << "a breaking jail reports no new hit";
    EXPECT_EQ(Goal(CollectBlockType::ChocolateJail), 1);
    RunFor(0.3);
    // At 0.3 s the cell still holds its chip up; at 0.6 s, past the half second, the jail is gone
    // and gravity is back.
    EXPECT_FALSE(S(0, 0)->gravity);
    RunFor(0.3);
    EXPECT_EQ(S(0, 0)->GetBlock(), nullptr);
    EXPECT_TRUE(S(0, 0)->gravity);
    EXPECT_EQ(board->boardData->blocks(0, 0), IBlockType::None);
    // The very chip that was locked is freed, not a new one.
    EXPECT_EQ(C(0, 0), locked);
}

TEST_F(BlockTest, ACrunchyBlockOfThreeLevelsNeedsThreeEventsThenLeavesAnEmptyCell) {
    collect = "O2:1";
    ASSERT_TRUE(Build({"O2.3", "R"}));
    game->SetupGoals();
    for (int i = 0; i < 3; ++i) {
        game->EventCounter();
        // The chip cell below crushes with radius: a near hit.
        Hit(0, 0);
        // The second crush of each event must do nothing, so six crushes take three levels: 3, 2,
        // 1, gone.
        Hit(0, 0);
    }
    EXPECT_EQ(Goal(CollectBlockType::Crunky), 0);
    // No time passes after the last hit, so the cell has to be cleared within the crush itself.
    EXPECT_EQ(board->boardData->blocks(0, 1), IBlockType::None);
    EXPECT_TRUE(S(0, 1)->gravity);
    EXPECT_EQ(S(0, 1)->GetBlock(), nullptr);
}

TEST_F(BlockTest, ASodaBottleWearsDownOnlyByItsColourAndChangesItsCode) {
    collect = "O11:1";
    ASSERT_TRUE(Build({"O11.1.H3"}));
    game->SetupGoals();
    // The list starts with the code the board was built with, so the comparison below covers the
    // whole path from HP3 to HP1.
    std::vector<IBlockType> codes{board->boardData->blocks(0, 0)};
    // A wrong colour first: it uses up the event, so the right one after it in the same
    // event does nothing.
    game->EventCounter();
    Hit(0, 0, 4);
    Hit(0, 0, 0);
    EXPECT_EQ(B<SpriteDrink>(0, 0)->Level, 3);
    // Two hits of the right colour, each in its own event, lower the level from 3 to 1. The code
    // in the board data has to follow each time.
    for (int i = 0; i < 2; ++i) {
        game->EventCounter();
        Hit(0, 0, 0);
        codes.push_back(board->boardData->blocks(0, 0));
    }
    EXPECT_EQ(codes, (std::vector<IBlockType>{IBlockType::SpriteDrink_1_HP3, IBlockType::SpriteDrink_1_HP2,
                                              IBlockType::SpriteDrink_1_HP1}));
    EXPECT_EQ(B<SpriteDrink>(0, 0)->blockType, IBlockType::SpriteDrink_1_HP1);
    // A mix's second colour counts too.
    game->EventCounter();
    // Called directly because Hit always passes -1 as the last argument, the second colour. The
    // first colour, 3, is wrong for this bottle and the second, 0, is right, so the last level
    // goes.
    board->SlotCrush(0, 0, true, ScoreType::None, false, 0, 3, Side::Null, false, 0);
    EXPECT_EQ(S(0, 0)->GetBlock(), nullptr);
    EXPECT_EQ(Goal(CollectBlockType::CarbonatedDrink), 0);
    EXPECT_TRUE(S(0, 0)->gravity);
}

TEST_F(BlockTest, CartonHitsRaiseTheMilkAndTheTargetRemovesEveryCartonAndBell) {
    // Bells mark the cracker exits; the milk target is the highest exit row.
    ASSERT_TRUE(Build({"R:BDE O10 O10", "R R R", "R R R", "R:BDS R R"}, GoalTarget::CollectCracker));
    // The board has bells in its top and bottom rows; the higher one is y = 3.
    ASSERT_EQ(game->targetOreoMilkHeight, 3);
    ASSERT_FALSE(board->listCowBell.empty());
    // Both values are set by hand, so what follows depends on the hits alone.
    game->canMakeOreoCracker = false;
    game->curOreoMilkHeight = 0;
    game->EventCounter();
    Hit(1, 3);
    Hit(2, 3);
    // Two cartons hit once each give 2, still under the target of 3, so both stay and can be hit
    // again.
    EXPECT_EQ(game->curOreoMilkHeight, 2);
    EXPECT_EQ(board->listMilkCarton.size(), 2u);
    EXPECT_FALSE(game->canMakeOreoCracker);
    game->EventCounter();
    // This raises the milk to 3. Reaching the target clears the carton at (2, 3) too, though it
    // was not hit in this event.
    Hit(1, 3);
    EXPECT_EQ(game->curOreoMilkHeight, 3);
    EXPECT_TRUE(game->canMakeOreoCracker);
    EXPECT_TRUE(board->listMilkCarton.empty());
    EXPECT_TRUE(board->listCowBell.empty());
    // The lists are emptied at the hit, and the cells are checked a frame later.
    Frame();
    EXPECT_EQ(S(1, 3)->GetBlock(), nullptr);
    EXPECT_EQ(S(2, 3)->GetBlock(), nullptr);
    EXPECT_TRUE(S(2, 3)->gravity);
}

TEST_F(BlockTest, AMilkAlreadyAboveItsTargetLetsTheFirstCartonHitEndTheCartons) {
    ASSERT_TRUE(Build({"O10 R:BDE", "R R"}, GoalTarget::CollectCracker));
    // One above the target, a height that hits can no longer bring to the exact target. The end
    // must therefore come from being at or above it.
    game->curOreoMilkHeight = game->targetOreoMilkHeight + 1;
    game->canMakeOreoCracker = false;
    game->EventCounter();
    Hit(0, 1);
    EXPECT_TRUE(game->canMakeOreoCracker);
    EXPECT_TRUE(board->listMilkCarton.empty());
}
