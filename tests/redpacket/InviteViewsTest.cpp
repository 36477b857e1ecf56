// The Chinese mode's invites, commission and small cash, pressed through the event system and
// the views against the local reward server in-process: the invite-code entry (refused codes,
// the bind and its gain, a lost reply), the commission rows and their claim with its tips, the
// invite page and the share task, the voucher and the small-cash withdrawal with its video
// count, each money flow checked against the server's balance after a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/LocalizeUtil.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gallery/PopupGallery.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/WechatManager.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/ShareData.h"
#include "redpacket/ShareView.h"
#include "redpacket/UIApprenticeView.h"
#include "redpacket/UICommissionView.h"
#include "redpacket/UIInviteCodeView.h"
#include "redpacket/UIOneYuanRedpack.h"
#include "redpacket/UIPointThreeYuanRedpack.h"
#include "sdk/JavaBridge.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/redpacket/ChineseViewsFixture.h"
#include "tests/support/ScreenRect.h"
#include "tools/reward-server/Endpoints.h"
#include "tests/support/ViewLayerTest.h"

namespace {

// A name of this file's own: the test batches share one translation unit.
using InviteJson = nlohmann::json;

constexpr const char* kParentCode = "PAR3NT";
constexpr int kBindPrize = 2000;

class InviteViewsTest : public ChineseViewsTest {
protected:
    // The settings hook is filled before the base set-up runs and emptied after it, so these extra
    // options and the bind prize do not reach another suite built on the same fixture.
    static void SetUpTestSuite() {
        suiteSettings = [](rewardserver::ServerSettings& s) {
            s.inviteShareLink = "https://invite.example/page";
            s.bindInvitePrize = kBindPrize;
            s.redpacketOptions.push_back({10, 1, 0, 3, 0});
            // The small-cash tests rely on these numbers: the view's text shows 30 and 0.3, the
            // withdrawal takes 30 points from the balance, and three videos come before it.
            s.redpacketOptions.push_back({12, 0.3, 30, 1, 3});
        };
        ChineseViewsTest::SetUpTestSuite();
        suiteSettings = nullptr;
    }

    // The base set-up comes first. The share data is static and would otherwise keep what an
    // earlier test received, and the task list is put back to the unedited one, since some tests
    // serve a changed list.
    void SetUp() override {
        ChineseViewsTest::SetUp();
        ShareData::Reset();
        TasksAsServed();
    }

    static void WithoutTask(InviteJson& list, int id) {
        // erase returns the element after the removed one, so the iterator moves on only when
        // nothing was erased; stepping in both cases would skip an entry. An entry without a
        // taskId counts as 0 and stays.
        for (auto it = list.begin(); it != list.end();)
            it = (*it).value("taskId", 0) == id ? list.erase(it) : it + 1;
    }
    // Logged in with these points, the device's WeChat account bound when asked, the task
    // list and the invite data in.
    RedPacketData* Account(int64_t points, bool bound = false) {
        // The account switch is set before the login so that the login already finds the bound
        // account.
        if (bound) server_->Switches().SetWechatAccount({"u-ann", "Ann", "http://127.0.0.1:9/ann.png", "o-ann"});
        RedPacketData* client = LoggedIn();
        EXPECT_TRUE(client->IsLogin());
        const rewardserver::Player player = *server_->Store()->FindByDevice(client->deviceID);
        // The store changes a score by a difference, not to a value. A login that left 500 points
        // needs +500 to reach 1000 and -500 to reach 0; when the score already matches, nothing is
        // written.
        if (points != player.score) {
            EXPECT_TRUE(server_->Store()->ChangeScore(player.playerId, points - player.score));
        }
        // The score was changed behind the client's back, so it logs in a second time to fetch the
        // new balance. The task and invite requests follow once that has settled.
        client->InitLogin(false);
        Settle();
        client->SendGetTaskListRequest();
        client->SendGetInviteRequest();
        Settle();
        return client;
    }
    // Another device whose invite code is kParentCode.
    void ParentDevice() {
        const std::optional<rewardserver::Player> parent = server_->Store()->FindOrCreate("parent-device", 0, 0);
        // An ASSERT in a helper leaves only the helper, not the test that called it; the failure
        // is still recorded.
        ASSERT_TRUE(parent);
        ASSERT_TRUE(server_->Store()->SetValue(parent->playerId, "invite.code", kParentCode));
    }
    int64_t ServerScore(const RedPacketData& client) { return server_->Store()->FindByDevice(client.deviceID)->score; }
    // The app stops and starts again with the same home; the next login's balance.
    RedPacketData* Restart(RedPacketData* client) {
        // The order matters: the old client goes first, then the engine restarts on the kept home,
        // then the time manager and the view layer are built again, and only then does the new
        // client log in. Pointers to the old client or its views must not be used afterwards;
        // callers go on with the returned one.
        engine::Object::Destroy(client->gameObject());
        testsupport::RestartOnSameHome();
        engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        ShopCityLayer();
        RedPacketData* again = LoggedIn();
        EXPECT_TRUE(again->IsLogin());
        return again;
    }

    static ViewContoller* Layer() { return ViewContoller::_instance.Get(); }
    template <class T>
    static T* Show(ENUM_VIEWS id) {
        // The frame lets the view run its first steps, and a view that closes itself when shown
        // does so here. The result is null when what is found under the id is not a T.
        Layer()->CreateView(id);
        Frame();
        return dynamic_cast<T*>(ViewContoller::FindView(id));
    }
    static void Frame() { engine::Engine::RunFrame(1.0 / 50.0); }
    // Presses at the object's centre through the input path. Tests that call SubmitClick or
    // InviteClick instead go straight to the handler.
    static void Click(engine::GameObject* go) { testsupport::TapCentre(go, Frame); }
    // The message views opened with this text (a callback parameter is logged before it).
    int Messages(const std::string& content) {
        // The two log forms are added up because a message opened with a callback is logged
        // differently from one without. The count covers the log so far, not the open views, so a
        // closed message still counts and callers compare with a running number.
        return LinesWith("ViewContoller.CreateView 9 content=" + content) +
               LinesWith("ViewContoller.CreateView 9 callback content=" + content);
    }
    static void CloseMessages() {
        // Several messages can be open at once, so one is closed per turn, with a frame after
        // each, until none is left.
        while (ViewContoller::IsContainView(ENUM_VIEWS::MessageTip)) {
            ViewContoller::CloseView(ENUM_VIEWS::MessageTip);
            Frame();
        }
    }
    static std::string GainText(int gain) {
        return LocalizeUtil::GetText("Text_exchange_tip_ap", std::vector<std::string>{std::to_string(gain), ""});
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // The player events of this id the server received.
    int EventsOf(int targetId) {
        int n = 0;
        // The comparison gives 0 or 1, which is added to the count. An event without a targetId
        // counts as target 0.
        for (const auto& r : ReceivedOf("event.php")) n += r.body.value("targetId", 0) == targetId;
        return n;
    }
    std::vector<rewardserver::RedeemRecord> RecordsOnServer(const RedPacketData& client) {
        return server_->Store()->RedeemRecords(server_->Store()->FindByDevice(client.deviceID)->playerId);
    }
    // WeChat installed, as the Java bridge stand-in reports it.
    void Phone() {
        // Settings and bridge are in place before the WechatManager component is created. Tests
        // that don't call this run without the bridge and get the message to install WeChat.
        engine::Settings::Set("wechat.appId", "wx-app-id-setting");
        engine::Settings::Set("wechat.secret", "wx-secret-setting");
        bridge = std::make_shared<sdk::FakeJavaBridge>();
        bridge->SetStaticField(sdk::JavaBridge::PlayerClass, "currentActivity",
                               sdk::JavaValue(bridge->New("android.app.Activity")));
        bridge->SetMethod(WechatAndroid::BridgeClass, "isWXAppInstalled",
                          [](sdk::JavaObject&, const sdk::JavaArgs&) { return sdk::JavaValue(true); });
        sdk::JavaBridge::Install(bridge);
        engine::GameObject::Create("WechatManager")->AddComponent<WechatManager>();
    }

    // Held by the fixture so that a test can ask afterwards which Java calls were made.
    std::shared_ptr<sdk::FakeJavaBridge> bridge;
};

}  // namespace

TEST_F(InviteViewsTest, TheInviteRequestsJoinTheChinesePollOnly) {
    RedPacketData* client = Account(0);
    for (bool chinese : {false, true}) {
        RedPacketData::SetChineseRedPacket(chinese);
        // Account has already sent the invite request, so each turn counts from the present
        // number: one poll adds nothing with the mode off and exactly one of each request with it
        // on.
        const int invites = Count("getinvitedata.php"), records = Count("getcommissionprizerecord.php");
        Layer()->InvokeHttp();
        Settle();
        EXPECT_EQ(Count("getinvitedata.php"), invites + (chinese ? 1 : 0)) << chinese;
        EXPECT_EQ(Count("getcommissionprizerecord.php"), records + (chinese ? 1 : 0)) << chinese;
    }
    EXPECT_EQ(client->inviteCode.size(), 6u);
    EXPECT_EQ(client->wxshareLink, "https://invite.example/page");
    EXPECT_EQ(ShareData::GetBingInvitePrize(), kBindPrize);
}

TEST_F(InviteViewsTest, EmptyOrOwnCodesAreRefusedAndAValidOneLocksTheEntryWithItsGain) {
    ParentDevice();
    RedPacketData* client = Account(0);
    auto* entry = Show<UIInviteCodeView>(ENUM_VIEWS::ENTER_CODE);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->labTip->text, LocalizeUtil::GetText("bind_tip"));
    const std::string refused = LocalizeUtil::GetText("share_label_11");
    int said = 0;
    // Four inputs that must be refused: empty, blanks only, the player's own code, and that code
    // with blanks around it. The last passes only if the text is trimmed before it is compared.
    for (const std::string& typed : {std::string(), std::string("   "), client->inviteCode, " " + client->inviteCode + " "}) {
        SCOPED_TRACE("typed \"" + typed + "\"");
        entry->_InputField->SetText(typed);
        Click(entry->_BtnSubmit->gameObject());
        Settle();
        // The count runs over the whole test, so the expected number goes 1, 2, 3, 4 with the
        // inputs. Closing the message afterwards leaves the entry in front for the next press.
        EXPECT_EQ(Messages(refused), ++said);
        CloseMessages();
    }
    EXPECT_EQ(Count("bindinvitecode.php"), 0) << "nothing is sent for a refused code";

    entry->_InputField->SetText(std::string(" ") + kParentCode + " ");
    entry->SubmitClick();
    EXPECT_FALSE(entry->_BtnSubmit->interactable) << "inert until the reply";
    // A second submit while the first is on its way. Calling the handler directly gets past the
    // inert button, so the single request counted below shows that the handler itself holds the
    // repeat back.
    entry->SubmitClick();
    Settle();
    ASSERT_EQ(Count("bindinvitecode.php"), 1);
    EXPECT_EQ(ReceivedOf("bindinvitecode.php")[0].body.value("inviteCode", ""), kParentCode) << "sent trimmed";
    EXPECT_EQ(Messages(GainText(kBindPrize)), 1);
    EXPECT_EQ(client->score, kBindPrize);
    EXPECT_EQ(client->parentInviteCode, kParentCode);
    EXPECT_FALSE(entry->_BtnSubmit->interactable) << "locked";
    EXPECT_FALSE(entry->_InputField->interactable);
    EXPECT_FALSE(entry->labEnterCode1->gameObject()->activeSelf());
    EXPECT_EQ(entry->_TextInput->text, LocalizeUtil::GetText("share_label_13", kParentCode));
}

TEST_F(InviteViewsTest, AReplyWithoutAPositiveChangeShowsAGainOfZero) {
    Account(0);
    // Two ways for a reply to carry no gain: the first has no score fields at all, the second has
    // a score of 0 and an empty list of changes. Both still name the parent code, so both must
    // lock the entry.
    const InviteJson cases[] = {{{"result", "success"}, {"parentInviteCode", kParentCode}},
                          {{"result", "success"}, {"parentInviteCode", kParentCode}, {"score", 0}, {"msgId", 99},
                           {"changeScoreList", InviteJson::array()}}};
    for (const InviteJson& reply : cases) {
        SCOPED_TRACE(reply.dump());
        // The first reply leaves the code bound, and a bound code locks the entry. Clearing it
        // lets the second case start with a usable one.
        RedPacketData::Instance->parentInviteCode.clear();
        auto* entry = Show<UIInviteCodeView>(ENUM_VIEWS::ENTER_CODE);
        ASSERT_NE(entry, nullptr);
        AnswerOnce("bindinvitecode.php", reply);
        const int before = Messages(GainText(0));
        entry->_InputField->SetText(kParentCode);
        entry->SubmitClick();
        Settle();
        EXPECT_EQ(Messages(GainText(0)), before + 1);
        // A gain of -1 would mean that the value for "no change" had reached the text instead of
        // 0.
        EXPECT_EQ(Messages(GainText(-1)), 0);
        EXPECT_FALSE(entry->_InputField->interactable);
        CloseMessages();
        ViewContoller::CloseView(ENUM_VIEWS::ENTER_CODE);
        Frame();
    }
}

TEST_F(InviteViewsTest, ABindWhoseReplyIsLostIsPaidOnceAndTheBalanceSurvivesARestart) {
    ParentDevice();
    RedPacketData* client = Account(0);
    auto* entry = Show<UIInviteCodeView>(ENUM_VIEWS::ENTER_CODE);
    ASSERT_NE(entry, nullptr);
    // The next request is carried out by the server but its reply is dropped. It is armed right
    // before the submit so that the bind is the request it hits.
    server_->Switches().ApplyThenFailNext(1);
    entry->_InputField->SetText(kParentCode);
    entry->SubmitClick();
    Settle();
    EXPECT_EQ(ServerScore(*client), kBindPrize) << "carried out";
    EXPECT_TRUE(client->parentInviteCode.empty());
    EXPECT_TRUE(entry->_BtnSubmit->interactable) << "usable again once the reply is lost";

    // The player tries again with the same code. The server pays nothing more, so the message
    // shows 0, yet the reply still locks the entry and brings the client's score from 0 to the
    // 2000 credited earlier.
    entry->SubmitClick();
    Settle();
    EXPECT_EQ(Count("bindinvitecode.php"), 2);
    EXPECT_EQ(ServerScore(*client), kBindPrize) << "paid once";
    EXPECT_EQ(Messages(GainText(0)), 1) << "the repeat shows no gain";
    EXPECT_FALSE(entry->_BtnSubmit->interactable);
    EXPECT_EQ(client->score, kBindPrize);

    RedPacketData* again = Restart(client);
    EXPECT_EQ(again->score, kBindPrize);
}

TEST_F(InviteViewsTest, CommissionRowsShowTheServersRowsWithPlainNamesAndTheGrandsonText) {
    RedPacketData* client = Account(0);
    rewardserver::TestSwitches& switches = server_->Switches();
    // The second value is the generation: 1 gives the row the son text, 2 the grandson text. The
    // first name carries colour markup to show that it is not interpreted, the second is empty.
    switches.AddInviteeEarning({client->deviceID, 1, 2500, "<color=#FF0000>Ann</color>"});
    switches.AddInviteeEarning({client->deviceID, 2, 800, ""});
    client->SendGetInvitePrizeRequest();
    Settle();
    auto* view = Show<UICommissionView>(ENUM_VIEWS::COMMISSIONVIEW_RECORD);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->labInviteCodeRewardScore->text, "x2000");
    EXPECT_EQ(view->labSharedReawardScore->text, "x10000") << "the invite task's prize";
    EXPECT_EQ(view->labData->text, LocalizeUtil::GetText("commission_data"));
    EXPECT_FALSE(view->itemCell->activeSelf()) << "the row template hides";
    std::vector<UICommissionViewCell*> rows;
    // The hidden row template is inactive, so counting active children alone gives the two rows
    // the server sent, in the order they were added.
    for (int i = 0; i < view->container->childCount(); ++i)
        if (engine::GameObject* row = view->container->GetChild(i)->gameObject(); row->activeSelf())
            rows.push_back(row->GetComponent<UICommissionViewCell>());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->labSon->text, "<color=#FF0000>Ann</color>");
    EXPECT_FALSE(rows[0]->labSon->supportRichText) << "a server-sent name shows as plain text";
    EXPECT_EQ(rows[0]->labGrandson->text, LocalizeUtil::GetText("commission_son"));
    EXPECT_EQ(rows[0]->labReaward->text, "2500");
    EXPECT_EQ(rows[1]->labSon->text, "") << "no nickname";
    EXPECT_EQ(rows[1]->labGrandson->text, LocalizeUtil::GetText("commission_grandson"));
    EXPECT_FALSE(rows[0]->labTime->text.empty());

    // The tap goes to the parent of the label, which is the object that opens the code entry.
    Click(view->labInput->transform()->parent()->gameObject());
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::ENTER_CODE));
}

TEST(InviteShareData, DatesLoseTheirCenturyAndAYearMonthDayIsFormatted) {
    // The formatted date comes from a text in the language table, so the table has to be loaded
    // first; this test has no fixture to do it.
    ASSERT_TRUE(ServerDataTable::Instance()->LoadLangTableFromLocalFile());
    // The first two characters are dropped, and only a date of exactly three parts is rearranged:
    // 2026-12-28 becomes 26-12-28 and then 12/28/26. Two parts, four parts or no dashes just lose
    // the century, and an empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-12-28", "12/28/26"}, {"20261228", "261228"}, {"2026-12", "26-12"}, {"", ""}, {"1999-01-02-03", "99-01-02-03"}};
    for (const auto& [date, shown] : cases) EXPECT_EQ(ShareData::DateText(date), shown) << date;
}

TEST_F(InviteViewsTest, TheClaimPaysOnceAndItsThreeTipsFollowOneASecondAfterASecond) {
    RedPacketData* client = Account(0);
    // Three earnings of 1000 make one claim of 3000 but three tips. The names cover markup, plain
    // letters and Chinese characters.
    for (const char* name : {"<b>Ann</b>", "Bo", "小红"}) server_->Switches().AddInviteeEarning({client->deviceID, 1, 1000, name});
    client->HeartBeat();
    Settle();
    ASSERT_EQ(Count("claimcommissionprize.php"), 1) << "the heartbeat asked for it";
    EXPECT_EQ(client->score, 3000);
    EXPECT_EQ(LinesWith("earned you"), 0);
    // Each pair is the time to advance and the tips shown by then. Added up, the checks fall at
    // 0.96, 1.04, 1.96, 2.04, 2.96, 3.04 and 6.04 seconds: just before and just after each full
    // second, then long enough to show that no fourth tip comes.
    const std::pair<double, int> steps[] = {{0.96, 0}, {0.08, 1}, {0.92, 1}, {0.08, 2}, {0.92, 2}, {0.08, 3}, {3.0, 3}};
    for (const auto& [seconds, tips] : steps) {
        Advance(seconds);
        EXPECT_EQ(LinesWith("earned you"), tips) << "after " << seconds;
        // True only at the 1.04 second step, right after the first tip appeared, so the object
        // found is that tip and not a later one.
        if (tips == 1 && seconds < 0.1) {
            MoneyPopTip* first = engine::Object::FindObjectOfType<MoneyPopTip>();
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->labReward->text, "<b>Ann</b> earned you 1000 points");
            EXPECT_FALSE(first->labReward->supportRichText) << "a server text shows as plain text";
            EXPECT_EQ(first->labReward->font, "CJK");
        }
    }
    client->HeartBeat();
    Settle();
    EXPECT_EQ(Count("claimcommissionprize.php"), 1) << "the next heartbeat's flag is off";
    EXPECT_EQ(ServerScore(*client), 3000);
}

TEST_F(InviteViewsTest, AClaimWhoseReplyIsLostIsCreditedOnceAndTheNextHeartbeatIsClear) {
    RedPacketData* client = Account(0);
    server_->Switches().AddInviteeEarning({client->deviceID, 2, 1500, "Ann"});
    // The claim the heartbeat starts loses its reply.
    ScriptEndpoint("heartbeat.php", [](rewardserver::EndpointCall& call) {
        // The real heartbeat handler still answers; the script only looks at its reply. The
        // failure is armed here, when the reply asks for a claim, because armed before the
        // heartbeat it would hit the heartbeat itself. The second heartbeat no longer asks, so
        // nothing is armed then.
        rewardserver::EndpointTable real;
        rewardserver::RegisterSessionEndpoints(real);
        rewardserver::Reply reply = real.Find("heartbeat.php")->handler(call);
        if (reply.body.value("requestClaimCommissionPrize", false)) call.switches.ApplyThenFailNext(1);
        return reply;
    });
    client->HeartBeat();
    Settle();
    EXPECT_EQ(Count("claimcommissionprize.php"), 1);
    EXPECT_EQ(ServerScore(*client), 1500) << "credited";
    EXPECT_EQ(client->score, 0) << "the reply was lost";
    // The pending mark must be gone although no reply came, or a later claim could be held back by
    // one that has already ended.
    EXPECT_FALSE(client->CommissionClaimPending());
    client->HeartBeat();
    Settle();
    EXPECT_EQ(Count("claimcommissionprize.php"), 1) << "nothing left to claim";
    EXPECT_EQ(ServerScore(*client), 1500);
    EXPECT_EQ(Restart(client)->score, 1500);
}

TEST_F(InviteViewsTest, TheInvitePageWithoutTheInviteTaskShowsTheDefaultRuleAndSharesOnlyWithWechat) {
    // The edited list has to be served before Account runs, because Account is what requests it.
    TasksAsServed([](InviteJson& list) { WithoutTask(list, ShareData::ShareLevelTaskId); });
    RedPacketData* client = Account(0);
    ASSERT_EQ(client->GetTaskData(ShareData::ShareLevelTaskId), nullptr);
    auto* page = Show<UIApprenticeView>(ENUM_VIEWS::APPRENTICE);
    ASSERT_NE(page, nullptr);
    // Without the task the rule text falls back to default numbers; the last one, 2000, is the
    // bind prize from the server settings.
    EXPECT_EQ(page->lbaInviteRule->text,
              LocalizeUtil::GetText("apprenticeView_rule_content", std::vector<std::string>{"10", "10000", "30000", "2000"}));
    EXPECT_EQ(page->labInviteRewardNum->text, "10000");
    EXPECT_EQ(page->labInviteValue->text, client->inviteCode);

    Click(page->labInviteBtn->transform()->parent()->gameObject());
    Settle();
    EXPECT_EQ(Messages(LocalizeUtil::GetText("Text_install_wechat")), 1);
    EXPECT_EQ(EventsOf(RedPacketData::SHARE_WXSHARELINK_COUNT), 0) << "no share, no event";
    CloseMessages();

    // The same button once more, now with WeChat reported as installed: one share call on the
    // bridge and one event, where the first press gave neither.
    Phone();
    Frame();
    page->InviteClick();
    Settle();
    EXPECT_EQ(bridge->CallsOf(WechatAndroid::BridgeClass, "shareWebpage").size(), 1u);
    EXPECT_EQ(EventsOf(RedPacketData::SHARE_WXSHARELINK_COUNT), 1);
}

TEST_F(InviteViewsTest, TheShareTaskViewShowsTheTaskOrClosesAndItsButtonSaysToInstallWechat) {
    struct Case {
        const char* name;
        std::function<void(InviteJson&)> edit;
        bool opens;    // by the view layer's ShowShare
        bool hasTask;  // opened directly, the view stays only with its task
    };
    const Case cases[] = {
        {"no share task", [](InviteJson& l) { WithoutTask(l, ShareView::kShareTaskId); }, false, false},
        {"share task done",
         [](InviteJson& l) {
             for (InviteJson& t : l)
                 if (t.value("taskId", 0) == ShareView::kShareTaskId) t["status"] = 1;
         },
         false, true},
        {"share task open", [](InviteJson&) {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TasksAsServed(c.edit);
        RedPacketData* client = Account(0);
        // Each case opens the view in two ways. ShowShare leaves it closed when the task is absent
        // or done, while creating it directly closes it only when the task is absent; the finished
        // task is where the two differ.
        Layer()->ShowShare();
        Frame();
        ASSERT_EQ(ViewContoller::IsContainView(ENUM_VIEWS::Share), c.opens);
        // Closes what ShowShare may have opened, so that the next check sees only the view created
        // directly.
        ViewContoller::CloseView(ENUM_VIEWS::Share);
        Frame();
        auto* share = Show<ShareView>(ENUM_VIEWS::Share);
        EXPECT_EQ(ViewContoller::IsContainView(ENUM_VIEWS::Share), c.hasTask) << "without its task the view closes when shown";
        if (c.opens) {
            ASSERT_NE(share, nullptr);
            EXPECT_EQ(share->value->text, "1000");
            EXPECT_EQ(share->price->text, LocalizeUtil::GetText("Text_exchange_rmb", "0.1"));
            EXPECT_EQ(share->des->text, LocalizeUtil::GetText("Task_1005") + "(0/1)");
            Click(share->des->transform()->parent()->Find("btnShare")->gameObject());
            Settle();
            EXPECT_EQ(Messages(LocalizeUtil::GetText("Text_install_wechat")), 1);
            EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::Share)) << "closes after the button";
        }
        CloseMessages();
        while (ViewContoller::IsContainView(ENUM_VIEWS::Share)) {
            ViewContoller::CloseView(ENUM_VIEWS::Share);
            Frame();
        }
        // Each case logs in a client of its own, so the old one is destroyed first. The frame of
        // zero length lets that take effect without moving the clock.
        engine::Object::Destroy(client->gameObject());
        engine::Engine::RunFrame(0.0);
    }
}

TEST_F(InviteViewsTest, TheVoucherViewShowsTheCountOrTheVoucherTaskAndItsVideoSendsTheEvent) {
    struct Case {
        const char* name;
        int count;
        std::function<void(InviteJson&)> edit;
        std::string line;
        bool invite;
    };
    // The count decides first: with vouchers held the task is not shown. With none, the task's
    // progress is shown and the invite button appears; with neither, a fixed text says that the
    // activity is not open.
    const Case cases[] = {
        {"three vouchers", 3, [](InviteJson&) {}, "当前拥有3个随机红包兑换券。", false},
        {"none, the task at 2 of 5", 0,
         [](InviteJson& l) {
             for (InviteJson& t : l)
                 if (t.value("taskId", 0) == UIOneYuanRedpack::kVoucherTaskId) t["target"][0]["targetFinishCount"] = 2;
         },
         "Quick cash vouchers(2/5)", true},
        {"none, no task", 0, [](InviteJson& l) { WithoutTask(l, UIOneYuanRedpack::kVoucherTaskId); }, "活动暂未开启", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TasksAsServed(c.edit);
        RedPacketData* client = Account(0);
        ASSERT_NE(client->GetRedPacketData(UIOneYuanRedpack::kVoucherOption), nullptr) << "the server's option 10";
        // The count is set on the client alone, before the view is created, so the view shows 3 or
        // 0 whatever the server holds.
        client->redpacketData[UIOneYuanRedpack::kVoucherOption].Count = c.count;
        auto* voucher = Show<UIOneYuanRedpack>(ENUM_VIEWS::OneYuanRedpack);
        ASSERT_NE(voucher, nullptr);
        EXPECT_EQ(voucher->taskLab->text, c.line);
        EXPECT_EQ(voucher->countLab->text, std::to_string(c.count));
        EXPECT_EQ(Shown(voucher->withdrawBtn), c.count > 0);
        EXPECT_EQ(Shown(voucher->recordBtn), c.count > 0);
        EXPECT_EQ(Shown(voucher->inviteBtn), c.invite);
        if (c.count > 0) {
            Click(voucher->withdrawBtn.Get());
            Settle();
            EXPECT_EQ(Count("redeem.php"), 0) << "the exchange condition does not hold";
            EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::OneYuanRedpack));
        }
        if (c.invite) {
            Click(voucher->inviteBtn.Get());
            ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
            // Calling the stored callback stands for the end of the video. The event goes out and
            // the view closes only from there, not from the press on the button.
            OrvikAdManager::adsFinishListerner();
            Settle();
            EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::OneYuanRedpack)) << "closes after the video";
            EXPECT_EQ(EventsOf(RedPacketData::ONE_REDPACKET), 1);
        }
        while (ViewContoller::IsContainView(ENUM_VIEWS::OneYuanRedpack)) {
            ViewContoller::CloseView(ENUM_VIEWS::OneYuanRedpack);
            Frame();
        }
        engine::Object::Destroy(client->gameObject());
        engine::Engine::RunFrame(0.0);
    }
}

TEST_F(InviteViewsTest, TheSmallCashViewFollowsItsOptionAndClosesWithoutOne) {
    RedPacketData* client = Account(0, true);
    auto* cash = Show<UIPointThreeYuanRedpack>(ENUM_VIEWS::PointThreeYuanRedpack);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->item.ID, 12) << "the server's option";
    EXPECT_EQ(cash->taskLab->text, LocalizeUtil::GetText("level_money_reward", std::vector<std::string>{"30", "0.3"}));
    EXPECT_TRUE(Shown(cash->withdrawBtn));
    EXPECT_TRUE(Shown(cash->recordBtn));
    EXPECT_FALSE(Shown(cash->returnGameBtn));
    ASSERT_EQ(cash->moneySprites.size(), 9u);
    // There are nine amounts of money to picture; the 0.3 option uses the one at index 1.
    EXPECT_EQ(cash->redImg->sprite, cash->moneySprites[1]);
    ViewContoller::CloseView(ENUM_VIEWS::PointThreeYuanRedpack);
    Frame();

    // The option is changed while the view is closed and the view is then opened again. At 101 the
    // buttons swap: withdraw and record hide and the return button shows, which in turn closes the
    // view.
    client->redpacketData[12].AP = 101;
    cash = Show<UIPointThreeYuanRedpack>(ENUM_VIEWS::PointThreeYuanRedpack);
    ASSERT_NE(cash, nullptr);
    EXPECT_TRUE(Shown(cash->returnGameBtn)) << "level 101: the return button";
    EXPECT_FALSE(Shown(cash->withdrawBtn));
    EXPECT_FALSE(Shown(cash->recordBtn));
    Click(cash->returnGameBtn.Get());
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::PointThreeYuanRedpack));

    client->redpacketData[12].Count = 0;
    Layer()->CreateView(ENUM_VIEWS::PointThreeYuanRedpack);
    Frame();
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::PointThreeYuanRedpack)) << "no option held: closed when shown";
}

TEST_F(InviteViewsTest, AnUnboundPlayerIsSentToTheBindGuide) {
    Account(0, false);
    auto* cash = Show<UIPointThreeYuanRedpack>(ENUM_VIEWS::PointThreeYuanRedpack);
    ASSERT_NE(cash, nullptr);
    // Without a bound account the press ends at the message. The empty callback slot proves that
    // the check comes before the video, so the player does not watch one for nothing.
    Click(cash->withdrawBtn.Get());
    Settle();
    EXPECT_EQ(Messages(LocalizeUtil::GetText("Text_bind_content")), 1);
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "no video";
}

TEST_F(InviteViewsTest, SmallCashVideosCountDownAreKeptWhileTheConditionFailsAndWithdrawOnceItHolds) {
    // The video count lives in the stored preferences, so a leftover from another test would shift
    // the messages below.
    engine::PlayerPrefs::DeleteKey(UIPointThreeYuanRedpack::AdCountKey);
    RedPacketData* client = Account(1000, true);
    auto* cash = Show<UIPointThreeYuanRedpack>(ENUM_VIEWS::PointThreeYuanRedpack);
    ASSERT_NE(cash, nullptr);
    auto watch = [&](UIPointThreeYuanRedpack* view) {
        CloseMessages();
        // The slot is emptied before the press, so a callback found after it must come from this
        // press and not from an earlier video.
        OrvikAdManager::adsFinishListerner = nullptr;
        Click(view->withdrawBtn.Get());
        ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
        OrvikAdManager::adsFinishListerner();
        Settle();
    };
    const std::string still = "Text_Still_Ad_Count";
    // Three videos are needed. The first leaves 2 to go, the second 1, and the third brings the
    // count to 3 and lets the exchange condition be tested. As that fails, nothing is sent and the
    // count stays at 3.
    watch(cash);
    EXPECT_EQ(Messages(LocalizeUtil::GetText(still, "2")), 1);
    watch(cash);
    EXPECT_EQ(Messages(LocalizeUtil::GetText(still, "1")), 1);
    watch(cash);
    const std::string notYet = LocalizeUtil::GetText("Text_exchange_reason_coin");
    EXPECT_EQ(Messages(notYet), 1) << "the condition fails";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIPointThreeYuanRedpack::AdCountKey, -1), 3) << "the watched videos are kept";
    EXPECT_EQ(Count("redeem.php"), 0);
    CloseMessages();

    RedPacketData* again = Restart(client);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIPointThreeYuanRedpack::AdCountKey, -1), 3) << "kept across a restart";
    cash = Show<UIPointThreeYuanRedpack>(ENUM_VIEWS::PointThreeYuanRedpack);
    ASSERT_NE(cash, nullptr);
    // With the count already at 3, one more video leads straight to the condition again. The
    // message count reaches 2 because it includes the one from before the restart.
    watch(cash);
    EXPECT_EQ(Messages(notYet), 2);
    EXPECT_EQ(Count("redeem.php"), 0);
    CloseMessages();

    // From here the condition holds. The steps of watch are written out because the button has to
    // be looked at between the callback and Settle, while the request is still open.
    RedPacketData::exchangeConditionForTests = true;
    OrvikAdManager::adsFinishListerner = nullptr;
    Click(cash->withdrawBtn.Get());
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    OrvikAdManager::adsFinishListerner();
    EXPECT_FALSE(cash->withdrawBtn->GetComponent<engine::Button>()->interactable) << "inert until the reply";
    Settle();
    EXPECT_EQ(Count("redeem.php"), 1);
    EXPECT_EQ(ReceivedOf("redeem.php")[0].body.value("type", 0), 12);
    EXPECT_EQ(RecordsOnServer(*again).size(), 1u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIPointThreeYuanRedpack::AdCountKey, -1), 0) << "reset once sent";
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::PointThreeYuanRedpack)) << "the view stays open";
    const int64_t balance = ServerScore(*again);
    // The withdrawal costs the option's 30 points, so 1000 becomes 970, and the login after
    // another restart must bring the same balance.
    EXPECT_EQ(balance, 1000 - 30);
    EXPECT_EQ(Restart(again)->score, balance);
}
