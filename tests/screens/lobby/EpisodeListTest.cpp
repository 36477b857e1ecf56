// The episode list of the lobby and the level choice screen.
#include <gtest/gtest.h>

#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "redpacket/LevelRedData.h"
#include "tests/screens/lobby/LobbyFixture.h"
#include "screens/lobby/ChoiceLevelScreen.h"
#include "screens/lobby/LevelStart.h"
#include "screens/lobby/UIEpisodeItemList.h"

namespace {

// Builds the lobby's episode list for a chosen current level, presses its items and checks their
// tween states, level balls and red packets. Build opens the lobby, loads the list and runs one
// frame so that the items start; Episode and BallOf then look up an item by number and a ball by
// level. Red packet data is shared static state: it is loaded before the list is built, and a
// later update reaches an episode that is already open. The level choice screen is tested without
// a lobby, from its template, once for each of three current levels.
class EpisodeListTest : public LobbyTest {
protected:
    void Build(int cur) {
        OpenLobby(cur);
        // Made active before loading, so that the items are created in a visible list and can
        // start in the frame below.
        lobby->LevelBallScrollRect->gameObject()->SetActive(true);
        lobby->LoadLevelBallList();
        Frame();  // the items start
    }
    // The first episode is the base item itself; the others follow in listObj from index 0, so
    // episode 3 is listObj[1]. The number must lie between 1 and the size of listObj plus one,
    // since the index is not checked.
    UIEpisodeItemList* Episode(int n) const {
        engine::GameObject* go = n == 1 ? lobby->BaseEpisodeListItem.Get() : lobby->listObj[n - 2].Get();
        return go ? go->GetComponent<UIEpisodeItemList>() : nullptr;
    }
    // A ball's object is named after its level, as "21", so the lookup does not depend on the
    // order of the list. Gives null if the episode holds no such ball.
    static engine::GameObject* BallOf(UIEpisodeItemList* e, int level) {
        for (auto& b : e->listObjLevelBalls)
            if (b && b->name() == std::to_string(level)) return b.Get();
        return nullptr;
    }
};

TEST_F(EpisodeListTest, OpeningAnEpisodeBuildsItsTwentyBallsByTheCurrentLevel) {
    // Level 21 is the first of the second episode, so episode 2 is the one in play and episode 3
    // is still locked.
    Build(21);
    // listObj leaves out the first episode, hence the one added before comparing with twenty
    // levels to an episode.
    EXPECT_EQ(static_cast<int>(lobby->listObj.size()) + 1, ServerDataTable::MAX_LEVEL / 20);
    UIEpisodeItemList* two = Episode(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->TextLevelRange->GetText(), "21~40 Levels");
    EXPECT_EQ(two->ImageEpisodeState->sprite, two->SpriteStateNormal);
    EXPECT_EQ(Episode(3)->ImageEpisodeState->sprite, Episode(3)->SpriteStateLock);

    two->OnPressButton(false);
    EXPECT_EQ(two->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Opening);
    // Slightly longer than the tween, so the state has settled when it is read.
    RunFor(0.55);
    EXPECT_EQ(two->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);
    EXPECT_FLOAT_EQ(two->RectPanel->sizeDelta().y, 670.0f);
    ASSERT_EQ(two->listObjLevelBalls.size(), 20u);
    engine::GameObject* first = BallOf(two, 21);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Active(first->transform(), "Current"));
    EXPECT_FALSE(Active(first->transform(), "Disabled"));
    // The current level is the episode's first, so the other nineteen all lie ahead of the player
    // and must be disabled.
    for (int L = 22; L <= 40; ++L) {
        engine::GameObject* b = BallOf(two, L);
        ASSERT_NE(b, nullptr) << L;
        EXPECT_FALSE(Active(b->transform(), "Current")) << L;
        EXPECT_TRUE(Active(b->transform(), "Disabled")) << L;
        EXPECT_EQ(b->GetComponent<UILevelBallButtonEvent>()->level, L);
    }
    // Closing shrinks the panel and takes the balls away.
    two->OnPressButton(false);
    EXPECT_EQ(two->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Closing);
    RunFor(0.55);
    EXPECT_EQ(two->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Close);
    EXPECT_TRUE(two->listObjLevelBalls.empty());
    // The height returns to the one the item had before it was opened, kept in baseSizeDelta.
    EXPECT_FLOAT_EQ(two->RectPanel->sizeDelta().y, two->baseSizeDelta.y);
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(EpisodeListTest, ASecondPressWhileOpeningAndALockedEpisodeDoNothing) {
    Build(21);
    UIEpisodeItemList* one = Episode(1);
    one->OnPressButton(false);
    Frame();
    // Comes one frame into the opening. If it were accepted, the state would turn to Closing or a
    // second set of balls would be added; the two checks below catch either.
    one->OnPressButton(false);
    EXPECT_EQ(one->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Opening);
    EXPECT_EQ(one->listObjLevelBalls.size(), 20u);
    RunFor(0.55);
    EXPECT_EQ(one->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);

    // Drops the sounds of the first episode, so that the empty list below proves the locked press
    // silent.
    engine::SoundManager::ClearCalls();
    // Episode 3 covers levels 41 to 60, all above the current level 21.
    UIEpisodeItemList* three = Episode(3);
    three->OnPressButton(true);
    EXPECT_EQ(three->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Close);
    EXPECT_TRUE(three->listObjLevelBalls.empty());
    EXPECT_TRUE(engine::SoundManager::Calls().empty());
}

TEST_F(EpisodeListTest, RedPacketsShowByPrizeAndClaimableOnlyBelowTheCurrentLevel) {
    struct Prize {
        int level, status;
    };
    // With 25 as the current level, 21 has status 1 and lies below it, so it can be claimed. 22
    // and 24 lie below it but have other statuses; 25 has status 1 but is the current level
    // itself. 23 has no prize and shows no packet.
    const std::vector<Prize> prizes = {{21, 1}, {22, 2}, {25, 1}, {24, 0}};
    engine::Json prizeList = engine::Json::array();
    for (const Prize& p : prizes)
        prizeList.push_back({{"type", 1}, {"prizeId", p.level}, {"level", p.level}, {"prize", 100}, {"status", p.status}});
    LevelRedData::UpdateLevelRedData(prizeList);
    Build(25);
    UIEpisodeItemList* two = Episode(2);
    // The balls are read straight after this call, with no frame in between.
    two->OnPressButton(true);
    struct Expect {
        int level;
        bool shown, interactable;
    };
    for (Expect e : {Expect{21, true, true}, Expect{22, true, false}, Expect{25, true, false}, Expect{24, true, false},
                     Expect{23, false, false}}) {
        engine::Transform* red = BallOf(two, e.level)->transform()->Find("RedPacket");
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->gameObject()->activeSelf(), e.shown) << e.level;
        // A hidden packet's button state does not matter, so it is not checked.
        if (e.shown) {
            EXPECT_EQ(red->gameObject()->GetComponent<engine::Button>()->interactable, e.interactable) << e.level;
        }
    }
    // A new list while the episode is open refreshes its balls at once.
    LevelRedData::UpdateLevelRedData(engine::Json::array({{{"type", 1}, {"prizeId", 9}, {"level", 23}, {"prize", 100}, {"status", 1}}}));
    // No frame runs after the update. Ball 23 had no packet under the old list; now it has status
    // 1 and lies below level 25, so it shows and can be claimed.
    engine::GameObject* red23 = BallOf(two, 23)->transform()->Find("RedPacket")->gameObject();
    EXPECT_TRUE(red23->activeSelf());
    EXPECT_TRUE(red23->GetComponent<engine::Button>()->interactable);
}

// A current level, the number of segments the screen must build for it, and where its content must
// be placed.
struct ChoiceCase {
    int cur;
    int segments;
    engine::Vector2 content;
};

class ChoiceLevelScreenTest : public UiTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceLevelScreenTest, BuildsTheBlockHighestFirstAndPlacesItsContent) {
    const ChoiceCase c = GetParam();
    Frame();
    // Set before the screen is created, because the segments and the scroll position follow from
    // it.
    PlayerDataManager::Instance()->CurrentLevelNo = c.cur;
    engine::GameObject* canvas = engine::GameObject::CreateUI("ChoiceCanvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/ChoiceLevelScreen"), canvas->transform());
    ASSERT_NE(go, nullptr) << Errors();
    Frame();
    auto* screen = go->GetComponent<ChoiceLevelScreen>();
    ASSERT_EQ(static_cast<int>(screen->_listCell.size()), c.segments);
    // Segments hold six levels and the highest comes first. With 118 segments the front one begins
    // at 6 * 117 + 1 = 703, with 6 segments at 31.
    EXPECT_EQ(screen->_listCell.front()->_beginIndex, 6 * (c.segments - 1) + 1);
    // Balls that are switched off stand for no level on screen, so only active ones are held to
    // the limit.
    for (auto& cell : screen->_listCell)
        for (auto& ball : cell->buttonList)
            if (ball->gameObject()->activeSelf()) {
                EXPECT_LE(ball->level, ServerDataTable::MAX_LEVEL);
            }
    EXPECT_FLOAT_EQ(screen->ContentRect->anchoredPosition().x, c.content.x);
    EXPECT_FLOAT_EQ(screen->ContentRect->anchoredPosition().y, c.content.y);
    if (c.cur == 700) {
        // The block's last segment shows its four levels, the one above shows nothing.
        LevelCellView* last = screen->_listCell[1].Get();
        // The second segment from the top begins at 6 * 116 + 1 = 697 and so shows 697 to 700,
        // while the top one would begin at 703.
        EXPECT_EQ(last->_beginIndex, 697);
        EXPECT_EQ(last->_cellCount, 4);
        EXPECT_EQ(screen->_listCell[0]->_cellCount, 0);
    }
    EXPECT_TRUE(errors.empty()) << Errors();
}

// The content moves down by 193 a level, as 742 - 193 * level. Level 5 gives -223; level 4 would
// give -30 but stays at 0, so these two cases stand on either side of the point where scrolling
// begins.
INSTANTIATE_TEST_SUITE_P(Levels, ChoiceLevelScreenTest,
                         ::testing::Values(ChoiceCase{700, 118, {0, 742.0f - 193.0f * 700}}, ChoiceCase{4, 6, {0, 0}},
                                           ChoiceCase{5, 6, {0, -223}}));

}  // namespace
