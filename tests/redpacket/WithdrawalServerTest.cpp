// A withdrawal by e-mail through the cash-out screens against the local reward server
// in-process: the payout, its record and the balance on screen; OK pressed twice; a reply
// lost after the server paid; a restart; a banned login and maintenance.
#include <gtest/gtest.h>

#include <string>

#include "core/LocalizeUtil.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gallery/PopupGallery.h"
#include "redpacket/CashOutView.h"
#include "redpacket/OverSeasCashView.h"
#include "redpacket/RechargeCell.h"
#include "redpacket/UIWithdrawalrRecord.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/support/ScreenRect.h"
#include "tools/reward-server/Endpoints.h"

namespace {

// Typed into both fields of the form, expected in the request's openId and searched for in the
// log.
constexpr const char* kMail = "ann.lee@mail.example.com";

// The withdrawals go through the screens by taps and typed text to the local server, whose store
// is then compared with what the client holds and shows. Each test starts with Rich() for the
// balance and FormReady() for a filled-in form, in that order, so that the views open with the
// balance already in place.
class WithdrawalServerTest : public RewardSessionTest {
protected:
    // The base comes first, because the code below replaces the view layer and uses the server.
    // The screen size is set before the layer is created. A failed ASSERT here ends the setup, and
    // the test body is then not run.
    void SetUp() override {
        RewardSessionTest::SetUp();
        engine::Device::SetScreenSize(720, 1280);
        ASSERT_TRUE(ServerDataTable::Instance()->LoadLangTableFromLocalFile());
        ASSERT_TRUE(popupgallery::EnsureUiLayer());
        // The shipped layer in place of the bare one.
        engine::Object::DestroyImmediate(ViewContoller::_instance->gameObject());
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(go, nullptr);
        // Set by hand to the new layer, since the old one was just destroyed; Layer() and the
        // tests work through this pointer.
        ViewContoller::_instance = go->GetComponent<ViewContoller>();
        // The task list as the local server answers it, with the device's balance.
        rewardserver::EndpointTable real;
        rewardserver::RegisterTaskEndpoints(real);
        // A copy of the handler, which the lambda below copies again: the table is local to
        // SetUp() and gone by the time requests arrive.
        rewardserver::EndpointHandler tasks = real.Find("updateevent.php")->handler;
        // Finds the player by the request's deviceId and stores it in the call before passing it
        // on. Without a match the reply is an error with status -4 and the real handler is not
        // run.
        ScriptEndpoint("updateevent.php", [tasks](rewardserver::EndpointCall& call) {
            call.player = call.store.FindByDevice(call.body.value("deviceId", ""));
            if (!call.player) return rewardserver::Failure(-4, "Please log in again.");
            return tasks(call);
        });
    }
    // A test may leave a failure armed, so the switches are reset while the base still has its
    // server. The screen size is set for the whole device and would otherwise carry over into
    // later tests.
    void TearDown() override {
        server_->Switches().Reset();
        engine::Device::SetScreenSize(640, 1136);
        RewardSessionTest::TearDown();
    }

    // Logged in with 1,050,000 points on the server.
    RedPacketData* Rich() {
        // The first login creates the player that the store is then asked for. The points are
        // added behind the client's back, so a second login has to fetch them before the balance
        // can be checked.
        RedPacketData* client = LoggedIn();
        EXPECT_TRUE(client->IsLogin());
        const int64_t player = server_->Store()->FindByDevice(client->deviceID)->playerId;
        EXPECT_TRUE(server_->Store()->ChangeScore(player, 1050000));
        client->InitLogin(false);
        Settle();
        EXPECT_EQ(client->score, 1050000);
        return client;
    }
    // Read straight from the server's store, so it shows what was really paid, whatever the client
    // has been told.
    std::vector<rewardserver::RedeemRecord> RecordsOnServer(const RedPacketData& client) {
        return server_->Store()->RedeemRecords(server_->Store()->FindByDevice(client.deviceID)->playerId);
    }

    static ViewContoller* Layer() { return ViewContoller::_instance.Get(); }
    template <class T>
    static T* Open(ENUM_VIEWS id) {
        // Null when the view found is of another type, or when there is none; callers check before
        // use.
        return dynamic_cast<T*>(ViewContoller::FindView(id));
    }
    static void Frame() { engine::Engine::RunFrame(1.0 / 50.0); }
    // The helper is given Frame so that it can run the frames a tap needs; no extra Frame() is
    // called after it.
    static void Click(engine::GameObject* go) { testsupport::TapCentre(go, Frame); }
    // The tap comes first so that the text goes to this field. Queued text has no effect until a
    // frame runs.
    static void Type(engine::InputField* field, const std::string& text) {
        Click(field->gameObject());
        engine::Input::QueueText(text + "\n");
        Frame();
    }
    // The cash-out view opened, the first amount and method chosen, the form opened and both
    // addresses typed.
    CashOutView* FormReady() {
        // Returns null if either view fails to open. EXPECT is used with an early return because
        // ASSERT works only in functions returning void, so each caller has to ASSERT the result
        // itself.
        Layer()->CreateView(ENUM_VIEWS::WITH_DRAWAL);
        Frame();
        auto* cash = Open<OverSeasCashView>(ENUM_VIEWS::WITH_DRAWAL);
        EXPECT_NE(cash, nullptr);
        if (!cash) return nullptr;
        Click(cash->imgSelectList[0]->gameObject());
        Click(cash->methodImgList[0]->gameObject());
        Click(cash->btnWithdrawal->gameObject());
        auto* form = Open<CashOutView>(ENUM_VIEWS::ExchangeAmazon);
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        Type(form->inputField1.Get(), kMail);
        Type(form->inputField2.Get(), kMail);
        // Both fields hold the same address by now, and with an amount and method chosen OK can be
        // pressed.
        EXPECT_TRUE(form->btnOk->interactable);
        return form;
    }
    int Messages(const char* key) { return LinesWith("ViewContoller.CreateView 9 content=" + LocalizeUtil::GetText(key)); }
    // Rows of the records view opened now.
    std::vector<RechargeCell*> RecordRows() {
        // Opens the records view and leaves it open. The cells belong to that view, so use them
        // before CloseAll().
        Layer()->CreateView(ENUM_VIEWS::WITH_DRAWAL_RECORD);
        Frame();
        std::vector<RechargeCell*> rows;
        auto* view = Open<UIWithdrawalrRecord>(ENUM_VIEWS::WITH_DRAWAL_RECORD);
        if (!view) return rows;
        for (int i = 0; i < view->cellCotainer->childCount(); ++i) {
            engine::GameObject* row = view->cellCotainer->GetChild(i)->gameObject();
            // Inactive children are not on show and do not count as records.
            if (row->activeSelf())
                if (auto* cell = row->GetComponent<RechargeCell>()) rows.push_back(cell);
        }
        return rows;
    }
    // Goes from the message on top down to the cash-out view. A view can be open more than once
    // under the same id, hence the loop, and the frame lets each closing finish before the next
    // look.
    static void CloseAll() {
        for (ENUM_VIEWS id : {ENUM_VIEWS::MessageTip, ENUM_VIEWS::WITH_DRAWAL_RECORD, ENUM_VIEWS::ExchangeAmazon,
                              ENUM_VIEWS::WITH_DRAWAL})
            while (ViewContoller::IsContainView(id)) {
                ViewContoller::CloseView(id);
                Frame();
            }
    }
};

}  // namespace

TEST_F(WithdrawalServerTest, AWithdrawalByMailPaysOnceAndTheScreensShowIt) {
    RedPacketData* client = Rich();
    CashOutView* form = FormReady();
    ASSERT_NE(form, nullptr);
    // Three presses before any reply is handled: a tap, a direct call that bypasses the button's
    // inert state, and a tap on the inert button. The single request counted below means that the
    // form or client refuses by itself and does not depend on the button alone.
    Click(form->btnOk->gameObject());
    EXPECT_FALSE(form->btnOk->interactable) << "inert until the reply";
    form->ClickSubmit();  // pressed again meanwhile
    Click(form->btnOk->gameObject());
    Settle();

    EXPECT_EQ(Count("redeem.php"), 1);
    const auto records = RecordsOnServer(*client);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_DOUBLE_EQ(records[0].amount, 100);
    EXPECT_EQ(ReceivedOf("redeem.php")[0].body.value("openId", ""), kMail);
    EXPECT_EQ(ReceivedOf("redeem.php")[0].body.value("way", 0), 3);
    EXPECT_EQ(Messages("Text_exchange_success"), 1);
    // The payout of 100 costs 1,000,000 points: 1,050,000 - 1,000,000 = 50,000.
    EXPECT_EQ(client->score, 50000);
    EXPECT_EQ(client->playerExchangeTimes, 1);
    EXPECT_FALSE(AnyLineWith(kMail)) << "the address never reaches the log";

    // Under the message: the cash-out view refreshed with the new balance and the mark.
    CloseAll();
    Layer()->CreateView(ENUM_VIEWS::WITH_DRAWAL);
    Frame();
    auto* cash = Open<OverSeasCashView>(ENUM_VIEWS::WITH_DRAWAL);
    ASSERT_NE(cash, nullptr);
    // The screen shows 10,000 points as one dollar, so the remaining 50,000 read 5.00.
    EXPECT_EQ(cash->labMyScoreValue->text, LocalizeUtil::GetText("dollars_num", "5.00"));
    EXPECT_TRUE(cash->exchargeLabList[0]->activeSelf()) << "the first amount is taken";
    EXPECT_FALSE(cash->exchargeLabList[1]->activeSelf());
    EXPECT_TRUE(cash->btnWithdrawal->interactable);
    CloseAll();

    const std::vector<RechargeCell*> rows = RecordRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->labNum->text, LocalizeUtil::GetText("Text_rmb", "100"));
    EXPECT_EQ(rows[0]->labState->text, LocalizeUtil::GetText("Text_record_state_success"));
    // The time appears exactly as the server stored it, with no conversion on the way.
    EXPECT_EQ(rows[0]->labTime->text, records[0].payTime);
}

// The server carries out the withdrawal but its reply never arrives as a success, so the client
// learns of the payment only from the records and the task list it asks for afterwards.
TEST_F(WithdrawalServerTest, ALostReplyBringsBackTheRecordsAndBalanceAndSendsNothingMore) {
    RedPacketData* client = Rich();
    CashOutView* form = FormReady();
    ASSERT_NE(form, nullptr);
    // Armed only now, because the one failure would otherwise be used up by a request sent while
    // logging in or opening the form.
    server_->Switches().ApplyThenFailNext(1);
    Click(form->btnOk->gameObject());
    Settle();

    EXPECT_EQ(Messages("Text_exchange_success"), 0);
    ASSERT_EQ(RecordsOnServer(*client).size(), 1u) << "the server paid";
    ASSERT_EQ(client->recordList.size(), 1u) << "the records show it";
    EXPECT_FLOAT_EQ(client->recordList[0].amount, 100);
    EXPECT_EQ(client->score, 50000) << "the task list's balance, through the guard";
    EXPECT_FALSE(client->WithdrawalPending());
    EXPECT_TRUE(form->btnOk->interactable) << "usable again once the replies are in";
    // Lets time pass, so that a retry started by a timer would show up in the count.
    Advance(60);
    EXPECT_EQ(Count("redeem.php"), 1) << "nothing is sent again by itself";

    // The player presses again: the server refuses the used-up option.
    Click(form->btnOk->gameObject());
    Settle();
    EXPECT_EQ(Count("redeem.php"), 2);
    // The message for retCode -1. The form kept its addresses, so the press did send a request,
    // and the refusal adds no second record.
    EXPECT_EQ(Messages("Text_exchange_reason_type"), 1);
    EXPECT_EQ(RecordsOnServer(*client).size(), 1u);
}

// Only the client object is replaced; the server keeps running with its store, so whatever the
// second client shows was kept there or on the device.
TEST_F(WithdrawalServerTest, ARestartShowsTheReducedBalanceAndTheRecord) {
    RedPacketData* first = Rich();
    // Copied, since the first client is destroyed before the comparison.
    const std::string device = first->deviceID;
    CashOutView* form = FormReady();
    ASSERT_NE(form, nullptr);
    Click(form->btnOk->gameObject());
    Settle();
    ASSERT_EQ(first->score, 50000);
    CloseAll();
    engine::Object::Destroy(first->gameObject());
    // Destroy, unlike DestroyImmediate, waits for a frame. One of zero length finishes it without
    // moving time on, and the old client is gone before the new one logs in.
    engine::Engine::RunFrame(0.0);

    RedPacketData* second = LoggedIn();
    // The server finds the player by device, so with another id the balance and records below
    // would belong to someone else.
    ASSERT_EQ(second->deviceID, device);
    second->SendGetExchangeRecordListRequest();
    Settle();
    EXPECT_EQ(second->score, 50000);
    Layer()->CreateView(ENUM_VIEWS::WITH_DRAWAL);
    Frame();
    auto* cash = Open<OverSeasCashView>(ENUM_VIEWS::WITH_DRAWAL);
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->labMyScoreValue->text, LocalizeUtil::GetText("dollars_num", "5.00"));
    CloseAll();
    const std::vector<RechargeCell*> rows = RecordRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->labNum->text, LocalizeUtil::GetText("Text_rmb", "100"));
}

TEST_F(WithdrawalServerTest, BannedOrInMaintenanceNothingIsSentAndTheButtonStaysUsable) {
    RedPacketData* client = Rich();
    CashOutView* form = FormReady();
    ASSERT_NE(form, nullptr);
    // Each round sets exactly one of the two flags: first the ban, then maintenance. The form
    // stays open throughout and nothing is typed again.
    for (bool maintenance : {false, true}) {
        client->isBanLogin = !maintenance;
        client->_bIsWebStatus = maintenance;
        Click(form->btnOk->gameObject());
        Settle();
        EXPECT_EQ(Count("redeem.php"), 0) << maintenance;
        EXPECT_FALSE(client->WithdrawalPending()) << maintenance;
        // A refused press must not leave the button inert, since no reply will come to bring it
        // back.
        EXPECT_TRUE(form->btnOk->interactable) << maintenance;
    }
    // With both flags cleared, the same form sends and is paid once, so it was the flags that held
    // back the earlier presses and not the form's state.
    client->isBanLogin = false;
    client->_bIsWebStatus = false;
    Click(form->btnOk->gameObject());
    Settle();
    EXPECT_EQ(Count("redeem.php"), 1);
    EXPECT_EQ(RecordsOnServer(*client).size(), 1u);
}
