// The sign-ins' money against the local server's own sign endpoints, through the sign panel
// and the reward client: a sign in time, a late sign after the video and a cash sign are each
// paid exactly once whatever happens to their reply (a failed transfer, a reply lost after the
// server paid, maintenance, a ban, a restart on the same server store), and the panel shows
// what the server did. The server's clock stands at 12:30: slot 1 (8:00) missed, slot 2
// (12:00) open, 3 and 4 locked.
#include <gtest/gtest.h>

#include <string>

#include "activities/SignData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/OrvikAdManager.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "engine/ui/Text.h"
#include "redpacket/OverseasUIShopMainView.h"
#include "redpacket/UISignItem.h"
#include "redpacket/UISignView.h"
#include "tests/core/RewardSessionFixture.h"
#include "tools/reward-server/Endpoints.h"
#include "tests/support/ViewLayerTest.h"

namespace {

constexpr int kMissed = 1, kOpen = 2, kCashSlot = 60101;
constexpr int kPrize = 5000, kLatePrize = 3000;

class SignMoneyTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        SignData::Clear();
        SignData::inFlight = false;
        OrvikAdManager::adsFinishListerner = nullptr;
        ServerClockAt(12, 30);
        // The slot list as the server keeps it, with the session checked.
        rewardserver::EndpointTable real;
        rewardserver::RegisterSignEndpoints(real);
        rewardserver::EndpointHandler handler = real.Find("getsigndata.php")->handler;
        ScriptEndpoint("getsigndata.php", [handler](rewardserver::EndpointCall& call) {
            call.player = call.store.FindByDevice(call.body.value("deviceId", ""));
            if (!call.player || !call.store.SessionMatches(call.player->playerId, call.body.value("sid", "")))
                return rewardserver::Failure(-4, "Please log in again.");
            return handler(call);
        });
    }
    void TearDown() override {
        server_->Switches().Reset();
        OrvikAdManager::adsFinishListerner = nullptr;
        SignData::Clear();
        RewardSessionTest::TearDown();
    }

    // The shipped panel, in the view layer.
    UISignView* Panel() {
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/UISignView"),
                                                     ViewContoller::_instance->transform(), false);
        Frames();
        return go ? go->GetComponent<UISignView>() : nullptr;
    }
    static UISignItem* Row(UISignView* view, int signId) {
        auto it = view->_itemList.find(signId);
        return it == view->_itemList.end() ? nullptr : it->second.Get();
    }
    static void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) engine::Engine::RunFor(0.02);
    }
    int64_t ServerScore(const std::string& device) { return server_->Store()->FindByDevice(device)->score; }
    std::string ServerValue(const std::string& device, const std::string& key) {
        auto player = server_->Store()->FindByDevice(device);
        return player ? server_->Store()->GetValue(player->playerId, key).value_or("") : "";
    }
    // The app stops and starts again on the same home; the server keeps its store.
    RedPacketData* Restart(RedPacketData* client) {
        engine::Object::Destroy(client->gameObject());
        testsupport::RestartOnSameHome();
        SignData::Clear();
        return LoggedIn();
    }
    static int Status(int signId) {
        const SignModule* slot = SignData::Find(signId);
        return slot ? slot->status : -1;
    }

    // The three ways to sign, as the player does them.
    enum class Kind { InTime, Late, Cash };
    static const char* Endpoint(Kind kind) { return kind == Kind::Cash ? "cashsign.php" : "sign.php"; }
    static int Paid(Kind kind) { return kind == Kind::InTime ? kPrize : kind == Kind::Late ? kLatePrize : 0; }
    void Press(Kind kind, UISignView* view, RedPacketData* client) {
        switch (kind) {
            case Kind::InTime: Row(view, kOpen)->GetRewardCallBack(); break;
            case Kind::Late: {
                Row(view, kMissed)->TimeOutCallBack();
                auto finished = OrvikAdManager::adsFinishListerner;
                ASSERT_TRUE(finished) << "the video was asked for";
                finished();  // the video ran to its end
                break;
            }
            case Kind::Cash: client->SendCashSignRequest(kCashSlot); break;
        }
    }
    // What the server holds as done for this kind.
    bool DoneOnServer(Kind kind, RedPacketData* client) {
        if (kind == Kind::Cash) return ServerValue(client->deviceID, "cashSignDays:60101") == "1";
        return Status(kind == Kind::InTime ? kOpen : kMissed) == (kind == Kind::InTime ? 3 : 4);
    }
};

const char* KindName(int k) { return k == 0 ? "in time" : k == 1 ? "late" : "cash"; }

// A failed transfer pays nothing and leaves the button usable; the second press is paid.
TEST_F(SignMoneyTest, AFailedTransferPaysNothingAndTheNextPressIsPaidOnce) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(KindName(k));
        const Kind kind = static_cast<Kind>(k);
        RedPacketData* client = LoggedIn();
        UISignView* view = Panel();
        ASSERT_NE(view, nullptr);
        // Each kind signs its own slot, one after the other on the same device.
        if (kind == Kind::InTime) {
            ASSERT_EQ(Status(kOpen), 1);
        }
        if (kind == Kind::Late) {
            ASSERT_EQ(Status(kMissed), 2);
        }
        const int64_t before = ServerScore(client->deviceID);
        server_->Switches().FailNext(1);
        Press(kind, view, client);
        Settle();
        EXPECT_EQ(ServerScore(client->deviceID), before);
        EXPECT_FALSE(SignData::inFlight) << "the button answers again after the failure";
        if (kind == Kind::InTime) {
            EXPECT_TRUE(Row(view, kOpen)->signObj->activeSelf()) << "the row as it was";
        }
        if (kind == Kind::Late) {
            EXPECT_TRUE(Row(view, kMissed)->ReSignObj->activeSelf()) << "the row as it was";
        }

        Press(kind, view, client);
        Settle();
        if (kind == Kind::Cash) client->SendCashSignDataRequest();
        else client->SendSignDataRequest(false);
        Settle();
        Frames();
        EXPECT_TRUE(DoneOnServer(kind, client));
        EXPECT_EQ(ServerScore(client->deviceID), before + Paid(kind));
        EXPECT_EQ(client->score, ServerScore(client->deviceID)) << "the reply carried the balance";
        if (kind == Kind::InTime) {
            EXPECT_TRUE(Row(view, kOpen)->HadSignObj->activeSelf());
        }
        if (kind == Kind::Late) {
            EXPECT_TRUE(Row(view, kMissed)->HadSignObj->activeSelf());
        }
        if (kind == Kind::Cash) {
            EXPECT_TRUE(client->isTodaySigned);
            ASSERT_NE(client->GetSignInfoByID(kCashSlot), nullptr);
            EXPECT_EQ(client->GetSignInfoByID(kCashSlot)->finishSignCount, 1);
        }
        engine::Object::Destroy(view->gameObject());
        engine::Object::Destroy(client->gameObject());
        Frames();
    }
}

// The server pays, the reply is lost: the client sends nothing again by itself, the next list
// shows the slot signed, a press on the stale button answers success with the balance and pays
// nothing, and a restart on the same server store finds it paid once; a sign sent again then
// answers success and pays nothing, with no error.
TEST_F(SignMoneyTest, ALostReplyIsPaidOnceAndTheNextRepliesShowIt) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(KindName(k));
        const Kind kind = static_cast<Kind>(k);
        RedPacketData* client = LoggedIn();
        UISignView* view = Panel();
        ASSERT_NE(view, nullptr);
        const int64_t before = ServerScore(client->deviceID);
        const int clientBefore = client->score;
        const size_t sent = ReceivedOf(Endpoint(kind)).size();
        server_->Switches().ApplyThenFailNext(1);
        Press(kind, view, client);
        Settle();
        EXPECT_EQ(ServerScore(client->deviceID), before + Paid(kind)) << "the server paid";
        EXPECT_EQ(client->score, clientBefore) << "the reply with the balance was lost";
        EXPECT_FALSE(SignData::inFlight);
        Advance(31);
        EXPECT_EQ(ReceivedOf(Endpoint(kind)).size(), sent + 1) << "nothing sent twice";

        // The next list shows what the server did; the row, made from the list before, still
        // offers its button, and pressing it again answers success, pays nothing and turns the
        // row to what the server holds.
        if (kind == Kind::Cash) client->SendCashSignDataRequest();
        else client->SendSignDataRequest(false);
        Settle();
        Frames();
        EXPECT_TRUE(DoneOnServer(kind, client));
        if (kind == Kind::Cash) {
            EXPECT_TRUE(client->isTodaySigned);
        } else {
            Press(kind, view, client);
            Settle();
            EXPECT_EQ(ServerScore(client->deviceID), before + Paid(kind)) << "pressed again: nothing more paid";
            EXPECT_EQ(client->score, ServerScore(client->deviceID)) << "the balance came with it";
            const bool inTime = kind == Kind::InTime;
            UISignItem* row = Row(view, inTime ? kOpen : kMissed);
            EXPECT_FALSE((inTime ? row->signObj : row->ReSignObj)->activeSelf()) << "its button is gone";
            EXPECT_TRUE(row->HadSignObj->activeSelf());
        }

        // A restart on the same store: the login's balance carries the points, the list the
        // signed slot, and a sign sent again pays nothing and shows nothing.
        const std::string device = client->deviceID;
        engine::Object::Destroy(view->gameObject());
        RedPacketData* again = Restart(client);
        ASSERT_EQ(again->deviceID, device);
        view = Panel();
        Settle();
        Frames();
        EXPECT_EQ(again->score, ServerScore(device));
        EXPECT_TRUE(DoneOnServer(kind, again));
        const int64_t paid = ServerScore(device);
        errors.clear();
        if (kind == Kind::Cash) again->SendCashSignRequest(kCashSlot);
        else again->SendSignRequest(kind == Kind::InTime ? kOpen : kMissed, kind == Kind::InTime ? 0 : 1);
        Settle();
        EXPECT_EQ(ServerScore(device), paid) << "a repeated sign pays nothing";
        EXPECT_EQ(again->score, paid);
        EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::MessageTip)) << "and shows no error";
        EXPECT_TRUE(errors.empty()) << errors.front();
        if (kind == Kind::Cash) {
            EXPECT_EQ(again->GetSignInfoByID(kCashSlot)->finishSignCount, 1);
        }
        engine::Object::Destroy(view->gameObject());
        engine::Object::Destroy(again->gameObject());
        Frames();
        // The next kind on a fresh device.
        SignData::Clear();
    }
}

// In maintenance the server refuses and the client stops sending the timed signs; the cash
// sign is still sent (maintenance does not stop it) and refused. Nothing is paid until the
// maintenance is over; then each is paid once.
TEST_F(SignMoneyTest, MaintenancePaysNothingAndTheSignsArePaidOnceAfterIt) {
    RedPacketData* client = LoggedIn();
    UISignView* view = Panel();
    ASSERT_NE(view, nullptr);
    const int64_t before = ServerScore(client->deviceID);
    server_->Switches().SetMaintenance(true, false);
    Row(view, kOpen)->GetRewardCallBack();
    Settle();
    EXPECT_TRUE(client->WebMaintenanceStatus()) << "the refusal tells the client";
    // The server refuses before any endpoint sees the request: its request log counts them.
    EXPECT_EQ(LinesWith("POST /sign.php"), 1);
    Row(view, kOpen)->GetRewardCallBack();
    EXPECT_FALSE(SignData::inFlight) << "nothing went out";
    Settle();
    EXPECT_EQ(LinesWith("POST /sign.php"), 1) << "nothing sent during maintenance";
    client->SendCashSignRequest(kCashSlot);
    Settle();
    EXPECT_EQ(LinesWith("POST /cashsign.php"), 1) << "the cash sign is still sent";
    EXPECT_EQ(ServerScore(client->deviceID), before);
    EXPECT_EQ(ServerValue(client->deviceID, "cashSignDays:60101"), "");
    EXPECT_TRUE(Row(view, kOpen)->signObj->activeSelf());

    server_->Switches().SetMaintenance(false, false);
    engine::Object::Destroy(view->gameObject());
    RedPacketData* again = Restart(client);
    view = Panel();
    Settle();
    Frames();
    Row(view, kOpen)->GetRewardCallBack();
    Settle();
    again->SendCashSignRequest(kCashSlot);
    Settle();
    EXPECT_EQ(ServerScore(again->deviceID), before + kPrize);
    EXPECT_EQ(again->score, ServerScore(again->deviceID));
    EXPECT_TRUE(Row(view, kOpen)->HadSignObj->activeSelf());
    EXPECT_EQ(ServerValue(again->deviceID, "cashSignDays:60101"), "1");
}

// Under a ban the reward login never completes: no sign of any kind goes out and the panel
// waits for a list. The next login after the ban signs and is paid once.
TEST_F(SignMoneyTest, UnderABanNothingIsSentAndTheNextLoginSignsOnce) {
    server_->Switches().SetBan(true);
    RedPacketData* client = LoggedIn();
    ASSERT_FALSE(client->IsLogin());
    UISignView* view = Panel();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->_itemList.empty()) << "the panel waits for a list";
    client->SendSignRequest(kOpen, 0);
    client->SendCashSignRequest(kCashSlot);
    client->SendCashSignDataRequest();
    Settle();
    EXPECT_EQ(Count("sign.php") + Count("cashsign.php") + Count("getcashsigndata.php"), 0);

    server_->Switches().SetBan(false);
    engine::Object::Destroy(view->gameObject());
    RedPacketData* again = Restart(client);
    ASSERT_TRUE(again->IsLogin());
    const int64_t before = ServerScore(again->deviceID);
    view = Panel();
    Settle();
    Frames();
    ASSERT_NE(Row(view, kOpen), nullptr);
    Row(view, kOpen)->GetRewardCallBack();
    Settle();
    EXPECT_EQ(ServerScore(again->deviceID), before + kPrize);
    EXPECT_EQ(Count("sign.php"), 1);
}

// The panel as the main view holds it: a sign paid by the server raises the view's balance.
TEST_F(SignMoneyTest, TheMainViewsPanelSignsAndTheBalanceFollows) {
    RedPacketData* client = LoggedIn();
    ViewContoller::_instance->CreateView(ENUM_VIEWS::MAIN_SHOP_CITY);
    Frames();
    ASSERT_FALSE(ViewContoller::_instance->views.empty());
    auto* main = ViewContoller::_instance->views.back()->GetComponent<ShopCity::OverseasUIShopMainView>();
    ASSERT_NE(main, nullptr);
    UISignView* view = main->GetComponentInChildren<UISignView>();
    ASSERT_NE(view, nullptr) << "the panel is part of the main view";
    ASSERT_NE(Row(view, kOpen), nullptr);
    Row(view, kOpen)->GetRewardCallBack();
    Settle();
    EXPECT_EQ(client->score, ServerScore(client->deviceID));
    EXPECT_EQ(main->labMyScoreValue->text, LocalizeUtil::GetText("about_money", Format("{0}", client->GetRMB())));
    EXPECT_TRUE(Row(view, kOpen)->HadSignObj->activeSelf());
}

}  // namespace
