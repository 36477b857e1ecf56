// The phone dial against the local reward server in-process, its screen driven through the
// event system on the shipped template, seeded: the store's replies, the bars, the sign row,
// the lamp run onto the server's prize, a result during a run, the spin after its video, and
// the sign and the spin paid once through failed and lost replies and a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/DialPhoneCell.h"
#include "activities/PhoneDataMgr.h"
#include "core/ServerDataTable.h"
#include "engine/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "gallery/PhoneDialGallery.h"
#include "gallery/ViewGallery.h"
#include "monetization/OrvikAdManager.h"
#include "screens/views/DialPSignCell.h"
#include "screens/views/DialPhoneView.h"
#include "screens/views/UIMessageTip.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/support/ViewLayerTest.h"
#include "tools/reward-server/Endpoints.h"

namespace {

using nlohmann::json;

// Runs client and server in one process, so a test can compare what the panel shows with what the
// server has stored. Replies come from real requests, or are handed to the store directly where a
// certain content is needed.
class PhoneDialTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        // The listener is static; one left by an earlier test would look like a video asked for
        // here.
        OrvikAdManager::adsFinishListerner = nullptr;
        engine::Random::InitState(5);
        // Filled before the server gets its settings callback, which reads this member. A later
        // DrawOnly therefore still decides the draw.
        prizes = rewardserver::DefaultPhonePrizes();
        // The draw takes this test's prizes.
        ServeWithSettings(rewardserver::RegisterPhoneEndpoints, {"rotatephonewheel.php"},
                          [this](rewardserver::ServerSettings& settings) { settings.phonePrizes = prizes; });
        BuildLayer();
        client = LoggedIn();
        // With sending banned no request would go out, and the counts of 0 would pass for the
        // wrong reason.
        ASSERT_FALSE(client->BanSendHttp());
    }
    void TearDown() override {
        // A delay or failure left switched on would hit the next test, as the server is shared.
        server_->Switches().Reset();
        testsupport::DropViewLayer();
        RewardSessionTest::TearDown();
    }
    void BuildLayer() {
        layer = testsupport::BuildViewLayer();
        ASSERT_NE(layer, nullptr) << "no view layer";
    }
    // The whole record the server keeps for this device, read into the store.
    void ReadRecord() {
        // Asks the server's code directly and not over a request, so the request counts stay
        // untouched. The success mark is added because the record is just the body of a reply.
        rewardserver::ServerSettings settings;
        settings.phonePrizes = prizes;
        json record = rewardserver::PhoneDialRecord(*server_->Store(), settings, client->playerId, std::chrono::system_clock::now());
        record["result"] = "success";
        store().AnalysisPhoneSignData(ReplyMap(std::move(record)));
    }
    // Reads the record first, so the view opens on what the server holds now. It does not set the
    // view member; callers assign the result, and Click depends on that.
    DialPhoneView* Open() {
        ReadRecord();
        DialPhoneView* v = phonedialgallery::ShowDialPhoneView();
        EXPECT_NE(v, nullptr);
        return v;
    }
    static GetPhoneDataMgr& store() { return GetPhoneDataMgr::getInstance(); }
    // Wraps a body as a successful reply. Keys left out of the body stay out, which the store's
    // tests rely on.
    static ReplyMap Reply(json body) {
        body["result"] = "success";
        return ReplyMap(std::move(body));
    }
    bool Click(const char* path) {
        engine::Transform* t = view->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        const bool clicked = t && driver.Click(t->gameObject());
        Settle();
        return clicked;
    }
    // The listener is cleared before the completion runs, so one set during the completion is not
    // wiped out. Settle then lets the request be answered.
    void Complete() {
        ASSERT_TRUE(OrvikAdManager::adsFinishListerner) << "no video was asked for";
        auto completion = OrvikAdManager::adsFinishListerner;
        OrvikAdManager::adsFinishListerner = nullptr;
        completion();
        Settle();
    }
    // The spin: its video, then the request.
    void Spin() {
        Click("Content/Dial/btnSpin");
        Complete();
    }
    void RunLampOut() {
        // Bounded at 600 frames of 0.02, or 12 seconds, so a lamp that does not stop fails the
        // test and does not hang it.
        for (int i = 0; i < 600 && view->_lamp.Running(); ++i) engine::Engine::RunFrame(0.02);
    }
    // A key without a value counts as "0", so Paid reads the same for a fresh player and a reset
    // one.
    std::string Value(const std::string& key) { return server_->Store()->GetValue(client->playerId, key).value_or("0"); }
    void SetValue(const std::string& key, const std::string& v) { server_->Store()->SetValue(client->playerId, key, v); }
    // What the server has paid the device.
    std::string Paid() {
        // One string for all four amounts, so a single comparison also catches a payment into the
        // wrong one.
        return Value("phone:signedDays") + " days, " + Value("phone:phonePieces") + " phone, " + Value("phone:redPieces") +
               " red, " + Value("phone:usable") + " spins";
    }
    // Index of the first selected cell, or -1 when none is lit.
    int Lit() const {
        for (size_t i = 0; i < view->_dpCellList.size(); ++i)
            if (view->_dpCellList[i]->IsSelected()) return static_cast<int>(i);
        return -1;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    bool SignDisabled() const { return view->_buttonSignDisable->gameObject()->activeSelf(); }
    // Looks at the topmost view alone; a message covered by another view does not count.
    bool MessageShown() const {
        return !layer->views.empty() && layer->views.back() && layer->views.back()->GetComponent<UIMessageTip>();
    }
    // Only this prize is drawn.
    void DrawOnly(int prizeId) {
        // The named prize gets weight 1 and the others 0. The id must be in the list, otherwise no
        // prize has any weight.
        for (rewardserver::PhonePrizeConfig& p : prizes) p.weight = p.prizeId == prizeId ? 1 : 0;
    }
    // The app stops; the next start logs in with the same home and the same server.
    void Restart() {
        // The id is read before the client is destroyed and compared after the new login, which
        // proves that the same account came back. The engine reset ends the old objects, so layer,
        // client and view are all replaced here.
        const int64_t playerId = client->playerId;
        engine::Object::Destroy(client->gameObject());
        engine::PlayerPrefs::Close();
        engine::Engine::Reset();
        BuildLayer();
        client = LoggedIn();
        ASSERT_EQ(client->playerId, playerId);
        view = Open();
    }

    RedPacketData* client = nullptr;
    ViewContoller* layer = nullptr;
    DialPhoneView* view = nullptr;
    engine::UiDriver driver;
    // Shared by the server's draw and ReadRecord, so both go by the same list.
    std::vector<rewardserver::PhonePrizeConfig> prizes;
};

// ---- the store ----

TEST_F(PhoneDialTest, ARecordIsReadKeyByKeyAndARepeatedPrizeIsSkippedWithTheEventStillRaised) {
    int raised = 0;
    store().OnRefreshPhoneAction.Add([&] { ++raised; });
    struct Case {
        const char* what;
        json reply;
        size_t prizes;
        std::string descr71111;
        int usable;
        bool logged;
    };
    // The second entry repeats the id with other values, so the description tells which one was
    // kept. The diamond entry has no name and no count and must still be taken.
    const json prize1 = {{"prizeId", 71111}, {"name", "Phone Shard"}, {"descr", "Phone Shard*1"}, {"prize", {{"count", 1}}}};
    const json again = {{"prizeId", 71111}, {"name", "Other"}, {"descr", "a repeat"}, {"prize", {{"count", 9}}}};
    const json diamond = {{"prizeId", 71130}, {"descr", "Diamonds*50"}};
    const Case cases[] = {
        {"a record with its prizes", {{"usableCount", 3}, {"prizeList", {prize1, diamond}}}, 2, "Phone Shard*1", 3, false},
        {"a record without prizes", {{"signedDays", 2}}, 0, "", 3, false},
        {"a repeated prize id", {{"usableCount", 1}, {"prizeList", {prize1, again, diamond}}}, 2, "Phone Shard*1", 1, true},
    };
    // The order of the cases matters: the second reply has no usableCount and must keep the 3 of
    // the first, while its lack of prizes empties the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = raised;
        const int lines = LinesWith("listed twice");
        store().AnalysisPhoneSignData(Reply(c.reply));
        EXPECT_EQ(raised, before + 1);
        EXPECT_EQ(store().GetPhoneDialData().prizeList.size(), c.prizes);
        EXPECT_EQ(store().GetPhoneWheelData(71111).descr, c.descr71111);
        EXPECT_EQ(store().GetPhoneDialData().usableCount, c.usable) << "a key the reply lacks keeps its value";
        EXPECT_EQ(LinesWith("listed twice"), lines + (c.logged ? 1 : 0));
    }
    // An id not in the list gives an empty prize and no error.
    const PhoneWheelData none = store().GetPhoneWheelData(4242);
    EXPECT_EQ(none.prizeId, 0);
    EXPECT_EQ(none.descr, "");
    EXPECT_EQ(none.count, 0);
}

TEST_F(PhoneDialTest, ASignReplyLeavesTheSpinsAndAWheelReplyWithoutAPrizeRunsNothing) {
    // Written to the server and then read, so both sides start at 4 and the difference after the
    // sign is the reply's doing.
    SetValue("phone:usable", "4");
    ReadRecord();
    ASSERT_EQ(store().GetPhoneDialData().usableCount, 4);
    std::vector<int> wheels;
    store().OnRefreshPhoneWheelAction.Add([&](int id) { wheels.push_back(id); });
    ASSERT_TRUE(client->SendPhoneSignRequest());
    Settle();
    EXPECT_EQ(Value("phone:usable"), "5") << "the server gave the day's spin";
    EXPECT_EQ(store().GetPhoneDialData().usableCount, 4) << "the sign reply does not carry it";
    EXPECT_TRUE(store().GetPhoneDialData().isTodaySigned);
    EXPECT_EQ(store().GetPhoneDialData().signedDays, 1);
    EXPECT_EQ(store().GetPhoneDialData().phonePieceCount, rewardserver::PhoneSignPieces()[0]);

    // Without a prizeId the counts are still taken over, but no wheel event is raised, so no lamp
    // would start.
    store().AnalysisPhoneWheel(Reply({{"usableCount", 2}, {"redPacketPieceCount", 7}}));
    EXPECT_TRUE(wheels.empty());
    EXPECT_EQ(store().GetPhoneDialData().usableCount, 2);
    EXPECT_EQ(store().GetPhoneDialData().redPacketPieceCount, 7);
    store().AnalysisIncPhoneWheelCount(Reply({{"usableCount", 6}}));
    EXPECT_EQ(store().GetPhoneDialData().usableCount, 6);
}

// ---- the view ----

TEST_F(PhoneDialTest, TheBarsCountToOneHundredAndStayFullAbove) {
    view = Open();
    ASSERT_NE(view, nullptr);
    struct Case {
        int count;
        const char* text;
        float fill;
    };
    // Above 100 the text goes on counting while the fill stops at 1: 120 gives "120/100" and a
    // full bar.
    for (Case c : {Case{0, "0/100", 0.0f}, Case{50, "50/100", 0.5f}, Case{100, "100/100", 1.0f}, Case{120, "120/100", 1.0f}}) {
        store().AnalysisPhoneSignData(Reply({{"phonePieceCount", c.count}, {"redPacketPieceCount", c.count}}));
        EXPECT_EQ(view->_txtTopReward->text, c.text);
        EXPECT_EQ(view->_txtRedProgress->text, c.text);
        EXPECT_FLOAT_EQ(view->_imageTopProgress->GetFillAmount(), c.fill) << c.count;
        EXPECT_FLOAT_EQ(view->_imageRedProgress->GetFillAmount(), c.fill) << c.count;
    }
}

TEST_F(PhoneDialTest, TheSignRowShowsSevenDaysAndSevenSignedDaysDisableTheSign) {
    view = Open();
    ASSERT_NE(view, nullptr);
    // Nine amounts for seven cells. The seventh is 20 and the two 99s after it must not appear.
    store().AnalysisPhoneSignData(
        Reply({{"signedDays", 3}, {"isTodaySigned", false}, {"signPieceList", {5, 5, 10, 10, 15, 15, 20, 99, 99}}}));
    ASSERT_EQ(view->_signCellList.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        DialPSignCell* cell = view->_signCellList[static_cast<size_t>(i)].Get();
        EXPECT_EQ(cell->_txtTitle->text, "Day " + std::to_string(i + 1));
        EXPECT_EQ(cell->_objecCheck->activeSelf(), i < 3) << i;
    }
    EXPECT_EQ(view->_signCellList[6]->_txtReward->text, "Phone Shard*20") << "days past the seventh are not shown";
    EXPECT_FALSE(SignDisabled());

    store().AnalysisPhoneSignData(Reply({{"signedDays", 7}, {"isTodaySigned", false}}));
    EXPECT_TRUE(SignDisabled()) << "seven days even when today is not signed";
    Click("Content/SignPanel/btnSign");
    // The disabled button takes the click without sending.
    EXPECT_EQ(Count("phonesign.php"), 0);
    store().AnalysisPhoneSignData(Reply({{"signedDays", 2}, {"isTodaySigned", true}}));
    EXPECT_TRUE(SignDisabled());
}

TEST_F(PhoneDialTest, TheLampRunsItsStepsOntoThePrizeCellAndAnUnknownPrizeStopsWhereItWas) {
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(view->_dpCellList[2]->_txtReward->text, "8h");
    EXPECT_EQ(view->_dpCellList[4]->_txtReward->text, "Building Pack*4");
    EXPECT_EQ(view->_dpCellList[7]->_txtReward->text, "Diamonds*50");
    EXPECT_EQ(view->_dpCellList[0]->_txtReward->text, "iPhone*1");
    struct Case {
        int from, prizeId, target, steps;
    };
    // The steps are 24 plus the way forward to the target, with a way of 0 counted as 8. From 5 to
    // 2 the way is 5 cells, so 29 steps, and (5 + 29) % 8 = 2.
    const Case cases[] = {
        {0, 71110, 0, 32},  // d 0
        {0, 71121, 4, 28},  // d 4
        {5, 71120, 2, 29},  // d -3
        {1, 71130, 7, 30},  // d 6
        {3, 4242, 3, 32},   // on no cell: the lit cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prizeId);
        view->CloseCongratulation();
        // Set by hand, so a case can start from any cell without a run to get there.
        view->_lamp._curSelectIndex = c.from;
        store().AnalysisPhoneWheel(Reply({{"prizeId", c.prizeId}}));
        ASSERT_TRUE(view->_lamp.Running());
        EXPECT_EQ(view->_lamp._TotalRunCount, c.steps);
        EXPECT_EQ(Lit(), (c.from + 1) % 8) << "the first step at once";
        RunLampOut();
        EXPECT_FALSE(view->_lamp.Running());
        EXPECT_EQ(Lit(), c.target);
        EXPECT_EQ(view->_lamp._curSelectIndex, c.target);
        EXPECT_TRUE(Shown(view->_CongratulateWind));
        // For the unknown id the description comes back empty, and the window has to show the same
        // text that GetDes makes of it.
        EXPECT_EQ(view->_conTxtReward->text, DialPhoneView::GetDes(c.prizeId, store().GetPhoneWheelData(c.prizeId).descr));
        EXPECT_EQ(view->_conImgIcon->sprite, view->GetPrizeSprite(c.prizeId));
    }
}

TEST_F(PhoneDialTest, AResultDuringALampRunIsIgnoredWithOneLine) {
    view = Open();
    ASSERT_NE(view, nullptr);
    store().AnalysisPhoneWheel(Reply({{"prizeId", 71112}}));  // cell 3
    ASSERT_TRUE(view->_lamp.Running());
    engine::Engine::RunFrame(0.35);
    // Taken in the middle of the run, to show that the second result does not restart the count.
    const int done = view->_lamp._curRunCount;
    store().AnalysisPhoneWheel(Reply({{"prizeId", 71122}}));  // cell 6
    EXPECT_EQ(LinesWith("during a lamp run is ignored"), 1);
    // 24 + 3 for cell 3. Cell 6 would have needed 30.
    EXPECT_EQ(view->_lamp._TotalRunCount, 27);
    EXPECT_EQ(view->_lamp._curRunCount, done);
    std::vector<int> lit;
    for (int i = 0; i < 600 && view->_lamp.Running(); ++i) {
        const int before = Lit();
        // The frames are short enough to see each step by itself, so a second run at the same time
        // would show as a jump.
        engine::Engine::RunFrame(0.02);
        if (Lit() != before) lit.push_back(Lit());
    }
    for (size_t i = 1; i < lit.size(); ++i) EXPECT_EQ(lit[i], (lit[i - 1] + 1) % 8) << "one lamp steps at a time";
    EXPECT_EQ(Lit(), 3);
    // The prize to be announced must stay the first one as well, not just the lamp's target.
    EXPECT_EQ(view->_wheelPrizeId, 71112);
}

TEST_F(PhoneDialTest, ASpinPlaysItsVideoFirstAndWithoutSpinsLeftOnlyTellsSo) {
    view = Open();
    ASSERT_NE(view, nullptr);
    // The server has given no spin yet. The tip has to come before any video is asked for.
    Click("Content/Dial/btnSpin");
    EXPECT_TRUE(Shown(view->_TipWindow)) << "no spins left";
    EXPECT_EQ(view->_txtTip->text, "Spins left: 0 Check in every day to get more spins.");
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner);
    Click("_TipWindow/Frame/btnOk");
    EXPECT_FALSE(Shown(view->_TipWindow));

    SetValue("phone:usable", "2");
    DrawOnly(71113);
    ReadRecord();
    EXPECT_EQ(view->_txtDialCount->text, "Spins left: 2");
    Click("Content/Dial/btnSpin");
    EXPECT_EQ(Count("rotatephonewheel.php"), 0) << "nothing before the video ends";
    // Drops the listener uncalled; the spin must then stay unspent and the button usable for the
    // next try.
    OrvikAdManager::adsFinishListerner = nullptr;  // the video was closed early
    Settle();
    EXPECT_EQ(Count("rotatephonewheel.php"), 0);
    Spin();
    EXPECT_EQ(Count("rotatephonewheel.php"), 1);
    ASSERT_TRUE(view->_lamp.Running());
    EXPECT_EQ(view->_lamp.Target(), 5);
    // The reply has already lowered the count while the lamp is still running.
    EXPECT_EQ(view->_txtDialCount->text, "Spins left: 1");
    RunLampOut();
    EXPECT_EQ(view->_conTxtReward->text, "Phone Shard*5");
    EXPECT_EQ(view->_txtTopReward->text, "5/100");
    EXPECT_EQ(Paid(), "0 days, 5 phone, 0 red, 1 spins");
}

// A button counts as out from its request until the reply. The spin has two more spells in which
// it is inert: after its video and during the lamp run.
TEST_F(PhoneDialTest, TheButtonsAreInertUntilTheirReply) {
    SetValue("phone:usable", "3");
    view = Open();
    ASSERT_NE(view, nullptr);
    engine::GameObject* sign = view->transform()->Find("Content/SignPanel/btnSign")->gameObject();
    engine::GameObject* spin = view->transform()->Find("Content/Dial/btnSpin")->gameObject();
    // The replies wait, so both requests are out while the buttons are pressed again.
    server_->Switches().SetDelay(1.5);
    // Raw clicks, since the Click helper would settle and let the delayed replies in.
    ASSERT_TRUE(driver.Click(sign));
    EXPECT_TRUE(view->IsSignOut());
    driver.Click(sign);
    ASSERT_TRUE(driver.Click(spin));
    ASSERT_TRUE(OrvikAdManager::adsFinishListerner);
    auto completion = OrvikAdManager::adsFinishListerner;
    OrvikAdManager::adsFinishListerner = nullptr;
    // Called by hand and not through Complete, which would settle and end the wait too early.
    completion();
    EXPECT_TRUE(view->IsWheelOut());
    driver.Click(spin);
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "no second video while the spin is out";
    Settle();
    // The delay is lifted once both replies are in, so the last click is not held up by it.
    server_->Switches().SetDelay(0);
    EXPECT_EQ(Count("phonesign.php"), 1);
    EXPECT_EQ(Count("rotatephonewheel.php"), 1);
    EXPECT_FALSE(view->IsSignOut());
    EXPECT_FALSE(view->IsWheelOut());
    ASSERT_TRUE(view->_lamp.Running());
    Click("Content/Dial/btnSpin");
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "nor while the lamp runs";
}

// ---- money ----

TEST_F(PhoneDialTest, ASignIsPaidOnceThroughAFailureALostReplyAndARestart) {
    enum class Way { Failed, Lost, Restart };
    for (Way way : {Way::Failed, Way::Lost, Way::Restart}) {
        SCOPED_TRACE(static_cast<int>(way));
        // The rounds share one account. signDay is reset too, so that the server takes today as
        // not yet signed.
        for (const char* key : {"phone:signedDays", "phone:phonePieces", "phone:usable", "phone:signDay"}) SetValue(key, "0");
        view = Open();
        ASSERT_NE(view, nullptr);
        if (way == Way::Failed)
            server_->Switches().FailNext(1);
        else
            server_->Switches().ApplyThenFailNext(1);
        Click("Content/SignPanel/btnSign");
        EXPECT_EQ(Paid(), way == Way::Failed ? "0 days, 0 phone, 0 red, 0 spins" : "1 days, 5 phone, 0 red, 1 spins");
        EXPECT_FALSE(view->IsSignOut()) << "free again after the failure";
        EXPECT_FALSE(SignDisabled()) << "the client did not hear of it";
        if (way == Way::Restart) {
            Restart();
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(SignDisabled()) << "the server's record says signed";
            // Sent directly, because the button is disabled now. The server must recognise the
            // repeat by itself.
            EXPECT_TRUE(client->SendPhoneSignRequest());
        } else {
            // After a failure this press is the first payment; after a lost reply it is a repeat
            // that just brings the state.
            Click("Content/SignPanel/btnSign");
        }
        Settle();
        EXPECT_EQ(Paid(), "1 days, 5 phone, 0 red, 1 spins");
        EXPECT_TRUE(SignDisabled());
        EXPECT_EQ(view->_txtTopReward->text, "5/100");
        // A repeated sign answers success with the state and pays nothing; no error shows.
        EXPECT_TRUE(client->SendPhoneSignRequest());
        Settle();
        EXPECT_EQ(Paid(), "1 days, 5 phone, 0 red, 1 spins");
        EXPECT_FALSE(MessageShown());
        EXPECT_TRUE(store().GetPhoneDialData().isTodaySigned);
        // Closed so that the next round opens a new view on the reset values.
        view->BtnCloseClick();
        Settle();
    }
}

// Works like the sign, except that a repeated spin is a new draw: the server cannot answer it with
// the old result and refuses it once no spin is left.
TEST_F(PhoneDialTest, ASpinIsPaidOnceThroughAFailureALostReplyAndARestartAndNoneLeftPaysNothing) {
    DrawOnly(71121);  // the building pack: four red-packet pieces
    enum class Way { Failed, Lost, Restart };
    for (Way way : {Way::Failed, Way::Lost, Way::Restart}) {
        SCOPED_TRACE(static_cast<int>(way));
        SetValue("phone:usable", "1");
        SetValue("phone:redPieces", "0");
        view = Open();
        ASSERT_NE(view, nullptr);
        if (way == Way::Failed)
            server_->Switches().FailNext(1);
        else
            server_->Switches().ApplyThenFailNext(1);
        Spin();
        EXPECT_FALSE(view->_lamp.Running()) << "no result came";
        EXPECT_FALSE(view->IsWheelOut());
        // Cuts the string behind "phone, ", seven characters long, so just the red pieces and the
        // spins are compared.
        EXPECT_EQ(Paid().substr(Paid().find("phone, ") + 7), way == Way::Failed ? "0 red, 1 spins" : "4 red, 0 spins");
        if (way == Way::Restart) {
            Restart();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->_txtRedProgress->text, "4/100") << "the server's record";
            Click("Content/Dial/btnSpin");
            EXPECT_TRUE(Shown(view->_TipWindow)) << "no spin left";
            EXPECT_FALSE(OrvikAdManager::adsFinishListerner);
        } else {
            // The client still counts one spin: a spin paid already is refused, a failed one is paid now.
            Spin();
            // After a lost reply the server has 0 spins while the client still counts 1, so the
            // spin passes the client's check and its refusal opens the message. After a failure
            // the spin is still there and is paid.
            EXPECT_EQ(MessageShown(), way == Way::Lost);
            if (MessageShown()) layer->views.back()->GetComponent<UIMessageTip>()->CloseView();
            Settle();
            // Lets the paid spin of the failed round finish before the view is closed.
            RunLampOut();
        }
        EXPECT_EQ(Paid().substr(Paid().find("phone, ") + 7), "4 red, 0 spins");
        view->BtnCloseClick();
        Settle();
    }
    // A spin with none left pays nothing and says why.
    const std::string before = Paid();
    // Goes past the view, which would stop at its own tip, so the server's refusal is what is
    // tested.
    ASSERT_TRUE(client->SendPhoneWheelRequest());
    Settle();
    EXPECT_EQ(Paid(), before);
    EXPECT_TRUE(MessageShown());
    EXPECT_TRUE(AnyLineWith("No spins left"));
}

}  // namespace
