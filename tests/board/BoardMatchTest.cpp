// The run scan of one cell by a table of shapes, and the name tables against the pools.
#include <set>

#include "board/spawn/SpawnString.h"
#include "engine/ui/Physics2D.h"
#include "tests/board/BoardFixture.h"

namespace {
// One row of the scan table: a board, the cell to scan from, and the result expected there. The
// numbers depend on that cell as well as on the board, so the same line appears with different
// starting cells.
struct Shape {
    const char* name;
    // Written top row first and placed at the bottom left of the board, so the last string is y =
    // 0.
    std::vector<std::string> rows;
    int x, y;
    // When false, the scan must return null and the remaining fields are not compared.
    bool match;
    // Whether the run along the row and the one along the column reach three. An arm of two leaves
    // its flag false.
    bool h, v;
    // The count takes the scanned cell once even when two runs cross in it: an L of three and
    // three gives 3 + 3 - 1 = 5. The others say whether the shape holds a line of four, a line of
    // five, or a crossing of two runs.
    int count, b41, b51, b33;
    // Matching cells to the right and to the left of the scanned one, without itself. A row of
    // four scanned from x = 1 gives 2 and 1.
    int posH, negH;
};
}  // namespace

// Scans settled boards from one cell each and compares the whole result, so a change to the scan
// shows which shape it breaks.
TEST_F(BoardTest, MatchAnalizReadsTheRunsThroughACell) {
    // The T case shows all parts together: from (1, 1) the column holds four and the row three, so
    // the count is 4 + 3 - 1 = 6, with one line of four and one crossing.
    const Shape shapes[] = {
        {"three in a row", {"N1 N1 N1"}, 0, 0, true, true, false, 3, 0, 0, 0, 2, 0},
        {"three, middle", {"N1 N1 N1"}, 1, 0, true, true, false, 3, 0, 0, 0, 1, 1},
        {"five at the end", {"N1 N1 N1 N1 N1"}, 0, 0, true, true, false, 5, 0, 1, 0, 4, 0},
        {"four", {"N2 N2 N2 N2"}, 1, 0, true, true, false, 4, 1, 0, 0, 2, 1},
        {"L at the corner", {"N1", "N1", "N1 N1 N1"}, 0, 0, true, true, true, 5, 0, 0, 1, 2, 0},
        {"T with a line of four", {"0 N1", "0 N1", "N1 N1 N1", "0 N1"}, 1, 1, true, true, true, 6, 1, 0, 1, 1, 1},
        {"square", {"N1 N1", "N1 N1"}, 0, 0, false, false, false, 0, 0, 0, 0, 0, 0},
        {"other colour between", {"N1 N2 N1 N1"}, 2, 0, false, false, false, 0, 0, 0, 0, 0, 0},
        {"line bomb of the colour", {"N1 N1H N1"}, 0, 0, true, true, false, 3, 0, 0, 0, 2, 0},
        {"vertical three", {"N3", "N3", "N3"}, 0, 1, true, false, true, 3, 0, 0, 0, 0, 0},
        {"three ending at the far edge", {"N2 N1 N1 N1"}, 3, 0, true, true, false, 3, 0, 0, 0, 0, 2},
        {"pair at the far edge", {"N2 N1 N1"}, 2, 0, false, false, false, 0, 0, 0, 0, 0, 0},
        {"pairs across", {"0 N4 0", "N4 N4 N1", "0 N1 0"}, 1, 1, false, false, false, 0, 0, 0, 0, 0, 0},
        // The board's edges bound the colour check before the scan.
        {"three ending at the right edge", {"0 0 0 0 0 0 N1 N1 N1"}, 8, 0, true, true, false, 3, 0, 0, 0, 0, 2},
        {"three at the right edge, middle", {"0 0 0 0 0 0 N1 N1 N1"}, 7, 0, true, true, false, 3, 0, 0, 0, 1, 1},
        {"pair at the right edge", {"0 0 0 0 0 0 0 N1 N1"}, 8, 0, false, false, false, 0, 0, 0, 0, 0, 0},
        {"three ending at the top edge", {"N3", "N3", "N3", "0", "0", "0", "0", "0", "0"}, 0, 8, true, false, true, 3, 0, 0, 0, 0, 0},
        {"vertical three from the bottom", {"N3", "N3", "N3"}, 0, 0, true, false, true, 3, 0, 0, 0, 0, 0},
        {"pair at the top edge", {"N3", "N3", "0", "0", "0", "0", "0", "0", "0"}, 0, 8, false, false, false, 0, 0, 0, 0, 0, 0},
        {"pair across a missing square", {"N1 N1 0 N1"}, 1, 0, false, false, false, 0, 0, 0, 0, 0, 0},
        {"pair beside a three of another colour", {"N2 N1 N1 N2", "0 N2", "0 N2"}, 1, 0, false, false, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Shape& s : shapes) {
        ASSERT_TRUE(Build(s.rows)) << s.name;
        Frames(2);
        // A chip still counted as falling belongs to no match, so scanning before the board rests
        // would return null for every shape.
        ASSERT_TRUE(Settle()) << s.name;
        auto m = S(s.x, s.y)->slotForChip->MatchAnaliz(false);
        // Stops the test on a wrong answer, because the lines below read the result through the
        // pointer.
        ASSERT_EQ(m != nullptr, s.match) << s.name;
        if (!m) continue;
        EXPECT_EQ(m->h, s.h) << s.name;
        EXPECT_EQ(m->v, s.v) << s.name;
        EXPECT_EQ(m->count, s.count) << s.name;
        EXPECT_EQ(m->itemBlock41Count, s.b41) << s.name;
        EXPECT_EQ(m->itemBlock51Count, s.b51) << s.name;
        EXPECT_EQ(m->itemBlock33Count, s.b33) << s.name;
        EXPECT_EQ(m->posH, s.posH) << s.name;
        EXPECT_EQ(m->negH, s.negH) << s.name;
        EXPECT_EQ(m->x, s.x);
        EXPECT_EQ(m->y, s.y);
        // Blocks of two by two are not counted on these boards, and the square in the table gives
        // no match at all.
        EXPECT_EQ(m->boxCombinationCount, 0);
    }
}

TEST_F(BoardTest, MatchAnalizWeighsSpecialsAndStopsAtBlockedCells) {
    ASSERT_TRUE(Build({"N1 N1H N1"}));
    RunFor(0.5);  // the line bomb's create effect holds it for 0.15 s
    auto m = S(0, 0)->slotForChip->MatchAnaliz(false);
    ASSERT_NE(m, nullptr);
    // The potential adds up the chips of the run: a plain chip weighs 1 and the line bomb 7, which
    // makes 9.
    EXPECT_EQ(m->potential, 1 + 7 + 1);
    // Blocking the middle cell leaves one chip on each side of it, too few for a run.
    S(1, 0)->canBeCrush = false;
    EXPECT_EQ(S(0, 0)->slotForChip->MatchAnaliz(false), nullptr);
    // An immune chip starts no match but is counted in another's run.
    ASSERT_TRUE(Build({"N1 N1 N1"}));
    Frames(2);
    game->animate = 1;
    C(0, 0)->SetMutekiTime(0.4f);
    game->animate = 0;
    EXPECT_EQ(S(0, 0)->slotForChip->MatchAnaliz(false), nullptr);
    // The line has only three chips, so a match from the middle is possible only if the immune
    // chip at its end is counted.
    EXPECT_NE(S(1, 0)->slotForChip->MatchAnaliz(false), nullptr);
    // A falling chip is no part of a match.
    ASSERT_TRUE(Build({"N1 N1 N1"}));
    EXPECT_EQ(S(0, 0)->slotForChip->MatchAnaliz(false), nullptr);  // all three still count as falling
    // Without a colour, the middle chip parts the line, so there is no match from (0, 0) even
    // after the chips have landed.
    C(1, 0)->id = -1;
    Frames(2);
    EXPECT_EQ(S(0, 0)->slotForChip->MatchAnaliz(false), nullptr);
}

// Only the first of the three cells has a cover, so the scan for the opponent must split the run
// into one covered and two bare cells.
TEST_F(BoardTest, MatchAnalizCountsCoversForTheOpponent) {
    ASSERT_TRUE(Build({"N1:B1 N1 N1"}));
    Frames(2);
    auto m = S(1, 0)->slotForChip->MatchAnaliz(true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->aiBackStoneCount, 1);
    EXPECT_EQ(m->aiBackStoneNullCount, 2);
}

TEST_F(BoardTest, SeatingAChipKeepsTheColourGridInStep) {
    ASSERT_TRUE(Build({"N1 E"}));
    Chip* c = C(0, 0);
    S(0, 0)->slotForChip->SetChip(nullptr);  // nothing
    EXPECT_EQ(C(0, 0), c);
    // Seating the chip in a new cell also takes it out of the old one. Both grid entries must
    // change with it, or scans would read a colour where no chip is.
    S(1, 0)->slotForChip->SetChip(c);
    EXPECT_EQ(board->boardData->chips(0, 0), -1);
    EXPECT_EQ(board->boardData->chips(1, 0), 0);
    EXPECT_EQ(C(0, 0), nullptr);
    // A piece made straight into a cell has to enter itself in the grid too: the entry left at -1
    // above becomes 2.
    Chip* bd = board->GetBringDownChip(0, 0, S(0, 0)->transform()->position());
    ASSERT_NE(bd, nullptr);
    EXPECT_EQ(board->boardData->chips(0, 0), 2);
}

TEST_F(BoardTest, NameTablesGiveTheListedTemplates) {
    EXPECT_EQ(SpawnStringBlock::Get(SpawnStringBlockType::HBombYellow), "EffHBombY");
    EXPECT_EQ(SpawnStringEffect::Get(SpawnStringEffectType::JamShootPurple), "Eff_jam_yellow_attack");
    EXPECT_EQ(SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::PocketCollect), "Obstacle_Pocket_collect_02");
    // A kind without a name gives an empty string here; the error comes only when an object is
    // requested for it.
    EXPECT_EQ(SpawnStringBlock::Get(SpawnStringBlockType::CandyBombRed), "");
    engine::GameObject* make = SpawnStringBlock::GetSpawnBlockObjectBombMake(5);
    // The argument selects the colour variant, and the name of the spawned object shows which
    // template was used.
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->name(), "EffBombMakeP");
    engine::GameObject* bag = SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(1);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->name(), "Obstacle_bd_bag");
    engine::GameObject* thrown = SpawnStringEffect::GetSpawnEffectObjectRainbowThrow(3);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->name(), "EffRainbowThrow");
}

// Every named kind has a template in its pool, so no request the board makes fails.
TEST_F(BoardTest, EveryNamedKindResolvesToATemplateOfItsPool) {
    struct Table {
        const char* pool;
        const DictEnumKeyGenericVal<std::string>& names;
    };
    const Table tables[] = {{"Blocks", SpawnStringBlock::dicSpawnStringType()},
                            {"GameEffect", SpawnStringEffect::dicSpawnStringType()},
                            {"GamePlaying", SpawnStringGamePlaying::dicSpawnStringType()}};
    for (const Table& t : tables) {
        engine::ObjectPool* pool = engine::PoolManager::GetPool(t.pool);
        ASSERT_NE(pool, nullptr) << t.pool;
        for (const auto& [kind, name] : t.names) {
            // A missing template is only noted and the walk goes on, while a failed spawn ends the
            // test because the object is used right after.
            EXPECT_TRUE(pool->HasTemplate(name)) << t.pool << " " << kind << " " << name;
            engine::GameObject* obj = engine::PoolManager::Spawn(t.pool, name);
            ASSERT_NE(obj, nullptr) << name;
            // Pieces carry a collider for the board input.
            if (obj->GetComponent<Chip>()) {
                // Asked only of objects that are chips, since effects are not pressed by the
                // player.
                EXPECT_NE(obj->GetComponent<engine::Collider2D>(), nullptr) << name;
            }
            // Handing each object back keeps the walk from filling the board's scene with live
            // pieces.
            engine::PoolManager::Despawn(obj);
        }
    }
    // The kinds the board asks for without a row of their own in the shipped tables.
    for (SpawnStringBlockType k : {SpawnStringBlockType::SmallCandy, SpawnStringBlockType::PlusMoveChipRed,
                                   SpawnStringBlockType::SmallCandyMixEffect, SpawnStringBlockType::SmallCandyMake,
                                   SpawnStringBlockType::OreoCracker})
        EXPECT_FALSE(SpawnStringBlock::Get(k).empty()) << static_cast<int>(k);
    // Every board template the cells and the builder copy is registered.
    for (const char* key : {"SlotEmpty", "SlotEmptyRail", "Wall", "BringDownEndInfo", "BringDownStartInfo", "CowBell",
                            "MilkLayer", "JellyLayer", "RockCandy", "Obstacle_D_Blank", "Obstacle_pastrybag_tray"})
        EXPECT_TRUE(ContentAssistant::main->Has(key)) << key;
    engine::GameObject* cell = ContentAssistant::main->GetItem("SlotEmpty");
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->GetComponent<engine::Collider2D>(), nullptr);
    EXPECT_NE(cell->GetComponent<SlotForChip>(), nullptr);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BoardTest, AMissingTemplateIsOneErrorLineAndNoPiece) {
    ASSERT_TRUE(Build({"E"}));
    // Drops whatever the build has logged, so that the counts below belong to the two requests
    // alone.
    errors.clear();
    // This kind has an empty name, so the request must return null and log one line instead of
    // stopping the game.
    EXPECT_EQ(SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::CandyBombRed), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ContentAssistant::main->GetItem("NoSuchItem"), nullptr);
    // The count runs on from the request above: one line for each failed request, two in all.
    EXPECT_EQ(errors.size(), 2u);
}
