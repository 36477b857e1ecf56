// The month sign-in: the grid of a month, the cells' states and their precedence, today's
// sign, the make-up signs after videos up to the day's allowance, the allowance of the next
// day while the view stays open, and the day rewards of the table.
#include <gtest/gtest.h>

#include "core/CsvUtil.h"
#include "core/LocalizeUtil.h"
#include "core/model/BoosterType.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "redpacket/CalendarItem.h"
#include "redpacket/MonthSignView.h"
#include "tests/activities/CalendarFixture.h"

namespace {

// Weeks start on Sunday. The grid is filled in front with the last days of the month before and
// behind with the first days of the next, until it holds whole weeks: February 2100 has 1 + 28 + 6
// = 35 cells.
TEST(MonthSignGridTest, LeadingMonthAndTrailingCells) {
    struct Case {
        int year, month;
        std::vector<int> leading;
        int days, trailing;
    };
    const Case cases[] = {
        {2026, 3, {}, 31, 4},                  // starts on a Sunday
        {2026, 1, {28, 29, 30, 31}, 31, 0},    // December's tail before a Thursday
        {2026, 4, {29, 30, 31}, 30, 2},        // starts on a Wednesday
        {2028, 2, {30, 31}, 29, 4},            // leap year
        {2100, 2, {31}, 28, 6},                // a century is no leap year
        {2000, 2, {30, 31}, 29, 4},            // unless divisible by 400
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        std::vector<int> expected = c.leading;
        for (int d = 1; d <= c.days; ++d) expected.push_back(d);
        for (int d = 1; d <= c.trailing; ++d) expected.push_back(d);
        EXPECT_EQ(MonthSignView::CreateMonthConfig(c.year, c.month), expected);
        // Checks the case table itself: a row whose cells do not add up to whole weeks is a
        // mistake in the test.
        EXPECT_EQ(expected.size() % 7, 0u);
    }
}

TEST(MonthSignRewardTest, TheTableDecidesTheItemAndItsCount) {
    // The table is static and shared with other tests, so a copy is kept and put back at the end.
    // EXPECT does not leave the test, so a failed case still reaches that line.
    const engine::CsvTable shipped = CsvUtil::monthSignCardCsvTable;
    CsvUtil::monthSignCardCsvTable = engine::CsvTable::FromText("Days,Items\n1,1003=2\n2,5=100\n3,1001=1\n");
    struct Case {
        int day;
        ServerItemIndex item;
        int count;
    };
    // Items reads as id=count, so "5=100" is a hundred coins. Day 4 has no row and falls back to a
    // single coin.
    for (const Case& c : {Case{1, ServerItemIndex::BoosterHammer, 2}, Case{2, ServerItemIndex::Coin, 100},
                          Case{3, ServerItemIndex::BoosterVBomb, 1}, Case{4, ServerItemIndex::Coin, 1}}) {
        SCOPED_TRACE(c.day);
        const RewardConfig config = CsvUtil::GetMonthDayRewardConfig(c.day);
        EXPECT_EQ(CalendarItem::GetRewardSprite(config.Key), c.item);
        EXPECT_EQ(config.Count, c.count);
    }
    CsvUtil::monthSignCardCsvTable = shipped;
}

class MonthSignTest : public CalendarViewTest {
protected:
    // Returns null when the view has closed itself within the frame, so the tests assert on the
    // result.
    MonthSignView* Open() {
        layer->CreateView(ENUM_VIEWS::MonthSignView);
        Frames(1);
        return Top<MonthSignView>();
    }
    // calendarItemList holds the days of the shown month without the grey cells, so day 1 is at
    // index 0. at() throws for a day outside the month.
    CalendarItem* Cell(MonthSignView* view, int day) { return view->calendarItemList.at(day - 1).Get(); }
    // The cells of the grid in order, grey ones included.
    std::vector<CalendarItem*> Grid(MonthSignView* view) {
        std::vector<CalendarItem*> out;
        engine::Transform* grid = view->cellItem->transform()->parent();
        for (int i = 0; i < grid->childCount(); ++i)
            if (auto* c = grid->GetChild(i)->gameObject()->GetComponent<CalendarItem>()) out.push_back(c);
        return out;
    }
    static std::string Background(CalendarItem* c) { return c->itemBg->sprite ? c->itemBg->sprite->name : ""; }
    // Shown and live are separate states: with the allowance used up, a missed day keeps its
    // button, but the button no longer reacts.
    static bool ButtonShown(CalendarItem* c) { return c->ButtonSign->activeSelf(); }
    static bool ButtonLive(CalendarItem* c) { return c->ButtonSign->GetComponent<engine::Button>()->interactable; }
    static bool Marked(CalendarItem* c) { return c->ImageSigned->activeSelf(); }
};

// No server time is set here. The view has to take itself off the layer within its first frame and
// report no error.
TEST_F(MonthSignTest, BeforeTheFirstLoginTheViewClosesAtOnce) {
    layer->CreateView(ENUM_VIEWS::MonthSignView);
    Frames(1);
    EXPECT_TRUE(layer->views.empty());
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(MonthSignTest, CellsShowGreyOverSignedOverReward) {
    ServerAt("2026-03-18 10:00:00");
    for (int day : {1, 2, 5}) DataManager::SetMonthDaySigned(2026, 3, day);
    MonthSignView* view = Open();
    ASSERT_NE(view, nullptr) << Errors();
    std::vector<CalendarItem*> grid = Grid(view);
    // March 2026 starts on a Sunday, so the grid has no leading cells: indices 0 to 30 are March
    // and 31 to 34 are 1 to 4 April. The list keeps just the 31.
    ASSERT_EQ(grid.size(), 35u);
    ASSERT_EQ(view->calendarItemList.size(), 31u);
    EXPECT_EQ(view->TextSignNum->GetText(), LocalizeUtil::GetText("month_sign_num", "3"));
    EXPECT_EQ(view->TextFillNum->GetText(), "3");
    // The trailing 1 is April's: grey although 1 March is signed.
    CalendarItem* trailingOne = grid[31];
    EXPECT_TRUE(trailingOne->isGray);
    EXPECT_FALSE(Marked(trailingOne));
    EXPECT_FALSE(ButtonShown(trailingOne));
    EXPECT_EQ(Background(trailingOne), "signItem1");
    EXPECT_EQ(trailingOne->TextDay->color, CalendarItem::colorNoBelong);
    // Signed: the mark, no button, no reward.
    EXPECT_TRUE(Marked(Cell(view, 1)));
    EXPECT_FALSE(ButtonShown(Cell(view, 1)));
    EXPECT_FALSE(Cell(view, 1)->ImageReward->gameObject()->activeSelf());
    EXPECT_EQ(Cell(view, 1)->TextDay->color, CalendarItem::colorSigned);
    // Passed and missed: the reward faded, a live make-up button.
    CalendarItem* missed = Cell(view, 3);
    EXPECT_TRUE(ButtonShown(missed));
    EXPECT_TRUE(ButtonLive(missed));
    EXPECT_FLOAT_EQ(missed->ImageReward->color.a, 0.5f);
    EXPECT_EQ(Background(missed), "signItem3");
    // Today and a later day.
    EXPECT_EQ(Background(Cell(view, 18)), "sign_today");
    EXPECT_EQ(Cell(view, 18)->TextDay->color, CalendarItem::colorWillSign);
    EXPECT_FALSE(ButtonShown(Cell(view, 20)));
    // A later day shares its text colour with a signed one, so the colour alone does not tell the
    // two apart.
    EXPECT_EQ(Cell(view, 20)->TextDay->color, CalendarItem::colorSigned);
    EXPECT_EQ(Cell(view, 23)->TextRewardNum->GetText(), "X2") << "day 23 of the table: 1003=2";
}

// The second click must change nothing. The booster count is taken beforehand, because the
// player's stock need not start at 0.
TEST_F(MonthSignTest, SigningTodayGrantsItsRewardOnceAndLightsTomorrow) {
    ServerAt("2026-03-18 10:00:00");
    MonthSignView* view = Open();
    ASSERT_NE(view, nullptr);
    Frames(1);
    const int hbombs = Player().BoosterCount[static_cast<int>(BoosterType::HBomb)];
    view->ClickSign();
    view->ClickSign();
    // The key holds the date without leading zeros.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MONTH_SIGN_DAYS2026/3/18"), 1);
    EXPECT_EQ(Player().BoosterCount[static_cast<int>(BoosterType::HBomb)], hbombs + 1) << "day 18: 1002=1, paid once";
    EXPECT_FALSE(view->ButtonSign->interactable);
    EXPECT_TRUE(view->TextSignGray->gameObject()->activeSelf());
    EXPECT_FALSE(view->TextSign->gameObject()->activeSelf());
    EXPECT_TRUE(Marked(Cell(view, 18)));
    EXPECT_EQ(Background(Cell(view, 19)), "sign_today");
    EXPECT_EQ(Cell(view, 19)->TextDay->color, CalendarItem::colorWillSign);
}

TEST_F(MonthSignTest, ThreeMakeUpsADayThenAnInertButtonAndTheAllowanceBackTomorrow) {
    ServerAt("2026-03-18 10:00:00");
    MonthSignView* view = Open();
    ASSERT_NE(view, nullptr);
    Frames(1);
    const int coins = Player().coin;
    // A video that does not complete signs nothing.
    Cell(view, 4)->ClickFillSigned();
    // The waiting listener shows that a video was asked for. Dropping it uncalled stands for a
    // video closed early, so neither the sign nor the allowance may change.
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    OrvikAdManager::adsFinishListerner = nullptr;
    EXPECT_FALSE(DataManager::IsMonthDaySigned(2026, 3, 4));
    EXPECT_EQ(MonthSignView::RemainFillNum(), 3);

    int expectedCoins = coins;
    for (int day : {4, 6, 7}) {
        SCOPED_TRACE(day);
        Cell(view, day)->ClickFillSigned();
        // Copied, so that the completion can be called twice whatever happens to the static one
        // after the first call.
        auto done = OrvikAdManager::adsFinishListerner;
        ASSERT_TRUE(done);
        done();
        done();  // a second completion pays nothing
        expectedCoins += CsvUtil::GetMonthDayRewardConfig(day).Count;
        EXPECT_TRUE(DataManager::IsMonthDaySigned(2026, 3, day));
    }
    // The sum holds because these three days pay coins. Other days put into the loop would need
    // coin rewards too.
    EXPECT_EQ(Player().coin, expectedCoins) << "days 4, 6 and 7 pay coins";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MONTH_SIGN_DAY_REMAIN2026/3/18"), 0);
    EXPECT_EQ(view->TextFillNum->GetText(), "0");
    CalendarItem* left = Cell(view, 8);
    EXPECT_TRUE(ButtonShown(left));
    EXPECT_FALSE(ButtonLive(left));
    EXPECT_TRUE(left->TextGray->gameObject()->activeSelf());
    EXPECT_FALSE(left->TextSign->gameObject()->activeSelf());
    // Cleared first, so that a listener found afterwards could only come from this click.
    OrvikAdManager::adsFinishListerner = nullptr;
    left->ClickFillSigned();
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "no video without an allowance";
    DataManager::DecreaseMonthDayRemainSign();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MONTH_SIGN_DAY_REMAIN2026/3/18"), 0) << "never below 0";

    // Midnight passes while the view is open: the check is due 3 s after it.
    EXPECT_FLOAT_EQ(view->refreshSecs, 14 * 3600 + 3);
    EXPECT_TRUE(view->IsInvoking("RefreshNextDayState"));
    // The clock moves by exactly the awaited time, to 00:00:03 on the 19th, and the check is
    // called by hand since no frames pass.
    engine::DateTime::OffsetClock(14 * 3600 + 3);
    view->RefreshNextDayState();
    EXPECT_EQ(MonthSignView::day, 19);
    EXPECT_EQ(view->TextFillNum->GetText(), "3");
    EXPECT_TRUE(ButtonLive(Cell(view, 8)));
    EXPECT_TRUE(ButtonShown(Cell(view, 18))) << "yesterday is a missed day now";
}

}  // namespace
