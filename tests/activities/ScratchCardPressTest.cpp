// A card press of the main view against the local server's scratch endpoints: the card of
// the pressed kind from the running section, the play view asked for with it, the cards inert
// while a card request or the play view is open, and a reply that comes after the main view
// was hidden opening nothing.
#include "tests/activities/ScratchServerFixture.h"
#include "tests/activities/ScratchViewsFixture.h"

#include "screens/views/ScratchCardMain.h"

namespace {

class ScratchCardPressTest : public ScratchViewsOn<ScratchServerTest> {
protected:
    // Logged in at 9:30 by the server clock (the section of 8 o'clock runs), the main view
    // open with the data of its own request.
    ScratchCardMain* MainAtHalfPastNine() {
        ServerClockAt(9, 30);
        client = LoggedIn();
        EXPECT_TRUE(client->IsLogin());
        auto* main = Show<ScratchCardMain>(ENUM_VIEWS::ScratchCardMain);
        Settle();
        EXPECT_EQ(ScratchCardData::GetCurScratchID(), 2);
        return main;
    }
    RedPacketData* client = nullptr;
    static engine::GameObject* Card(ScratchCardMain* main, int i) {
        return Child(main, ("Frame/Card" + std::to_string(i + 1)).c_str());
    }
};

TEST_F(ScratchCardPressTest, ACardPressTakesThatCardAndAsksForThePlayViewWithIt) {
    auto* main = MainAtHalfPastNine();
    ASSERT_NE(main, nullptr) << Errors();
    Click(Card(main, 1));
    EXPECT_TRUE(Layer()->loadingObject->activeSelf());
    ASSERT_TRUE(ScratchCardData::TIME_KEY.has_value());
    Settle();
    auto sent = ReceivedOf("scratchcard.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body.value("type", 0), 2);
    EXPECT_EQ(sent[0].body.value("scratchId", 0), 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].type, 2);
    EXPECT_EQ(opened[0].scratchId, 2);
    EXPECT_EQ(opened[0].count, 500);
    EXPECT_EQ(stops, 1) << "the reply lifts the loading cover";
    EXPECT_EQ(ServerValue(client->deviceID, "scratch:daily"), "1");
}

TEST_F(ScratchCardPressTest, TheCardsAreInertWhileTheirRequestOrThePlayViewIsOpen) {
    auto* main = MainAtHalfPastNine();
    ASSERT_NE(main, nullptr) << Errors();
    // A second press before the reply sends nothing more.
    main->ClickScratchCarView(0);
    main->ClickScratchCarView(0);
    Settle();
    EXPECT_EQ(Count("scratchcard.php"), 1);
    ASSERT_EQ(opened.size(), 1u);

    // The play view open (a stand-in registered as the layer registers an open view).
    engine::GameObject* play = engine::GameObject::Create("ScratchCardView");
    UIBaseView* standIn = play->AddComponent<UIBaseView>();
    Layer()->dicViews[ENUM_VIEWS::ScratchCardView].push_back(standIn);
    ASSERT_TRUE(ViewContoller::IsContainView(ENUM_VIEWS::ScratchCardView));
    const auto key = ScratchCardData::TIME_KEY;
    Click(Card(main, 2));
    Settle();
    EXPECT_EQ(Count("scratchcard.php"), 1);
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(ScratchCardData::TIME_KEY, key);
}

TEST_F(ScratchCardPressTest, AReplyAfterTheMainViewWasHiddenOpensNothing) {
    auto* main = MainAtHalfPastNine();
    ASSERT_NE(main, nullptr) << Errors();
    main->ClickScratchCarView(0);
    // Closed before the reply is handled.
    main->CloseView();
    Settle();
    EXPECT_EQ(Count("scratchcard.php"), 1);
    EXPECT_TRUE(opened.empty()) << "a stale reply opens no play view";
    EXPECT_EQ(stops, 1) << "but lifts the loading cover";
    EXPECT_FALSE(ScratchCardData::TIME_KEY.has_value());
}

}  // namespace
