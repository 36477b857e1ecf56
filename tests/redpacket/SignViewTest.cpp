// The timed sign-in panel over scripted replies of the local server: the rows, their statuses
// and amounts, the sign and the late sign after a video, the late-sign lock, and the buttons
// inert until the reply.
#include <gtest/gtest.h>

#include "activities/BuffTimeMgr.h"
#include "activities/SignData.h"
#include "core/LocalizeUtil.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/UISignItem.h"
#include "redpacket/UISignView.h"
#include "tests/core/RewardSessionFixture.h"

namespace {

using nlohmann::json;

// Builds one slot of a signList as the server would send it, with a fixed interval of two hours.
// The panel shows prize for a sign in time and repPrize for a late one, at 10000 points to the
// dollar: 5000 reads "$0.5" and 3000 reads "$0.3".
json SignSlot(int id, int begin, int prize, int rep, int status) {
    return {{"signId", id}, {"beginHour", begin}, {"intervalHour", 2}, {"prize", prize}, {"repPrize", rep}, {"status", status}};
}

// Logs a client in before each test and drives a hand-built panel with it. Tests hand slots to the
// panel either through a scripted getsigndata.php reply or straight through
// SignData::UpdateSignData, then run frames so the rows follow.
class SignViewTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        // The listener is static, so one left over from another test would pass for the video
        // request that this test waits for.
        OrvikAdManager::adsFinishListerner = nullptr;
        client = LoggedIn();
    }
    void TearDown() override {
        OrvikAdManager::adsFinishListerner = nullptr;
        // The mode is static too; left on, it would change the amounts that later tests read.
        RedPacketData::SetChineseRedPacket(false);
        RewardSessionTest::TearDown();
    }

    static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static engine::Text* Label(engine::GameObject* parent, const char* name) {
        return Child(parent, name)->AddComponent<engine::Text>();
    }
    // A panel with a row template of every part, as its screen template has it.
    UISignView* Panel() {
        // The parts are wired by hand in place of a prefab. A new row field that the panel reads
        // has to be added here as well, or it stays unset in these tests.
        engine::GameObject* root = engine::GameObject::Create("SignPanel");
        engine::GameObject* row = Child(root, "signItem");
        auto* item = row->AddComponent<UISignItem>();
        item->itemAlpha = row->AddComponent<engine::CanvasGroup>();
        item->_TextTime = Label(row, "time");
        item->_TextValue = Label(row, "value");
        item->_TextMoney = Label(row, "money");
        item->signObj = Child(row, "sign");
        item->signObj->AddComponent<engine::Selectable>();
        item->labSign = Label(item->signObj.Get(), "label");
        item->ReSignObj = Child(row, "resign");
        // The late-sign lock works on this Selectable: the lock test reads its interactable flag,
        // so the button object needs the component.
        item->ReSignObj->AddComponent<engine::Selectable>();
        item->labReSign = Label(item->ReSignObj.Get(), "label");
        item->HadSignObj = Child(row, "signed");
        item->HadSignObj->AddComponent<engine::Image>();
        item->hadSignLab = Child(row, "signedLabel");
        item->labHadSign = Label(item->hadSignLab.Get(), "label");
        engine::GameObject* list = Child(root, "container");
        auto* view = root->AddComponent<UISignView>();
        // The template and the container are set after AddComponent has returned, so the view can
        // use them only from then on. The tests run frames before they look for rows.
        view->signItem = row;
        view->container = list->transform();
        return view;
    }
    // Gives null for a slot without a row, which lets a test assert that a row is absent as well
    // as present.
    UISignItem* Row(UISignView* view, int signId) {
        auto it = view->_itemList.find(signId);
        return it == view->_itemList.end() ? nullptr : it->second.Get();
    }
    void Frames(int n = 2) {
        for (int i = 0; i < n; ++i) engine::Engine::RunFor(0.02);
    }

    RedPacketData* client = nullptr;
};

// Before the first list there are no rows. Then six slots arrive, one for each of the statuses 0
// to 4 and one with status 9, which the panel does not know.
TEST_F(SignViewTest, TheRowsWaitForTheFirstListAndShowEachStatus) {
    UISignView* view = Panel();
    Frames();
    EXPECT_TRUE(view->_itemList.empty());
    Answer("getsigndata.php", {{"result", "success"},
                               {"signList", json::array({SignSlot(1, 0, 5000, 3000, 0), SignSlot(2, 9, 5000, 3000, 1),
                                                         SignSlot(3, 13, 5000, 3000, 2), SignSlot(4, 18, 5000, 3000, 3),
                                                         SignSlot(5, 21, 5000, 3000, 4), SignSlot(6, 23, 5000, 3000, 9)})}});
    client->SendSignDataRequest(false);
    Settle();
    Frames();
    ASSERT_EQ(view->_itemList.size(), 6u);
    struct Case {
        int signId;
        const char* time;
        bool sign, resign, mark;
        const char* amount;
        float alpha;
    };
    // Status 0 shows neither button nor mark, 1 the sign button, 2 the late-sign button, and 3 and
    // 4 the signed mark at half alpha. The amount follows the way of signing: 2 and 4 take
    // repPrize (3000, "$0.3"), while 0, 1 and 3 take prize (5000, "$0.5"). The hour is padded to
    // two digits, so 9 gives "09:00".
    for (const Case& c : {Case{1, "00:00", false, false, false, "$0.5", 1}, Case{2, "09:00", true, false, false, "$0.5", 1},
                          Case{3, "13:00", false, true, false, "$0.3", 1}, Case{4, "18:00", false, false, true, "$0.5", 0.5f},
                          Case{5, "21:00", false, false, true, "$0.3", 0.5f}, Case{6, "23:00", true, true, true, "$0", 1}}) {  // unknown: the template as it was
        SCOPED_TRACE(c.signId);
        UISignItem* row = Row(view, c.signId);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->_TextTime->text, c.time);
        EXPECT_EQ(row->signObj->activeSelf(), c.sign);
        EXPECT_EQ(row->ReSignObj->activeSelf(), c.resign);
        EXPECT_EQ(row->HadSignObj->activeSelf(), c.mark);
        EXPECT_EQ(row->_TextValue->text, c.amount);
        EXPECT_FLOAT_EQ(row->itemAlpha->alpha, c.alpha);
        // Outside the Chinese mode the second amount label is hidden, whatever the status.
        EXPECT_FALSE(row->_TextMoney->gameObject()->activeSelf());
    }
    EXPECT_EQ(Row(view, 2)->labSign->text, LocalizeUtil::GetText("sign_label_1"));
}

TEST_F(SignViewTest, ASignIsInertUntilItsReplyAndTheServerListChangesTheRow) {
    UISignView* view = Panel();
    SignData::UpdateSignData(json::array({SignSlot(2, 9, 5000, 3000, 1)}));
    Frames();
    Answer("sign.php", {{"result", "success"}, {"score", client->score + 5000}, {"msgId", 2},
                        {"changeScoreList", json::array({5000})}, {"signList", json::array({SignSlot(2, 9, 5000, 3000, 3), SignSlot(8, 20, 1, 1, 1)})}});
    // Taken before the press, because the score changes once the reply has been handled.
    const int before = client->score;
    Row(view, 2)->GetRewardCallBack();
    // The second press finds inFlight set and sends nothing, which the single request counted
    // below confirms.
    Row(view, 2)->GetRewardCallBack();  // pressed again before the reply
    EXPECT_TRUE(SignData::inFlight);
    Settle();
    EXPECT_FALSE(SignData::inFlight);
    EXPECT_EQ(ReceivedOf("sign.php").size(), 1u);
    EXPECT_EQ(client->score, before + 5000);
    EXPECT_TRUE(Row(view, 2)->HadSignObj->activeSelf());
    EXPECT_EQ(Row(view, 8), nullptr) << "a slot new in a later list gets no row";
    EXPECT_FALSE(view->IsInvoking("UpdateItemAds")) << "a sign in time starts no lock";
    // This calls the handler directly, past the hidden button, so it is the row's own state that
    // must stop a second request.
    Row(view, 2)->GetRewardCallBack();
    Settle();
    EXPECT_EQ(ReceivedOf("sign.php").size(), 1u) << "a signed row's button is gone";
}

TEST_F(SignViewTest, ALateSignAfterTheVideoLocksTheOtherLateSigns) {
    UISignView* view = Panel();
    // Two missed slots: 3 is signed late, and 4 stays open to show the lock.
    SignData::UpdateSignData(json::array({SignSlot(3, 13, 5000, 3000, 2), SignSlot(4, 15, 5000, 3000, 2)}));
    Frames();
    Row(view, 3)->TimeOutCallBack();
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    // Dropping the listener stands for a video that was closed early. The press alone must not
    // send the sign; that waits for the listener to be called.
    OrvikAdManager::adsFinishListerner = nullptr;  // the video did not finish
    Settle();
    EXPECT_TRUE(ReceivedOf("sign.php").empty());

    Answer("sign.php", {{"result", "success"}, {"score", client->score + 3000}, {"msgId", 3},
                        {"signList", json::array({SignSlot(3, 13, 5000, 3000, 4), SignSlot(4, 15, 5000, 3000, 2)})}});
    Row(view, 3)->TimeOutCallBack();
    EXPECT_EQ(view->_signid, 3);
    // Starts the five seconds of lock by hand before the reply arrives, so that the panel finds
    // them running when it refreshes its rows.
    BuffTimeMgr::GetInstance().AddBuffTime(BuffTimeEnum::SuppleSign, 5);
    // A copy is called, so the callback stays alive even if the static listener is cleared or
    // replaced during the call.
    auto finished = OrvikAdManager::adsFinishListerner;
    ASSERT_TRUE(finished);
    finished();  // the video ran to its end
    Settle();
    ASSERT_EQ(ReceivedOf("sign.php").size(), 1u);
    // Mode 1 marks a late sign. The default of -1 makes a missing field fail the check.
    EXPECT_EQ(ReceivedOf("sign.php")[0].body.value("mode", -1), 1);
    EXPECT_EQ(Row(view, 3)->_TextValue->text, "$0.3");
    EXPECT_FLOAT_EQ(Row(view, 3)->itemAlpha->alpha, 0.5f);
    Frames();
    EXPECT_TRUE(view->IsInvoking("UpdateItemAds"));
    EXPECT_FALSE(Row(view, 4)->ReSignObj->GetComponent<engine::Selectable>()->interactable);
    // While locked, the label shows something other than its usual text; the exact wording is left
    // open because it may change with the time left.
    EXPECT_NE(Row(view, 4)->labReSign->text, LocalizeUtil::GetText("sign_label_2"));
    // Six seconds outlast the five of the lock, so the repeating update must have stopped itself
    // and given the button and its label back.
    engine::Engine::RunFor(6.0);
    EXPECT_FALSE(view->IsInvoking("UpdateItemAds"));
    EXPECT_TRUE(Row(view, 4)->ReSignObj->GetComponent<engine::Selectable>()->interactable);
    EXPECT_EQ(Row(view, 4)->labReSign->text, LocalizeUtil::GetText("sign_label_2"));
}

// The Chinese mode shows the points with an "x" and their money under them, also for a late
// sign's prize.
TEST_F(SignViewTest, TheChineseModeShowsThePointsAndTheirMoney) {
    // Set before the list arrives, so the rows are made in this mode from the start.
    RedPacketData::SetChineseRedPacket(true);
    UISignView* view = Panel();
    SignData::UpdateSignData(json::array({SignSlot(1, 8, 5000, 3000, 1), SignSlot(2, 12, 5000, 3000, 2),
                                          SignSlot(3, 18, 12345, 3000, 0)}));
    Frames();
    struct Case {
        int signId;
        const char* value;
        const char* money;
    };
    // The points are shown as they are and the money is points / 10000 with its decimals kept:
    // 12345 gives 1.2345. Slot 2 is a missed one, so it shows repPrize, 3000, and not its prize of
    // 5000.
    for (const Case& c : {Case{1, "x5000", "\u2248 $0.5"}, Case{2, "x3000", "\u2248 $0.3"}, Case{3, "x12345", "\u2248 $1.2345"}}) {
        SCOPED_TRACE(c.signId);
        UISignItem* row = Row(view, c.signId);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->_TextValue->text, c.value);
        EXPECT_TRUE(row->_TextMoney->gameObject()->activeSelf());
        EXPECT_EQ(row->_TextMoney->text, c.money);
    }
}

}  // namespace
