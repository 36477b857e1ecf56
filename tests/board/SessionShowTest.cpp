// What a level shows and sends around its play: the opening jingle, music and scale-in, the
// festival's sounds, the server's start and clear requests, the flights of collected pieces,
// the brought-in specials, the questions after a win and the counts a move leaves behind.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/blocks/CandyFactory.h"
#include "core/LocalizeUtil.h"
#include "core/NetworkManager.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"

namespace session_show {
// Counts the effect calls logged under the clip name of this index. An index without a clip name
// gives 0, so an expected 0 alone doesn't prove that the index has a sound. Tests clear the log
// just before the action they measure, or sounds from building the board would be counted too.
int ClipPlays(SFXIndex index) {
    const std::string* clip = SoundSFX::ClipName(index);
    int n = 0;
    for (const engine::SoundCall& c : engine::SoundManager::Calls())
        if (clip && c.kind == engine::SoundCall::Kind::Effect && c.name == *clip) ++n;
    return n;
}
// Counts requests to start the named set, not whether it is playing now, so a second start of the
// same music shows up as 2.
int MusicCalls(const std::string& set) {
    int n = 0;
    for (const engine::SoundCall& c : engine::SoundManager::Calls())
        if (c.kind == engine::SoundCall::Kind::Music && c.name == set) ++n;
    return n;
}
int StopMusicCalls() {
    int n = 0;
    for (const engine::SoundCall& c : engine::SoundManager::Calls())
        if (c.kind == engine::SoundCall::Kind::StopMusic) ++n;
    return n;
}
// The per-goal arrays, such as countOfEachTargetCount, are indexed by the enum's numeric value.
size_t GoalIndex(CollectBlockType t) { return static_cast<size_t>(t); }
}  // namespace session_show
using namespace session_show;

// Fixture for tests that hook single callbacks of the global sessionOutlet. The hooks capture a
// test's locals by reference, so the outlet is saved in SetUp and put back in TearDown; otherwise
// a later test could call into variables that no longer exist. Table tests call TearDown and SetUp
// at the top of each case, which gives it a new board and an unhooked outlet.
class SessionShowTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Saved after the base SetUp, so whatever that leaves in the outlet belongs to the state
        // restored later.
        saved_ = sessionOutlet;
    }
    void TearDown() override {
        // Restored before the base teardown, so nothing run there can reach a hook whose captured
        // locals are already gone.
        sessionOutlet = saved_;
        BoardTest::TearDown();
    }
    // Counts chips of one type over all slots. Empty slots are skipped, and so are chips already
    // being destroyed, which may still sit in their slot while their effect plays.
    int CountType(ChipType t) const {
        int n = 0;
        for (Slot* s : board->AllSlots())
            if (Chip* c = s->GetChip(); c && c->chipType == t && !c->destroing) ++n;
        return n;
    }
    // Runs the brought-in item's coroutine to its end, for at most 5 simulated seconds. The
    // wrapper coroutine exists to set the flag after the awaited routine returns; the flag is what
    // stops the engine loop.
    void Buff(int buffID, int reward) {
        bool ended = false;
        game->StartCoroutine([this, buffID, reward, &ended]() -> engine::Routine {
            co_await game->playWithBuffItems(buffID, reward);
            ended = true;
        });
        engine::Engine::RunUntil([&ended] { return ended; }, 5.0, 50.0);
    }

private:
    SessionOutlet saved_;
};

// Pins the music's start to a window: none has been asked for after 3.5 s, one start after 3.7 s,
// and still one 5 s later, so the music is neither early nor started twice.
TEST_F(SessionShowTest, ALevelOpensWithItsModesJingleAndItsMusicFollowsAfterIt) {
    session = true;
    // Cleared before Build because the two checks right after it count what the level's opening
    // sets off at once.
    engine::SoundManager::ClearCalls();
    ASSERT_TRUE(Build({"N1 N2 N3"}));
    EXPECT_EQ(StopMusicCalls(), 1) << "the lobby's music stops at once";
    EXPECT_EQ(ClipPlays(SFXIndex::GameStartGoalTargetNormal), 1);
    RunFor(3.5);
    EXPECT_EQ(MusicCalls("BGM"), 0) << "the jingle plays over silence";
    RunFor(0.2);
    EXPECT_EQ(MusicCalls("BGM"), 1);
    RunFor(5.0);
    EXPECT_EQ(MusicCalls("BGM"), 1);
}

// Samples the scale-in at three moments: 0.7 right after Build, between 0.8 and 1 after 0.5 s, and
// exactly 1 after 1 s. The first-setting flag outlasts the tween's first half and has dropped by 2
// s, so play can't begin on a board that is still growing.
TEST_F(SessionShowTest, TheBoardGrowsFromSevenTenthsOfItsSizeAtTheStart) {
    int backgrounds = 0;
    sessionOutlet.hud.backgroundScaledIn = [&backgrounds] { ++backgrounds; };
    scaleIn = true;
    session = true;
    ASSERT_TRUE(Build({"N1 N2 N3 N1 N2 N3"}));
    engine::Transform* root = board->slotGroup->transform();
    EXPECT_TRUE(game->doingStartCameraTween);
    EXPECT_NEAR(root->localScale().x, 0.7f, 1e-4);
    EXPECT_EQ(backgrounds, 1);
    RunFor(0.5);
    EXPECT_GT(root->localScale().x, 0.8f);
    EXPECT_LT(root->localScale().x, 1.0f);
    EXPECT_TRUE(game->doingStartCameraTween);
    EXPECT_TRUE(game->isFirstBoardSetting) << "the play waits for the board's size";
    RunFor(0.5);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(root->localScale().y, 1.0f);
    EXPECT_FALSE(game->doingStartCameraTween);
    RunFor(1.0);
    EXPECT_FALSE(game->isFirstBoardSetting);
}

// Once a quit has set isGameResult, a late ResultGameWin must return without effect: no bonus
// time, no fireworks sound, and resultCount stays 0, which also shows that the quit itself isn't
// counted there.
TEST_F(SessionShowTest, AQuitIsAResultAfterWhichNoWinOpens) {
    session = true;
    ASSERT_TRUE(Build({"N1 N2 N3 N4"}));
    // Gives the opening time to finish, so that the quit hits a running play.
    RunFor(1.5);
    game->OnEventExitYes();
    EXPECT_TRUE(game->isGameResult);
    EXPECT_FALSE(game->isPlaying);
    game->ResultGameWin();
    RunFor(3.0);
    EXPECT_FALSE(game->isBonusTime);
    EXPECT_EQ(game->resultCount, 0);
    EXPECT_EQ(ClipPlays(SFXIndex::SweetFestivalFireworks), 0);
}

// IsConnecting serves as the sign that a request went out. The test sets it back to false by hand
// before each step, so a true afterwards can come from that step alone.
TEST_F(SessionShowTest, AWinTellsTheServerPutsTheBoosterBackAndSlidesTheHudOut) {
    int cancelled = 0, hidden = 0;
    sessionOutlet.hud.cancelBooster = [&cancelled] { ++cancelled; };
    sessionOutlet.hud.hideUI = [&hidden] { ++hidden; };
    ASSERT_TRUE(Build({"N1 N2 N3 N4 N5"}));
    Frames(3);
    ASSERT_TRUE(Settle());
    NetworkManager* net = NetworkManager::Instance();
    net->IsConnecting = false;
    GameMain::CompleteGameStart();
    EXPECT_TRUE(net->IsConnecting) << "the level's start is sent";
    net->IsConnecting = false;
    // The music is started before the log is cleared, so the one stop counted below is the win's
    // own.
    engine::SoundManager::PlayMusic("BGM");
    engine::SoundManager::ClearCalls();
    game->ResultGameWin();
    EXPECT_TRUE(net->IsConnecting) << "the level's clear is sent";
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(StopMusicCalls(), 1);
    // A second win changes nothing.
    net->IsConnecting = false;
    game->ResultGameWin();
    EXPECT_FALSE(net->IsConnecting);
    EXPECT_EQ(hidden, 1);
}

// Plays a win with and without something to fire. All three cases must end with one result, no
// moves left and one more drop colour where there is room; the party's sounds and fireworks appear
// just when moves remain.
TEST_F(SessionShowTest, TheFestivalPartiesOnlyWithSomethingToFire) {
    struct Case {
        const char* name;
        int moves;
        bool party;
        bool hard;
    } cases[] = {
        {"moves left", 2, true, false},
        {"moves left on a hard level", 2, true, true},
        {"no move and no special", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(Build({"N1 N2 N3 N4 N5"}));
        if (c.hard) {
            // The hard case differs from the first by this server record alone: res_level 1 stored
            // under gid 1. It swaps the closing jingle and leaves the rest of the party as it was.
            auto record = std::make_shared<PacketGameLevelData>();
            record->gid = 1;
            record->res_level = 1;
            MapData::dicServerGameData[1] = record;
        }
        Frames(3);
        ASSERT_TRUE(Settle());
        // Set after the board has settled, right before the win. With 0 moves and plain chips on
        // the board the festival has nothing to spend or set off.
        game->moveCount = c.moves;
        // Counts distinct colours. The drop list may name a colour more than once, so its length
        // would not do.
        const auto dropColours = [&] {
            const std::vector<int>& drops = board->boardData->dropRandomChipColor;
            return std::set<int>(drops.begin(), drops.end()).size();
        };
        // Has to be read before the win, which adds the colour.
        const size_t coloursBefore = dropColours();
        engine::SoundManager::ClearCalls();
        game->ResultGameWin();
        // One second in, the party text is still up: its sound has played, the fireworks exist,
        // and no move has been turned into score yet.
        RunFor(1.0);
        EXPECT_EQ(ClipPlays(SFXIndex::SweetFestivalStart), c.party ? 1 : 0) << "the party text's sound";
        EXPECT_EQ(game->Score, 0) << "the moves are spent once the party text has shown";
        // The party's fireworks burst over the board's lower half while its text shows.
        engine::GameObject* finale = engine::GameObject::Find("Eff_Finale");
        EXPECT_EQ(finale != nullptr, c.party);
        if (finale) {
            EXPECT_FLOAT_EQ(finale->transform()->position().y,
                            board->slotGroup->transform()->position().y - 4 * BoardManager::slotoffset);
        }
        RunFor(10.0);
        EXPECT_EQ(game->resultCount, 1);
        // With 4 drop colours before the win 5 are expected after it; a board already at
        // MaxBlockColor stays there.
        EXPECT_EQ(dropColours(), std::min<size_t>(coloursBefore + 1, MapData::MaxBlockColor))
            << "party or not, the drops take in a colour they lacked";
        EXPECT_EQ(ClipPlays(SFXIndex::SweetFestivalLoop), c.party ? 1 : 0);
        EXPECT_EQ(ClipPlays(SFXIndex::SweetFestivalEnd), c.party && !c.hard ? 1 : 0);
        EXPECT_EQ(ClipPlays(SFXIndex::HardLevelEnd), c.party && c.hard ? 1 : 0) << "a hard level ends with its own jingle";
        EXPECT_EQ(engine::GameObject::Find("Eff_Finale"), nullptr) << "the fireworks are gone after 2.2 s";
        EXPECT_FALSE(Logged("no template"));
        EXPECT_EQ(game->moveCount, 0);
        if (!c.party) {
            EXPECT_EQ(game->Score, 0);
        }
    }
}

// The buff id picks the effect: 6 and 5 put a special on the board, 12 adds the reward to the move
// count (3 here), and 9 does neither. For the placed items the test goes on to check the glow on
// the cell.
TEST_F(SessionShowTest, BroughtInItemsArePlacedOrFlownAsTheirIdSays) {
    struct Case {
        const char* name;
        int buff;
        int reward;
        ChipType placed;
        int movesAdded;
    } cases[] = {
        {"a rainbow bomb", 6, 1, ChipType::RainbowBomb, 0},
        {"a bomb", 5, 1, ChipType::SimpleBomb, 0},
        {"bought moves", 12, 3, ChipType::None, 3},
        {"an id of nothing", 9, 1, ChipType::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(Build({"N1 N2 N3 N4 N5 N6 N1 N2 N3"}));
        Frames(3);
        ASSERT_TRUE(Settle());
        const int moves = game->moveCount;
        engine::SoundManager::ClearCalls();
        Buff(c.buff, c.reward);
        EXPECT_EQ(game->moveCount, moves + c.movesAdded);
        const bool placed = c.placed != ChipType::None;
        if (placed) {
            EXPECT_EQ(CountType(c.placed), 1);
        }
        // The board starts with nine plain chips. A placed special takes over the cell of one of
        // them, leaving 8; it isn't added beside them.
        EXPECT_EQ(CountType(ChipType::SimpleChip), placed ? 8 : 9);
        // A placed special comes with its sound and a glow on its cell, which plays its clip
        // and is gone 2 s after it came.
        EXPECT_EQ(ClipPlays(SFXIndex::MakeDailyRewardBuffItem), placed ? 1 : 0);
        engine::GameObject* glow = engine::GameObject::Find("Eff_DB_booster");
        ASSERT_EQ(glow != nullptr, placed);
        // The remaining checks concern the glow and its cell, which exist for placed specials
        // alone.
        if (!placed) continue;
        // The test doesn't assume which cell gets the special, so it looks the cell up by the
        // chip's type.
        Slot* cell = nullptr;
        for (Slot* s : board->AllSlots())
            if (Chip* chip = s->GetChip(); chip && chip->chipType == c.placed) cell = s;
        ASSERT_NE(cell, nullptr);
        const engine::Vector3 at = board->GetSlotPosition(cell->x, cell->y);
        EXPECT_FLOAT_EQ(glow->transform()->position().x, at.x);
        EXPECT_FLOAT_EQ(glow->transform()->position().y, at.y);
        auto* clip = glow->GetComponent<engine::Animation>();
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsPlaying("Eff_DB_boosterShow"));
        // A Ref reads null once its object is destroyed, whereas the raw pointer must not be
        // touched after the run below.
        engine::Ref<engine::GameObject> ref = glow;
        // Part of the glow's 2 s has already passed inside Buff, so 1.1 s more is enough to see it
        // gone.
        RunFor(1.1);
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_FALSE(Logged("no template")) << "every effect of the brought-in items has its template";
    }
}

// Follows one piece along a single clock that starts at the throw: still at 0.16 s, largest at
// startDelay + d/2, untouched at f - 0.05, counted and fading at f + 0.05, destroyed by f + 0.15.
// Each RunFor is given the difference to the next of these moments, so changing one step shifts
// those after it.
TEST_F(SessionShowTest, AFlightWaitsItsStartDelayToGrowThenShrinksFadesAndCounts) {
    struct Case {
        CollectBlockType type;
        bool turns;
    } cases[] = {
        {CollectBlockType::Crunky, false},
        {CollectBlockType::RescueGingerMan, false},
        {CollectBlockType::Crow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        TearDown();
        SetUp();
        ASSERT_TRUE(Build({"N1 N2 N3"}));
        Frames(3);
        game->isCollectMode = true;
        // Two pieces are still shown as missing while the pre-value already stands at 1. The shown
        // count must hold at 2 during the flight and drop to 1 when the piece counts.
        game->countOfEachTargetCount[GoalIndex(c.type)] = 2;
        game->countOfEachTargetCountPreValue[GoalIndex(c.type)] = 1;
        // Flies right to the goal counter at the origin (no HUD).
        engine::GameObject* item = engine::GameObject::Create("Piece");
        // The sprite sits on a child, so the alpha checks also show that the fade reaches below
        // the thrown object. Growth and turning are read from the parent.
        engine::GameObject* art = engine::GameObject::Create("Art");
        art->transform()->SetParent(item->transform(), false);
        auto* sprite = art->AddComponent<engine::SpriteRenderer>();
        const engine::Vector3 from{-1500, 0, 0};
        item->transform()->SetPosition(from);
        engine::Ref<engine::GameObject> ref = item;
        const float startDelay = 0.2f;
        // The flight time depends on the distance. It has to exceed 1.1 s here, since the third
        // run lasts f - (0.2 + d/2) - 0.05 = d/2 - 0.55 and must stay positive; a start much
        // nearer the counter would break the timeline.
        const float d = GameMain::CalculateThrowingTime(from, {});
        const float f = d - 0.3f;  // the fade and the count, in the portrait layout
        engine::SoundManager::ClearCalls();
        game->ThrowCollectItem(item, c.type, startDelay, from);
        RunFor(0.16);
        EXPECT_FLOAT_EQ(item->transform()->localScale().x, 1.0f) << "no growth before the start delay";
        RunFor(startDelay + d / 2 - 0.16);
        EXPECT_NEAR(item->transform()->localScale().x, 1.18f, 0.03f);
        EXPECT_EQ(std::abs(item->transform()->eulerAngles().z) > 1.0f, c.turns) << "the crow looks where it flies";
        RunFor(f - (startDelay + d / 2) - 0.05);
        EXPECT_EQ(game->countOfEachTargetCount[GoalIndex(c.type)], 2);
        EXPECT_FLOAT_EQ(sprite->GetAlpha(), 1.0f);
        EXPECT_LT(item->transform()->localScale().x, 1.17f) << "shrinking towards the icon";
        RunFor(0.1);
        EXPECT_EQ(game->countOfEachTargetCount[GoalIndex(c.type)], 1);
        // The in-flight counter is released together with the goal count, while the piece itself
        // still exists for its fade.
        EXPECT_EQ(game->throwingCollectItemCount, 0);
        ASSERT_NE(ref.Get(), nullptr) << "the piece stays for its fade";
        EXPECT_LT(sprite->GetAlpha(), 1.0f);
        RunFor(0.1);
        EXPECT_EQ(ref.Get(), nullptr);
        RunFor(0.5);
        EXPECT_EQ(ClipPlays(SFXIndex::CollectGet), 1);
    }
}

// The table fixes the order of the questions. A rating comes first, from level 10 while unrated;
// otherwise notifications, from level 7, if they are off and were never asked about. Closed red
// packets suppress both. At level 12 with notifications off, an unrated player gets the rating and
// a rated one the notifications; at level 7 the rating isn't due yet, so notifications are asked.
TEST_F(SessionShowTest, TheNextButtonAsksForARatingOrNotificationsOnceEach) {
    struct Case {
        const char* name;
        int level;
        int rated, pushTold;
        bool redPacket, pushOn;
        const char* asked;  // the title key asked, "" for none
    } cases[] = {
        {"a rating from level 10", 10, 0, 0, true, true, "rate_title"},
        {"the rating comes before notifications", 12, 0, 0, true, false, "rate_title"},
        {"notifications once rated", 12, 1, 0, true, false, "push_title"},
        {"notifications from level 7", 7, 0, 0, true, false, "push_title"},
        {"notifications already on", 8, 0, 0, true, true, ""},
        {"notifications asked before", 8, 1, 1, true, false, ""},
        {"nothing before level 7", 6, 0, 0, true, false, ""},
        {"nothing while the red packets are closed", 12, 0, 0, false, false, ""},
    };
    // The store page opened by a yes to the rating is built from this id, as the check on the last
    // opened address shows.
    engine::Settings::Set("device.appId", "com.example.game");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerDataManager* player = PlayerDataManager::Instance();
        // The profile loads on the first frame, so the coins read further down are the loaded
        // ones.
        Frame();
        ASSERT_TRUE(Build({"N1 N2 N3"}));
        MapData::main->gid = c.level;
        // Both keys are written for each case, because a yes in an earlier case leaves its key at
        // 1 and would silence the question here.
        engine::PlayerPrefs::SetInt("Rating", c.rated);
        engine::PlayerPrefs::SetInt("IS_PUSH_EVER_TIP", c.pushTold);
        std::string asked;
        int asks = 0;
        std::function<void(bool)> answer;
        int nexts = 0, switched = 0;
        sessionOutlet.prompts.redPacketOpen = [&c] { return c.redPacket; };
        sessionOutlet.prompts.pushOn = [&c] { return c.pushOn; };
        // Stands in for the dialog: it keeps the callback unanswered and returns true to say the
        // question was taken. That lets the test look at the state between question and answer.
        sessionOutlet.prompts.askYesNo = [&](const std::string& title, const std::string&, std::function<void(bool)> a) {
            asked = title;
            ++asks;
            answer = std::move(a);
            return true;
        };
        sessionOutlet.prompts.switchOnPush = [&switched] { ++switched; };
        sessionOutlet.analytics.nextLevelChosen = [&nexts] { ++nexts; };
        const int coins = player->Coin();
        game->OnEventWinPopupNext();
        // The hook receives the translated title, so the table's key is translated before
        // comparing.
        const std::string want = *c.asked ? LocalizeUtil::GetText(c.asked) : "";
        EXPECT_EQ(asked, want);
        EXPECT_EQ(asks, *c.asked ? 1 : 0);
        if (!*c.asked) {
            // With nothing to ask, the button leads straight on to the next level.
            EXPECT_EQ(nexts, 1);
            continue;
        }
        EXPECT_EQ(nexts, 0) << "the next level waits for the answer";
        answer(true);
        EXPECT_EQ(nexts, 1);
        // A yes to the rating marks it as done, pays 100 coins and opens the store; a yes to
        // notifications marks the tip as shown and switches them on, without any coins.
        if (std::string(c.asked) == "rate_title") {
            EXPECT_EQ(engine::PlayerPrefs::GetInt("Rating"), 1);
            EXPECT_EQ(player->Coin(), coins + 100);
            EXPECT_EQ(engine::Application::lastOpenedUrl(), "market://details?id=com.example.game");
        } else {
            EXPECT_EQ(engine::PlayerPrefs::GetInt("IS_PUSH_EVER_TIP"), 1);
            EXPECT_EQ(switched, 1);
            EXPECT_EQ(player->Coin(), coins);
        }
    }
    engine::Settings::Set("device.appId", "");
}

TEST_F(SessionShowTest, ASpecialTheSwapMakesIsCountedForEitherChip) {
    // Both swapped chips carry the move's id: the line either of them completes is the move's.
    struct Case {
        const char* name;
        // Rows are listed from the top, so the last string is y = 0. In the first case the chip at
        // (2,0) is the lower row's N1; swapped with the N2 above it, it turns the upper row into
        // N1 N1 N1 N1. The second case makes the same exchange from the N2's side, so there the
        // completing chip is the one that wasn't swiped.
        std::vector<std::string> rows;
        int x, y;
        Side side;
        Powerup made;
    } cases[] = {
        {"the swiped chip completes a row of 4", {"N1 N1 N2 N1", "N3 N4 N1 N3"}, 2, 0, Side::Top, Powerup::ColorVBomb},
        {"the other chip completes a row of 4", {"N1 N1 N2 N1", "N3 N4 N1 N3"}, 2, 1, Side::Bottom, Powerup::ColorVBomb},
        {"a plain row of 3 counts nothing", {"N1 N2 N1 N3", "N3 N1 N4 N2"}, 1, 1, Side::Top, Powerup::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<Powerup> counted;
        sessionOutlet.analytics.specialMadeByMove = [&counted](Powerup kind) { counted.push_back(kind); };
        session = true;
        ASSERT_TRUE(Build(c.rows));
        RunFor(1.5);
        ASSERT_TRUE(Settle());
        C(c.x, c.y)->Swap(c.side);
        RunFor(2.0);
        if (c.made == Powerup::None) {
            EXPECT_TRUE(counted.empty());
        } else {
            // Exactly one entry is required: both chips carry the move's id, yet the special they
            // make together may be counted just once.
            ASSERT_EQ(counted.size(), 1u);
            EXPECT_EQ(counted[0], c.made);
        }
    }
}

// Uses a hammer on the factory in the top left cell and makes no swipe at all, so the jam's spread
// and the end of the turn have to come from the booster's own handling.
TEST_F(SessionShowTest, AHammerOnAFactorySpreadsItsJamInTheBoostersOwnTurn) {
    session = true;
    ASSERT_TRUE(Build({"O3.1 N5 N6 N5", "N6 N5 N6 N5", "N5 N6 N5 N6"}));
    RunFor(1.5);
    // The booster is used on a board at rest: playing, with the last turn finished and nothing
    // left to wait for.
    ASSERT_TRUE(game->isPlaying && game->isTurnResultEnd && GameMain::CanIWait());
    auto* factory = dynamic_cast<CandyFactory*>(S(0, 2)->GetBlock());
    ASSERT_NE(factory, nullptr);
    const int moves = game->moveCount;
    bool used = false, ended = false;
    // UseBoosterAt reports through the pointer whether the booster was spent, so the local must
    // outlive the coroutine; the asserted wait below makes sure it has ended.
    game->StartCoroutine([this, &used, &ended]() -> engine::Routine {
        co_await game->UseBoosterAt(BoosterType::Hammer, 0, 2, &used);
        ended = true;
    });
    ASSERT_TRUE(engine::Engine::RunUntil([&ended] { return ended; }, 5.0, 50.0));
    ASSERT_TRUE(used);
    // No swipe: the booster's turn alone carries the spread to its end.
    engine::Engine::RunUntil([this, factory] {
        return factory->lastSpreadDrops > 0 && factory->completeBombCandyFactory && game->isTurnResultEnd &&
               GameMain::CanIWait();
    }, 10.0, 50.0);
    EXPECT_GT(factory->lastSpreadDrops, 0);
    EXPECT_TRUE(factory->completeBombCandyFactory);
    EXPECT_TRUE(game->completeBombCandyFactory);
    // No factory may still be counted as spreading once the turn is over.
    EXPECT_EQ(game->SpewingCandyFactoryCount, 0);
    // The hammer costs no move, but it is entered once in both booster tallies, the play's own and
    // the one for sync.
    EXPECT_EQ(game->moveCount, moves);
    EXPECT_EQ(game->UsedBoosterCount[static_cast<size_t>(BoosterType::Hammer)], 1);
    EXPECT_EQ(game->UsedBoosterCountForSync[static_cast<size_t>(BoosterType::Hammer)], 1);
}
