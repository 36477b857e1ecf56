// Teleport cells: the id grid, the pass of a resting chip to an empty target with its
// lightning, and what holds a chip back (sliding, a block, the target taken, the 0.15 s gap).
// No level text token carries teleports, so the fixture writes the grid before the start.
#include "board/cells/SlotTeleport.h"
#include "board/mix/Lightning.h"
#include "engine/Time.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/TestBlock.h"

namespace {
int IdOf(int x, int y) { return y * 12 + x + 1; }
}  // namespace

class TeleportTest : public BoardTest {
protected:
    // Builds the rows with teleport entries (x, y) -> target id, then starts the level.
    bool BuildWithTeleports(const std::vector<std::string>& rowsTopFirst,
                            const std::vector<std::pair<std::pair<int, int>, int>>& entries) {
        PacketGameLevelData record;
        record.gid = 1;
        record.game_mode = static_cast<int>(GoalTarget::Score);
        record.move_count = 20;
        record.map_count = 1;
        record.star_point_1 = 100;
        record.star_point_2 = 200;
        record.star_point_3 = 300;
        auto map = std::make_shared<PacketGameMapData>();
        map->gid = 1;
        map->mid = 1;
        map->board_data = BoardText(rowsTopFirst);
        LevelResult<MapData> level = MapData::FromRecords(record, {map});
        if (!level) {
            ADD_FAILURE() << level.error();
            return false;
        }
        auto data = std::make_shared<MapData>(level.take());
        for (const auto& [cell, id] : entries) data->CurrentMapBoardData().teleport(cell.first, cell.second) = id;
        game->StartProto(data);
        SkipScaleIn();
        game->StopSession();
        return board->slotGroup.Get() != nullptr;
    }
    SlotTeleport* Entry(int x, int y) const { return S(x, y)->GetComponent<SlotTeleport>(); }
};

TEST_F(TeleportTest, IdsCountCellsOfATwelveWideGrid) {
    struct Case {
        int id, x, y;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{9, 8, 0}, Case{13, 0, 1}, Case{21, 8, 1}, Case{109, 0, 9}}) {
        EXPECT_EQ(SlotTeleport::ConvertIDtoPosition(c.id), (SlotTeleport::int2{c.x, c.y})) << c.id;
        EXPECT_EQ(IdOf(c.x, c.y), c.id);
    }
}

TEST_F(TeleportTest, ARestingChipPassesToTheEmptyTargetWithALightning) {
    // Column 0 holds one chip on the entry (0, 0); column 2 is empty, its bottom is the target.
    ASSERT_TRUE(BuildWithTeleports({"N1 E E"}, {{{0, 0}, IdOf(2, 0)}}));
    ASSERT_NE(Entry(0, 0), nullptr);
    engine::Ref<Chip> chip = C(0, 0);
    Frame();  // the entry resolves its target when it starts
    EXPECT_EQ(Entry(0, 0)->target.Get(), S(2, 0));
    EXPECT_TRUE(S(2, 0)->teleportTarget);
    EXPECT_EQ(Entry(1, 0), nullptr);
    bool sawLightning = false;
    for (int i = 0; i < 30 && C(2, 0) != chip.Get(); ++i) {
        Frame();
        sawLightning |= !engine::Object::FindObjectsOfType<Lightning>().empty();
    }
    ASSERT_EQ(C(2, 0), chip.Get());
    EXPECT_EQ(C(0, 0), nullptr);
    EXPECT_TRUE(sawLightning);
    Frames(15);
    EXPECT_FLOAT_EQ(chip->transform()->localScale().x, 1.0f);  // grown back
    EXPECT_TRUE(engine::Object::FindObjectsOfType<Lightning>().empty());
}

TEST_F(TeleportTest, ABlockOnTheEntryOrATakenTargetKeepsTheChip) {
    struct Case {
        const char* name;
        bool block;
    };
    for (const Case& c : {Case{"block on the entry", true}, Case{"target taken", false}}) {
        ASSERT_TRUE(BuildWithTeleports({c.block ? "N1 E E" : "N1 E N2"}, {{{0, 0}, IdOf(2, 0)}}));
        if (c.block) TestBlock::Place(S(0, 0));
        engine::Ref<Chip> chip = C(0, 0);
        RunFor(1.0);
        EXPECT_EQ(C(0, 0), chip.Get()) << c.name;
        EXPECT_FLOAT_EQ(chip->transform()->localScale().x, 1.0f) << c.name;
        if (!c.block) {
            // As soon as the target empties, the waiting chip goes.
            board->SlotCrush(2, 0, false, ScoreType::None, true, 0, -1, Side::Null, false, -1);
            RunFor(0.5);
            EXPECT_EQ(C(2, 0), chip.Get()) << c.name;
        }
    }
}

TEST_F(TeleportTest, AChipStillSlidingIntoTheEntryWaitsUntilItArrives) {
    ASSERT_TRUE(BuildWithTeleports({"N1 E N2"}, {{{0, 0}, IdOf(2, 0)}}));
    Chip* chip = C(0, 0);
    // Lifted above its cell: it falls back in over a few frames.
    const engine::Vector3 cell = S(0, 0)->transform()->position();
    chip->transform()->SetPosition({cell.x, cell.y + 60, cell.z});
    board->SlotCrush(2, 0, false, ScoreType::None, true, 0, -1, Side::Null, false, -1);
    bool shrankAway = false;
    for (int i = 0; i < 40 && C(2, 0) != chip; ++i) {
        const engine::Vector3 p = chip->transform()->position();
        const bool arrived = p.x == cell.x && p.y == cell.y;
        Frame();
        if (chip->transform()->localScale().x < 1.0f && !arrived && !shrankAway) shrankAway = true;
    }
    EXPECT_FALSE(shrankAway);
    EXPECT_EQ(C(2, 0), chip);
}

TEST_F(TeleportTest, TwoChipsArrivingTogetherGoAtLeastTheEntrysGapApart) {
    // The second chip is ready a moment after the first pass; the gap still holds it back
    // (0.15 s by default, and a longer one set on the entry).
    for (float gap : {0.15f, 0.5f}) {
        ASSERT_TRUE(BuildWithTeleports({"N1 E E"}, {{{0, 0}, IdOf(2, 0)}}));
        SlotTeleport* entry = Entry(0, 0);
        entry->delay = gap;
        Chip* first = C(0, 0);
        std::vector<float> sent;
        float last = entry->lastTime;
        bool refilled = false;
        for (int i = 0; i < 80 && sent.size() < 2; ++i) {
            if (entry->lastTime != last) {
                last = entry->lastTime;
                sent.push_back(last);
            }
            // The moment the first one sits in the target it is taken away, and a second
            // chip rests in the entry.
            if (!refilled && C(2, 0) == first) {
                refilled = true;
                board->SlotCrush(2, 0, false, ScoreType::None, true, 0, -1, Side::Null, false, -1);
                Chip* second = board->GetNewSimpleChip(0, 0, S(0, 0)->transform()->position(), 3);
                ASSERT_NE(second, nullptr);
                second->transform()->SetLocalPosition({});
            }
            Frame();
        }
        ASSERT_EQ(sent.size(), 2u) << gap;
        EXPECT_GE(sent[1] - sent[0], gap - 1e-4f);
        EXPECT_LE(sent[1] - sent[0], std::max(gap, 0.3f) + 0.021f);
    }
}
