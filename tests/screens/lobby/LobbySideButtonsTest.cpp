// The lobby's side buttons that lead to the walls and the VIP window, pressed as a player
// presses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/RedPacketData.h"
#include "core/ServerDataTable.h"
#include "monetization/OrvikAdManager.h"
#include "monetization/SubscribeWindow.h"
#include "monetization/TapResearchManager.h"
#include "monetization/TapjoyManager.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/WallSdk.h"
#include "tests/screens/lobby/LobbyFixture.h"

namespace {

// Puts fake wall SDKs behind the lobby and presses its buttons by path. The fakes record each call
// as text, so a test reads what reached the SDK from that record.
class LobbySideButtonsTest : public LobbyTest {
protected:
    // The fakes go in before a test opens the lobby, so the wall managers find them from their
    // first call on.
    void SetUp() override {
        LobbyTest::SetUp();
        offer = std::make_shared<sdk::FakeOfferWallSdk>();
        survey = std::make_shared<sdk::FakeSurveyWallSdk>();
        sdk::OfferWallSdk::Install(offer);
        sdk::SurveyWallSdk::Install(survey);
    }
    // The wall object is destroyed while its fake is still installed; only then are the SDKs taken
    // out and the base fixture torn down.
    void TearDown() override {
        // The survey wall outlives the lobby; the next test starts without it.
        if (TapResearchManager* wall = TapResearchManager::Instance.Get()) engine::Object::DestroyImmediate(wall->gameObject());
        sdk::OfferWallSdk::Install(nullptr);
        sdk::SurveyWallSdk::Install(nullptr);
        LobbyTest::TearDown();
    }
    // The assertion leaves only this helper when the button is missing. The test itself goes on,
    // with the failure recorded.
    void Press(const char* button) {
        engine::Transform* t = lobby->transform()->Find(std::string("LobbyCanvas/") + button);
        ASSERT_NE(t, nullptr) << button;
        Click(t->gameObject());
    }
    // Matches the whole text of a call, arguments included, and counts from the start of the test,
    // as the record is not cleared in between.
    template <class Sdk>
    static int Calls(const Sdk& sdk, const std::string& call) {
        return static_cast<int>(std::count(sdk.calls.begin(), sdk.calls.end(), call));
    }

    std::shared_ptr<sdk::FakeOfferWallSdk> offer;
    std::shared_ptr<sdk::FakeSurveyWallSdk> survey;
};

}  // namespace

// The same button is pressed in three states: unconnected, connected without content, and ready.
// Only the last may show the wall, so the count stays at 0 until contentReady is set.
TEST_F(LobbySideButtonsTest, FreeShowsTheOfferWallOnceItsContentIsReady) {
    OpenLobby(12);
    ASSERT_NE(TapjoyManager::Instance.Get(), nullptr);
    // Not connected yet: the press asks for the connection and shows nothing.
    Press("SideRight/ButtonFree");
    EXPECT_EQ(Calls(*offer, "Connect"), 1);
    EXPECT_EQ(Calls(*offer, "ShowContent Offerwall"), 0);
    offer->DeliverConnect();
    // The frame lets the manager act on the connection; the placement is expected only after it.
    Frame();
    EXPECT_EQ(Calls(*offer, "CreatePlacement Offerwall"), 1);
    // Connected, the content still on its way.
    Press("SideRight/ButtonFree");
    EXPECT_EQ(Calls(*offer, "ShowContent Offerwall"), 0);
    offer->contentReady = true;
    Press("SideRight/ButtonFree");
    EXPECT_EQ(Calls(*offer, "ShowContent Offerwall"), 1);
}

TEST_F(LobbySideButtonsTest, SurveyShowsTheSurveyWallOnlyWhileItsPlacementIsAvailable) {
    OpenLobby(12);
    TapResearchManager* wall = TapResearchManager::Instance.Get();
    ASSERT_NE(wall, nullptr);
    // The expected text is built from the manager's own identifier, so the check holds whatever
    // placement it is set up with.
    const std::string show = "ShowSurveyWall " + wall->PlacementIdentifier;
    EXPECT_EQ(Calls(*survey, "InitPlacement " + wall->PlacementIdentifier), 1);
    struct Case {
        int code;
        bool available;
        int shown;  // walls shown so far
    };
    Press("SideRight/ButtonSurvey");  // no placement reported yet
    EXPECT_EQ(Calls(*survey, show), 0);
    // A code of 0 is not enough by itself: the second case has it and still shows nothing until
    // the third also reports the wall as available. The expected counts are running totals.
    for (Case c : {Case{-1, false, 0}, Case{0, false, 0}, Case{0, true, 1}}) {
        SCOPED_TRACE(c.code);
        sdk::SurveyWallSdk::Placement p;
        p.placementIdentifier = wall->PlacementIdentifier;
        p.placementCode = c.code;
        p.isSurveyWallAvailable = c.available;
        survey->DeliverPlacement(p);
        Frame();
        Press("SideRight/ButtonSurvey");
        EXPECT_EQ(Calls(*survey, show), c.shown);
    }
}

// The popup stack and the window's static instance are checked together, both after opening and
// after closing, since either could be left behind by itself.
TEST_F(LobbySideButtonsTest, VipOpensTheVipWindowOnThePopupStack) {
    OpenLobby(12);
    Press("SideLeft/ButtonVip");
    ASSERT_EQ(popups->CurrentPopupType, PopupType::PopopVip) << Errors();
    Frame();
    SubscribeWindow* window = SubscribeWindow::instance.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(popups->CurrentPopup(), window);
    // A second press while it is open opens no second window.
    Press("SideLeft/ButtonVip");
    EXPECT_EQ(popups->listOpenedPopupObject.size(), 1u);
    // Its close button takes it off the stack.
    Frames(30);
    Click(Child(window, "ButtonClose"));
    Frames(30);
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_EQ(SubscribeWindow::instance.Get(), nullptr);
}

TEST_F(LobbySideButtonsTest, TheLobbyAsksForTheBannerAndTheVipWindowHidesItWhileOpen) {
    // Saves the network order when constructed and puts it back when the test is left, also
    // through a failed assertion. Without it the shortened order and the fake would reach later
    // tests.
    struct Restore {
        std::vector<std::string> sort = RedPacketData::GetBannerShowSort();
        ~Restore() {
            RedPacketData::GetBannerShowSort() = sort;
            sdk::AdMediationSdk::Install(nullptr);
        }
    } restore;
    auto ads = std::make_shared<sdk::FakeAdMediationSdk>();
    sdk::AdMediationSdk::Install(ads);
    // With a single network in the order, the fake is the only source a banner can come from.
    RedPacketData::GetBannerShowSort() = {OrvikAdManager::AdsName_Ironsource};
    OrvikAdManager* manager = engine::GameObject::Create("OrvikAdManager")->AddComponent<OrvikAdManager>();
    Frames(2);  // started; its banner has loaded
    ASSERT_TRUE(manager->isIronSourceBannerReady);
    // A loaded banner is not yet a shown one; it waits until the lobby asks for it.
    EXPECT_FALSE(ads->BannerShown());

    OpenLobby(12);
    EXPECT_TRUE(ads->BannerShown());
    EXPECT_TRUE(manager->isAllowBanner);

    Press("SideLeft/ButtonVip");
    Frames(30);
    ASSERT_NE(SubscribeWindow::instance.Get(), nullptr) << Errors();
    EXPECT_FALSE(ads->BannerShown());
    Click(Child(SubscribeWindow::instance.Get(), "ButtonClose"));
    Frames(30);
    EXPECT_EQ(SubscribeWindow::instance.Get(), nullptr);
    EXPECT_TRUE(ads->BannerShown());
    EXPECT_EQ(manager->curBanner, OrvikAdManager::AdsName_Ironsource);

    engine::Object::DestroyImmediate(manager->gameObject());
}
