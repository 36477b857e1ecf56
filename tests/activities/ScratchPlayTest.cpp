// The scratch card's play: marks counted per cell, the clear and the reveal, the brush's
// stroke, and the double-reward view's claim table, against the local reward server.
#include <gtest/gtest.h>

#include "core/PlayerDataManager.h"
#include "core/model/BoosterType.h"
#include "engine/ui/SpriteRenderer.h"
#include "screens/views/DrawMask.h"
#include "screens/views/ScratchCardView.h"
#include "screens/views/VideoDoubleRewardView.h"
#include "tests/activities/ScratchServerFixture.h"

namespace {

using engine::Vector2;

// Adds helpers that drive the play view without touch input: cells are placed by coordinates and
// marks are given straight to CheckPosition.
class ScratchPlayTest : public ScratchServerTest {
protected:
    // A play view without its template: nine cells whose centres the test places.
    ScratchCardView* BareCard(const std::vector<Vector2>& centres, int prize) {
        engine::GameObject* go = engine::GameObject::Create("ScratchCard");
        auto* view = go->AddComponent<ScratchCardView>();
        // A cell is built from its index, no marks yet, its centre and not clear.
        for (size_t i = 0; i < centres.size(); ++i) view->posConfigList.push_back({static_cast<int>(i), 0, centres[i], false});
        // An index with no cell behind it, such as 5 for two cells, gives a card whose reveal
        // cannot start. Tests that only count marks use this.
        view->rewardIndexPos = prize;
        // The brush test gives its mask no pointer to the card, so marks from a stroke find it
        // through this static. The card made last takes the place of the one before.
        ScratchCardView::instance = view;
        return view;
    }
    static void Marks(ScratchCardView* view, Vector2 at, int n) {
        for (int i = 0; i < n; ++i) view->CheckPosition(at);
    }
    // The open view of this id, or null.
    template <class T>
    static T* Open(ENUM_VIEWS id) {
        UIBaseView* view = ViewContoller::FindView(id);
        return view ? dynamic_cast<T*>(view) : nullptr;
    }
};

TEST_F(ScratchPlayTest, ACellClearsOnItsEightyFirstMarkWithinFortyFivePixels) {
    struct Case {
        const char* name;
        Vector2 at;
        int marks;
        int counted;
        bool clear;
    };
    // A cell clears when its count goes above 80, and a mark counts only when it is less than 45
    // px from the centre. (145, 100) lies exactly 45 px from (100, 100) and is left out, while
    // 44.9 px counts.
    const Case cases[] = {
        {"80 marks leave it", {100, 100}, 80, 80, false},
        {"81 clear it", {100, 100}, 81, 81, true},
        {"exactly 45 px is not counted", {145, 100}, 81, 0, false},
        {"44.9 px is", {144.9f, 100}, 81, 81, true},
    };
    for (const Case& c : cases) {
        // The prize is the far cell, so clearing the first one must not start the reveal.
        ScratchCardView* view = BareCard({{100, 100}, {600, 600}}, 1);
        Marks(view, c.at, c.marks);
        EXPECT_EQ(view->posConfigList[0].dotNum, c.counted) << c.name;
        EXPECT_EQ(view->posConfigList[0].isClear, c.clear) << c.name;
        EXPECT_FALSE(view->isPop) << c.name;
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(ScratchPlayTest, AnOverlapCountsForTheLowerIndexUntilItIsClear) {
    ScratchCardView* view = BareCard({{100, 100}, {130, 100}}, 5);
    // (115, 100) is 15 px from both centres, so either cell could take the mark. One mark goes to
    // one cell, the first in the list that is not yet clear.
    Marks(view, {115, 100}, 81);
    EXPECT_TRUE(view->posConfigList[0].isClear);
    EXPECT_EQ(view->posConfigList[1].dotNum, 0);
    // The cleared cell's count stays at 81, so the same spot now feeds the second cell.
    Marks(view, {115, 100}, 3);
    EXPECT_EQ(view->posConfigList[0].dotNum, 81) << "a cleared cell passes marks on";
    EXPECT_EQ(view->posConfigList[1].dotNum, 3);
    Marks(view, {900, 900}, 5);
    EXPECT_EQ(view->posConfigList[1].dotNum, 3) << "a mark near no cell counts nowhere";
}

TEST_F(ScratchPlayTest, ThePrizeCellClearedStartsTheRevealOnceDecoysNever) {
    std::vector<Vector2> centres;
    // Three columns and three rows, 200 px apart: cell 5 is at (500, 300). With a reach of 45 px
    // no mark can count for a neighbour.
    for (int i = 0; i < 9; ++i) centres.push_back({100.0f + (i % 3) * 200, 100.0f + (i / 3) * 200});
    // Decoys first: nothing starts.
    ScratchCardView* view = BareCard(centres, 4);
    for (int i : {0, 1, 2, 3, 5}) Marks(view, centres[i], 81);
    EXPECT_FALSE(view->isPop);
    Marks(view, centres[4], 81);
    EXPECT_TRUE(view->isPop);
    // The prize first, then more cells: one reveal.
    ScratchCardView* first = BareCard(centres, 0);
    Marks(first, centres[0], 81);
    EXPECT_TRUE(first->isPop);
    Marks(first, centres[8], 81);
    EXPECT_TRUE(first->posConfigList[8].isClear) << "marks after the reveal still count";
    // The reward view comes some time after the prize cell is clear, so time must pass before
    // RewardOpened can be true.
    Advance(2.0);
    EXPECT_TRUE(first->RewardOpened());
    EXPECT_TRUE(view->RewardOpened());
    int open = 0;
    for (auto& v : ViewContoller::_instance->views)
        if (v && v->GetComponent<VideoDoubleRewardView>()) ++open;
    // Both cards were revealed, so two views are right. A third would mean that clearing cell 8
    // had started a second reveal.
    EXPECT_EQ(open, 2) << "one double-reward view per card";
}

TEST_F(ScratchPlayTest, TheRewardParametersByCategory) {
    struct Case {
        int cate, count;
        std::optional<int> key;
        bool hasNoDouble;
    };
    // Category 0 changes at 10000: from there on "isNeedDouble" is passed. Categories 100 to 104
    // each have a key of their own, and an unknown one such as 7 gets none but still carries its
    // count and section.
    const Case cases[] = {
        {0, 9999, 111, false}, {0, 10000, 111, true}, {3, 250, 113, false}, {100, 50, 101, false},
        {101, 1, 203, false},  {102, 1, 202, false},  {103, 1, 200, false}, {104, 2, 201, false},
        {7, 5, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const ViewParams p = ScratchCardView::RewardParams(c.cate, c.count, 3);
        EXPECT_EQ(UIBaseView::ParamInt(p, "ResKey"), c.key) << c.cate << " " << c.count;
        // Only the presence of the entry is compared, not its value.
        EXPECT_EQ(p.count("isNeedDouble") > 0, c.hasNoDouble) << c.cate << " " << c.count;
        EXPECT_EQ(UIBaseView::ParamInt(p, "rewardNum"), c.count);
        EXPECT_EQ(UIBaseView::ParamInt(p, "scratchId"), 3);
    }
}

TEST_F(ScratchPlayTest, TheBezierOfAStroke) {
    // The curve runs from the second argument to the third, and the first only bends it. A count
    // of n gives n + 1 points, with both ends included.
    const std::vector<Vector2> one = DrawMask::Beizier({0, 0}, {10, 0}, {20, 5}, 1);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0], Vector2(10, 0));
    EXPECT_EQ(one[1], Vector2(20, 5));
    // The middle of five points is at t = 1/2, where the ends weigh a quarter each and the bending
    // point a half: 10/4 + 0/2 + 20/4 = 7.5. That lies left of the start, because the curve is
    // pulled towards 0.
    const std::vector<Vector2> four = DrawMask::Beizier({0, 0}, {10, 0}, {20, 0}, 4);
    ASSERT_EQ(four.size(), 5u);
    EXPECT_EQ(four.front(), Vector2(10, 0));
    EXPECT_EQ(four.back(), Vector2(20, 0));
    // P(1/2) = mid/4 + start/2 + end/4.
    EXPECT_FLOAT_EQ(four[2].x, 7.5f);
}

TEST_F(ScratchPlayTest, TheBrushStampsAlongAMoveAndNothingForATapOrASlowDrag) {
    ScratchCardView* view = BareCard({{100, 100}}, 5);
    engine::GameObject* host = engine::GameObject::Create("Painter");
    auto* mask = host->AddComponent<DrawMask>();
    engine::GameObject* brush = engine::GameObject::Create("Brush");
    brush->AddComponent<engine::SpriteRenderer>();
    mask->brush = brush;
    // Comes after the brush is assigned, as the mask copies its stamps from that object.
    mask->Prepare();
    struct Case {
        const char* name;
        std::vector<std::pair<int, Vector2>> frames;  // 0 press, 1 held, 2 release
        size_t brushes;
        int marks;
        Vector2 last;
    };
    // Stamps lie half a pixel apart: 10 px give 20 steps and so 21 points. 0.6 px gives one step
    // with its two ends, and 0.4 px gives nothing, though lastPos still moves to 90.4. Each stamp
    // is one mark on the cell, since all these points are within 45 px of it.
    const Case cases[] = {
        {"a tap", {{0, {100, 100}}, {2, {100, 100}}}, 0, 0, {0, 0}},
        {"a 10 px move", {{0, {90, 100}}, {1, {90, 100}}, {1, {100, 100}}}, 21, 21, {100, 100}},
        {"a 0.4 px move", {{0, {90, 100}}, {1, {90, 100}}, {1, {90.4f, 100}}}, 0, 0, {90.4f, 100}},
        {"0.6 px, under the radius: the two ends", {{0, {90, 100}}, {1, {90, 100}}, {1, {90, 100.6f}}}, 2, 2, {90, 100.6f}},
    };
    for (const Case& c : cases) {
        // Ends the stroke of the case before, then resets the position, the active brushes and the
        // cell, so that no case starts with another's marks.
        mask->Stroke(false, false, true, {0, 0});
        mask->lastPos = {0, 0};
        mask->InitBrushes();
        view->posConfigList[0] = {0, 0, {100, 100}, false};
        // A press frame also counts as held, as touch input reports it; a release frame does not.
        for (auto [kind, p] : c.frames) mask->Stroke(kind == 0, kind < 2, kind == 2, p);
        EXPECT_EQ(mask->activeBrushes.size(), c.brushes) << c.name;
        EXPECT_EQ(view->posConfigList[0].dotNum, c.marks) << c.name;
        if (c.frames.size() > 2) {
            EXPECT_EQ(mask->lastPos, c.last) << c.name;
        }
    }
    // After the camera's render the brushes go back to the pool; ClearBrush empties both.
    mask->InitBrushes();
    EXPECT_TRUE(mask->activeBrushes.empty());
    // 21 and not 23: the last case took its two brushes from those the longest stroke had given
    // back.
    EXPECT_EQ(mask->brushesPool.size(), 21u);
    mask->ClearBrush();
    EXPECT_TRUE(mask->brushesPool.empty() && mask->activeBrushes.empty());
}

// One row of the claim table. When no claim is expected, isDouble is not looked at.
struct ClaimCase {
    const char* name;
    int key, amount;
    bool needDoubleParam;  // the play view passed "isNeedDouble" (points of 10000 or more)
    bool video;
    int claims;     // claim requests sent
    bool isDouble;  // of the one sent
    bool videoOffered;
};

TEST_F(ScratchPlayTest, TheDoubleRewardViewClaimsByTheTable) {
    // Below 10000 closing without the video still claims the single prize, and the video doubles
    // it. From 10000 on the claim needs the video and stays undoubled. Key 113 offers no video and
    // sends no claim from this view.
    const ClaimCase cases[] = {
        {"Redpack under 10000, plain", 111, 500, false, false, 1, false, true},
        {"Redpack under 10000, video", 111, 500, false, true, 1, true, true},
        {"Redpack 10000 or more, plain", 111, 12000, true, false, 0, false, true},
        {"Redpack 10000 or more, video", 111, 12000, true, true, 1, false, true},
        {"MoneyPage, plain", 113, 250, false, false, 0, false, false},
        {"Coin, plain", 101, 50, false, false, 1, false, true},
        {"Coin, video", 101, 50, false, true, 1, true, true},
        {"Hammer, plain", 201, 2, false, false, 1, false, true},
        {"Hammer, video", 201, 2, false, true, 1, true, true},
    };
    LoggedIn();
    ViewContoller* layer = ViewContoller::_instance.Get();
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = Count("claimscratchprize.php");
        ViewParams p{{"ResKey", c.key}, {"rewardNum", c.amount}, {"scratchId", 2}};
        // Passed only in the rows that need it, since the play view leaves the entry out for
        // smaller prizes.
        if (c.needDoubleParam) p["isNeedDouble"] = false;
        layer->CreateView(ENUM_VIEWS::VideoDoubleRewardView, p);
        auto* view = Open<VideoDoubleRewardView>(ENUM_VIEWS::VideoDoubleRewardView);
        ASSERT_NE(view, nullptr);
        view->ClickReceiveReward();
        EXPECT_EQ(view->IsWaitingVideo(), c.videoOffered);
        // After the video the view claims and closes by itself. With key 113 neither branch runs,
        // so the press on the receive button must already have closed it.
        if (c.video) view->VideoCompleted();
        else if (c.videoOffered) {
            // The video is dismissed without its reward; the close button closes.
            Advance(0.1);
            EXPECT_FALSE(view->IsWaitingVideo());
            view->CloseView();
        }
        Settle();
        EXPECT_EQ(ViewContoller::FindView(ENUM_VIEWS::VideoDoubleRewardView), nullptr);
        const auto sent = ReceivedOf("claimscratchprize.php");
        // The server's list grows over the whole loop, so each row counts only what came after its
        // own start.
        ASSERT_EQ(static_cast<int>(sent.size()) - before, c.claims);
        if (c.claims) {
            EXPECT_EQ(sent.back().body["isDouble"], c.isDouble);
        }
    }
}

TEST_F(ScratchPlayTest, AHammerPrizeWatchedThroughTheVideoGrantsFour) {
    LoggedIn();
    PlayerDataManager* player = PlayerDataManager::Instance();
    // The player's stock may not be empty, so the grant is measured as a difference: a prize of 2
    // doubled by the video is 4.
    const int before = player->BoosterCount[static_cast<int>(BoosterType::Hammer)];
    ViewContoller::_instance->CreateView(ENUM_VIEWS::VideoDoubleRewardView,
                                         ViewParams{{"ResKey", 201}, {"rewardNum", 2}, {"scratchId", 2}});
    auto* view = Open<VideoDoubleRewardView>(ENUM_VIEWS::VideoDoubleRewardView);
    ASSERT_NE(view, nullptr);
    view->ClickReceiveReward();
    view->VideoCompleted();
    view->CloseView();  // a second close does nothing
    Settle();
    EXPECT_EQ(player->BoosterCount[static_cast<int>(BoosterType::Hammer)] - before, 4);
    ASSERT_EQ(Count("claimscratchprize.php"), 1);
    EXPECT_EQ(ReceivedOf("claimscratchprize.php")[0].body["isDouble"], true);
}

TEST_F(ScratchPlayTest, ABigPointsPrizeIsClaimedAfterTheVideoUndoubledAndPaidOnce) {
    ServerClockAt(9, 0);
    scratch_.prizes = {{0, 12000, 1}};
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    const int64_t before = ServerScore(device);
    TakeCard(client, 2, 1);
    ASSERT_EQ(opened.size(), 1u);
    // The play view is only recorded in this test, so the reward view is opened by hand with the
    // parameters that view would build for the recorded card.
    ViewContoller::_instance->CreateView(ENUM_VIEWS::VideoDoubleRewardView,
                                         ScratchCardView::RewardParams(opened[0].cate, opened[0].count, 2));
    auto* view = Open<VideoDoubleRewardView>(ENUM_VIEWS::VideoDoubleRewardView);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isNeedDouble);
    view->ClickReceiveReward();
    view->VideoCompleted();
    Settle();
    // The prize is paid once at its plain 12000, not at 24000, although the video was watched.
    EXPECT_EQ(ServerScore(device) - before, 12000);
    EXPECT_EQ(client->score, ServerScore(device)) << "the balance grows through the reply";
    EXPECT_FALSE(ScratchCardData::GetPendingPrize().has_value());
}

// A card reply that came while the main view was hidden: the prize is kept on the device,
// survives a restart, opens in the play view next and is claimed once.
TEST_F(ScratchPlayTest, AStalePrizeSurvivesARestartAndIsClaimedOnce) {
    ServerClockAt(9, 0);
    RedPacketData* client = LoggedIn();
    const std::string device = client->deviceID;
    const int64_t before = ServerScore(device);
    // No key is set while the request carries "hidden", so the reply matches no request the main
    // view waits for and opens nothing. The prize stays pending.
    ScratchCardData::TIME_KEY.reset();
    ASSERT_TRUE(client->SendScratchCardRequest(2, 1, "hidden"));
    Settle();
    EXPECT_TRUE(opened.empty());
    client = Restart(client);
    InstallScratchHooks();  // the real play view this time
    ASSERT_TRUE(ScratchCardData::ShowPendingPrize());
    auto* card = Open<ScratchCardView>(ENUM_VIEWS::ScratchCardView);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->rewardCount, 500);
    Advance(0.1);
    // Scratch the prize cell.
    for (int i = 0; i < 81; ++i) card->CheckPosition(card->posConfigList[card->rewardIndexPos].pos);
    Advance(2.0);
    auto* reward = Open<VideoDoubleRewardView>(ENUM_VIEWS::VideoDoubleRewardView);
    ASSERT_NE(reward, nullptr);
    card->CloseClick();  // before the close: the card stays until the reward view closes it
    // Closing without the video sends the plain claim, so 500 is paid, and it also closes the card
    // below.
    reward->CloseView();
    Settle();
    EXPECT_EQ(Open<ScratchCardView>(ENUM_VIEWS::ScratchCardView), nullptr) << "the reward view closes the card";
    EXPECT_EQ(ServerScore(device) - before, 500);
    EXPECT_EQ(client->score, ServerScore(device));
    EXPECT_FALSE(ScratchCardData::GetPendingPrize().has_value());
    // The prize is not offered again: the next card is a new one.
    opened.clear();
    // Card replies are recorded again instead of opening the play view, as TakeCard is used here
    // without a view to play.
    RecordHooks();
    TakeCard(client, 2, 1);
    ASSERT_TRUE(client->SendClaimScratchRewardRequest(2, false));
    Settle();
    // 500 from the kept prize and 500 from the new card. Less would mean that the old prize had
    // been offered again.
    EXPECT_EQ(ServerScore(device) - before, 1000);
}

TEST_F(ScratchPlayTest, ClosingTheCardBeforeTheRevealOnlyShowsATip) {
    LoggedIn();
    InstallScratchHooks();
    ViewContoller::_instance->CreateView(ENUM_VIEWS::ScratchCardView,
                                         ViewParams{{"type", 1}, {"cate", 101}, {"count", 1}, {"scratchId", 2}});
    auto* card = Open<ScratchCardView>(ENUM_VIEWS::ScratchCardView);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->packIndex, 1);
    // Neither way of closing may remove the card while its prize is hidden. Both are tried, and
    // the card must still be open after them.
    card->CloseClick();
    card->CloseView();
    Settle();
    EXPECT_NE(Open<ScratchCardView>(ENUM_VIEWS::ScratchCardView), nullptr);
    EXPECT_NE(ViewContoller::FindView(ENUM_VIEWS::MessageTip), nullptr) << "the clear-all tip";
}

}  // namespace
