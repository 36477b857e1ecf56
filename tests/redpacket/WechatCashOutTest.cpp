// The Chinese red-packet mode's WeChat binding and cash-out, pressed through the event system
// against the local reward server in-process: the bind guide with WeChat missing and with the
// scripted WeChat stand-in, the server's refusal, every stop of the cash-out chain, the rows
// and the balance text, and a WeChat withdrawal that loses its reply and survives a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DataManager.h"
#include "core/LocalizeUtil.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gallery/PopupGallery.h"
#include "monetization/WechatManager.h"
#include "redpacket/RechargeCell.h"
#include "redpacket/UICashWithdrawal_wx.h"
#include "redpacket/UIRedExchange.h"
#include "redpacket/UIRedGuide.h"
#include "redpacket/UIShopMainView.h"
#include "redpacket/UIWithdrawCondition.h"
#include "redpacket/UIWithdrawalrRecord.h"
#include "screens/views/UIMessageTip.h"
#include "sdk/JavaBridge.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/redpacket/ChineseViewsFixture.h"
#include "tests/support/ScreenRect.h"
#include "tools/reward-server/Endpoints.h"

namespace {

using ShopCity::UICashWithdrawal_wx;

const char* kLoginInfo = R"({"name":"Ann","unionId":"u-ann","headImageUrl":"http://127.0.0.1:9/ann.png","openId":"o-ann"})";

// Account comes first in most tests: it sets up the server's side and logs in. Phone must run
// before WechatLogsIn, which needs the recorded initialize call. Several tests play more than one
// round on one device, so counts of messages, requests and records are compared with a value taken
// just before the step.
class WechatCashOutTest : public ChineseViewsTest {
protected:
    void SetUp() override {
        ChineseViewsTest::SetUp();
        TasksAsServed();
    }

    // WeChat installed, its login scripted through the Java bridge stand-in.
    void Phone() {
        engine::Settings::Set("wechat.appId", "wx-app-id-setting");
        engine::Settings::Set("wechat.secret", "wx-secret-setting");
        bridge = std::make_shared<sdk::FakeJavaBridge>();
        bridge->SetStaticField(sdk::JavaBridge::PlayerClass, "currentActivity",
                               sdk::JavaValue(bridge->New("android.app.Activity")));
        // Answers that WeChat is installed. The desktop test skips this whole setup and gets the
        // message to install it instead.
        bridge->SetMethod(WechatAndroid::BridgeClass, "isWXAppInstalled",
                          [](sdk::JavaObject&, const sdk::JavaArgs&) { return sdk::JavaValue(true); });
        sdk::JavaBridge::Install(bridge);
        engine::GameObject::Create("WechatManager")->AddComponent<WechatManager>();
    }
    // Plays WeChat's answer: it takes the callback object that was passed as the third argument of
    // initialize and calls onLoginSuccess on it. The two frames give the manager time to take the
    // result in before the test goes on.
    void WechatLogsIn(const char* info) {
        auto init = bridge->CallsOf(WechatAndroid::BridgeClass, "initialize");
        ASSERT_FALSE(init.empty());
        sdk::FakeJavaBridge::CallProxy(std::get<sdk::JavaProxyPtr>(init.front().args.at(2)), "onLoginSuccess",
                                       {sdk::JavaValue(std::string(info))});
        Frame();
        Frame();
    }
    // Logged in with these points on the server; `bound`: the device's account is on the
    // server (and so, from the login reply, on the device).
    RedPacketData* Account(int64_t points, bool bound) {
        // Set before the login, because the device learns of the account from the login reply.
        // With bound false the switch is left alone, not cleared, so a test with both kinds of
        // round must play the unbound one first.
        if (bound) server_->Switches().SetWechatAccount({"u-ann", "Ann", "http://127.0.0.1:9/ann.png", "o-ann"});
        RedPacketData* client = LoggedIn();
        EXPECT_TRUE(client->IsLogin());
        // One device for the whole test: its balance is set, not added to.
        const rewardserver::Player player = *server_->Store()->FindByDevice(client->deviceID);
        // ChangeScore takes a difference. Going from 5000000 to 999999 asks for -4000001, and an
        // equal balance skips the call.
        if (points != player.score) {
            EXPECT_TRUE(server_->Store()->ChangeScore(player.playerId, points - player.score));
        }
        // The first login reply still carried the old balance, so the client logs in again to pick
        // up the new one.
        client->InitLogin(false);
        Settle();
        EXPECT_EQ(client->score, points);
        EXPECT_EQ(RedPacketData::GetIsBindAccount(), bound);
        return client;
    }
    // The server's option table as the device sees it, with the seven-day option added.
    static void AddSevenDayOption(RedPacketData* client, int adCount) {
        // The option costs no points, so an account with a balance of 0 can still choose it. Its
        // last value is the number of signed days it asks for. It is added to the client's table
        // only; the server does not offer it.
        client->redpacketData[7] = ModelRedPacketItem(7, 0.3, 0, 1, adCount);
    }
    // Writes the seven-day progress straight into the preferences. With before = 5 and today set,
    // the count is 6 and the last sign is dated today; without today it is 5 and dated yesterday,
    // so today's sign is still open. The dates come from the server's time, not from the device's
    // clock.
    static void SignedSevenDays(int before, bool today) {
        engine::PlayerPrefs::SetInt(DataManager::SevenDaySignKey, before + (today ? 1 : 0));
        engine::PlayerPrefs::SetString(DataManager::LastSignTimeKey,
                                       today ? DataManager::GetServerTime().ToString(DataManager::DateTimeFormat)
                                             : DataManager::GetServerTime().AddDays(-1).ToString(DataManager::DateTimeFormat));
    }

    static ViewContoller* Layer() { return ViewContoller::_instance.Get(); }
    // Gives null when the view is not open and also when it is of another type, so a test that
    // opens the wrong view fails at its own check.
    template <class T>
    static T* Open(ENUM_VIEWS id) {
        return dynamic_cast<T*>(ViewContoller::FindView(id));
    }
    static void Frame() { engine::Engine::RunFrame(1.0 / 50.0); }
    static void Click(engine::GameObject* go) { testsupport::TapCentre(go, Frame); }
    // Opens the cash-out screen and gives it two frames before its rows are read or tapped.
    UICashWithdrawal_wx* CashOut() {
        Layer()->CreateView(ENUM_VIEWS::WITH_DRAWAL);
        Frame();
        Frame();
        return Open<UICashWithdrawal_wx>(ENUM_VIEWS::WITH_DRAWAL);
    }
    // Selects the option's row and presses withdraw.
    void Withdraw(UICashWithdrawal_wx* cash, int option) {
        // Click runs frames inside this loop over cahsItems, so selecting a row must not rebuild
        // the list.
        for (const auto& row : cash->cahsItems)
            if (row->packetInfo.ID == option) Click(row->gameObject());
        // Stops here if the option has no row or the tap did not select it. The assertion leaves
        // only this helper, so the caller goes on without withdraw having been pressed.
        ASSERT_EQ(cash->curSelected, option);
        Click(cash->buttonExchange->gameObject());
    }
    // Counts the log lines of message views opened with this text. A message that has been closed
    // since still counts, so a test with several rounds compares with the count before.
    int Messages(const std::string& content) { return LinesWith("ViewContoller.CreateView 9 content=" + content); }
    // Closes the dialogs first and the cash-out screen under them last. The inner loop is there
    // because a view may be open more than once; the frame lets one closing finish before the next
    // look.
    static void CloseAll() {
        for (ENUM_VIEWS id : {ENUM_VIEWS::MessageTip, ENUM_VIEWS::RedGuide, ENUM_VIEWS::Exchange, ENUM_VIEWS::UIWithdrawCondition,
                              ENUM_VIEWS::WITH_DRAWAL_RECORD, ENUM_VIEWS::WITH_DRAWAL})
            while (ViewContoller::IsContainView(id)) {
                ViewContoller::CloseView(id);
                Frame();
            }
    }
    // Reads the server's own store and not the client's list, so it shows what was really paid
    // even when the reply was lost. The device must have logged in once, or there is no player to
    // look up.
    std::vector<rewardserver::RedeemRecord> RecordsOnServer(const RedPacketData& client) {
        return server_->Store()->RedeemRecords(server_->Store()->FindByDevice(client.deviceID)->playerId);
    }

    // Null until Phone has run. The tests keep it to read the calls made to Java and to answer
    // them.
    std::shared_ptr<sdk::FakeJavaBridge> bridge;
};

}  // namespace

TEST_F(WechatCashOutTest, OnTheDesktopTheGuideSaysToInstallWechatAndSendsNothing) {
    Account(0, false);
    // The manager runs here without a bridge, so there is no WeChat to log in with. The press must
    // end in the message, with the guide still open and neither the bind nor the check sent.
    engine::GameObject::Create("WechatManager")->AddComponent<WechatManager>();
    Layer()->CreateView(ENUM_VIEWS::RedGuide);
    Frame();
    auto* guide = Open<UIRedGuide>(ENUM_VIEWS::RedGuide);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->labDesc->text, LocalizeUtil::GetText("red_guide1", LocalizeUtil::GetText("game_name")));
    Click(guide->btnBind->gameObject());
    Settle();
    EXPECT_EQ(Messages(LocalizeUtil::GetText("Text_install_wechat")), 1);
    EXPECT_EQ(Count("bindweixin.php") + Count("queryauthentication.php"), 0);
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::RedGuide));
}

// Follows the whole path: the press asks WeChat to log in, the login result sends the bind, the
// bind's success sends the check of the account, and the guide closes.
TEST_F(WechatCashOutTest, WithWechatTheGuideLogsInBindsChecksAndCloses) {
    RedPacketData* client = Account(0, false);
    Phone();
    Layer()->CreateView(ENUM_VIEWS::RedGuide);
    Frame();
    auto* guide = Open<UIRedGuide>(ENUM_VIEWS::RedGuide);
    ASSERT_NE(guide, nullptr);
    Click(guide->btnBind->gameObject());
    ASSERT_EQ(bridge->CallsOf(WechatAndroid::BridgeClass, "login").size(), 1u);
    WechatLogsIn(kLoginInfo);
    EXPECT_TRUE(client->WechatBindPending());
    // Calls the handler directly, past the button's own state. The single bindweixin.php request
    // counted below shows that the second press was ignored.
    guide->OnBtnBindEvent();  // pressed again while the bind is out
    // The reply may already land within the next frame and close the guide.
    engine::Ref<UIRedGuide> held = guide;
    // The reference turns null when the guide is destroyed in this frame, where the plain pointer
    // would be left dangling.
    Frame();
    if (UIRedGuide* g = held.Get(); g && client->WechatBindPending()) {
        EXPECT_FALSE(g->btnBind->interactable) << "inert until the bind reply";
    }
    Settle();

    ASSERT_EQ(Count("bindweixin.php"), 1);
    const auto bind = ReceivedOf("bindweixin.php")[0].body;
    EXPECT_EQ(bind.value("unionId", ""), "u-ann");
    EXPECT_EQ(bind.value("openId", ""), "o-ann");
    ASSERT_EQ(Count("queryauthentication.php"), 1);
    const auto check = ReceivedOf("queryauthentication.php")[0].body;
    std::vector<std::string> keys;
    for (auto it = check.begin(); it != check.end(); ++it) keys.push_back(it.key());
    // The JSON object gives its keys in sorted order, so the list can be compared as it stands.
    // Comparing the full list also shows that nothing else, such as the WeChat secret from the
    // settings, travels with the check.
    EXPECT_EQ(keys, (std::vector<std::string>{"appId", "unionId"})) << check.dump();
    EXPECT_EQ(check.value("unionId", ""), "u-ann");
    EXPECT_TRUE(client->isAuth) << "the server knows the account now";
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::RedGuide)) << "a successful bind closes the guide";
    EXPECT_TRUE(RedPacketData::GetIsBindAccount());
    const int64_t player = server_->Store()->FindByDevice(client->deviceID)->playerId;
    // Looks in the server's store as well, since the client's own flags could be set without the
    // server having kept the binding.
    EXPECT_EQ(server_->Store()->GetValue(player, "wechat.unionId"), "u-ann");
}

TEST_F(WechatCashOutTest, AnAccountBoundToAnotherDeviceShowsTheServersTextAndUnbinds) {
    const int64_t other = server_->Store()->FindOrCreate("another-device", 0, 0)->playerId;
    // Another player owns u-ann before this device logs in, so the server has to refuse the bind
    // that follows.
    ASSERT_TRUE(rewardserver::BindWechatAccount(*server_->Store(), other, {"u-ann", "Bob", "https://h/b.png", "o-bob"}));
    RedPacketData* client = Account(0, false);
    Phone();
    Layer()->CreateView(ENUM_VIEWS::RedGuide);
    Frame();
    Click(Open<UIRedGuide>(ENUM_VIEWS::RedGuide)->btnBind->gameObject());
    WechatLogsIn(kLoginInfo);
    Settle();
    EXPECT_EQ(Count("bindweixin.php"), 1);
    EXPECT_EQ(Messages("This WeChat account is already bound to another device."), 1);
    EXPECT_FALSE(RedPacketData::GetIsBindAccount());
    // The refusal must also drop the id that the WeChat login had already given the device, or it
    // would look partly bound. No check follows a refused bind.
    EXPECT_TRUE(WechatManager::unionid.empty());
    EXPECT_FALSE(client->WechatBindPending());
    EXPECT_EQ(Count("queryauthentication.php"), 0);
}

TEST_F(WechatCashOutTest, TheAccountIsBoundOnlyWhileAllFourTextsAreSet) {
    const char* full[4] = {"u", "Ann", "https://h/a.png", "o"};
    EXPECT_FALSE(RedPacketData::GetIsBindAccount());
    for (int empty = 0; empty < 4; ++empty) {
        // Copied afresh in each round, so exactly one text is empty at a time. Round 1, for
        // example, has the id, the picture and the open id but no name.
        std::string v[4] = {full[0], full[1], full[2], full[3]};
        v[empty].clear();
        WechatManager::SetUserInfo(v[0], v[1], v[2], v[3]);
        EXPECT_FALSE(RedPacketData::GetIsBindAccount()) << "text " << empty << " empty";
    }
    WechatManager::SetUserInfo(full[0], full[1], full[2], full[3]);
    EXPECT_TRUE(RedPacketData::GetIsBindAccount());
}

TEST_F(WechatCashOutTest, TheRowsTheBalanceAndTheCashPicture) {
    RedPacketData* client = Account(25000, true);
    // The second pass runs on the same client with option 7 added, which must come first in the
    // list and so be the one selected on opening.
    for (bool seven : {false, true}) {
        SCOPED_TRACE(seven ? "with option 7" : "without option 7");
        if (seven) AddSevenDayOption(client, 7);
        UICashWithdrawal_wx* cash = CashOut();
        ASSERT_NE(cash, nullptr);
        std::vector<int> ids;
        for (const auto& row : cash->cahsItems) ids.push_back(row->packetInfo.ID);
        EXPECT_EQ(ids, seven ? std::vector<int>({7, 1, 2, 3}) : std::vector<int>({1, 2, 3}));
        EXPECT_EQ(cash->curSelected, ids.front()) << "the first row is selected";
        EXPECT_FALSE(cash->toggleCell->activeSelf());
        // The points are followed by their money in smaller coloured text: 25000 / 10000 = 2.5.
        EXPECT_EQ(cash->labMyScoreValue->text, "25000<size=30><color=#FFE30E>" + LocalizeUtil::GetText("Text_exchange_rmb", "2.5") +
                                                   "</color></size>");
        EXPECT_EQ(cash->labBind->text, LocalizeUtil::GetText("bind"));
        EXPECT_FALSE(cash->btnBind->interactable);
        EXPECT_EQ(cash->labName->text, "Ann");
        EXPECT_FALSE(cash->labName->supportRichText) << "a server-sent name shows as plain text";
        // Option 1 costs 1000000 points, so with 25000 this press cannot pay out. CloseAll then
        // clears whatever it opened, and the screen is opened anew for the picture checks.
        Withdraw(cash, 1);
        CloseAll();
        cash = CashOut();
        for (const auto& row : cash->cahsItems)
            if (row->packetInfo.ID == 1) Click(row->gameObject());
        EXPECT_FALSE(cash->xianjin->gameObject()->activeSelf()) << "option 1 hides the cash picture";
        for (const auto& row : cash->cahsItems)
            if (row->packetInfo.ID == 2) Click(row->gameObject());
        EXPECT_TRUE(cash->xianjin->gameObject()->activeSelf());
        // Option 3 is in the shipped table but not on the server: marked and not withdrawable.
        client->redpacketData.erase(3);
        // The rows were made while option 3 was still in the table; the refresh makes them look at
        // it again.
        cash->RefreshView();
        for (const auto& row : cash->cahsItems)
            if (row->packetInfo.ID == 3) {
                EXPECT_TRUE(row->exchangeImg->activeSelf());
                Click(row->gameObject());
            }
        EXPECT_FALSE(cash->buttonExchange->interactable);
        // Put back for the second pass, which uses the same client and expects option 3 among the
        // rows.
        client->redpacketData[3] = ModelRedPacketItem(3, 300, 3000000, 1, 0);
        CloseAll();
    }
}

TEST_F(WechatCashOutTest, EachStopOfTheChain) {
    struct Case {
        const char* name;
        bool bound;
        int64_t points;
        int option;
        int adCount;
        // Signed days before today; today adds one more. Together they are compared with adCount
        // when option 7 is chosen.
        int daysBefore;
        bool today;
        ENUM_VIEWS opens;
    };
    // A full week of the seven-day sign-in starts over, so "met" asks for 5 days.
    const Case cases[] = {
        {"unbound", false, 5000000, 1, 7, 0, false, ENUM_VIEWS::MessageTip},
        {"points short", true, 999999, 1, 7, 0, false, ENUM_VIEWS::MessageTip},
        {"option 7, 5 days and today", true, 0, 7, 7, 5, true, ENUM_VIEWS::UIWithdrawCondition},
        {"option 7 met", true, 0, 7, 5, 5, false, ENUM_VIEWS::Exchange},
        {"option 1, no cash-sign slot", true, 5000000, 1, 7, 0, false, ENUM_VIEWS::UIWithdrawCondition},
    };
    // Each round ends at a later point of the chain: account, points, then the option's own
    // condition. 999999 is one point short of option 1's 1000000. For option 7, 5 days and today
    // make 6 of 7, which is not enough, while 5 of 5 reaches the confirm view. The unbound round
    // comes first because Account does not take the server's account away again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The WeChat account is kept in statics that outlive the client, so the last round's
        // account is cleared before this login.
        WechatManager::ResetState();
        RedPacketData* client = Account(c.points, c.bound);
        AddSevenDayOption(client, c.adCount);
        SignedSevenDays(c.daysBefore, c.today);
        UICashWithdrawal_wx* cash = CashOut();
        ASSERT_NE(cash, nullptr);
        Withdraw(cash, c.option);
        EXPECT_TRUE(ViewContoller::IsContainView(c.opens));
        if (c.opens == ENUM_VIEWS::MessageTip) {
            auto* message = Open<UIMessageTip>(ENUM_VIEWS::MessageTip);
            ASSERT_NE(message, nullptr);
            if (!c.bound) {
                EXPECT_EQ(message->textTitle->text, "账号认证提示");
                EXPECT_EQ(message->textMessage->text, "提现现金红包需要先进行账号授权并认证");
                message->CloseView();
                Frame();
                EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::RedGuide)) << "closing does not open the guide";
                // The row is still selected after the message has closed, so pressing withdraw
                // again is enough to bring the message back for the OK branch.
                Click(cash->buttonExchange->gameObject());
                Open<UIMessageTip>(ENUM_VIEWS::MessageTip)->BtnOkClick();
                Frame();
                EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::RedGuide)) << "OK opens the guide";
            } else {
                EXPECT_EQ(message->textMessage->text, LocalizeUtil::GetText("Text_exchange_reason_enough"));
            }
        }
        if (c.opens == ENUM_VIEWS::UIWithdrawCondition) {
            auto* cond = Open<UIWithdrawCondition>(ENUM_VIEWS::UIWithdrawCondition);
            ASSERT_NE(cond, nullptr);
            EXPECT_EQ(cond->index, c.option);
            if (c.option == 7) {
                EXPECT_TRUE(cond->signBtn->gameObject()->activeSelf());
                // Today's sign is already done, so the button is shown with the text "signed" but
                // cannot be pressed. The message names the 7 days asked for and the 6 reached.
                EXPECT_FALSE(cond->signBtn->interactable);
                EXPECT_EQ(cond->btnTxt->text, LocalizeUtil::GetText("signed"));
                EXPECT_EQ(cond->textMessage->text, LocalizeUtil::GetText("withdrawl_cond1", std::vector<std::string>{"7", "6"}));
                EXPECT_EQ(cond->textTip->text, LocalizeUtil::GetText("withdrawl_rule2", "0.3"));
            } else {
                // Without a cash-sign slot for this option there is nothing to sign, so the button
                // is hidden and not just inert.
                EXPECT_FALSE(cond->signBtn->gameObject()->activeSelf());
                EXPECT_EQ(cond->textMessage->text, LocalizeUtil::GetText("withdrawl_cond4", "1000"));
            }
        }
        if (c.opens == ENUM_VIEWS::Exchange) {
            auto* confirm = Open<UIRedExchange>(ENUM_VIEWS::Exchange);
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(confirm->textMoney->text, LocalizeUtil::GetText("Text_exchange_selected_rmb", "0.3"))
                << "the server's amount for the seven-day option";
            // This test does not set exchangeConditionForTests, so even with the days met the
            // confirm view answers with the coin message and sends no redeem.php. The next tests
            // set it to reach the server.
            const int coinBefore = Messages(LocalizeUtil::GetText("Text_exchange_reason_coin"));
            confirm->OnBtnExchangeEvent();
            Frame();
            EXPECT_EQ(Messages(LocalizeUtil::GetText("Text_exchange_reason_coin")), coinBefore + 1);
            EXPECT_EQ(Count("redeem.php"), 0);
        }
        CloseAll();
        engine::Object::Destroy(client->gameObject());
        // A frame of zero length lets the destroyed client go before the next round logs in,
        // without moving the game's time on.
        engine::Engine::RunFrame(0.0);
    }
}

TEST_F(WechatCashOutTest, BehindTheSeamTheWithdrawalGoesByWayOneOrTwo) {
    // Lets the confirm view send the withdrawal, which otherwise stops at the coin message.
    RedPacketData::exchangeConditionForTests = true;
    struct Case {
        const char* name;
        bool bound;
        const char* openId;
        int option;
        int way;
        // Not compared with the reply itself: 0 stands for the success text and one new record,
        // another value for the bind text and no record.
        int retCode;
    };
    // One device: first unbound on the server, then bound.
    for (const Case& c : {Case{"the server knows no account", false, "o-ann", 1, 1, -3},
                          Case{"open id known", true, "o-ann", 1, 1, 0}, Case{"no open id", true, "", 2, 2, 0}}) {
        SCOPED_TRACE(c.name);
        WechatManager::ResetState();
        // Also sets the balance back to 5000000, so the points spent by one round do not run short
        // in the next.
        RedPacketData* client = Account(5000000, c.bound);
        // Comes after Account, because the login would put the server's account over it. In the
        // first round the device holds an account the server does not know; in the last one the
        // open id is emptied, which turns the request to way 2.
        WechatManager::SetUserInfo("u-ann", "Ann", "http://127.0.0.1:9/ann.png", c.openId);
        const size_t records = RecordsOnServer(*client).size();
        const size_t before = ReceivedOf("redeem.php").size();
        const std::string said = LocalizeUtil::GetText(c.retCode == 0 ? "Text_exchange_success" : "Text_exchange_reason_bind");
        const int saidBefore = Messages(said);
        // Opens the confirm view directly with the option's number, past the cash-out screen and
        // its checks. With an empty open id the account does not count as bound, so that screen
        // would not let the round through.
        Layer()->CreateView(ENUM_VIEWS::Exchange, ViewParams{{"index", c.option}});
        Frame();
        Open<UIRedExchange>(ENUM_VIEWS::Exchange)->OnBtnExchangeEvent();
        Settle();
        const auto sent = ReceivedOf("redeem.php");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().body.value("way", 0), c.way);
        EXPECT_EQ(sent.back().body.value("unionId", ""), "u-ann");
        // The default "?" tells a missing field from an empty one: in the last round openId must
        // be sent, and be empty.
        EXPECT_EQ(sent.back().body.value("openId", "?"), c.openId);
        EXPECT_EQ(RecordsOnServer(*client).size(), records + (c.retCode == 0 ? 1 : 0));
        EXPECT_EQ(Messages(said), saidBefore + 1);
        CloseAll();
        engine::Object::Destroy(client->gameObject());
        engine::Engine::RunFrame(0.0);
    }
}

TEST_F(WechatCashOutTest, ALostReplyPaysOnceAndARestartShowsIt) {
    RedPacketData::exchangeConditionForTests = true;
    RedPacketData* first = Account(1050000, true);
    const std::string device = first->deviceID;
    // Armed after the login, so that the withdrawal is the next request: the server carries it out
    // and the reply is then lost.
    server_->Switches().ApplyThenFailNext(1);
    Layer()->CreateView(ENUM_VIEWS::Exchange, ViewParams{{"index", 1}});
    Frame();
    Open<UIRedExchange>(ENUM_VIEWS::Exchange)->OnBtnExchangeEvent();
    // Opened before Settle, while the request is still out, to see the button locked by a
    // withdrawal that was started from another view.
    UICashWithdrawal_wx* cash = CashOut();
    ASSERT_NE(cash, nullptr);
    EXPECT_FALSE(cash->buttonExchange->interactable) << "inert while the withdrawal is on its way";
    Settle();
    EXPECT_EQ(Count("redeem.php"), 1);
    ASSERT_EQ(RecordsOnServer(*first).size(), 1u) << "the server paid";
    ASSERT_EQ(first->recordList.size(), 1u) << "the records asked again show it";
    // Option 1 cost 1000000 of the 1050000 points. The client learns this by asking for the
    // records again after the lost reply, not from the redeem reply.
    EXPECT_EQ(first->score, 50000) << "and the balance";
    EXPECT_TRUE(cash->buttonExchange->interactable);
    // A minute passes to show that no timed retry sends the withdrawal a second time, which could
    // pay it twice.
    Advance(60);
    EXPECT_EQ(Count("redeem.php"), 1) << "nothing is sent again by itself";
    CloseAll();
    engine::Object::Destroy(first->gameObject());
    engine::Engine::RunFrame(0.0);

    // A new client on the same home stands for the restart. The equal device id shows that it is
    // the same player to the server, whose store was kept.
    RedPacketData* second = LoggedIn();
    ASSERT_EQ(second->deviceID, device);
    EXPECT_TRUE(RedPacketData::GetIsBindAccount()) << "the login reply brings the account back";
    second->SendGetExchangeRecordListRequest();
    Settle();
    EXPECT_EQ(second->score, 50000);
    cash = CashOut();
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->labMyScoreValue->text, UICashWithdrawal_wx::BalanceText(50000));
    CloseAll();
    Layer()->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
    Frame();
    auto* records = Open<UIWithdrawalrRecord>(ENUM_VIEWS::WITH_DRAWAL_RECORD);
    ASSERT_NE(records, nullptr);
    int rows = 0;
    // Adds 1 for each active child, so an inactive one, such as a hidden row template, is not
    // taken for a record.
    for (int i = 0; i < records->cellCotainer->childCount(); ++i)
        rows += records->cellCotainer->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(rows, 1);
}

TEST_F(WechatCashOutTest, TheMainViewShowsTheBalanceTheNameAndTheInviteCodeWhenItArrives) {
    RedPacketData* client = Account(1234567, true);
    // Emptied before the view opens, so that the code can arrive later, while the view is already
    // on screen.
    client->inviteCode.clear();
    Layer()->CreateView(ENUM_VIEWS::MAIN_SHOP_CITY);
    Frame();
    auto* main = Open<ShopCity::UIShopMainView>(ENUM_VIEWS::MAIN_SHOP_CITY);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->labMyScoreValue->text, "1234567");
    // The full money value is shown without rounding: 1234567 / 10000 = 123.4567.
    EXPECT_EQ(main->labredpackValue->text, LocalizeUtil::GetText("about_money", "123.4567"));
    EXPECT_EQ(main->labMyName->text, "Ann");
    EXPECT_EQ(main->labInviteCode->text, LocalizeUtil::GetText("inviet_code", ""));
    ASSERT_EQ(main->labBtnList.size(), 4u);
    EXPECT_EQ(main->labBtnList[2]->text, LocalizeUtil::GetText("invite_friend"));
    // Checks just that the text begins with "Ver.", so the test does not depend on the version
    // number.
    EXPECT_EQ(main->version->text.rfind("Ver.", 0), 0u);
    Frame();
    // Set on the client directly, with no call to the view. The view has to notice the change by
    // itself within the next frame.
    client->inviteCode = "K7Q2M9";
    Frame();
    EXPECT_EQ(main->labInviteCode->text, LocalizeUtil::GetText("inviet_code", "K7Q2M9")) << "arrived while open";
    // The list holds the labels, so the button to tap is the label's parent.
    Click(main->labBtnList[0]->transform()->parent()->gameObject());
    EXPECT_NE(Open<UICashWithdrawal_wx>(ENUM_VIEWS::WITH_DRAWAL), nullptr) << "the first button opens the cash-out";
}
