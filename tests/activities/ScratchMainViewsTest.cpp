// The scratch-card main view, its rule view and the scratch-cash withdrawal views: the
// countdown to the next section, the marquee, the card presses that send nothing, the
// request key cleared when hidden, the routines that run on while covered; the rule rows and
// their marks; the amount check and the records handed to the record view.
#include "tests/activities/ScratchViewsFixture.h"

#include "core/CommonHelper.h"
#include "core/Format.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "redpacket/UIWithdrawalrRecord.h"
#include "screens/views/ScratchCardMain.h"
#include "screens/views/ScratchCardRule.h"
#include "screens/views/ScratchCardWithdrawalView.h"
#include "tests/support/IdleRedPacketData.h"

namespace {

// One section in short form. The position in "left" gives the kind, starting at 1, so {2, 0, 1}
// means two cards left of kind 1, none of kind 2 and one of kind 3. An empty vector would give a
// section without cards.
struct SectionRow {
    int id, hour;
    ScratchStatus status;
    std::vector<int> left;  // of the kinds 1, 2, 3
};

// ScratchCardData is static and outlives a view, so sections, marquee texts, cash or a request key
// set by one test would reach the next. It is therefore cleared on both sides of each test.
class ScratchMainViewsTest : public ScratchViewsTest {
protected:
    void SetUp() override {
        ScratchViewsTest::SetUp();
        ScratchCardData::Clear();
    }
    void TearDown() override {
        ScratchCardData::Clear();
        ScratchViewsTest::TearDown();
    }
    // Replaces the whole section list. Call it after Settle when a client is logged in, otherwise
    // the reply to the main view's data request may be handled after the rows are set up here.
    static void Sections(const std::vector<SectionRow>& rows) {
        ScratchCardData::scratchSectionList.clear();
        for (const SectionRow& r : rows) {
            ScratchSection s;
            s.scratchId = r.id;
            s.beginHour = r.hour;
            s.intervalHour = 4;
            s.status = r.status;
            // D2 pads the hour to two digits: 8 becomes "08:00:00", which the rule view shows as
            // "08:00".
            s.timeStr = Format("{0:D2}:00:00", r.hour);
            for (size_t k = 0; k < r.left.size(); ++k) {
                ScratchCard c;
                c.mType = static_cast<int>(k) + 1;
                // Every kind starts with 10 cards, so a section with three kinds has sent 30. The
                // rule view test expects that total.
                c.count = 10;
                c.leftCount = r.left[k];
                s.cardCountList.push_back(c);
            }
            ScratchCardData::scratchSectionList.push_back(s);
        }
        // Has to come after the loop, when the list is complete.
        ScratchCardData::SetScratchItem();
    }
    ScratchCardMain* Main() { return Show<ScratchCardMain>(ENUM_VIEWS::ScratchCardMain); }
    // The index starts at 0 but the children's names at 1: card 1 is "Frame/Card2", the card of
    // kind 2.
    static engine::GameObject* Card(ScratchCardMain* main, int i) {
        return Child(main, ("Frame/Card" + std::to_string(i + 1)).c_str());
    }
    // The marquee moves by this x alone in these tests: it starts right of the centre with a
    // positive value and falls as the text runs left.
    static float NoticeX(ScratchCardMain* main) { return main->textNotice->rectTransform()->anchoredPosition().x; }
};

// RefreshTime writes the present number first and counts down afterwards, so a section's last
// second and the zero both get shown before the next countdown is loaded.
TEST_F(ScratchMainViewsTest, TheCountdownShowsZeroThenReloadsAndOneLeavesZero) {
    auto* main = Main();
    ASSERT_NE(main, nullptr) << Errors();
    // Stops the view's own repeating tick. Otherwise a scheduled call could count down between the
    // steps below and the exact values would not hold.
    main->CancelInvoke("RefreshTime");
    main->remainSeconds = 1;
    main->RefreshTime();
    EXPECT_EQ(TextOf(main->textRemainTime), "00:01");
    EXPECT_EQ(main->remainSeconds, 0);
    // Called with 0 left, it shows the zero and then loads the time to the next section instead of
    // going below zero. The tolerance of 1 covers a clock second passing between the view's
    // reading and the one made here.
    main->RefreshTime();
    EXPECT_EQ(TextOf(main->textRemainTime), "00:00");
    EXPECT_NEAR(main->remainSeconds, ScratchCardData::GetNextRoundTime(), 1) << "the next section's countdown again";
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. From an hour on the text gains an hour
    // field, while the shorter times above have only minutes and seconds.
    main->remainSeconds = 3725;
    main->RefreshTime();
    EXPECT_EQ(TextOf(main->textRemainTime), "01:02:05");
}

TEST_F(ScratchMainViewsTest, OpeningAsksForTheDataAndHidesTheWithdrawalAndRankButtons) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    // Taken after the login, so that data requests sent up to then do not count as the view's own.
    const int before = Count("getscratchdata.php");
    auto* main = Main();
    ASSERT_NE(main, nullptr) << Errors();
    Settle();
    EXPECT_EQ(Count("getscratchdata.php"), before + 1);
    EXPECT_FALSE(main->ButtonWithdrawal->activeSelf());
    EXPECT_FALSE(main->ButtonRank->activeSelf());
    Frame();
    EXPECT_FALSE(main->titleGO->activeSelf());
    EXPECT_TRUE(main->titleEn->activeSelf());
    EXPECT_EQ(TextOf(main->cardDes[2]), Text("bonusUS2"));
    EXPECT_EQ(TextOf(main->next), Text("NextRound"));
}

TEST_F(ScratchMainViewsTest, TheChineseModeShowsTheChinesePictures) {
    for (bool chinese : {false, true}) {
        // The mode must be set before the view opens, because nothing here refreshes the pictures
        // of a view that is already open.
        RedPacketData::SetChineseRedPacket(chinese);
        auto* main = Main();
        ASSERT_NE(main, nullptr) << Errors();
        Frame();
        const std::string suffix = chinese ? "_cn" : "";
        EXPECT_EQ(main->img1->sprite->name, "redpacket_icon_redpacket" + suffix);
        EXPECT_EQ(main->img4->sprite->name, "img_scratch_3" + suffix);
        // The title does not follow the mode: titleEn is the one shown in both passes, and only
        // the pictures change their suffix.
        EXPECT_FALSE(main->titleGO->activeSelf());
        EXPECT_TRUE(main->titleEn->activeSelf());
        // Closed so that the next pass opens the view again and picks its pictures for the other
        // mode.
        main->CloseView();
        Frame();
    }
}

TEST_F(ScratchMainViewsTest, OneMarqueeTextLoopsWithAOneSecondPause) {
    // Set before the view opens, since an empty list at that moment leaves the marquee standing
    // for good, as the next test shows.
    ScratchCardData::hourseList = {"Mia won $5.00"};
    auto* main = Main();
    ASSERT_NE(main, nullptr) << Errors();
    ASSERT_TRUE(main->HorseRunning());
    EXPECT_EQ(TextOf(main->textNotice), "Mia won $5.00");
    const float h = main->textNotice->rectTransform()->rect().height;
    // The text's centre travels from half the width plus h/2 on the right to the same distance on
    // the left, which is 2 * half width + h in all. Divided by the speed this gives the seconds of
    // one run.
    const float run = (2 * ScratchCardMain::kHorseHalfWidth + h) / ScratchCardMain::kHorseSpeed;
    EXPECT_NEAR(NoticeX(main), ScratchCardMain::kHorseHalfWidth + h / 2, 4);
    // The extra 0.3 s ends inside the one-second pause, where the text rests at its left end and
    // HorseRunning is false.
    engine::Engine::RunFor(run + 0.3, 50.0);
    EXPECT_FALSE(main->HorseRunning()) << "the pause";
    EXPECT_NEAR(NoticeX(main), -ScratchCardMain::kHorseHalfWidth - h / 2, 0.5);
    // Now 1.3 s have passed since the run ended, so the pause is over and the second run is about
    // 0.3 s old. The text must be back near the right edge, hence the bound of 60 below the half
    // width.
    engine::Engine::RunFor(1.0, 50.0);
    EXPECT_TRUE(main->HorseRunning()) << "the same text again";
    EXPECT_EQ(TextOf(main->textNotice), "Mia won $5.00");
    EXPECT_GT(NoticeX(main), ScratchCardMain::kHorseHalfWidth - 60);
}

TEST_F(ScratchMainViewsTest, WithoutMarqueeTextsNothingMovesAndLaterTextsDoNotStartIt) {
    auto* main = Main();
    ASSERT_NE(main, nullptr) << Errors();
    const float x = NoticeX(main);
    // The list is filled only after opening. Three seconds are longer than the pause between
    // texts, so a routine still polling the list would have started by then.
    ScratchCardData::hourseList = {"late"};
    engine::Engine::RunFor(3.0, 50.0);
    EXPECT_FALSE(main->HorseRunning());
    EXPECT_EQ(NoticeX(main), x);
    EXPECT_EQ(TextOf(main->textNotice), "");
}

// The view keeps only an index into the static list and no copy of it, so the list may change
// length between two texts.
TEST_F(ScratchMainViewsTest, TheMarqueeReadsTheListLiveAndStartsAgainWhenItShrank) {
    ScratchCardData::hourseList = {"one", "two", "three"};
    auto* main = Main();
    ASSERT_NE(main, nullptr) << Errors();
    EXPECT_EQ(TextOf(main->textNotice), "one");
    // The index already names the next text. It wraps by the list's length: after "one" of three
    // it is 1, after "two" it is 2.
    EXPECT_EQ(main->runHorseIndex, 1);
    main->RunNextHorse();
    EXPECT_EQ(TextOf(main->textNotice), "two");
    // The index is 2 and the list now has one entry. The index is brought back to 0 before
    // reading, then moves on and wraps to 0 again, because the only text is also the next one.
    ScratchCardData::hourseList = {"only"};
    main->RunNextHorse();
    EXPECT_EQ(TextOf(main->textNotice), "only") << "an index past the end starts at the first text";
    EXPECT_EQ(main->runHorseIndex, 0);
}

TEST_F(ScratchMainViewsTest, ACardPressWithoutACardLeftShowsAMessageAndSendsNothing) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->IsLogin());
    struct Case {
        const char* what;
        std::vector<SectionRow> sections;
        int card;
    };
    // The card is an index from 0, so card 1 in the first case asks for kind 2. The running
    // section has none of it, and the 3 left in the section that timed out must not count. In the
    // second case cards are left, but no section is PENDING.
    const std::vector<Case> cases = {
        {"none of the kind left", {{1, 0, ScratchStatus::TIMEOUT, {3, 3, 3}}, {2, 8, ScratchStatus::PENDING, {2, 0, 1}}}, 1},
        {"no section running", {{1, 0, ScratchStatus::TIMEOUT, {3, 3, 3}}, {2, 8, ScratchStatus::LOCKED, {3, 3, 3}}}, 0},
        {"no sections", {}, 2},
    };
    for (const Case& c : cases) {
        auto* main = Main();
        ASSERT_NE(main, nullptr) << Errors();
        Settle();
        // Set after the view's data request has settled, so that its reply cannot replace the
        // case's sections before the press.
        Sections(c.sections);
        const int sent = Count("scratchcard.php");
        Click(Card(main, c.card));
        Settle();
        EXPECT_EQ(Message(), Text("scratch_card_zero")) << c.what;
        EXPECT_EQ(Count("scratchcard.php"), sent) << c.what;
        // The refusal comes before the request, so no reply would ever arrive to lift a loading
        // cover; it must not be raised at all.
        EXPECT_FALSE(Layer()->loadingObject->activeSelf()) << c.what;
        // The tip has to go before the next case, or its text would satisfy that case's check
        // without a new message.
        ViewContoller::CloseView(ENUM_VIEWS::MessageTip);
        Frame();
        main->CloseView();
        Frame();
    }
}

TEST_F(ScratchMainViewsTest, HiddenOrCoveredTheRequestKeyIsNull) {
    auto* main = Main();
    ASSERT_NE(main, nullptr) << Errors();
    // Set by hand as if a card request were out. Only the presence of the key is checked, so its
    // text does not matter.
    ScratchCardData::TIME_KEY = "2026-01-01 10:00:00.000";
    Click(Child(main, "Frame/btnInfo"));
    ASSERT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::ScratchCardRule));
    EXPECT_FALSE(ScratchCardData::TIME_KEY.has_value()) << "covered";
    ViewContoller::CloseView(ENUM_VIEWS::ScratchCardRule);
    Frame();
    // A new key is needed because covering the view has already cleared the first one; without it
    // the check after closing would prove nothing.
    ScratchCardData::TIME_KEY = "2026-01-01 10:00:01.000";
    main->CloseView();
    Frame();
    EXPECT_FALSE(ScratchCardData::TIME_KEY.has_value()) << "closed";
}

TEST_F(ScratchMainViewsTest, CoveredAndShownAgainTheCountdownAndMarqueeRunOn) {
    ScratchCardData::hourseList = {"Mia won $5.00", "Ben won 3000 points"};
    auto* main = Main();
    ASSERT_NE(main, nullptr) << Errors();
    Frames(2);
    const int before = main->remainSeconds;
    Click(Child(main, "Frame/btnInfo"));
    ASSERT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::ScratchCardRule));
    // Seven seconds are enough for the first text to run out, the pause to pass and the second
    // text to start, all while the rule view lies on top.
    engine::Engine::RunFor(7.0, 50.0);
    EXPECT_EQ(TextOf(main->textNotice), "Ben won 3000 points") << "the marquee went on under the rule view";
    Click(Child(ViewContoller::FindView(ENUM_VIEWS::ScratchCardRule), "Frame/btnOk"));
    ASSERT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::ScratchCardRule));
    ASSERT_TRUE(main->gameObject()->activeSelf());
    const float x = NoticeX(main);
    engine::Engine::RunFor(2.0, 50.0);
    EXPECT_TRUE(main->HorseRunning());
    EXPECT_LT(NoticeX(main), x);
    // 7 s under the rule view and 2 s after it make 9. A countdown that stood still while covered
    // would differ by only about 2.
    EXPECT_NEAR(before - main->remainSeconds, 9, 1);
}

TEST_F(ScratchMainViewsTest, TheRuleViewListsTheSectionsWithTheirStatesAndMarks) {
    // One section for each status, set before the view opens because its rows are built from the
    // list.
    Sections({{1, 0, ScratchStatus::TIMEOUT, {3, 1, 0}},
              {2, 8, ScratchStatus::PENDING, {2, 0, 1}},
              {3, 16, ScratchStatus::LOCKED, {3, 3, 3}}});
    auto* rule = Show<ScratchCardRule>(ENUM_VIEWS::ScratchCardRule);
    ASSERT_NE(rule, nullptr) << Errors();
    EXPECT_EQ(TextOf(rule->textTitle), LocalizeUtil::GetText("scratch_card_num", "3"));
    EXPECT_EQ(TextOf(rule->textBtn), Text("Ikonw"));
    engine::Transform* parent = rule->rowParent.Get();
    ASSERT_EQ(parent->childCount(), 3);
    struct Shown {
        std::string time, send, state;
        engine::Color colour;
        bool now, next;
    };
    // Each section sent 3 kinds * 10 = 30 cards. The first is over, and its 3 + 1 + 0 = 4 cards
    // left are shown as lost in the over colour. The second runs with 2 + 0 + 1 = 3 remaining and
    // has the "now" mark. The locked one shows no number of cards left, only that it waits, and
    // has the "next" mark.
    const std::vector<Shown> expected = {
        {"00:00", LocalizeUtil::GetText("send_card_num", "30"), LocalizeUtil::GetText("lose_card_num", "4"),
         ScratchCardRule::kOverColor, false, false},
        {"08:00", LocalizeUtil::GetText("send_card_num", "30"), LocalizeUtil::GetText("remain_card_num", "3"),
         ScratchCardRule::kOpenColor, true, false},
        {"16:00", LocalizeUtil::GetText("send_card_num", "30"), Text("wait_send"), ScratchCardRule::kOpenColor, false, true},
    };
    // Looks a label up by its path below the row and gives null when the row has no such child.
    auto text = [](engine::Transform* row, const char* path) {
        engine::Transform* t = row->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    };
    for (int i = 0; i < 3; ++i) {
        engine::Transform* row = parent->GetChild(i);
        const Shown& e = expected[static_cast<size_t>(i)];
        EXPECT_TRUE(row->gameObject()->activeSelf()) << i;
        EXPECT_EQ(text(row, "TextTime")->text, e.time) << i;
        EXPECT_EQ(text(row, "TextSendNum")->text, e.send) << i;
        EXPECT_EQ(text(row, "TextUseState")->text, e.state) << i;
        EXPECT_EQ(text(row, "TextUseState")->color, e.colour) << i;
        EXPECT_EQ(row->Find("ImageCur")->gameObject()->activeSelf(), e.now) << i;
        EXPECT_EQ(row->Find("ImageNext")->gameObject()->activeSelf(), e.next) << i;
        // A mark's label is compared only in the row that shows the mark.
        if (e.now) {
            EXPECT_EQ(text(row, "ImageCur/Text")->text, Text("now"));
        }
        if (e.next) {
            EXPECT_EQ(text(row, "ImageNext/Text")->text, Text("next"));
        }
    }
    EXPECT_EQ(ScratchCardRule::kOpenColor, engine::Color(101 / 255.0f, 91 / 255.0f, 73 / 255.0f, 1));
    EXPECT_EQ(ScratchCardRule::kOverColor, engine::Color(213 / 255.0f, 63 / 255.0f, 79 / 255.0f, 1));
}

TEST_F(ScratchMainViewsTest, TheRuleViewWithoutSectionsShowsNoRow) {
    auto* rule = Show<ScratchCardRule>(ENUM_VIEWS::ScratchCardRule);
    ASSERT_NE(rule, nullptr) << Errors();
    EXPECT_EQ(TextOf(rule->textTitle), LocalizeUtil::GetText("scratch_card_num", "0"));
    // The one child is the row of the template, which stays inactive when there is nothing to
    // list. With three sections the parent holds exactly three active rows, so the template does
    // not remain as an extra one.
    ASSERT_EQ(rule->rowParent->childCount(), 1);
    EXPECT_FALSE(rule->rowParent->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(ScratchMainViewsTest, WithdrawingMoreThanTheCashShowsMoneyNeedAndEnoughDoesNothing) {
    struct Case {
        float cash;
        int option;
        bool message;
    };
    // The pairs stand on both sides of the amounts: option 1 needs 5, so 4.99 is refused and 5.0
    // passes; option 2 refuses 9.99 and passes 10.0. Exactly the amount is enough.
    for (const Case& c : {Case{4.99f, 1, true}, Case{5.0f, 1, false}, Case{0.5f, 0, true}, Case{10.0f, 2, false},
                          Case{9.99f, 2, true}}) {
        ScratchCardData::moneyAmount = c.cash;
        auto* view = Show<ScratchCardWithdrawalView>(ENUM_VIEWS::ScratchCardWithdrawalView);
        ASSERT_NE(view, nullptr) << Errors();
        EXPECT_EQ(TextOf(view->textNumber), LocalizeUtil::GetText("Text_rmb", c.cash));
        Click(Child(view, ("Frame/Amount" + std::to_string(c.option + 1)).c_str()));
        EXPECT_EQ(view->selectIndex, c.option);
        Click(Child(view, "Frame/btnWithdraw"));
        EXPECT_EQ(Message(), c.message ? Text("money_need") : "") << c.cash << " for option " << c.option;
        // Holds for both outcomes: even with enough cash, the press neither shows a message nor
        // sends a request.
        EXPECT_EQ(Count("redeemscratch.php"), 0) << "no withdrawal request leaves the view";
        if (c.message) {
            ViewContoller::CloseView(ENUM_VIEWS::MessageTip);
            Frame();
        }
        view->CloseView();
        Frame();
    }
}

TEST_F(ScratchMainViewsTest, PickingAnOptionSelectsItAlone) {
    auto* view = Show<ScratchCardWithdrawalView>(ENUM_VIEWS::ScratchCardWithdrawalView);
    ASSERT_NE(view, nullptr) << Errors();
    ASSERT_EQ(view->imgList.size(), 3u);
    // Jumps in both directions and ends with the same option twice: a second press keeps the
    // selection and does not switch it off.
    for (int pick : {0, 2, 1, 1}) {
        Click(Child(view, ("Frame/Amount" + std::to_string(pick + 1)).c_str()));
        int selected = 0;
        for (size_t i = 0; i < 3; ++i) {
            // The selection is visible only through the sprite, so the count of selected sprites
            // shows that the former option was set back to normal.
            const bool on = view->imgList[i]->sprite == view->selected;
            selected += on;
            EXPECT_EQ(on, static_cast<int>(i) == pick) << pick;
            if (!on) {
                EXPECT_EQ(view->imgList[i]->sprite, view->normal);
            }
        }
        EXPECT_EQ(selected, 1);
        EXPECT_EQ(view->selectIndex, pick);
    }
    EXPECT_EQ(TextOf(view->money2), LocalizeUtil::GetText("Text_rmb", "5"));
}

TEST_F(ScratchMainViewsTest, TheRecordButtonHandsTheScratchRecordsToTheRecordView) {
    // The client holds a red-packet record on purpose. If the button handed over that list, the
    // record view would not be empty below.
    testsupport::InstallIdleRedPacketData()->recordList = {RecordItem{1, "2026-01-01 10:00:00", 20, "SUCCESS"}};
    auto* view = Show<ScratchCardWithdrawalView>(ENUM_VIEWS::ScratchCardWithdrawalView);
    ASSERT_NE(view, nullptr) << Errors();
    Click(Child(view, "Frame/btnRecord"));
    auto* records = Open<UIWithdrawalrRecord>(ENUM_VIEWS::WITH_DRAWAL_RECORD);
    ASSERT_NE(records, nullptr) << Errors();
    EXPECT_TRUE(records->recordList.empty()) << "no record reply yet: none, not the red-packet withdrawals";
    records->CloseView();
    Frame();

    // The list is read at each press, so the same withdrawal view hands over the new records
    // without being opened again.
    ScratchCardData::scratchRecordList = std::vector<RecordItem>{{2, "2026-01-02 09:30:00", 5, "SUCCESS"}, {3, "2026-01-01 08:00:00", 1, "FAIL"}};
    Click(Child(view, "Frame/btnRecord"));
    records = Open<UIWithdrawalrRecord>(ENUM_VIEWS::WITH_DRAWAL_RECORD);
    ASSERT_NE(records, nullptr) << Errors();
    ASSERT_EQ(records->recordList.size(), 2u);
    EXPECT_EQ(records->recordList[0].amount, 5);
}

TEST_F(ScratchMainViewsTest, TheWithdrawalShowsNewCashOnRefreshAndClosingLeavesTheMainViewAsItWas) {
    ScratchCardData::hourseList = {"Mia won $5.00"};
    ScratchCardData::moneyAmount = 1.25f;
    auto* main = Main();
    ASSERT_NE(main, nullptr) << Errors();
    // Called directly because the main view hides its withdrawal button, so there is nothing to
    // click.
    main->ClickWithdrawal();
    Frame();
    auto* view = Open<ScratchCardWithdrawalView>(ENUM_VIEWS::ScratchCardWithdrawalView);
    ASSERT_NE(view, nullptr) << Errors();
    // Changed while the view is open: the label follows only once RefreshView reaches the view.
    ScratchCardData::moneyAmount = 6.5f;
    ViewContoller::RefreshView(ENUM_VIEWS::ScratchCardWithdrawalView);
    EXPECT_EQ(TextOf(view->textNumber), LocalizeUtil::GetText("Text_rmb", 6.5f));
    // Taken just before the close, so that the checks below compare the main view with its state
    // under the withdrawal view and not with the one at its opening.
    const int seconds = main->remainSeconds;
    const std::string notice = TextOf(main->textNotice);
    Click(Child(view, "btnClose"));
    ASSERT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::ScratchCardWithdrawalView));
    ASSERT_TRUE(main->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(main->textNotice), notice);
    EXPECT_NEAR(main->remainSeconds, seconds, 1);
    EXPECT_FALSE(main->ButtonWithdrawal->activeSelf()) << "the refresh shows nothing new";
}

TEST_F(ScratchMainViewsTest, TheRankViewsCloseBackToTheMainViewUnchanged) {
    for (bool chinese : {false, true}) {
        RedPacketData::SetChineseRedPacket(chinese);
        auto* main = Main();
        ASSERT_NE(main, nullptr) << Errors();
        main->ClickRank();
        Frame();
        // ClickRank picks one of two views by the mode. Looking for the exact id also shows that
        // the mode set above took effect.
        const ENUM_VIEWS id = chinese ? ENUM_VIEWS::ScratchCardRankView2 : ENUM_VIEWS::ScratchCardRankView;
        UIBaseView* rank = ViewContoller::FindView(id);
        ASSERT_NE(rank, nullptr) << chinese << Errors();
        Click(Child(rank, "btnClose"));
        EXPECT_FALSE(ViewContoller::IsContainView(id));
        EXPECT_TRUE(main->gameObject()->activeSelf());
        EXPECT_FALSE(main->ButtonRank->activeSelf());
        main->CloseView();
        Frame();
    }
}

}  // namespace
