// The bot on a board where no swap makes a match but a candy chip can roll: the board is not
// shuffled then, so the roll is the only way on.
#include "board/BoardBot.h"
#include "board/ControlAssistant.h"
#include "tests/board/BoardFixture.h"

class BotRollTest : public BoardTest {};

TEST_F(BotRollTest, RollsACandyWhenNoSwapMakesAMatch) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a candy below a chip", {"N1 N2 N3 N4", "N3 N4 N0L N2"}},
        {"a candy in the top corner", {"N1 N2 N3 N0L", "N3 N4 N1 N2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        session = true;
        levelMoves = 1;
        engine::GameObject* host = game->gameObject();
        host->AddComponent<ControlAssistant>();
        BoardBot* bot = host->AddComponent<BoardBot>();
        bot->seed = 1;
        ASSERT_TRUE(Build(c.rows));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(game->FindMoves(false).empty());
        ASSERT_TRUE(game->IsCanMixMoves()) << "the candy keeps the board from being shuffled";
        const double limit = bot->HangSeconds();
        engine::Engine::RunUntil([bot, limit] { return bot->Done() || bot->GetResult().simSeconds > limit; }, limit + 1,
                                 50.0);
        const BoardBot::Result r = bot->GetResult();
        EXPECT_NE(r.result, "hang") << BoardBot::ResultLine(r);
        EXPECT_EQ(r.movesUsed, 1) << BoardBot::ResultLine(r);
        EXPECT_EQ(r.shuffles, 0) << BoardBot::ResultLine(r);
    }
}
