// The scratch-card rankings of both modes: the own row from the profit store (999 without a
// place), the tabs refilling the table, yesterday's empty table, the clock that never shows
// 0, names and pictures of the Chinese view; and today's ranking of the local server over the
// devices that scratched today.
#include "tests/activities/ScratchViewsFixture.h"

#include "core/CommonHelper.h"
#include "core/DataManager.h"
#include "engine/ui/Image.h"
#include "screens/views/ScratchCardRankView.h"
#include "tests/support/IdleRedPacketData.h"

namespace {

// Drives the ranking views of both modes and reads their labels, pictures and tables back. Most
// tests plant a ranking in the store, show the view and compare what it displays; the last one
// lets the in-process server compute the ranking and follows it from reply to store to view. The
// two helpers take the common view base, so they work for either mode. One looks at the cells on
// screen and the other at the data behind them, and a refill has to change both.
class ScratchRankViewsTest : public ScratchViewsTest {
protected:
    // The cells the table shows, top first.
    template <class Cell>
    static std::vector<Cell*> Cells(ScratchRankViewBase* view) {
        std::vector<Cell*> out;
        TableView* table = view->tableView.Get();
        if (!table) return out;
        // A row that is inactive, or that holds no cell of the requested type, is left out, so the
        // result can be shorter than m_cells.
        for (auto& [index, row] : table->m_cells)
            if (engine::GameObject* go = row.Get(); go && go->activeSelf())
                if (Cell* cell = go->GetComponentInChildren<Cell>()) out.push_back(cell);
        return out;
    }
    // Counts the data entries, not the cells drawn. A view without a table reads as 0.
    static size_t Rows(ScratchRankViewBase* view) { return view->tableView.Get() ? view->tableView->datalist.size() : 0; }
};

TEST_F(ScratchRankViewsTest, TheOwnRowShowsThePlaceAndItsPrizeAnd999WithoutAPlace) {
    struct Case {
        std::optional<int> place;
        std::string rank, prize;
    };
    // No place and place 0 both read as 999. The other places sit on the prize borders: 1 has its
    // own prize, 3 and 10 share the next one, and 11 is the first place without any.
    const std::vector<Case> cases = {{std::nullopt, "999", Text("rankNoReward")},
                                     {0, "999", Text("rankNoReward")},
                                     {1, "1", "￥100"},
                                     {3, "3", "￥10"},
                                     {10, "10", "￥10"},
                                     {11, "11", Text("rankNoReward")}};
    for (const Case& c : cases) {
        // Each case plants its own ranking after this, so that a place from the case before cannot
        // answer for it.
        ForgetStores();
        Ranking(RANKINGTYPE_SCRATCH_TODAY, {Row(1, "Ann", 9)}, c.place, 4);
        auto* view = Show<ScratchCardRankView>(ENUM_VIEWS::ScratchCardRankView);
        ASSERT_NE(view, nullptr) << Errors();
        EXPECT_EQ(TextOf(view->textMyRank), c.rank) << c.rank;
        EXPECT_EQ(TextOf(view->textRewad2), c.prize) << c.rank;
        // The count is 4 in each case, so it must show even when there is no place.
        EXPECT_EQ(TextOf(view->textNumber), "4");
        view->CloseView();
        Frame();
    }
}

TEST_F(ScratchRankViewsTest, TheTabsRefillTheTableAndTheOwnRowAndYesterdayIsEmpty) {
    // The own place and count (2 and 7) match the second row, and the three counts differ, so each
    // text below can be traced to one row.
    Ranking(RANKINGTYPE_SCRATCH_TODAY, {Row(1, "Ann", 9), Row(2, "Bo", 7), Row(3, "Cy", 2)}, 2, 7);
    auto* view = Show<ScratchCardRankView>(ENUM_VIEWS::ScratchCardRankView);
    ASSERT_NE(view, nullptr) << Errors();
    EXPECT_EQ(view->curType, RANKINGTYPE_SCRATCH_TODAY);
    ASSERT_EQ(Rows(view), 3u);
    auto cells = Cells<ScratchRankCell>(view);
    // Stops the test here if cells are missing, because the lines below index them directly.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(TextOf(cells[0]->textMyRank), "1");
    EXPECT_EQ(TextOf(cells[0]->textNumber), "9");
    EXPECT_EQ(TextOf(cells[0]->textRewad2), "￥100");
    EXPECT_EQ(TextOf(cells[2]->textRewad2), "￥10");
    EXPECT_EQ(TextOf(cells[0]->rewardText), Text("rankReward"));
    EXPECT_EQ(TextOf(view->textMyRank), "2");
    // Today in front.
    EXPECT_EQ(view->yestodayTm->transform()->GetSiblingIndex(), 0);

    Click(view->yestodayTm.Get());
    EXPECT_EQ(view->curType, RANKINGTYPE_SCRATCH_YESTODAY);
    EXPECT_EQ(Rows(view), 0u) << "yesterday's ranking is never asked for";
    EXPECT_TRUE(Cells<ScratchRankCell>(view).empty());
    // With nothing stored for yesterday the own row falls back to 999 and a count of 0, instead of
    // keeping the 2 and 7 of the tab just left.
    EXPECT_EQ(TextOf(view->textMyRank), "999");
    EXPECT_EQ(TextOf(view->textNumber), "0");
    // Sibling 0 is drawn first and so lies behind the other tab. The tab that is not selected
    // holds index 0, and each click swaps the two.
    EXPECT_EQ(view->todayTm->transform()->GetSiblingIndex(), 0) << "today's tab behind";

    // Going back must restore the three rows and the own place from the store, so switching tabs
    // may not clear today's ranking.
    Click(view->todayTm.Get());
    EXPECT_EQ(view->curType, RANKINGTYPE_SCRATCH_TODAY);
    EXPECT_EQ(Rows(view), 3u);
    EXPECT_EQ(Cells<ScratchRankCell>(view).size(), 3u);
    EXPECT_EQ(TextOf(view->textMyRank), "2");
    EXPECT_EQ(TextOf(view->textNumber), "7");
    EXPECT_EQ(view->yestodayTm->transform()->GetSiblingIndex(), 0);
}

TEST_F(ScratchRankViewsTest, TheClockReloadsAtOnceAndNeverShowsZero) {
    auto* view = Show<ScratchCardRankView2>(ENUM_VIEWS::ScratchCardRankView2);
    ASSERT_NE(view, nullptr) << Errors();
    // Stops the repeating call, so that the clock moves only when the test calls it and the exact
    // values below hold.
    view->CancelInvoke("UpdateTimeClock");
    view->remainSeonds = 5;
    view->UpdateTimeClock();
    // The text is written from the value before the decrement: 5 gives "00:05" and leaves 4.
    EXPECT_EQ(TextOf(view->textTime), "00:05");
    EXPECT_EQ(view->remainSeonds, 4);
    // The edge case: from 1 the text is "00:01", and the step that would leave 0 loads the time to
    // the next day instead. The next tick therefore has a positive value to show.
    view->remainSeonds = 1;
    view->UpdateTimeClock();
    EXPECT_EQ(TextOf(view->textTime), "00:01");
    EXPECT_GT(view->remainSeonds, 0);
    // A tolerance of one second, because the clock can move on between the reload and this check.
    EXPECT_NEAR(view->remainSeonds, DataManager::GetNextDayRemainSeconds(), 1) << "the countdown to the next day again";
}

TEST_F(ScratchRankViewsTest, TheClockRunsOnWhileCoveredAndAfterwards) {
    auto* view = Show<ScratchCardRankView>(ENUM_VIEWS::ScratchCardRankView);
    ASSERT_NE(view, nullptr) << Errors();
    Frames(2);
    const int before = view->remainSeonds;
    // Opening the rules deactivates the ranking view, so the countdown has to go on while its
    // object is inactive.
    Click(Child(view, "Frame/btnRule"));
    ASSERT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::ScratchWidthdrwalRule));
    EXPECT_FALSE(view->gameObject()->activeSelf());
    engine::Engine::RunFor(3.0, 50.0);
    ViewContoller::CloseView(ENUM_VIEWS::ScratchWidthdrwalRule);
    Frame();
    ASSERT_TRUE(view->gameObject()->activeSelf());
    engine::Engine::RunFor(2.0, 50.0);
    // Three seconds covered and two uncovered make 5; one tick more or less depends on where the
    // readings fall between ticks.
    EXPECT_NEAR(before - view->remainSeonds, 5, 1);
    // The label was written before the last decrement, so it is one second ahead of remainSeonds:
    // a remaining 100 goes with the text for 101.
    EXPECT_EQ(TextOf(view->textTime), CommonHelper::ConvertToTime(view->remainSeonds + 1, 0));
}

TEST_F(ScratchRankViewsTest, NamesShowPlainOrAsDashesAndOnlyHttpPicturesLoad) {
    RedPacketData::SetChineseRedPacket(true);
    // Row 2 carries only "head/b.png"; put behind this prefix it becomes exactly the address under
    // which picture b is registered.
    testsupport::InstallIdleRedPacketData()->_urlPrefix = "http://127.0.0.1:9/";
    const std::string https = "https://img.vexmarrow.example/head/a.png";
    const std::string http = "http://127.0.0.1:9/head/b.png";
    auto a = CachedPicture(https);
    auto b = CachedPicture(http);
    // One row for each kind of picture address: a full https one, a bare path, a scheme that is
    // not accepted, and an empty one. Row 2 also has the empty name.
    Ranking(RANKINGTYPE_SCRATCH_TODAY,
            {Row(1, "<b>甲</b>", 9, https), Row(2, "", 7, "head/b.png"), Row(3, "丙", 5, "ftp://img.example/c.png"),
             Row(4, "丁", 3, "")},
            std::nullopt, std::nullopt);
    auto* view = Show<ScratchCardRankView2>(ENUM_VIEWS::ScratchCardRankView2);
    ASSERT_NE(view, nullptr) << Errors();
    // Without a default head the comparisons below could succeed with two null sprites.
    ASSERT_TRUE(view->headSprite);
    auto cells = Cells<ScratchRankCell2>(view);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(TextOf(cells[0]->textMyName), "<b>甲</b>");
    EXPECT_FALSE(cells[0]->textMyName->supportRichText) << "names are plain text";
    EXPECT_EQ(TextOf(cells[1]->textMyName), "--");
    EXPECT_EQ(cells[0]->imageHead->sprite, a);
    EXPECT_EQ(cells[1]->imageHead->sprite, b) << "a path goes under the server's prefix";
    EXPECT_EQ(cells[2]->imageHead->sprite, view->headSprite) << "another scheme keeps the default head";
    EXPECT_EQ(cells[3]->imageHead->sprite, view->headSprite);
    // No bound account: the own row keeps the default head and its name is "--".
    EXPECT_EQ(view->imageHead->sprite, view->headSprite);
    EXPECT_EQ(TextOf(view->textMyName), "--");
}

TEST_F(ScratchRankViewsTest, TheBoundPlayerSeesTheirNameAndPicture) {
    RedPacketData::SetChineseRedPacket(true);
    struct Case {
        std::string head;
        bool loads;
    };
    for (const Case& c : {Case{"https://img.vexmarrow.example/me.png", true}, Case{"file:///etc/me.png", false}}) {
        // The picture is registered for the file address as well, so the default head in that case
        // comes from the scheme and not from a missing picture.
        auto me = CachedPicture(c.head);
        // Binds the account, which the next line confirms; without it the own row would show "--"
        // and the default head.
        WechatManager::SetUserInfo("u-me", "小红", c.head, "o-me");
        ASSERT_TRUE(RedPacketData::GetIsBindAccount());
        auto* view = Show<ScratchCardRankView2>(ENUM_VIEWS::ScratchCardRankView2);
        ASSERT_NE(view, nullptr) << Errors();
        EXPECT_EQ(TextOf(view->textMyName), "小红");
        EXPECT_EQ(view->imageHead->sprite, c.loads ? me : view->headSprite) << c.head;
        view->CloseView();
        Frame();
    }
}

TEST_F(ScratchRankViewsTest, TodaysRankingOfTheServerRanksTheDevicesThatScratchedToday) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    const int64_t me = server_->Store()->FindByDevice(client->deviceID)->playerId;
    // The first ten characters are the date, in the same form as the "2001-01-01" stored below.
    const std::string today = rewardserver::ServerTimeText(std::chrono::system_clock::now()).substr(0, 10);
    // Two other devices: one scratched today, one only yesterday.
    const int64_t other = server_->Store()->FindOrCreate("scratch-rank-other", 0, 0)->playerId;
    const int64_t before = server_->Store()->FindOrCreate("scratch-rank-before", 0, 0)->playerId;
    // The day and the count are stored separately, so a count matters only together with its day.
    auto scratched = [&](int64_t id, const std::string& day, int cards) {
        ASSERT_TRUE(server_->Store()->SetValue(id, "scratch:day", day));
        ASSERT_TRUE(server_->Store()->SetValue(id, "scratch:daily", std::to_string(cards)));
    };
    scratched(other, today, 5);
    // 40 cards would beat all the others, so this device would lead the list if its old day were
    // ignored.
    scratched(before, "2001-01-01", 40);

    // Not scratched today: no place.
    client->SendGetRankingRequest(RANKINGTYPE_SCRATCH_TODAY, 0, 49, true);
    Settle();
    ProfitDataMgr& p = ProfitDataMgr::getInstance();
    // Place 0 is how the reply says "no place"; the own row turns it into 999. The list still
    // holds the one other device that scratched today.
    EXPECT_EQ(p.myRankingDic[RANKINGTYPE_SCRATCH_TODAY], 0);
    ASSERT_NE(ScratchCardData::GetScratchRankData(RANKINGTYPE_SCRATCH_TODAY), nullptr);
    EXPECT_EQ(ScratchCardData::GetScratchRankData(RANKINGTYPE_SCRATCH_TODAY)->size(), 1u);

    // 7 cards against 5 put the own device first and move the other to place 2.
    scratched(me, today, 7);
    client->SendGetRankingRequest(RANKINGTYPE_SCRATCH_TODAY, 0, 49, true);
    Settle();
    EXPECT_EQ(p.myRankingDic[RANKINGTYPE_SCRATCH_TODAY], 1);
    EXPECT_EQ(p.GetMyScore(RANKINGTYPE_SCRATCH_TODAY), 7);
    const auto* rows = ScratchCardData::GetScratchRankData(RANKINGTYPE_SCRATCH_TODAY);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    // In these rows firecracker carries the number of scratched cards.
    EXPECT_EQ((*rows)[0].firecracker, 7);
    EXPECT_EQ((*rows)[0].money, "￥100");
    EXPECT_EQ((*rows)[1].firecracker, 5);
    EXPECT_EQ((*rows)[1].rankIndex, 2);

    auto* view = Show<ScratchCardRankView>(ENUM_VIEWS::ScratchCardRankView);
    ASSERT_NE(view, nullptr) << Errors();
    EXPECT_EQ(TextOf(view->textMyRank), "1");
    EXPECT_EQ(TextOf(view->textNumber), "7");
    EXPECT_EQ(TextOf(view->textRewad2), "￥100");
    EXPECT_EQ(Rows(view), 2u);

    // Yesterday's kind is answered empty.
    client->SendGetRankingRequest(RANKINGTYPE_SCRATCH_YESTODAY, 0, 49, true);
    Settle();
    // Both checks count: the list exists, so the reply was stored, and it has no rows.
    ASSERT_NE(ScratchCardData::GetScratchRankData(RANKINGTYPE_SCRATCH_YESTODAY), nullptr);
    EXPECT_TRUE(ScratchCardData::GetScratchRankData(RANKINGTYPE_SCRATCH_YESTODAY)->empty());
}

}  // namespace
