/*
 * Checks the offer wall, the survey wall, the lobby button and the reward panel against fake SDKs
 * that log each call as text. Nothing answers by itself: a test delivers a reply through the fake
 * and then runs Frame(), after which the manager has handled it and the coins can be checked.
 * Offer wall money takes two steps, a reported balance that triggers a spend and a spend reply
 * that credits the coins, while survey rewards are credited directly and told apart by transaction
 * id. The tests read the player's coins as the shared result of both walls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/TapResearchManager.h"
#include "monetization/TapjoyButtonScript.h"
#include "monetization/TapjoyManager.h"
#include "monetization/UITapjoyManager.h"
#include "engine/ui/Image.h"
#include "sdk/WallSdk.h"
#include "tests/core/StoreFixture.h"

namespace {

// Both fakes are installed before any manager component is created, because the tests add the
// managers themselves and expect their calls to land in these logs.
class WallsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        offer = std::make_shared<sdk::FakeOfferWallSdk>();
        survey = std::make_shared<sdk::FakeSurveyWallSdk>();
        sdk::OfferWallSdk::Install(offer);
        sdk::SurveyWallSdk::Install(survey);
        player = PlayerDataManager::Instance();
        Frame();
        // A known start for the sums in the tests: a credit of 250 must give 350, and a survey
        // reward of 120 must give 220.
        player->SetCoin(100);
    }
    void TearDown() override {
        sdk::OfferWallSdk::Install(nullptr);
        sdk::SurveyWallSdk::Install(nullptr);
        StoreTest::TearDown();
    }
    // Brings the offer wall to the connected state. Asking for readiness is what triggers the
    // connection, so the first answer has to be false; the connect reply then takes effect in the
    // next frame.
    TapjoyManager* ConnectedOfferWall() {
        auto* m = engine::GameObject::Create("Tapjoy")->AddComponent<TapjoyManager>();
        EXPECT_FALSE(m->IsContentReady(TapjoyManager::OfferwallPlacementName));  // asks to connect
        offer->DeliverConnect();
        Frame();
        return m;
    }
    // Counts the logged spends whatever their arguments: rfind with position 0 is a starts-with
    // test, and each match adds 1 as a bool.
    int Spends() const {
        int n = 0;
        for (const auto& c : offer->calls) n += c.rfind("SpendCurrency", 0) == 0;
        return n;
    }

    std::shared_ptr<sdk::FakeOfferWallSdk> offer;
    std::shared_ptr<sdk::FakeSurveyWallSdk> survey;
    PlayerDataManager* player = nullptr;
};

}  // namespace

TEST_F(WallsTest, OfferWallConnectsLazilyAndIsReadyOnlyForItsPlacement) {
    TapjoyManager* m = ConnectedOfferWall();
    EXPECT_EQ(offer->calls.front(), "Connect");
    EXPECT_NE(std::find(offer->calls.begin(), offer->calls.end(), "CreatePlacement Offerwall"), offer->calls.end());
    // Ready content is not enough for a yes: the name asked for must also be the offer wall's
    // placement, so the same state answers false for the main menu.
    offer->contentReady = true;
    EXPECT_TRUE(m->IsContentReady("Offerwall"));
    EXPECT_FALSE(m->IsContentReady("Main Menu"));
    // The name passed in does not choose the placement; the offer wall is shown for this unknown
    // name too.
    m->ShowTapjoyPlacement("anything");
    EXPECT_EQ(offer->calls.back(), "ShowContent Offerwall");
}

TEST_F(WallsTest, OnlyTheOfferWallsPlacementIsFoundAndOnlyOnceConnected) {
    auto* m = engine::GameObject::Create("Tapjoy")->AddComponent<TapjoyManager>();
    // No readiness is asked for here, so after this frame the manager has started but is still
    // unconnected.
    Frame();
    EXPECT_FALSE(m->GetPlacement("Offerwall"));  // not connected yet
    EXPECT_FALSE(m->isTapjoyConnect());
    offer->DeliverConnect();
    Frame();
    EXPECT_EQ(m->GetPlacement("Offerwall"), "Offerwall");
    // The match is exact: the lower-case spelling and the empty name are refused along with the
    // other placements.
    for (const char* name : {"App Launch", "App Close", "Main Menu", "Pause", "Level Up", "offerwall", ""})
        EXPECT_FALSE(m->GetPlacement(name)) << name;
}

TEST_F(WallsTest, BalanceAndSpendCases) {
    // One delivery and the totals expected after it. The coins and spends run on through a case
    // and are not changes per step.
    struct Step {
        const char* what;  // "balance", "spend", "fail"
        int value;
        int coins;         // after the step
        int spends;        // spend calls so far
    };
    // In the last case 100 coins become 130 after the spend of 30 and 150 after the spend of 20.
    // In the failure case the late spend reply finds nothing waiting, so the coins stay at 100.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"zero balance spends nothing", {{"balance", 0, 100, 0}}},
        {"a balance is spent whole and credited on the reply", {{"balance", 250, 100, 1}, {"spend", 0, 350, 1}}},
        {"a balance reported again before the reply is not spent twice",
         {{"balance", 250, 100, 1}, {"balance", 250, 100, 1}, {"spend", 0, 350, 1}, {"spend", 0, 350, 1}}},
        {"a failed spend credits nothing", {{"balance", 40, 100, 1}, {"fail", 0, 100, 1}, {"spend", 0, 100, 1}}},
        {"two spends credit each its own amount",
         {{"balance", 30, 100, 1}, {"spend", 0, 130, 1}, {"balance", 20, 130, 2}, {"spend", 0, 150, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a restarted game and a new fake, so the spend count begins at 0 and no
        // unanswered spend reaches the next case. The player pointer is fetched again for the same
        // reason.
        Restart();
        sdk::OfferWallSdk::Install(offer = std::make_shared<sdk::FakeOfferWallSdk>());
        player = PlayerDataManager::Instance();
        Frame();
        player->SetCoin(100);
        ConnectedOfferWall();
        for (const Step& s : c.steps) {
            if (std::string(s.what) == "balance") offer->DeliverBalance("Gems", s.value);
            // The reply carries 0, yet 250 coins are expected after a balance of 250: the credit
            // is the amount remembered when the spend was sent, not the number in the reply.
            if (std::string(s.what) == "spend") offer->DeliverSpend("Gems", 0);
            if (std::string(s.what) == "fail") offer->DeliverSpendFailure("no");
            Frame();
            EXPECT_EQ(player->Coin(), s.coins) << s.what;
            EXPECT_EQ(Spends(), s.spends) << s.what;
        }
    }
}

TEST_F(WallsTest, SurveyRewardsAreCreditedOncePerTransaction) {
    engine::GameObject::Create("TapResearch")->AddComponent<TapResearchManager>();
    Frame();
    EXPECT_EQ(survey->calls.back(), "InitPlacement ");
    // Amount, currency and transaction id. The first delivery takes the coins from 100 to 220, and
    // the repeat below has the same id and adds nothing.
    survey->DeliverReward({120, "Points", "tx-1"});
    Frame();
    EXPECT_EQ(player->Coin(), 220);
    survey->DeliverReward({120, "Points", "tx-1"});
    Frame();
    EXPECT_EQ(player->Coin(), 220);
    // The credited ids survive a restart.
    Restart();
    sdk::SurveyWallSdk::Install(survey = std::make_shared<sdk::FakeSurveyWallSdk>());
    player = PlayerDataManager::Instance();
    Frame();
    engine::GameObject::Create("TapResearch")->AddComponent<TapResearchManager>();
    Frame();
    // Taken after the restart, so the check measures the change and does not depend on which coins
    // were carried over.
    const int before = player->Coin();
    survey->DeliverReward({120, "Points", "tx-1"});
    // Delivered in the same frame as the known id: the 120 of tx-1 is dropped and the 30 of tx-2
    // still counts, which gives before + 30.
    survey->DeliverReward({30, "Points", "tx-2"});
    Frame();
    EXPECT_EQ(player->Coin(), before + 30);
}

TEST_F(WallsTest, SurveyWallShowsOnlyWhenAvailableAndReinitialisesAfterDismiss) {
    auto* m = engine::GameObject::Create("TapResearch")->AddComponent<TapResearchManager>();
    Frame();
    // No placement has been delivered yet, so this press must not reach the SDK.
    m->ShowTapResearchSurveyWall();
    EXPECT_EQ(std::count(survey->calls.begin(), survey->calls.end(), "ShowSurveyWall "), 0);
    survey->DeliverPlacement({"", 1, true, 500, ""});
    Frame();
    m->ShowTapResearchSurveyWall();
    EXPECT_EQ(survey->calls.back(), "ShowSurveyWall ");
    // Closing the wall must ask for the placement again, otherwise there would be no new one to
    // offer the next survey with.
    survey->DeliverDismissed();
    Frame();
    EXPECT_EQ(survey->calls.back(), "InitPlacement ");
    EXPECT_NE(std::find(survey->calls.begin(), survey->calls.end(), "SetDebugMode off"), survey->calls.end());
}

TEST_F(WallsTest, TheLobbyButtonFollowsTheWallsReadiness) {
    ConnectedOfferWall();
    engine::GameObject* go = engine::GameObject::Create("FreeCoins");
    auto* button = go->AddComponent<engine::Button>();
    auto* label = go->AddComponent<engine::Text>();
    auto* script = go->AddComponent<TapjoyButtonScript>();
    // The references a scene would hold are set by hand, and before the first frame, since the
    // script writes to both in it.
    script->buttonGameObject = button;
    script->FreeText = label;
    Frame();
    EXPECT_EQ(label->text, "Free");
    EXPECT_FALSE(button->interactable);
    // The readiness changes without any event, so the button can learn of it only by asking again
    // in a later frame.
    offer->contentReady = true;
    Frame();
    EXPECT_TRUE(button->interactable);
    script->OnClickShowTapjoy();
    EXPECT_EQ(offer->calls.back(), "ShowContent Offerwall");
}

// The offer wall's reward panel: one instance, hidden with its texts at start, filled and shown
// by `ShowRewardPanel` with the currency's image from the table.
TEST_F(WallsTest, TheRewardPanelIsHiddenAtStartAndShowsWhatTheWallPaid) {
    engine::GameObject* root = engine::GameObject::Create("UITapjoy");
    engine::GameObject* panel = engine::GameObject::Create("RewardPanel");
    panel->transform()->SetParent(root->transform());
    auto* info = engine::GameObject::Create("Info")->AddComponent<engine::Text>();
    auto* count = engine::GameObject::Create("Count")->AddComponent<engine::Text>();
    auto* confirm = engine::GameObject::Create("Confirm")->AddComponent<engine::Text>();
    auto* image = engine::GameObject::Create("Coin")->AddComponent<engine::Image>();
    auto* ui = root->AddComponent<UITapjoyManager>();
    // All references must be in place before the first frame, in which the panel is hidden and its
    // fixed texts are written.
    ui->RewardPanel = panel;
    ui->InfoText = info;
    ui->CoinNum = count;
    ui->ConfirmButtonText = confirm;
    ui->CoinImage = image;
    auto coins = engine::Sprite::Named("Art/Icons/coin");
    // Without this a missing sprite would be null, and the image check below could pass on an
    // image that was never set.
    ASSERT_NE(coins, nullptr);
    ui->imageData = std::make_shared<ImageData>();
    // The row without a picture comes first, so a lookup that took the first row instead of
    // matching the currency name would fail.
    ui->imageData->_ImageData = {{"Gems", nullptr}, {"Coins", coins}};
    Frame();
    EXPECT_EQ(UITapjoyManager::Instance.Get(), ui);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(info->text, "Congratulations on completing your mission and getting rewards\xEF\xBC\x9A");
    EXPECT_EQ(confirm->text, "CONFIRM");

    ui->ShowRewardPanel("Offer", "Coins", 250);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(count->text, "X 250");
    EXPECT_EQ(image->sprite, coins);
    EXPECT_EQ(ui->ProName, "Offer");
    EXPECT_EQ(ui->CurrencyAmount, 250);

    // A second copy goes away and leaves the first in place.
    engine::GameObject* second = engine::GameObject::Create("UITapjoy2");
    second->AddComponent<UITapjoyManager>();
    Frame();
    EXPECT_EQ(UITapjoyManager::Instance.Get(), ui);
    // The whole second object is gone, not just its component, since a search by its name finds
    // nothing.
    EXPECT_FALSE(engine::GameObject::Find("UITapjoy2"));
}
