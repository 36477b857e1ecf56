// The rainbow mixes on small fixture boards (no generators, so nothing refills): the colour
// clear with its flights, the crushed rainbow's colour, the special-making clear and the ring
// clear.
#include <cmath>
#include <map>

#include "board/blocks/SpriteDrink.h"
#include "board/mix/BombMixEffect.h"
#include "board/mix/RainbowMixes.h"
#include "board/spawn/SpawnString.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/TestBlock.h"

namespace {
using CT = ChipType;

struct Seen {
    engine::Ref<Chip> chip;
    int x, y;
    double goneAt = -1;
};
}  // namespace

class RainbowMixTest : public BoardTest {
protected:
    // Every piece on the board, by cell.
    std::vector<Seen> Pieces() const {
        std::vector<Seen> out;
        for (Slot* s : board->AllSlots())
            if (Chip* c = s->GetChip()) out.push_back({c, s->x, s->y});
        return out;
    }
    // Runs `seconds` and notes when each piece was crushed (chips that only fall are kept).
    void Watch(std::vector<Seen>& pieces, double seconds, double t0 = 0) {
        double t = t0;
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) {
            Frame();
            t += 0.02;
            for (Seen& p : pieces)
                if (p.goneAt < 0 && (!p.chip || p.chip->destroing || !p.chip->gameObject()->activeInHierarchy()))
                    p.goneAt = t;
        }
    }
    void MixAt(CT a, CT b, int x, int y, int fx, int fy, int colour) {
        BombMixEffect::Mix(a, b, S(x, y)->Holder(), S(fx, fy)->Holder(), colour, -1, Side::Right);
    }
};

TEST_F(RainbowMixTest, WithAPlainChipEveryPieceOfThatColourIsHitAfterItsFlight) {
    // Colour 2 as plain chips, a bomb and a line bomb whose column holds nothing else.
    // (Level text colours count from N1 for colour id 0.)
    ASSERT_TRUE(Build({"N3 E N1 E N3V",
                       "N2 N3 N1 E E E E E N3",
                       "E E E E E E E E E",
                       "N1 E E E E E E E E",
                       "E E E E E E E E N3B",
                       "E E E E E E E E E",
                       "E E E E E E E E E",
                       "E E E E E E E E E",
                       "N3 E N2 E E E E E N4"}));
    // The rainbow met the chip at (4, 4); both were hidden by the swap.
    auto pieces = Pieces();
    std::vector<Seen*> targets, others;
    for (Seen& p : pieces) (p.chip->id == 2 ? targets : others).push_back(&p);
    ASSERT_EQ(targets.size(), 6u);
    MixAt(CT::RainbowBomb, CT::SimpleChip, 4, 4, 3, 4, 2);
    EXPECT_EQ(game->matching, 1);
    EXPECT_TRUE(game->isLockDrop);
    Watch(pieces, 3.0);
    const double n = static_cast<double>(targets.size());
    for (const Seen* p : targets) {
        const double d = std::hypot(p->x - 4, p->y - 4);
        const double flight = 0.6 + 0.7 * std::min(1.0, d / 11.0);
        ASSERT_GT(p->goneAt, 0) << p->x << "," << p->y;
        // Thrown in some order, one each 0.1 s after the first 0.1 s; hit on landing.
        EXPECT_GE(p->goneAt, 0.1 + flight - 0.021) << p->x << "," << p->y;
        EXPECT_LE(p->goneAt, 0.1 + 0.1 * (n - 1) + flight + 0.041) << p->x << "," << p->y;
    }
    for (const Seen* p : others) EXPECT_LT(p->goneAt, 0) << "colour " << p->chip->id << " at " << p->x << "," << p->y;
    EXPECT_EQ(game->matching, 0);
    EXPECT_FALSE(game->isLockDrop);
    EXPECT_EQ(C(4, 4), nullptr);
    EXPECT_FALSE(S(4, 4)->isPausingGravity);
}

TEST_F(RainbowMixTest, TheThrowTimeStopsGrowingPastTheBoardsDiagonal) {
    EXPECT_FLOAT_EQ(RainbowChipMixEffect::ThrowTime(0), 0.6f);
    EXPECT_FLOAT_EQ(RainbowChipMixEffect::ThrowTime(11), 1.3f);
    // Corner to corner of a 9 x 9 board is 11.3 cells.
    EXPECT_FLOAT_EQ(RainbowChipMixEffect::ThrowTime(std::hypot(8.0f, 8.0f)), 1.3f);
    EXPECT_FLOAT_EQ(RainbowChipMixEffect::ThrowScale(std::hypot(8.0f, 8.0f)), 1.8f);
}

TEST_F(RainbowMixTest, ACrushedRainbowClearsTheCrushingColourOrTheMostFrequentOne) {
    struct Case {
        int from;      // the crushing colour, -1 for none
        int cleared;   // the colour expected to go
        const char* row;
    };
    const Case cases[] = {
        {3, 3, "N0W N2 N2 N2 N4 N4 N5 N5 N5"},
        {-1, 1, "N0W N2 N2 N2 N4 N4 N5 N5 N5"},  // 1 and 4 tie: the lower id
        {-1, 4, "N0W N2 N2 N5 N4 N4 N5 N5 N5"},
        {5, -1, "N0W N2 N2 N2 N4 N4 N5 N5 N5"},  // no piece of colour 5: nothing goes
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build({c.row}));
        ASSERT_EQ(C(0, 0)->chipType, CT::RainbowBomb);
        auto pieces = Pieces();
        board->SlotCrush(0, 0, false, ScoreType::ChipCrushByItemBlock, true, 0, c.from, Side::Null, false, -1);
        Watch(pieces, 3.0);
        for (const Seen& p : pieces) {
            if (p.x == 0) continue;
            EXPECT_EQ(p.goneAt > 0, p.chip->id == c.cleared) << "from " << c.from << " colour " << p.chip->id;
        }
        EXPECT_EQ(game->matching, 0) << c.from;
        EXPECT_FALSE(game->isLockDrop);
        EXPECT_EQ(C(0, 0), nullptr);
    }
}

TEST_F(RainbowMixTest, WithABombTheBombsOnTheBoardFireBeforeTheNewOnes) {
    // A bomb of colour 0 already waits at (0, 8); the mix's colour is 2.
    ASSERT_TRUE(Build({"N1B E E E E E E E E",
                       "E E E E E E E E E",
                       "E E E E E E E E E",
                       "E E E E E E E E E",
                       "E E E E E E E E E",
                       "E E E E E E E E E",
                       "E E E E E E E E E",
                       "E E E E E E E E E",
                       "N3 E E E E E E N3 N2"}));
    engine::Ref<Chip> old = C(0, 8);
    MixAt(CT::RainbowBomb, CT::SimpleBomb, 4, 4, 3, 4, 2);
    // 0.1 s per new bomb: both colour 2 chips are bombs of colour 2 by 0.2 s.
    RunFor(0.21);
    ASSERT_EQ(C(0, 0)->chipType, CT::SimpleBomb);
    EXPECT_EQ(C(0, 0)->id, 2);
    ASSERT_EQ(C(7, 0)->chipType, CT::SimpleBomb);
    EXPECT_EQ(C(8, 0)->chipType, CT::SimpleChip);  // another colour
    engine::Ref<Chip> made0 = C(0, 0), made7 = C(7, 0);
    // After 0.3 s more the fire list starts with the old bomb.
    double oldGone = -1, made0Gone = -1, made7Gone = -1, t = 0.2;
    for (int i = 0; i < 100; ++i) {
        Frame();
        t += 0.02;
        if (oldGone < 0 && (!old || old->destroing)) oldGone = t;
        if (made0Gone < 0 && (!made0 || made0->destroing)) made0Gone = t;
        if (made7Gone < 0 && (!made7 || made7->destroing)) made7Gone = t;
    }
    ASSERT_GT(oldGone, 0);
    ASSERT_GT(made0Gone, 0);
    ASSERT_GT(made7Gone, 0);
    EXPECT_NEAR(oldGone, 0.5, 0.03);
    EXPECT_LT(oldGone, std::min(made0Gone, made7Gone));
    Settle();
    EXPECT_EQ(game->matching, 0);
    EXPECT_FALSE(game->isLockDrop);
}

TEST_F(RainbowMixTest, WithALineBombEachNewPieceIsOneOfTheTwoLineBombs) {
    std::vector<std::string> rows(9, "N4 E N4 E N4 E N4 E N4");
    ASSERT_TRUE(Build(rows));
    MixAt(CT::RainbowBomb, CT::HBomb, 1, 4, 2, 4, 3);
    RunFor(0.1 * 45 + 0.05);
    std::map<CT, int> kinds;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; x += 2)
            if (Chip* c = C(x, y)) ++kinds[c->chipType];
    EXPECT_EQ(kinds[CT::HBomb] + kinds[CT::VBomb], 45);
    EXPECT_GT(kinds[CT::HBomb], 5);
    EXPECT_GT(kinds[CT::VBomb], 5);
}

TEST_F(RainbowMixTest, TheRingClearCostsNoTimeForAnEmptyRingAndWearsAnOwnColourBottleTwice) {
    // A 3 x 3 board with the mix in a corner: rings 1 to 3 reach every cell (r^2 = 8 <= 9 for
    // the far corner), rings 4 to 17 add nothing. The far corner holds a bottle of the mix's
    // colour (2) with three levels.
    ASSERT_TRUE(Build({"E E O11.3.H3", "E E E", "E E E"}));
    for (Slot* s : board->AllSlots())
        if (!(s->x == 2 && s->y == 2)) TestBlock::Place(s);
    auto* bottle = dynamic_cast<SpriteDrink*>(S(2, 2)->GetBlock());
    ASSERT_NE(bottle, nullptr);
    ASSERT_EQ(bottle->Level, 3);
    TestBlock::hits.clear();
    MixAt(CT::RainbowBomb, CT::RainbowBomb, 0, 0, 1, 0, 2);
    RunFor(2.5 + 0.12 - 0.03);
    EXPECT_TRUE(TestBlock::hits.empty());
    std::vector<std::pair<int, double>> rings;  // cells hit and time of each frame with hits
    double t = 0, end = -1;
    for (int i = 0; i < 60; ++i) {
        const size_t before = TestBlock::hits.size();
        Frame();
        t += 0.02;
        if (TestBlock::hits.size() > before) rings.push_back({static_cast<int>(TestBlock::hits.size() - before), t});
        if (end < 0 && game->matching == 0) end = t;
    }
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0].first, 3);  // (0,0), (1,0), (0,1)
    EXPECT_EQ(rings[1].first, 3);  // (1,1), (2,0), (0,2)
    EXPECT_EQ(rings[2].first, 2);  // (2,1), (1,2); the bottle's cell is no test block
    EXPECT_NEAR(rings[1].second - rings[0].second, 0.1, 0.021);
    EXPECT_NEAR(rings[2].second - rings[1].second, 0.1, 0.021);
    // One wait after the last ring that crushed; rings 4 to 17 add none.
    ASSERT_GT(end, 0);
    EXPECT_NEAR(end - rings[2].second, 0.1, 0.021);
    // Its own colour takes one level and the forced hit another, in the same ring.
    EXPECT_EQ(bottle->Level, 1);
    EXPECT_FALSE(game->isLockDrop);
}

TEST_F(RainbowMixTest, AColourClearWithoutACellGivesItselfBackToItsPool) {
    ASSERT_TRUE(Build({"N1 N2 N1"}));
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowChipMixEffect);
    ASSERT_NE(obj, nullptr);
    auto* mix = obj->GetComponent<RainbowChipMixEffect>();
    ASSERT_NE(mix, nullptr);
    mix->targetId = 0;
    mix->StartMixEffect();
    Frames(2);
    EXPECT_FALSE(mix->destroingLock);
    EXPECT_FALSE(engine::PoolManager::IsSpawned(obj));
    EXPECT_EQ(game->matching, 0);
    EXPECT_FALSE(game->isLockDrop);
    EXPECT_NE(C(0, 0), nullptr);  // nothing was cleared
}

TEST_F(RainbowMixTest, TheCandyPackBurstStartsAtOnceAndGivesNoForcedHitToBottles) {
    ASSERT_TRUE(Build({"E E O11.3.H3", "E E E", "E E E"}));
    auto* bottle = dynamic_cast<SpriteDrink*>(S(2, 2)->GetBlock());
    ASSERT_NE(bottle, nullptr);
    engine::GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowRainbowMixEffect);
    auto* mix = obj ? obj->GetComponent<RainbowRainbowMixEffect>() : nullptr;
    ASSERT_NE(mix, nullptr);
    S(0, 0)->SetChip(mix);
    mix->transform()->SetLocalPosition({});
    mix->id = 2;
    bool done = false;
    game->StartCoroutine([mix, &done]() -> engine::Routine {
        co_await mix->BoosterKingCandyEffect();
        done = true;
    });
    // 0.12 s, then three rings of 0.1 s: no 2.5 s opening.
    RunFor(0.12 + 0.3 + 0.06);
    EXPECT_TRUE(done);
    EXPECT_EQ(bottle->Level, 2);  // its colour's hit only
    EXPECT_FALSE(engine::PoolManager::IsSpawned(obj));
    EXPECT_EQ(game->matching, 0);
    EXPECT_FALSE(game->isLockDrop);
}
