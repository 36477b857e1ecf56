// The overseas cash-out screens driven through the event system over the shipped templates:
// the amount frames and their colours, the exchanged marks by the server's option table, the
// ticket offer, the balance, the withdraw button's refusals and the form it opens; the e-mail
// form's marks, hint and OK; the records view with rows and without.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "redpacket/CashOutView.h"
#include "redpacket/OverSeasCashView.h"
#include "redpacket/RechargeCell.h"
#include "redpacket/UIWithdrawalrRecord.h"
#include "tests/support/IdleRedPacketData.h"
#include "tests/ui/ViewLayerFixture.h"

namespace {

// Each test sets the server's data first and opens the view after it, since the views are checked
// against the data present at opening.
class CashOutViewsTest : public ViewLayerTest {
protected:
    void SetUp() override {
        ViewLayerTest::SetUp();
        data = testsupport::InstallIdleRedPacketData();
        Offer({{1, 1}, {2, 1}, {3, 1}});
        // Shown as 105.00, since 10000 points make one dollar; it covers the first amount of
        // 1000000 points but not the second.
        data->score = 1050000;
    }
    void TearDown() override {
        testsupport::RemoveIdleRedPacketData();
        ViewLayerTest::TearDown();
    }
    // The server's table: option id and count left, at the shipped amounts.
    void Offer(const std::vector<std::pair<int, int>>& options) {
        // Emptied first, so an id left out of the list is missing from the table, which is not the
        // same as one with a count of 0.
        data->redpacketData.clear();
        for (auto [id, count] : options)
            data->redpacketData[id] = ModelRedPacketItem(id, id * 100.0, id * 1000000, count, 0);
    }
    // Returns null when the view is absent or of another class; callers assert on it before use.
    // The frame lets the new view start up.
    OverSeasCashView* OpenCash() {
        layer->CreateView(ENUM_VIEWS::WITH_DRAWAL);
        Frame();
        return dynamic_cast<OverSeasCashView*>(ViewContoller::FindView(ENUM_VIEWS::WITH_DRAWAL));
    }
    // The defaults are what the cash-out view passes for its first amount and its first method.
    CashOutView* OpenForm(int index = 1, int way = 3) {
        layer->CreateView(ENUM_VIEWS::ExchangeAmazon, ViewParams{{"index", index}, {"way", way}});
        Frame();
        return dynamic_cast<CashOutView*>(ViewContoller::FindView(ENUM_VIEWS::ExchangeAmazon));
    }
    // Types into the field through the pointer and the keyboard, then ends the entry.
    void Type(engine::InputField* field, const std::string& text) {
        Click(field->gameObject());
        // Each backspace in front removes a character already there, one for every byte of the old
        // text, so the field ends up with the new text alone.
        engine::Input::QueueText(std::string(field->text().size(), '\b') + text);
        Frame();
        // Sent in a frame of its own, after the text has arrived; it ends the entry.
        engine::Input::QueueText("\n");
        Frame();
    }
    // The log lines pile up through a whole test, so callers compare counts from before and after,
    // or look for a line that can occur once.
    int LinesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    static std::string SpriteOf(const engine::Ref<engine::Image>& img) {
        // A missing image or sprite gives a readable name, so the check fails with a message and
        // not with a null access.
        return img && img->sprite ? img->sprite->name : "<none>";
    }
    // Colour channels run from 0 to 1 and the constants from 0 to 255, so the channels are scaled
    // up and may differ by less than half a step.
    static bool Near(const engine::Color& c, const float (&rgb)[3]) {
        return std::abs(c.r * 255 - rgb[0]) < 0.5f && std::abs(c.g * 255 - rgb[1]) < 0.5f &&
               std::abs(c.b * 255 - rgb[2]) < 0.5f;
    }
    // Looks at the whole hierarchy: an active object under a hidden parent does not count as
    // shown, and neither does a null one.
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }

    RedPacketData* data = nullptr;
};

}  // namespace

TEST_F(CashOutViewsTest, AmountFramesShowTheShippedTableAndTheChosenOneInItsColours) {
    OverSeasCashView* view = OpenCash();
    ASSERT_NE(view, nullptr) << Errors();
    ASSERT_EQ(view->imgSelectList.size(), 3u);
    EXPECT_EQ(view->labTitle->text, LocalizeUtil::GetText("description_3"));
    const char* amounts[] = {"100", "200", "300"};
    const char* points[] = {"1000000", "2000000", "3000000"};
    // The order makes the selection move both forwards and backwards.
    for (int chosen : {0, 2, 1}) {
        Click(view->imgSelectList[chosen]->gameObject());
        EXPECT_EQ(view->curSelected, chosen);
        for (int i = 0; i < 3; ++i) {
            // All three frames are checked after every click, so the one chosen before must have
            // gone back to its normal picture and colours.
            const bool on = i == chosen;
            EXPECT_EQ(SpriteOf(view->imgSelectList[i]), on ? "option_select" : "option_normal") << chosen << " " << i;
            EXPECT_TRUE(Near(view->labMoneyList[i]->color, on ? OverSeasCashView::kSelectedRgb : OverSeasCashView::kNormalRgb));
            EXPECT_TRUE(Near(view->labCondList[i]->color, on ? OverSeasCashView::kSelectedRgb : OverSeasCashView::kNormalRgb));
            EXPECT_EQ(view->labMoneyList[i]->text, LocalizeUtil::GetText("dollars_num", amounts[i]));
            EXPECT_EQ(view->labCondList[i]->text, LocalizeUtil::GetText("need_point", points[i]));
        }
    }
    // The two methods: the frame follows the press.
    for (int m : {1, 0}) {
        Click(view->methodImgList[m]->gameObject());
        EXPECT_EQ(SpriteOf(view->methodImgList[m]), "method_select");
        EXPECT_EQ(SpriteOf(view->methodImgList[1 - m]), "method_normal");
        // Method 0 stands for type 3 and method 1 for type 4. The withdraw test expects the same
        // numbers as the form's way.
        EXPECT_EQ(view->withdrwalType, m == 0 ? 3 : 4);
    }
}

TEST_F(CashOutViewsTest, MarksTicketOfferAndBalanceFollowTheServersTable) {
    // A mark means the option cannot be taken any more: it is missing from the table or its count
    // is 0. In the third case option 1 has count 0 and option 3 is absent, so both are marked and
    // option 2 is not. The ticket offer appears in the one case that lists id 20. The balance is
    // the score divided by 10000 and rounded to two places: 1234567 gives 123.46, and 99 gives
    // 0.01.
    struct Case {
        std::vector<std::pair<int, int>> offered;
        int score;
        std::vector<bool> marks;
        bool ticket;
        const char* balance;
    };
    const Case cases[] = {
        {{{1, 1}, {2, 1}, {3, 1}}, 1234567, {false, false, false}, false, "123.46"},
        {{{1, 1}, {3, 2}, {20, 1}}, 1050000, {false, true, false}, true, "105.00"},
        {{{1, 0}, {2, 1}}, 0, {true, false, true}, false, "0.00"},
        {{}, 99, {true, true, true}, false, "0.01"},
    };
    for (const Case& c : cases) {
        // The table and the score change before the view is opened again, because the view takes
        // them in as it opens.
        Offer(c.offered);
        data->score = c.score;
        OverSeasCashView* view = OpenCash();
        ASSERT_NE(view, nullptr) << Errors();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Shown(view->exchargeLabList[i]), c.marks[i]) << c.balance << " " << i;
        EXPECT_EQ(Shown(view->ticketGetObj), c.ticket) << c.balance;
        // The tip's text is the same in every case, also when the offer itself is hidden.
        EXPECT_EQ(view->labTicketTip->text, LocalizeUtil::GetText("cash_more", std::vector<std::string>{"200", "10"}));
        EXPECT_EQ(view->labMyScoreValue->text, LocalizeUtil::GetText("dollars_num", c.balance));
        view->CloseView();
        Frame();
    }
}

TEST_F(CashOutViewsTest, WithdrawRefusesAMissingOrShortOptionAndOpensTheFormWithTheMethodsWay) {
    // The frame is counted from 0, while the form gets the option id counted from 1. For the
    // second option 1999999 points are one too few and exactly 2000000 are enough; the two cases
    // before that have plenty of points and fail on the option itself.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> offered;
        int score;
        int option;  // 0-based frame
        int method;
        int way;  // 0: refused
    };
    const Case cases[] = {
        {"missing", {{1, 1}, {3, 1}}, 5000000, 1, 0, 0},
        {"used up", {{1, 1}, {2, 0}}, 5000000, 1, 0, 0},
        {"short", {{1, 1}, {2, 1}}, 1999999, 1, 0, 0},
        {"method 1", {{1, 1}, {2, 1}}, 2000000, 1, 1, 4},
        {"method 0", {{1, 1}}, 1000000, 0, 0, 3},
    };
    // The refusal is recognised by its line in the log, made from the localised text and the font
    // size of the tip.
    const std::string refusal = "content=" + LocalizeUtil::GetText("Text_exchange_reason_enough") + " font=30";
    for (const Case& c : cases) {
        Offer(c.offered);
        data->score = c.score;
        OverSeasCashView* view = OpenCash();
        ASSERT_NE(view, nullptr) << Errors();
        Click(view->imgSelectList[c.option]->gameObject());
        Click(view->methodImgList[c.method]->gameObject());
        // Three cases are refused with the same line, so each must add exactly one to the count
        // taken here.
        const int refused = LinesWith(refusal);
        Click(view->btnWithdrawal->gameObject());
        CashOutView* form = dynamic_cast<CashOutView*>(ViewContoller::FindView(ENUM_VIEWS::ExchangeAmazon));
        if (c.way == 0) {
            EXPECT_EQ(LinesWith(refusal), refused + 1) << c.name;
            EXPECT_EQ(form, nullptr) << c.name;
            // The tip is closed so that the next case starts without it on top of the cash-out
            // view.
            ViewContoller::CloseView(ENUM_VIEWS::MessageTip);
        } else {
            ASSERT_NE(form, nullptr) << c.name << Errors();
            EXPECT_EQ(form->way, c.way) << c.name;
            EXPECT_EQ(form->index, c.option + 1) << c.name;
            // The accepted cases log different lines, index=2 with way=4 and index=1 with way=3,
            // so a total of one holds for each although the log is never emptied.
            EXPECT_EQ(LinesWith("ViewContoller.CreateView 44 index=" + std::to_string(c.option + 1) +
                                " way=" + std::to_string(c.way)),
                      1)
                << c.name;
            EXPECT_FALSE(Shown(view)) << "the form hides the cash-out view";
            // The form goes first, then the cash-out view it was hiding, so the next case opens on
            // an empty layer.
            form->CloseView();
        }
        Frame();
        view->CloseView();
        Frame();
    }
}

TEST_F(CashOutViewsTest, TheMailFormMarksEachFieldAndEnablesOkOnlyForTwoEqualValidAddresses) {
    // The hint is for two valid addresses that differ, so an invalid or empty field is reported by
    // its mark alone. OK needs both marks and equality.
    struct Case {
        const char* first;
        const char* second;
        bool valid1, valid2, hint, ok;
    };
    // Spaces around an address are ignored. The last part of the domain may have 2 to 5 letters:
    // "c" is too short, "abcde" passes and "abcdef" is too long. A plus sign or a dot right before
    // the @ makes the address invalid, and a non-ASCII letter in the domain is accepted.
    const Case cases[] = {
        {"ann.lee@mail.example.com", "ann.lee@mail.example.com", true, true, false, true},
        {"  ann.lee@mail.example.com ", "ann.lee@mail.example.com", true, true, false, true},
        {"ann@mail.c", "ann@mail.c", false, false, false, false},
        {"ann@mail.abcdef", "ann@mail.abcdef", false, false, false, false},
        {"ann@mail.abcde", "ann@mail.abcde", true, true, false, true},
        {"ann+news@mail.com", "ann+news@mail.com", false, false, false, false},
        {"ann@straße.example.de", "ann@straße.example.de", true, true, false, true},
        {"ann@mail.com", "bob@mail.com", true, true, true, false},
        {"ann@mail.com", "", true, false, false, false},
        {"", "", false, false, false, false},
        {"ann.@mail.com", "ann.@mail.com", false, false, false, false},
    };
    for (const Case& c : cases) {
        // A new form for each case, so no text, mark or hint is left over from the last one.
        CashOutView* form = OpenForm();
        ASSERT_NE(form, nullptr) << Errors();
        EXPECT_EQ(form->labTitle->text, LocalizeUtil::GetDescByID(44));
        EXPECT_FALSE(form->btnOk->interactable) << "grey until both are typed";
        Type(form->inputField1.Get(), c.first);
        Type(form->inputField2.Get(), c.second);
        const std::string label = std::string(c.first) + " | " + c.second;
        EXPECT_EQ(SpriteOf(form->inputLab1), c.valid1 ? "mark_valid" : "mark_invalid") << label;
        EXPECT_EQ(SpriteOf(form->inputLab2), c.valid2 ? "mark_valid" : "mark_invalid") << label;
        // The marks appear once an entry has ended, even when nothing was typed; an empty field
        // gets the invalid mark and not a hidden one.
        EXPECT_TRUE(Shown(form->inputLab1.Get()) && Shown(form->inputLab2.Get())) << label;
        EXPECT_EQ(Shown(form->TextResult.Get()), c.hint) << label;
        EXPECT_EQ(form->btnOk->interactable, c.ok) << label;
        form->CloseView();
        Frame();
    }
    // The check is also called directly, because bytes that are not valid text are awkward to type
    // through a field.
    EXPECT_TRUE(CashOutView::IsMail("ann.lee@mail.example.com"));
    EXPECT_FALSE(CashOutView::IsMail(std::string("ann@mail.\xff\xfe", 12))) << "no UTF-8: no address";
}

TEST_F(CashOutViewsTest, TheRecordsViewListsEachRecordInOrderUnderItsCaptions) {
    // The data covers whole and broken amounts, an empty time, and four spellings of the state.
    data->recordList = {{0, "2026-12-20 18:42:07", 300, "SUCCESS"},
                        {0, "2026-12-02 09:15:31", 1.5f, "FAIL"},
                        {0, "", 0.3f, "fail"},
                        {0, "2026-11-18 21:03:56", 100, ""}};
    layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
    Frame();
    auto* view = dynamic_cast<UIWithdrawalrRecord*>(ViewContoller::FindView(ENUM_VIEWS::WITH_DRAWAL_RECORD));
    ASSERT_NE(view, nullptr) << Errors();
    EXPECT_EQ(view->labTitle->text, LocalizeUtil::GetDescByID(4));
    EXPECT_EQ(view->labTime->text, LocalizeUtil::GetText("exchange_time"));
    EXPECT_EQ(view->labNum->text, LocalizeUtil::GetText("exchange_num"));
    EXPECT_EQ(view->labState->text, LocalizeUtil::GetText("exchange_state"));
    // The cell in the template is copied for each record and must stay hidden itself.
    EXPECT_FALSE(view->itemCell->activeSelf());
    std::vector<RechargeCell*> rows;
    // The container holds the hidden template next to the rows, so inactive children are skipped;
    // the remaining cells come in the order of the records.
    for (int i = 0; i < view->cellCotainer->childCount(); ++i) {
        engine::GameObject* row = view->cellCotainer->GetChild(i)->gameObject();
        if (row->activeSelf())
            if (auto* cell = row->GetComponent<RechargeCell>()) rows.push_back(cell);
    }
    ASSERT_EQ(rows.size(), 4u);
    const std::string ok = LocalizeUtil::GetText("Text_record_state_success");
    const std::string failed = LocalizeUtil::GetText("Text_record_state_fail");
    struct Row {
        const char* time;
        const char* amount;
        std::string state;
    };
    // Just the exact text "FAIL" reads as failed; "fail" in lower case and an empty state are both
    // shown as success. Amounts drop needless decimals, so 300 stays "300" and 1.5 stays "1.5".
    const Row wanted[] = {{"2026-12-20 18:42:07", "300", ok}, {"2026-12-02 09:15:31", "1.5", failed},
                          {"", "0.3", ok}, {"2026-11-18 21:03:56", "100", ok}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]->labTime->text, wanted[i].time) << i;
        EXPECT_EQ(rows[i]->labNum->text, LocalizeUtil::GetText("Text_rmb", wanted[i].amount)) << i;
        EXPECT_EQ(rows[i]->labState->text, wanted[i].state) << i;
    }
    // The list as it was when opened.
    data->recordList.clear();
    // A frame passes with the source list emptied, and the row keeps its text: rows are filled at
    // opening and do not follow the data afterwards.
    Frame();
    EXPECT_EQ(rows[0]->labTime->text, "2026-12-20 18:42:07");
}

TEST_F(CashOutViewsTest, AnEmptyRecordListShowsOnlyTheCaptionsAndAGivenListWins) {
    data->recordList.clear();
    layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
    Frame();
    auto* view = dynamic_cast<UIWithdrawalrRecord*>(ViewContoller::FindView(ENUM_VIEWS::WITH_DRAWAL_RECORD));
    ASSERT_NE(view, nullptr) << Errors();
    EXPECT_TRUE(Shown(view->labTime.Get()));
    EXPECT_EQ(view->cellCotainer->childCount(), 1) << "the hidden template only";
    EXPECT_FALSE(view->itemCell->activeSelf());
    view->CloseView();
    // Lets the close finish, so that the later search finds the new view and not the one just
    // closed.
    Frame();

    // A record that must not appear: the list handed over in the parameters replaces the shared
    // one and is not added to it.
    data->recordList = {{0, "mine", 1, "SUCCESS"}};
    layer->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD,
                      ViewParams{{"RecordItemList", std::vector<RecordItem>{{0, "scratch", 2, "FAIL"}, {0, "b", 3, ""}}}});
    Frame();
    view = dynamic_cast<UIWithdrawalrRecord*>(ViewContoller::FindView(ENUM_VIEWS::WITH_DRAWAL_RECORD));
    ASSERT_NE(view, nullptr) << Errors();
    ASSERT_EQ(view->recordList.size(), 2u);
    // Two rows and the hidden template make three children. The template is child 0, so the first
    // record is read from child 1.
    EXPECT_EQ(view->cellCotainer->childCount(), 3);
    EXPECT_EQ(view->cellCotainer->GetChild(1)->gameObject()->GetComponent<RechargeCell>()->labTime->text, "scratch");
}
