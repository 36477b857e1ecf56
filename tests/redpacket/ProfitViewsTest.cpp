// The dividend mine's views in the Chinese mode, pressed through the event system against the
// local reward server in-process: the progress text and fill, the merge tip, the spin and its
// one request, the ranking rows, the bind message, the amount sent, the inert buttons; and the
// daily claim, the point claim, the merge and the withdrawal each taking effect once, also when
// their reply is lost and after the client starts again on the same device.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/AsyncImageDownload.h"
#include "core/LocalizeUtil.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gallery/PopupGallery.h"
#include "monetization/WechatManager.h"
#include "redpacket/ProfitDataMgr.h"
#include "redpacket/ProfitViews.h"
#include "screens/views/UIMessageTip.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/redpacket/ChineseViewsFixture.h"
#include "tests/support/ScreenRect.h"

namespace {

// Drives the dividend mine's views as a player would and compares what the screen, the store and
// the local server hold afterwards. The base class supplies the steps: Player logs in, Show opens
// a view, Click taps it, and Settle or Advance lets requests and animations run before the checks.
// ProfitFlowTest runs each money flow twice, with the reply received and with it lost, and reads
// the result from the server as well as from ProfitDataMgr. Restart ends the client and clears the
// compared store fields, so the next Player call starts with what the server remembers.
class ProfitViewsTest : public ChineseViewsTest {
protected:
    // Logged in on the local server; `bound`: the device has a WeChat account there.
    RedPacketData* Player(bool bound) {
        if (bound) server_->Switches().SetWechatAccount({"u-ann", "Ann", "http://127.0.0.1:9/ann.png", "o-ann"});
        RedPacketData* client = LoggedIn();
        EXPECT_TRUE(client->IsLogin());
        EXPECT_EQ(RedPacketData::GetIsBindAccount(), bound);
        return client;
    }
    // Finds the player by the client's device and dereferences the result, so the player must
    // already exist on the server.
    int64_t PlayerId(const RedPacketData& client) { return server_->Store()->FindByDevice(client.deviceID)->playerId; }
    std::string ServerValue(const RedPacketData& client, const char* key) {
        return server_->Store()->GetValue(PlayerId(client), key).value_or("");
    }
    void SetServerValue(const RedPacketData& client, const char* key, const std::string& value) {
        ASSERT_TRUE(server_->Store()->SetValue(PlayerId(client), key, value));
    }
    static std::string Today() { return rewardserver::ServerTimeText(std::chrono::system_clock::now()).substr(0, 10); }
    // The daily prize taken already, so that the other flows' fragments stay as set.
    void DailyTaken(const RedPacketData& client) { SetServerValue(client, "profit.dailyClaimDay", Today()); }

    static ViewContoller* Layer() { return ViewContoller::_instance.Get(); }
    template <class T>
    static T* Open(ENUM_VIEWS id) {
        // Gives nullptr when the view is not open or is of another class, which the flows use to
        // ask whether a view has opened.
        return dynamic_cast<T*>(ViewContoller::FindView(id));
    }
    template <class T>
    T* Show(ENUM_VIEWS id) {
        Layer()->CreateView(id);
        Frame();
        return Open<T>(id);
    }
    // Fifty frames make a second of engine time, so the frame counts below convert at 0.02 s each.
    static void Frame() { engine::Engine::RunFrame(1.0 / 50.0); }
    // Unlike a direct call of a handler, a tap can be stopped by a button that is not
    // interactable.
    static void Click(engine::GameObject* go) { testsupport::TapCentre(go, Frame); }
    static bool AnyTextShows(const std::string& text) {
        for (engine::Text* t : engine::Object::FindObjectsOfType<engine::Text>())
            if (t->text == text) return true;
        return false;
    }
    // Presses merge and plays the spin to its end; `before` runs just before the spin ends
    // (the session's own requests of the first seconds are done by then).
    void Merge(ProfitCompoundView* merge, const std::function<void()>& before = nullptr) {
        Click(merge->compoundBtn->gameObject());
        // The two advances add up to 0.1 s past the end of the spin, so that the request has gone
        // out on return.
        Advance(ProfitCompoundView::kSpinSeconds - 0.2);
        if (before) before();
        Advance(0.3);
    }
    static void Restart(RedPacketData* client) {
        for (ENUM_VIEWS id : {ENUM_VIEWS::ProfitGain, ENUM_VIEWS::ProfitCompound, ENUM_VIEWS::ProfitWithdraw,
                              ENUM_VIEWS::ProfitMain, ENUM_VIEWS::MessageTip})
            while (ViewContoller::IsContainView(id)) {
                ViewContoller::CloseView(id);
                Frame();
            }
        // The caller's pointer is dead from here on; the client to use next is the one the
        // following Player call returns. The frame after it has zero length, so the clock does not
        // move.
        engine::Object::Destroy(client->gameObject());
        engine::Engine::RunFrame(0.0);
        // The store forgets too, so that what the new run shows comes from the server.
        ProfitDataMgr& p = ProfitDataMgr::getInstance();
        // Only these four fields are cleared. A flow that compares another field after the restart
        // has to reset it here too, or it may see the value of the first run.
        p.totalPoint = 0;
        p.amount = 0;
        p.isPointClaimed = false;
        p.pieceList.clear();
    }
};

TEST_F(ProfitViewsTest, TheMainViewShowsTheProgressAndFillsWithEveryReply) {
    RedPacketData* client = Player(false);
    Answer("getrankinglist.php", {{"result", "none"}});
    AnswerOnce("getbonusdata.php", {{"result", "success"}, {"activeProgress", 0.5}, {"platformGains", 1280.5},
                                    {"totalPlatformGains", 36500}, {"gainsPerPoint", 0.35}, {"totalPoint", 12},
                                    {"todayProduceCount", 1}, {"preProduceCount", 11}});
    auto* main = Show<ProfitMainView>(ENUM_VIEWS::ProfitMain);
    ASSERT_NE(main, nullptr);
    Settle();
    EXPECT_EQ(Count("getbonusdata.php"), 1) << "asked when shown";
    EXPECT_EQ(main->proValue->text, "已完成50%");
    EXPECT_FLOAT_EQ(main->proImg->fillAmount, 0.5f);
    EXPECT_EQ(main->profitYday->text, "1280.5");
    EXPECT_EQ(main->profitAverage->text, "0.35");
    EXPECT_EQ(main->countTotal->text, "12");
    EXPECT_EQ(main->countDelay->text, "11");
    EXPECT_EQ(main->proValue->font, "CJK");

    // A refused request leaves the values; a later reply refreshes the open view.
    AnswerOnce("getbonusdata.php", {{"result", "error"}, {"activeProgress", 0.9}});
    client->SendGetBonusRequest();
    Settle();
    EXPECT_EQ(main->proValue->text, "已完成50%");
    AnswerOnce("getbonusdata.php", {{"result", "success"}, {"activeProgress", 0.75}});
    client->SendGetBonusRequest();
    Settle();
    EXPECT_EQ(main->proValue->text, "已完成75%");
    EXPECT_FLOAT_EQ(main->proImg->fillAmount, 0.75f);

    // Covered, it stops following the store and asks again when shown again.
    Layer()->CreateView(ENUM_VIEWS::ProfitDetails);
    Frame();
    // The store is changed directly and the refresh raised by hand. The covered view must not
    // react, so the text stays at 75% and does not drop to 10%.
    ProfitDataMgr::getInstance().activeProgress = 0.1f;
    ProfitDataMgr::getInstance().ViewRefresh.Raise();
    EXPECT_EQ(main->proValue->text, "已完成75%");
    // Scripted before the cover is closed, because the main view sends its request when it is
    // shown again.
    Answer("getbonusdata.php", {{"result", "success"}, {"activeProgress", 0.25}});
    ViewContoller::CloseView(ENUM_VIEWS::ProfitDetails);
    Frame();
    Settle();
    // Four requests: the first showing, the refused one, the one with 0.75 and the second showing.
    EXPECT_EQ(Count("getbonusdata.php"), 4);
    EXPECT_EQ(main->proValue->text, "已完成25%");
}

TEST_F(ProfitViewsTest, TheMergeShowsEachKindAndTheTipWhenOneIsShort) {
    Player(false);
    struct Case {
        const char* name;
        std::map<int, int> pieces;
    };
    const Case cases[] = {{"four kinds of many", {{1, 40}, {2, 40}, {3, 40}, {5, 40}}},
                          {"five kinds, one at 5", {{1, 6}, {2, 6}, {3, 5}, {4, 6}, {5, 6}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfitDataMgr::getInstance().pieceList = c.pieces;
        auto* merge = Show<ProfitCompoundView>(ENUM_VIEWS::ProfitCompound);
        ASSERT_NE(merge, nullptr);
        ASSERT_EQ(merge->countTexts.size(), 5u);
        // Slots are matched by their type, not by their position. A kind without an entry shows x0
        // and hides its picture, as kind 4 does in the first case.
        for (const auto& slot : merge->countTexts) {
            auto it = c.pieces.find(slot->type);
            EXPECT_EQ(slot->text->text, it == c.pieces.end() ? "x0" : "x" + std::to_string(it->second)) << slot->type;
            EXPECT_EQ(slot->img->gameObject()->activeSelf(), it != c.pieces.end()) << slot->type;
        }
        Click(merge->compoundBtn->gameObject());
        EXPECT_TRUE(AnyTextShows(ProfitCompoundView::kMergeTip));
        EXPECT_FALSE(merge->Spinning());
        // Waits longer than a whole spin lasts, so a request held back until the spin's end would
        // be counted.
        Advance(4);
        EXPECT_EQ(Count("createbonuspiece.php"), 0);
        merge->CloseView();
        Frame();
    }
}

TEST_F(ProfitViewsTest, TheMergeSpins1800DegreesIn3SecondsThenSendsOneRequest) {
    Player(false);
    ProfitDataMgr::getInstance().pieceList = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 7}};
    Answer("createbonuspiece.php", {{"result", "success"}, {"type", 4}, {"pieceList", nlohmann::json::array()}});
    auto* merge = Show<ProfitCompoundView>(ENUM_VIEWS::ProfitCompound);
    ASSERT_NE(merge, nullptr);
    engine::Transform* bg = merge->bgImg->transform();
    Click(merge->compoundBtn->gameObject());
    ASSERT_TRUE(merge->Spinning());
    // The turn summed frame by frame: each step is well below half a turn.
    double turned = 0, last = bg->localEulerAngles().z;
    auto step = [&] {
        Frame();
        double now = bg->localEulerAngles().z, d = now - last;
        // The angle starts again at 0 after 360, so each difference is brought to the nearest way
        // round. From 350 to 2 degrees d is -348, rounds to -1 turn and becomes 12, which is also
        // the average step of 1800 degrees over 150 frames. A step of more than half a turn would
        // be counted wrong.
        d -= 360.0 * std::round(d / 360.0);
        turned += d;
        last = now;
    };
    // 140 frames are 2.8 s, just short of the 3 s spin; the 20 after the second press carry it
    // past the end.
    for (int i = 0; i < 140; ++i) step();
    EXPECT_EQ(Count("createbonuspiece.php"), 0) << "nothing before the spin ends";
    EXPECT_FALSE(merge->compoundBtn->interactable);
    Click(merge->compoundBtn->gameObject());
    for (int i = 0; i < 20; ++i) step();
    Settle();
    // The tap that starts the spin may run frames before the first angle is read, and their turn
    // is missing from the sum; 40 degrees allow for about three frames of 12.
    EXPECT_NEAR(turned, ProfitCompoundView::kSpinDegrees, 40.0);
    EXPECT_EQ(Count("createbonuspiece.php"), 1) << "one request, the press during the spin sent nothing";
    EXPECT_EQ(ReceivedOf("createbonuspiece.php")[0].body["createPiece"], false);
    auto* gain = Open<ProfitGainView>(ENUM_VIEWS::ProfitGain);
    ASSERT_NE(gain, nullptr) << "the reply's type opens the gained view";
    ASSERT_NE(gain->mineImg->sprite, nullptr);
    EXPECT_NE(gain->mineImg->sprite->name.find("profit_fragment_4"), std::string::npos);
    EXPECT_NE(gain->titleImg->sprite->name.find("fragment_title_4"), std::string::npos);
}

TEST_F(ProfitViewsTest, TheRankingAddsOneRowPerFrameWithMedalsAndTheOwnRow) {
    RedPacketData* client = Player(false);
    client->_urlPrefix = "http://127.0.0.1:9/";
    // The pictures are in the memory cache: the row shows the one of the resolved URL.
    auto relative = engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
    AsyncImageDownload::Instance()->m_dicHeadSpr[AsyncImageDownload::UrlKey("http://127.0.0.1:9/head/7.png")] = relative;
    // The places are 1 to 4 and then 6. The rows stop at the missing 5, so the last entry gets
    // none.
    ASSERT_TRUE(ProfitDataMgr::getInstance().AnalysisRank(*ReplyMap::Parse(R"({"rankingList":[
        {"ranking":1,"nickname":"<b>甲</b>","score":90,"headImgUrl":"head/7.png"},{"ranking":2,"nickname":"乙","score":40},
        {"ranking":3,"nickname":"丙","score":20},{"ranking":4,"nickname":"丁","score":10},{"ranking":6,"nickname":"戊"}]})"),
                                                           RANKINGTYPE_POINT));
    auto* rank = Show<ProfitRankView>(ENUM_VIEWS::ProfitRank);
    ASSERT_NE(rank, nullptr);
    // Show has already run a frame, so the count is taken as found and only the growth in the next
    // frame is checked.
    const size_t first = rank->cellList.size();
    EXPECT_GE(first, 1u);
    Frame();
    EXPECT_EQ(rank->cellList.size(), first + 1) << "one row per frame";
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(rank->cellList.size(), 4u) << "up to the first missing place";
    for (size_t i = 0; i < 4; ++i) {
        auto* row = rank->cellList[i]->GetComponent<ProfitRankCellView>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->rankText->text, std::to_string(i + 1));
        EXPECT_EQ(row->lvText->text, "LV.30");
        EXPECT_EQ(row->rankImg->gameObject()->activeSelf(), i < 3) << i;
        if (i < 3) {
            EXPECT_NE(row->rankImg->sprite->name.find("rank_" + std::to_string(i + 1)), std::string::npos);
        }
    }
    auto* top = rank->cellList[0]->GetComponent<ProfitRankCellView>();
    EXPECT_EQ(top->nameText->text, "<b>甲</b>");
    EXPECT_FALSE(top->nameText->supportRichText) << "names are plain text";
    EXPECT_EQ(top->countText->text, "分红矿+90");
    EXPECT_EQ(top->headImg->sprite, relative);
    ProfitRankCellView* mine = rank->myRankCell.Get();
    // The reply names no own place, so the row falls back to the store's defaults of place 999 and
    // level 100.
    EXPECT_EQ(mine->rankText->text, "999");
    EXPECT_EQ(mine->lvText->text, "LV.100");
    EXPECT_FALSE(mine->rankImg->gameObject()->activeSelf());
}

TEST_F(ProfitViewsTest, WithdrawingUnboundShowsTheBindMessageWhoseOkOpensTheGuide) {
    Player(false);
    auto* withdraw = Show<ProfitWithdrawView>(ENUM_VIEWS::ProfitWithdraw);
    ASSERT_NE(withdraw, nullptr);
    Click(withdraw->withdrawBtn->gameObject());
    auto* message = Open<UIMessageTip>(ENUM_VIEWS::MessageTip);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textTitle->text, LocalizeUtil::GetText("Text_bind_tip"));
    EXPECT_EQ(message->textMessage->text, LocalizeUtil::GetText("Text_bind_content"));
    Click(message->textbtn->transform()->parent()->gameObject());
    Frame();
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::RedGuide));
    Settle();
    EXPECT_EQ(Count("redeembonus.php"), 0);
}

TEST_F(ProfitViewsTest, AnUnchosenAmountSendsType1AndASecondPressSendsNothing) {
    RedPacketData* client = Player(true);
    SetServerValue(*client, "profit.amount", "50");
    auto* withdraw = Show<ProfitWithdrawView>(ENUM_VIEWS::ProfitWithdraw);
    ASSERT_NE(withdraw, nullptr);
    Click(withdraw->withdrawBtn->gameObject());
    ASSERT_TRUE(client->RedeemBonusPending());
    // Called directly, so the button's own state cannot stop it: the pending withdrawal has to.
    withdraw->WithdrawClick();
    Settle();
    ASSERT_EQ(Count("redeembonus.php"), 1);
    EXPECT_EQ(ReceivedOf("redeembonus.php")[0].body["type"], 1) << "REDEEMBONUSTYPE_AMOUNT20";
    // 50 less the 20 of type 1, deducted once for the two presses.
    EXPECT_EQ(ServerValue(*client, "profit.amount"), "30.0");
    Frame();
    EXPECT_TRUE(withdraw->withdrawBtn->interactable);
    EXPECT_EQ(withdraw->valueText->text, "可提现余额（元）：0") << "the text keeps its value until shown again";
}

// ---- each money flow once ----

struct FlowCase {
    // Becomes the end of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    bool lost;  // the server applies it and the reply is lost
};

// Each flow runs once per FlowCase, and the same money result is expected from both. A lost reply
// differs only in the extra profit request and in the view the reply would have opened.
class ProfitFlowTest : public ProfitViewsTest, public ::testing::WithParamInterface<FlowCase> {
protected:
    void LoseNextReply() {
        // The switch hits the next request the server gets, so nothing else may be sent between
        // this call and the request under test. The count is noted at the same moment, as the base
        // for AskedAgainIfLost.
        if (GetParam().lost) server_->Switches().ApplyThenFailNext(1);
        bonusAsked_ = Count("getbonusdata.php");
    }
    // Only a lost reply asks for the profit data in its place.
    void AskedAgainIfLost() { EXPECT_EQ(Count("getbonusdata.php") > bonusAsked_, GetParam().lost); }
    int bonusAsked_ = 0;
};

TEST_P(ProfitFlowTest, TheDailyClaimPaysOnce) {
    RedPacketData* client = Player(false);
    // The claim raises kind 2 from 1 to 2. The progress of 0.2 keeps the automatic point claim out
    // of this flow.
    server_->Switches().SetProfitState({0.2, {{1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}});
    LoseNextReply();
    client->SendClaimBonusRequest();
    Settle();
    AskedAgainIfLost();
    EXPECT_EQ(Count("claimdailybonusprize.php"), 1);
    EXPECT_EQ(ServerValue(*client, "profit.pieces"), R"({"1":2,"2":2,"3":1,"4":1,"5":1})") << "one fragment";
    EXPECT_EQ(ProfitDataMgr::getInstance().pieceList[2], 2) << "the store shows the server's state";
    EXPECT_FALSE(client->ClaimBonusPending());
    // This second claim does reach the server, which is why the count after the restart is 2, both
    // from the first run.
    client->SendClaimBonusRequest();
    Settle();
    EXPECT_EQ(ServerValue(*client, "profit.pieces"), R"({"1":2,"2":2,"3":1,"4":1,"5":1})") << "a second pays nothing";

    Restart(client);
    RedPacketData* again = Player(false);
    again->SendGetBonusRequest();
    Settle();
    EXPECT_EQ(Count("claimdailybonusprize.php"), 2) << "the new run is not asked to claim again";
    EXPECT_EQ(ProfitDataMgr::getInstance().pieceList[2], 2);
}

TEST_P(ProfitFlowTest, ThePointClaimPaysOnce) {
    RedPacketData* client = Player(false);
    DailyTaken(*client);
    server_->Switches().SetProfitState({1.0, {}});
    LoseNextReply();
    client->SendClainPointRequest();
    Settle();
    AskedAgainIfLost();
    EXPECT_EQ(ServerValue(*client, "profit.totalPoint"), "1");
    EXPECT_EQ(ProfitDataMgr::getInstance().totalPoint, 1);
    EXPECT_TRUE(ProfitDataMgr::getInstance().isPointClaimed);
    EXPECT_EQ(Count("claimpoint.php"), 1) << "the state asked again shows it claimed";
    // Sent again on purpose: the server must not add a second point. This is also the second of
    // the 2 claims counted after the restart, where the claimed state sets off none.
    client->SendClainPointRequest();
    Settle();
    EXPECT_EQ(ServerValue(*client, "profit.totalPoint"), "1");

    Restart(client);
    RedPacketData* again = Player(false);
    again->SendGetBonusRequest();
    Settle();
    EXPECT_EQ(Count("claimpoint.php"), 2) << "nothing due after the restart";
    EXPECT_EQ(ProfitDataMgr::getInstance().totalPoint, 1);
}

TEST_P(ProfitFlowTest, TheMergeTakesSixOfEachOnce) {
    RedPacketData* client = Player(false);
    DailyTaken(*client);
    server_->Switches().SetProfitState({0.0, {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 8}}});
    // The merge button judges by the store, so the fragments set on the server are fetched first.
    client->SendGetBonusRequest();
    Settle();
    auto* merge = Show<ProfitCompoundView>(ENUM_VIEWS::ProfitCompound);
    ASSERT_NE(merge, nullptr);
    // The loss is armed only 0.2 s before the spin ends, so that the merge request is the next one
    // the server gets.
    Merge(merge, [this] { LoseNextReply(); });
    AskedAgainIfLost();
    EXPECT_EQ(Count("createbonuspiece.php"), 1);
    // Six of each kind are used up: four kinds go from 6 to 0 and kind 5 from 8 to 2, in return
    // for one point.
    EXPECT_EQ(ServerValue(*client, "profit.pieces"), R"({"1":0,"2":0,"3":0,"4":0,"5":2})");
    EXPECT_EQ(ServerValue(*client, "profit.totalPoint"), "1");
    EXPECT_EQ(ProfitDataMgr::getInstance().pieceList[5], 2);
    // The gained view is opened by the type in the merge reply; the profit data asked for after a
    // loss brings the new state but no view.
    EXPECT_EQ(ViewContoller::IsContainView(ENUM_VIEWS::ProfitGain), !GetParam().lost);
    EXPECT_FALSE(client->CompoundPending());
    if (auto* gain = Open<ProfitGainView>(ENUM_VIEWS::ProfitGain)) gain->CloseView();
    Frame();
    Merge(merge);
    EXPECT_EQ(Count("createbonuspiece.php"), 1) << "too few now: the tip, no request";

    Restart(client);
    Player(false)->SendGetBonusRequest();
    Settle();
    EXPECT_EQ(ProfitDataMgr::getInstance().totalPoint, 1);
    EXPECT_EQ(ProfitDataMgr::getInstance().pieceList[1], 0);
}

TEST_P(ProfitFlowTest, TheWithdrawalDeductsOnce) {
    RedPacketData* client = Player(true);
    DailyTaken(*client);
    SetServerValue(*client, "profit.amount", "50");
    auto* withdraw = Show<ProfitWithdrawView>(ENUM_VIEWS::ProfitWithdraw);
    ASSERT_NE(withdraw, nullptr);
    // The second mark stands for 30, and the tap goes to the mark's parent. The loss is armed
    // after this tap, right before the withdrawal.
    Click(withdraw->amountMarks[1]->transform()->parent()->gameObject());
    EXPECT_EQ(withdraw->redeemType, REDEEMBONUSTYPE_AMOUNT30);
    LoseNextReply();
    Click(withdraw->withdrawBtn->gameObject());
    Settle();
    AskedAgainIfLost();
    EXPECT_EQ(Count("redeembonus.php"), 1);
    EXPECT_EQ(ServerValue(*client, "profit.amount"), "20.0");
    EXPECT_FLOAT_EQ(ProfitDataMgr::getInstance().amount, 20.0f);
    EXPECT_EQ(server_->Store()->RedeemRecords(PlayerId(*client)).size(), 1u);
    Frame();
    EXPECT_TRUE(withdraw->withdrawBtn->interactable);
    // The chosen amount is still 30 but only 20 is left, so the server refuses, and the records
    // after the restart still number one.
    Click(withdraw->withdrawBtn->gameObject());
    Settle();
    EXPECT_EQ(ServerValue(*client, "profit.amount"), "20.0") << "30 more is refused";
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::MessageTip)) << "with the server's message";

    Restart(client);
    RedPacketData* again = Player(true);
    // Restart set the stored amount to 0, so the 20 checked below can only have come from the
    // server.
    again->SendGetBonusRequest();
    Settle();
    EXPECT_FLOAT_EQ(ProfitDataMgr::getInstance().amount, 20.0f);
    EXPECT_EQ(server_->Store()->RedeemRecords(PlayerId(*again)).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, ProfitFlowTest,
                         ::testing::Values(FlowCase{"Answered", false}, FlowCase{"ApplyThenFail", true}),
                         [](const auto& flow) { return std::string(flow.param.name); });

}  // namespace
