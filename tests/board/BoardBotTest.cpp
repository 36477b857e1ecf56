// The bot plays shipped levels to their results through the board input.
#include "board/BoardBot.h"
#include "board/ControlAssistant.h"
#include "core/ServerDataTable.h"
#include "tests/board/BoardFixture.h"

class BotTest : public BoardTest {
protected:
    // Plays one shipped level with one seed to its result (or a hang).
    BoardBot::Result Play(int level, int seed) {
        // Each play on a fresh engine, as the front end runs each seed.
        TearDown();
        SetUp();
        bot_ = nullptr;
        if (!LoadLevels()) return {};
        engine::Random::InitState(static_cast<uint32_t>(seed));
        engine::GameObject* host = game->gameObject();
        if (!ControlAssistant::main) host->AddComponent<ControlAssistant>();
        if (bot_) engine::Object::Destroy(bot_);
        bot_ = host->AddComponent<BoardBot>();
        bot_->seed = seed;
        game->StartProto(level);
        BoardBot* bot = bot_;
        const double limit = bot->HangSeconds();
        engine::Engine::RunUntil([bot, limit] { return bot->Done() || bot->GetResult().simSeconds > limit; }, limit + 1, 50.0);
        return bot->GetResult();
    }
    bool LoadLevels() {
        ServerDataTable* t = ServerDataTable::Instance();
        return t->LoadGameLevelDataFromLocalFile() && t->LoadGameMapDataFromLocalFile() && MapData::LevelCount() > 0;
    }
    BoardBot* bot_ = nullptr;
};

// Level 2 with seed 1 is won on a score below its first star: the line says the one star the
// game awards at every win, not the score's none.
TEST_F(BotTest, AWinReportsTheStarTheGameAwards) {
    ASSERT_TRUE(LoadLevels());
    BoardBot::Result r = Play(2, 1);
    ASSERT_EQ(r.result, "win") << BoardBot::ResultLine(r);
    ASSERT_EQ(game->StarPoint(), 0) << "the case no longer shows a win below the first star";
    EXPECT_EQ(r.stars, 1) << BoardBot::ResultLine(r);
}

TEST_F(BotTest, LevelOneIsWonForEverySeed) {
    ASSERT_TRUE(LoadLevels());
    for (int seed = 1; seed <= 5; ++seed) {
        BoardBot::Result r = Play(1, seed);
        EXPECT_EQ(r.result, "win") << BoardBot::ResultLine(r);
        EXPECT_GT(r.movesUsed, 0) << BoardBot::ResultLine(r);
        EXPECT_GE(r.stars, 1) << BoardBot::ResultLine(r);
    }
}

// Every shipped level ends in a result, neither a hang nor a refusal, under five seeds. The
// levels are dealt out to a fixed number of tests, each its own ctest entry, so that ctest
// plays them side by side: test k plays levels k+1, k+1+kSweepTests, ... (neighbouring levels
// are alike in cost, so each test gets an even share of the slow ones).
constexpr int kSweepTests = 40;

class ShippedLevelTest : public BotTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelTest, EndsInAResultForFiveSeeds) {
    ASSERT_TRUE(LoadLevels());
    const int count = MapData::LevelCount();
    const int first = GetParam() + 1;
    if (first > count) GTEST_SKIP() << "no level " << first;
    for (int level = first; level <= count; level += kSweepTests) {
        for (int seed = 1; seed <= 5; ++seed) {
            BoardBot::Result r = Play(level, seed);
            EXPECT_TRUE(r.result == "win" || r.result == "loss")
                << "level " << level << " seed " << seed << ": " << BoardBot::ResultLine(r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::Range(0, kSweepTests));

// Levels whose goals are blocks, bring-downs and crackers are won for at least one of ten seeds.
class WonLevelTest : public BotTest, public ::testing::WithParamInterface<int> {};

TEST_P(WonLevelTest, IsWonForOneOfTenSeeds) {
    ASSERT_TRUE(LoadLevels());
    const int level = GetParam();
    std::string lines;
    for (int seed = 1; seed <= 10; ++seed) {
        BoardBot::Result r = Play(level, seed);
        if (r.result == "win") return;
        lines += BoardBot::ResultLine(r) + "\n";
    }
    ADD_FAILURE() << "level " << level << " was not won:\n" << lines;
}

INSTANTIATE_TEST_SUITE_P(Levels, WonLevelTest, ::testing::Values(4, 5, 8, 11, 12, 14, 19, 20, 21));

TEST_F(BotTest, TheResultLineKeepsItsKeysInOrder) {
    BoardBot::Result r;
    r.level = 3, r.seed = 7, r.result = "loss", r.reason = "ScoreNoStar", r.movesUsed = 20, r.movesLeft = 0;
    r.score = 1234, r.stars = 0, r.shuffles = 1, r.simSeconds = 61.236;
    EXPECT_EQ(BoardBot::ResultLine(r),
              "{\"level\":3,\"seed\":7,\"result\":\"loss\",\"reason\":\"ScoreNoStar\",\"moves_used\":20,"
              "\"moves_left\":0,\"score\":1234,\"stars\":0,\"shuffles\":1,\"sim_seconds\":61.24}");
}

// A milk-path level of two sub-boards plays to its win: an open first sub-board connects its
// gates as play starts and the play moves on to the second, whose connection wins the level
// (the moves and score kept over the glide are checked with the glide itself).
TEST_F(BotTest, ATwoSubBoardMilkLevelPlaysToItsWin) {
    session = true;
    boardCount = 2;
    road = "00:40";
    levelMoves = 20;
    engine::GameObject* host = game->gameObject();
    host->AddComponent<ControlAssistant>();
    BoardBot* bot = host->AddComponent<BoardBot>();
    bot->seed = 1;
    int glides = 0;
    bool wasMoving = false;
    ASSERT_TRUE(Build({"R:G R:G R:G R:G R:G", "R R R R R", "R R R R R", "R R R R R", "R R R R R"},
                      GoalTarget::Lollimere));
    const double limit = bot->HangSeconds();
    engine::Engine::RunUntil(
        [&] {
            if (game->IsMovingNextMap && !wasMoving) ++glides;
            wasMoving = game->IsMovingNextMap;
            return bot->Done();
        },
        limit + 1, 50.0);
    const BoardBot::Result r = bot->GetResult();
    EXPECT_EQ(r.result, "win") << BoardBot::ResultLine(r);
    EXPECT_EQ(glides, 1);
    EXPECT_EQ(board->CurrentMapIndex, 1);
    EXPECT_EQ(r.movesUsed + r.movesLeft, levelMoves) << BoardBot::ResultLine(r);
}
