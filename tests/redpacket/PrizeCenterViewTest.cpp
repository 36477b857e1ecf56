// The prize centre against the local reward server in-process, its screen driven through the
// event system on the shipped templates, seeded: the lamp run of a spin and its slowing, a run
// under a covering view, the three congratulations, the bubbles' show and their collection,
// the rules, the first close, a redeem, the daily spin cap, lost replies and a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/DialPhoneCell.h"
#include "core/Format.h"
#include "core/RedPacketData.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "gallery/ViewGallery.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/BubblePrizeCell.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/MyPrizeCell.h"
#include "redpacket/PrizeCenterMgr.h"
#include "redpacket/PrizeCernterView.h"
#include "screens/views/UIMessageTip.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/support/ViewLayerTest.h"
#include "tools/reward-server/Endpoint.h"

namespace {

using nlohmann::json;

// Plays the prize centre end to end: clicks on the view lead to requests, a reward server in the
// same process answers them, and the replies fill the PrizeCenterMgr store that the view shows. A
// click on the spin or a bubble only leaves a completion in the static adsFinishListerner;
// Complete() runs it, and that is what sends the request. The helpers settle after each step, so a
// test can read the result on its next line. The layer and the login must both be in place before
// Open(), and TearDown drops the layer before the session.
class PrizeCenterViewTest : public RewardSessionTest {
protected:
    void SetUp() override {
        RewardSessionTest::SetUp();
        OrvikAdManager::adsFinishListerner = nullptr;
        engine::Random::InitState(5);
        BuildLayer();
        client = LoggedIn();
        // The tests count requests, which would mean nothing if the client were barred from
        // sending.
        ASSERT_FALSE(client->BanSendHttp());
    }
    void TearDown() override {
        testsupport::DropViewLayer();
        RewardSessionTest::TearDown();
    }
    // Kept apart from SetUp because the restart test needs a second layer after resetting the
    // engine.
    void BuildLayer() {
        layer = testsupport::BuildViewLayer();
        ASSERT_NE(layer, nullptr) << "no view layer";
    }
    // The collect data from the server, then the view.
    PrizeCernterView* Open() {
        // Asked for and settled before the view is created, so the view finds its lists in the
        // store when it opens.
        client->SendGetPieceColloectDataRequest();
        Settle();
        layer->CreateView(ENUM_VIEWS::PrizeCernterView);
        PrizeCernterView* v = layer->views.empty() ? nullptr : layer->views.back()->GetComponent<PrizeCernterView>();
        // An EXPECT does not stop the test, so callers assert on the returned pointer themselves.
        EXPECT_NE(v, nullptr);
        return v;
    }
    engine::GameObject* Child(engine::Component* c, const char* path) {
        engine::Transform* t = c->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    bool Click(engine::GameObject* go) {
        // The hit is remembered and returned after settling, so a caller can tell a missed control
        // from one that did nothing.
        const bool clicked = driver.Click(go);
        Settle();
        return clicked;
    }
    // The video's completion, as the ad manager would call it.
    void Complete() {
        // In a helper an ASSERT leaves only the helper: the test is marked failed, but its next
        // line still runs.
        ASSERT_TRUE(OrvikAdManager::adsFinishListerner) << "no video was asked for";
        // A copy, so the callable stays alive while it runs even if running it replaces the static
        // listener.
        auto completion = OrvikAdManager::adsFinishListerner;
        completion();
        Settle();
    }
    // A key the server has not stored reads as "", the same as one stored empty.
    std::string Value(const std::string& key) { return server_->Store()->GetValue(client->playerId, key).value_or(""); }
    void SetValue(const std::string& key, const std::string& v) { server_->Store()->SetValue(client->playerId, key, v); }
    static std::string SpinsToday() {
        // The key carries the server's day, so it is built at each use rather than kept.
        return "prizeSpins:" + rewardserver::ServerTimeText(std::chrono::system_clock::now()).substr(0, 10);
    }
    // The server's pieces of a type, as its own replies write them.
    double ServerPieces(int type) {
        const std::string v = Value("prizePieces:" + std::to_string(type));
        // A type the player has no record of counts as 0; stod would throw on the empty text.
        return v.empty() ? 0.0 : std::stod(v);
    }
    // Lists every lit cell, so comparing with one index also proves that no second cell is lit.
    static std::vector<int> Lit(PrizeCernterView* v) {
        std::vector<int> out;
        for (size_t i = 0; i < v->_dpCellList.size(); ++i)
            if (v->_dpCellList[i]->IsSelected()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Looks at the whole chain of parents, so a window inside a hidden view counts as not shown.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

    RedPacketData* client = nullptr;
    ViewContoller* layer = nullptr;
    engine::UiDriver driver;
    PrizeCenterMgr& store = PrizeCenterMgr::getInstance();
};

TEST_F(PrizeCenterViewTest, ASpinRunsTheLampOntoTheServersPrizeAndSlowsToAStop) {
    PrizeCernterView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Lit(view), (std::vector<int>{0}));
    EXPECT_EQ(view->_dpCellList[3]->_txtReward->text, "Watch shard") << "the dial shows the server's names";
    // A fixed answer in place of the server's draw, so the target cell and the length of the run
    // are known beforehand.
    AnswerOnce("rotatecollectwheel.php", {{"result", "success"}, {"pieceList", json::array({{{"type", 3}, {"count", 1}}})}, {"type", 3}, {"count", 1}});
    ASSERT_TRUE(Click(Child(view, "Content/Dial/btnSpin")));
    EXPECT_EQ(Count("rotatecollectwheel.php"), 0) << "nothing before the video ends";
    auto completion = OrvikAdManager::adsFinishListerner;
    Complete();
    // One video must not buy two spins: the count below stays at 1.
    completion();  // the same completion again
    Settle();
    EXPECT_EQ(Count("rotatecollectwheel.php"), 1);
    ASSERT_TRUE(view->_lamp.Running());
    EXPECT_EQ(view->_lamp._TotalRunCount, 27) << "from cell 0 onto cell 3";
    // Fixes the number of slowed steps at the end of the run, so the four waits in want can be
    // checked.
    view->_lamp._RandomStopCount = 4;

    // During the run the spin does nothing.
    OrvikAdManager::adsFinishListerner = nullptr;
    // The listener is emptied before this click; one left from the first video would look like a
    // new request.
    Click(Child(view, "Content/Dial/btnSpin"));
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "no video while the lamp runs";
    Advance(0.05);
    Click(view->_BubblePCellList[0]->gameObject());
    EXPECT_FALSE(OrvikAdManager::adsFinishListerner) << "nor for a bubble";

    // Holds the moments at which the lit cell changes; the waits are the gaps between them.
    std::vector<double> changes;
    std::vector<int> last = Lit(view);
    double t = 0;
    // The 10 s limit ends the test with a failure if the lamp never stops.
    while (view->_lamp.Running() && t < 10) {
        engine::Engine::RunFrame(0.01);
        t += 0.01;
        if (Lit(view) != last) {
            last = Lit(view);
            changes.push_back(t);
        }
    }
    EXPECT_FALSE(view->_lamp.Running());
    EXPECT_EQ(Lit(view), (std::vector<int>{3}));
    // Four waits need five moves: i = 0 measures from changes[size - 5] to changes[size - 4], so
    // with fewer the index would fall before the start.
    ASSERT_GE(changes.size(), 5u);
    // Each slowed wait is 0.06 s longer than the one before. Moves are seen in frames of 0.01 s,
    // so a gap can be off by a frame, which the tolerance of 0.011 allows.
    const std::vector<double> want = {0.1, 0.16, 0.22, 0.28};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(changes[changes.size() - 4 + i] - changes[changes.size() - 5 + i], want[i], 0.011) << "wait " << i;
    EXPECT_TRUE(Shown(view->_CongratulateWind));
    EXPECT_EQ(view->_conTxtReward->text, "Watch shard*1");
    EXPECT_EQ(view->_conImgIcon->sprite, view->GetIcon(3));
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(3), 1);
    EXPECT_FALSE(view->IsBusy());
}

TEST_F(PrizeCenterViewTest, ARunUnderACoveringViewShowsItsResultOnReturn) {
    PrizeCernterView* view = Open();
    ASSERT_NE(view, nullptr);
    // No cell shows type 99, so the view has to choose where to stop. The test accepts either cell
    // it may choose and keeps the target for the check after the return.
    AnswerOnce("rotatecollectwheel.php", {{"result", "success"}, {"type", 99}, {"count", 2}});
    Click(Child(view, "Content/Dial/btnSpin"));
    Complete();
    ASSERT_TRUE(view->_lamp.Running());
    const int target = view->_lamp.Target();
    EXPECT_TRUE(target == 0 || target == 6) << "a prize on no cell: " << target;
    Advance(0.5);
    // The message covers the view and makes it inactive, which stops its routines but leaves the
    // run marked as running.
    ViewContoller::ShowMessageUI("Notice", "Videos are recharging.", 30, "", nullptr);
    ASSERT_FALSE(view->gameObject()->activeInHierarchy());
    Advance(5);
    EXPECT_TRUE(view->_lamp.Running()) << "its routine stopped with it";
    EXPECT_FALSE(Shown(view->_CongratulateWind));
    UIMessageTip* message = layer->views.back()->GetComponent<UIMessageTip>();
    ASSERT_NE(message, nullptr);
    message->CloseView();
    // No further time is stepped before the checks below: the run is finished on return, with the
    // lamp on its target, and does not continue cell by cell.
    Settle();
    ASSERT_TRUE(view->gameObject()->activeInHierarchy());
    EXPECT_FALSE(view->_lamp.Running());
    EXPECT_EQ(Lit(view), (std::vector<int>{target}));
    EXPECT_TRUE(Shown(view->_CongratulateWind));
    EXPECT_FALSE(view->IsBusy());
    // The bubbles' routines start again with it.
    EXPECT_FLOAT_EQ(view->_BubblePCellList[0]->Alpha(), 0.0f);
    // Alpha 0 just above shows that the show-up delays begin anew; 2.1 s is past the 2 s by which
    // all bubbles are visible.
    Advance(2.1);
    EXPECT_FLOAT_EQ(view->_BubblePCellList[0]->Alpha(), 1.0f);
}

TEST_F(PrizeCenterViewTest, TheCongratulationHasThreeFillings) {
    PrizeCernterView* view = Open();
    ASSERT_NE(view, nullptr);
    // Takes the body by value, because it adds the result and then moves the whole into the map.
    auto reply = [](json body) {
        body["result"] = "success";
        return ReplyMap(std::move(body));
    };
    // The raise step waits until the loop reaches its case, while the icon is looked up as the
    // table is built. confirm tells which of the two buttons is shown; the other must be hidden.
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::string text;
        std::shared_ptr<const engine::Sprite> icon;
        bool confirm;
    };
    // The wheel's window belongs to the end of the lamp run, so that case ends the run by hand,
    // and the bubble case sets the pool id that a click would have set. The texts differ in form:
    // the wheel writes "Earbuds shard*1" without spaces, the bubble "Phone shard * 0.5" with them,
    // and the redeem names the prize without a count.
    const Case cases[] = {
        {"wheel",
         [&] {
             store.AnalysisRotateCollectWheel(reply({{"type", 2}, {"count", 1}}));
             view->FinishLampRun();
         },
         "Earbuds shard*1", view->GetIcon(2), true},
        {"bubble",
         [&] {
             view->_bubblePoolId = 1;
             store.AnalysisGetPieceFromPool(reply({{"type", 1}, {"count", 0.5}}));
         },
         "Phone shard * 0.5", view->GetIcon(1), false},
        // Redeeming the coin chest credits nothing, so no coin pop-up comes with it.
        {"redeem", [&] { store.AnalysisRedeemPiecePrize(reply(json::object()), 10); }, "Coin chest", view->GetIcon(1010), true},
    };
    for (const Case& c : cases) {
        // Otherwise the window left open by the previous case would satisfy the check that it is
        // shown.
        view->CloseCongratulation();
        c.raise();
        Settle();
        EXPECT_TRUE(Shown(view->_CongratulateWind)) << c.what;
        EXPECT_EQ(view->_conTxtReward->text, c.text) << c.what;
        EXPECT_EQ(view->_conImgIcon->sprite, c.icon) << c.what;
        EXPECT_NE(c.icon, nullptr) << c.what;
        EXPECT_EQ(Shown(view->btnComfirm), c.confirm) << c.what;
        EXPECT_EQ(Shown(view->btnGet), !c.confirm) << c.what;
    }
    EXPECT_EQ(engine::Object::FindObjectOfType<MoneyPopTip>(), nullptr);
}

TEST_F(PrizeCenterViewTest, BubblesShowBobAndAreCollectedOnceEach) {
    SetValue("prizePool:2", "0");  // the second pool is empty for this player
    PrizeCernterView* view = Open();
    ASSERT_NE(view, nullptr);
    BubblePrizeCell* first = view->_BubblePCellList[0].Get();
    BubblePrizeCell* emptied = view->_BubblePCellList[1].Get();
    EXPECT_EQ(first->GetPoodId(), 1);
    // A bubble has its own picture: pool 1 gives phone shards, yet its icon is 2001, while the
    // congratulation for the same shard uses icon 1.
    EXPECT_EQ(first->imgIcon->sprite, view->GetIcon(2001));
    EXPECT_EQ(emptied->GetPoodId(), 0) << "a pool below 1 leaves its bubble as the template has it";
    ASSERT_NE(emptied->imgIcon->sprite, nullptr);
    EXPECT_EQ(emptied->imgIcon->sprite->name, engine::Resources::LoadSprite("Art/RedPacket/Icons/piece")->name);

    // Comparing with a vector of four values also checks that there are exactly four bubbles.
    auto alphas = [&] {
        std::vector<float> out;
        for (const auto& b : view->_BubblePCellList) out.push_back(b->Alpha());
        return out;
    };
    const float startY = first->gameObject()->rectTransform()->anchoredPosition().y;
    EXPECT_EQ(alphas(), std::vector<float>(4, 0.0f));
    Advance(0.28);
    EXPECT_EQ(alphas(), std::vector<float>(4, 0.0f)) << "none before 0.3 s";
    Advance(1.8);
    EXPECT_EQ(alphas(), std::vector<float>(4, 1.0f)) << "all shown by 2 s";
    float highest = startY;
    // Follows the bubble for 2 s in steps of 0.02 and keeps the highest point, since a single look
    // could catch it at its resting height.
    for (int i = 0; i < 100; ++i) {
        Advance(0.02);
        highest = std::max(highest, first->gameObject()->rectTransform()->anchoredPosition().y);
    }
    EXPECT_GT(highest, startY) << "bobbing";
    EXPECT_LE(highest, startY + 20);

    // The bubble without a pool asks for nothing.
    Click(emptied->gameObject());
    // A video was asked for even here, as Complete() requires a listener. The missing pool matters
    // only when the completion runs, and then no request is sent.
    Complete();
    EXPECT_EQ(Count("getpiecefrompool.php"), 0);

    Click(first->gameObject());
    Complete();
    ASSERT_EQ(Count("getpiecefrompool.php"), 1);
    EXPECT_EQ(ReceivedOf("getpiecefrompool.php")[0].body["poolId"], 1);
    // The pool pays half a piece, which a double holds exactly, so plain equality is enough.
    EXPECT_EQ(ServerPieces(1), 0.5);
    EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(1), 0.5f);
    EXPECT_EQ(view->_conTxtReward->text, "Phone shard * 0.5");
    EXPECT_TRUE(Shown(view->btnGet));
    // The list of own prizes follows the reply while the window is open: pieces held, then pieces
    // needed.
    EXPECT_EQ(view->_MyPCellList[0]->textProgress->text, "0.5 / 10");
    Advance(2.0);
    EXPECT_FLOAT_EQ(first->Alpha(), 0.0f) << "faded out in 2 s";

    ASSERT_TRUE(Click(view->btnGet.Get()));
    EXPECT_FALSE(Shown(view->_CongratulateWind));
    EXPECT_EQ(view->_bubblePoolId, 0);
    // Closing the window starts the fade back in. The bounds after 1 s are wide, because the test
    // asks only that the fade is under way and not how it is shaped.
    Advance(1.0);
    EXPECT_GT(first->Alpha(), 0.1f);
    EXPECT_LT(first->Alpha(), 0.9f) << "half way";
    Advance(1.0);
    EXPECT_FLOAT_EQ(first->Alpha(), 1.0f) << "back in 2 s";
}

TEST_F(PrizeCenterViewTest, ALostReplyAsksTheCollectDataAgainAndIsPaidOnce) {
    struct Case {
        const char* what;
        const char* endpoint;
        bool spin;
    };
    // Both rounds share one player and one server, so the second starts from what the first left
    // there.
    for (const Case& c : {Case{"bubble", "getpiecefrompool.php", false}, Case{"spin", "rotatecollectwheel.php", true}}) {
        SCOPED_TRACE(c.what);
        PrizeCernterView* view = Open();
        ASSERT_NE(view, nullptr);
        // Counted after Open(), which sends a collect request of its own.
        const int collects = Count("getpiececollectdata.php");
        const int sent = Count(c.endpoint);
        // The server carries out the request and then fails the reply, so the piece is credited
        // although the client hears nothing of it. Sending the request again could pay twice;
        // asking for the collect data brings the client level without that.
        server_->Switches().ApplyThenFailNext(1);
        // The bubble at index 2 belongs to pool 3, the one whose stored count is checked below.
        Click(c.spin ? Child(view, "Content/Dial/btnSpin") : view->_BubblePCellList[2]->gameObject());
        Complete();
        EXPECT_EQ(Count(c.endpoint), sent + 1);
        EXPECT_EQ(Count("getpiececollectdata.php"), collects + 1) << "asked again";
        EXPECT_FALSE(view->_lamp.Running());
        EXPECT_FALSE(Shown(view->_CongratulateWind));
        EXPECT_FALSE(view->IsBusy()) << "the spin and the bubbles answer again";
        // What the server did shows: every type's pieces as it holds them.
        for (const PrizeTypeData& t : store.GetPrizeTypeList())
            EXPECT_FLOAT_EQ(store.GetPrizeTypeCount(t.typeId), static_cast<float>(ServerPieces(t.typeId))) << t.typeId;
        if (c.spin) EXPECT_EQ(Value(SpinsToday()), "1");
        else EXPECT_EQ(Value("prizePool:3"), "4");
        // The cells stand in the order of the type list, so i moves along with t. Format writes
        // the count as the view does, 0.5 and not 0.500000.
        size_t i = 0;
        for (const PrizeTypeData& t : store.GetPrizeTypeList())
            EXPECT_EQ(view->_MyPCellList[i++]->textProgress->text,
                      Format("{0}", ServerPieces(t.typeId)) + " / " + std::to_string(t.mergeRequired))
                << "the cell of " << t.typeId;
        // Leaves time for a delayed resend to show up in the count.
        Advance(5);
        EXPECT_EQ(Count(c.endpoint), sent + 1) << "nothing sent again by itself";
        layer->CloseView(view->gameObject());
        Settle();
    }
}

TEST_F(PrizeCenterViewTest, RulesShowThePeriodAndTheProductNameAndSizeTheirContent) {
    PrizeCernterView* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Click(Child(view, "Content/btnRules")));
    EXPECT_TRUE(Shown(view->_rulesWindow));
    const std::string text = view->rulesRect->gameObject()->GetComponent<engine::Text>()->text;
    // The dates and the name must have been filled into the text, so finding them proves more than
    // that the window opened.
    for (const char* part : {"2026-12-01", "2027-01-31", "Vexmarrow"}) EXPECT_NE(text.find(part), std::string::npos) << part;
    // The height is read before the resize is due. The steps fall on both sides of 0.1 s: 0.08 s
    // is too early, and 0.08 + 0.04 = 0.12 s is past it.
    const float before = view->_contentRect->sizeDelta().y;
    Advance(0.08);
    EXPECT_EQ(view->_contentRect->sizeDelta().y, before) << "not before 0.1 s";
    Advance(0.04);
    // The scrolled content takes the height of the text plus 20; only y changes.
    EXPECT_FLOAT_EQ(view->_contentRect->sizeDelta().y, view->rulesRect->rect().height + 20);
    EXPECT_EQ(view->_contentRect->sizeDelta().x, 500) << "its width kept";
    ASSERT_TRUE(Click(Child(view, "_rulesWindow/Frame/btnOk")));
    EXPECT_FALSE(Shown(view->_rulesWindow));
}

TEST_F(PrizeCenterViewTest, ARedeemDeductsOnceAndAShortPrizeOpensTheNotEnoughWindow) {
    // Set before Open(), because the view shows what the collect data brought. The coin chest
    // needs 3, so this is just enough.
    SetValue("prizePieces:10", "3");
    PrizeCernterView* view = Open();
    ASSERT_NE(view, nullptr);
    MyPrizeCell* chest = view->_MyPCellList[5].Get();
    // The cell's place in the list is not its type id; the rest of the test relies on index 5
    // being type 10.
    ASSERT_EQ(chest->_typeid, 10);
    EXPECT_TRUE(chest->objButton->activeSelf());
    EXPECT_FALSE(chest->objProgress->activeSelf()) << "3 of 3: the redeem button in place of the bar";
    engine::GameObject* redeem = chest->objButton.Get();
    // Uses the driver directly, since the Click() helper would settle and let the reply in before
    // the second press.
    ASSERT_TRUE(driver.Click(redeem));
    chest->GetButtonPressed();  // a second press before the reply
    Settle();
    // The second press finds the first request still open and sends nothing, so the three pieces
    // are taken once.
    ASSERT_EQ(Count("redeempieceprize.php"), 1);
    EXPECT_EQ(ReceivedOf("redeempieceprize.php")[0].body["type"], 10);
    EXPECT_EQ(ServerPieces(10), 0.0);
    EXPECT_EQ(view->_conTxtReward->text, "Coin chest");
    EXPECT_EQ(engine::Object::FindObjectOfType<MoneyPopTip>(), nullptr) << "no coin pop-up: nothing was credited";
    EXPECT_EQ(chest->textProgress->text, "0 / 3");
    // With 0 of 3 the cell goes back from the redeem button to the progress bar.
    EXPECT_TRUE(chest->objProgress->activeSelf());
    view->CloseCongratulation();

    MyPrizeCell* phone = view->_MyPCellList[0].Get();
    // This prize is short of its 10 pieces, so pressing its icon explains what is needed instead
    // of redeeming.
    ASSERT_TRUE(Click(phone->imgIcon->gameObject()));
    EXPECT_TRUE(Shown(view->_enoughWindow));
    EXPECT_EQ(view->_enoughText->text, "You need 10 shards to redeem the Smartphone. Keep collecting!");
    EXPECT_EQ(view->_enoughIcon->sprite, view->GetIcon(1001));
    ASSERT_TRUE(Click(Child(view, "_enoughWindow/Frame/btnOk")));
    EXPECT_FALSE(Shown(view->_enoughWindow));
}

TEST_F(PrizeCenterViewTest, ASpinBeyondTheDailyCapIsRefusedWithTheServersMessage) {
    // Puts the player at the cap of 10 before the view opens, so the next spin would be the
    // eleventh.
    SetValue(SpinsToday(), "10");
    PrizeCernterView* view = Open();
    ASSERT_NE(view, nullptr);
    Click(Child(view, "Content/Dial/btnSpin"));
    Complete();
    // The client does not hold the spin back: the request goes out and the server refuses it,
    // without counting it.
    EXPECT_EQ(Count("rotatecollectwheel.php"), 1);
    EXPECT_EQ(Value(SpinsToday()), "10");
    EXPECT_FALSE(view->_lamp.Running());
    // A refusal has to release the view as a prize does, or the spin and the bubbles would stay
    // dead.
    EXPECT_FALSE(view->IsBusy());
    UIMessageTip* message = layer->views.back()->GetComponent<UIMessageTip>();
    ASSERT_NE(message, nullptr) << "the server's message shows";
    EXPECT_EQ(message->textMessage->text, "You have used all of today's spins. Come back tomorrow!");
}

TEST_F(PrizeCenterViewTest, TheFirstCloseShowsItsWindowOnceAlsoAcrossARestart) {
    PrizeCernterView* view = Open();
    ASSERT_NE(view, nullptr);
    // Collected first, so the player holds half a phone shard, which the text of the close window
    // then names.
    Click(view->_BubblePCellList[0]->gameObject());
    Complete();
    ASSERT_EQ(ServerPieces(1), 0.5);
    ASSERT_TRUE(Click(view->btnGet.Get()));
    ASSERT_TRUE(Click(Child(view, "Content/btnClose")));
    EXPECT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::PrizeCernterView)) << "the first close keeps it open";
    EXPECT_TRUE(Shown(view->_CloseWindow));
    EXPECT_NE(view->_closeTxtReward->text.find("Phone shard"), std::string::npos);
    // The mark is written as the window opens, not when the player leaves through it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrizeCernterView::FirstCloseKey, 0), 1);
    ASSERT_TRUE(Click(Child(view, "_CloseWindow/Frame/btnLeave")));
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::PrizeCernterView));

    // The app stops; the next start logs in with the same home and the same server.
    const int playerId = client->playerId;
    // The player id was copied above because the client is gone after this. The first-close mark
    // has to outlast both the closing of the preferences and the engine reset, as the last check
    // depends on it.
    engine::Object::Destroy(client->gameObject());
    engine::PlayerPrefs::Close();
    engine::Engine::Reset();
    // The old layer, client and view pointers belong to the engine state just reset, so each is
    // replaced before it is used again.
    BuildLayer();
    client = LoggedIn();
    ASSERT_EQ(client->playerId, playerId);
    view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->_MyPCellList[0]->textProgress->text, "0.5 / 10") << "the server's count";
    EXPECT_EQ(view->_BubblePCellList[0]->GetPoodId(), 1);
    // The mark from before the restart is found, so this close shows no window.
    ASSERT_TRUE(Click(Child(view, "Content/btnClose")));
    EXPECT_FALSE(ViewContoller::IsContainView(ENUM_VIEWS::PrizeCernterView)) << "closed at once";
}

TEST_F(PrizeCenterViewTest, TheHubsPhoneButtonFollowsTheCollectData) {
    // Built straight from its template inside the layer's container, not through CreateView, so it
    // is not one of the layer's views.
    engine::GameObject* hubObject =
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Lobby/RedPacketHub"), layer->centerContainer.Get(), false);
    ASSERT_NE(hubObject, nullptr);
    Settle();
    ButtonRedPacket* hub = hubObject->GetComponent<ButtonRedPacket>();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(hub->btnPhone->activeSelf()) << "before any collect data";
    // The hub is already on screen, so the button must react to the reply itself and not only when
    // the hub is built.
    client->SendGetPieceColloectDataRequest();
    Settle();
    EXPECT_TRUE(hub->btnPhone->activeSelf());
    // One fixed reply that reports the activity as over; the same hub object must then take its
    // button away.
    AnswerOnce("getpiececollectdata.php", {{"result", "success"}, {"activityStatus", 0}});
    client->SendGetPieceColloectDataRequest();
    Settle();
    EXPECT_FALSE(hub->btnPhone->activeSelf()) << "hidden at once";
}

}  // namespace
