// Panels with show and hide clips, the page system over them, and the page and message buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "tests/ui/UiFixture.h"
#include "screens/hud/CPanel.h"
#include "screens/hud/UIServer.h"

namespace {

// Straight-line curves: Title slides its x from -100 to 0 in 0.2 s and back out in 0.1 s; Menu has no clips; Shop
// grows in 0.2 s and has no hide clip. The root's button sends "HideAll" to the page system.
constexpr const char* kPages = R"({"name": "Pages", "components": [
    {"type": "UIServer", "defaultPage": "home", "pages": [
        {"name": "home", "panels": ["Title", "Menu"]},
        {"name": "shop", "panels": ["Shop", "?Menu"]},
        {"name": "empty", "panels": []}]},
    {"type": "Button"},
    {"type": "BoosterButton", "buttonType": 1, "value": "HideAll"}],
  "children": [
    {"name": "Title", "active": false, "components": [
        {"type": "CPanel", "show": "TitleIn", "hide": "TitleOut"},
        {"type": "Animation", "clips": [
            {"name": "TitleIn", "curves": [{"property": "position.x", "curve": [[0, -100, 500, 500], [0.2, 0, 500, 500]]}]},
            {"name": "TitleOut", "curves": [{"property": "position.x", "curve": [[0, 0, -1000, -1000], [0.1, -100, -1000, -1000]]}]}]}]},
    {"name": "Menu", "active": false, "components": [{"type": "CPanel"}]},
    {"name": "Shop", "active": false, "components": [
        {"type": "CPanel", "show": "Grow"},
        {"type": "Animation", "clips": [
            {"name": "Grow", "curves": [{"property": "scale.x", "curve": [[0, 0, 5, 5], [0.2, 1, 5, 5]]}]}]}]},
    {"name": "ShopButton", "components": [{"type": "Button"}, {"type": "BoosterButton", "value": "shop"}]}
  ]})";

// Checks panels and the page system on a small tree parsed from the text above, whose panels all
// start switched off. A page request shows and hides panels; a panel with a clip plays it and
// holds the shared uiAnimation count until the clip ends, and the page system refuses a switch
// while that count is above zero. The default page comes up on the first frame, so a test that
// wants a panel to itself clears defaultPage before running one. Positions are checked in steps of
// 0.02 s a frame against the straight curves.
class CPanelTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The count is static: one left over from another test would make each page request look
        // too early.
        CPanel::uiAnimation = 0;
        std::string error;
        // Parsed at run time, so a slip in the text fails here with the parser's message.
        auto t = engine::Template::Parse(kPages, "Prefabs/Test/Pages", &error);
        ASSERT_NE(t, nullptr) << error;
        root = engine::Instantiate(t);
        ASSERT_NE(root, nullptr) << Errors();
        server = root->GetComponent<UIServer>();
        title = Panel("Title");
        menu = Panel("Menu");
        shop = Panel("Shop");
    }
    void TearDown() override {
        CPanel::uiAnimation = 0;
        // Time scale is global too, and a test that stopped it would freeze the ones after it.
        engine::Time::SetTimeScale(1);
        UiTest::TearDown();
    }
    // Finds the child by name although it is switched off. The name must be one from the tree, as
    // nothing here checks for a missing child.
    CPanel* Panel(const char* name) const { return root->transform()->Find(name)->gameObject()->GetComponent<CPanel>(); }
    static float X(CPanel* p) { return p->transform()->localPosition().x; }
    static bool On(CPanel* p) { return p->gameObject()->activeSelf(); }

    engine::GameObject* root = nullptr;
    UIServer* server = nullptr;
    CPanel* title = nullptr;
    CPanel* menu = nullptr;
    CPanel* shop = nullptr;
};

TEST_F(CPanelTest, APanelWithoutClipsSwitchesAtOnceAndRunsNoClip) {
    // Includes a repeated off, which must change nothing.
    for (bool on : {true, false, false, true}) {
        menu->SetActive(on);
        EXPECT_EQ(On(menu), on);
        EXPECT_EQ(CPanel::uiAnimation, 0);
        EXPECT_TRUE(menu->currentClip.empty());
    }
}

TEST_F(CPanelTest, ShowAndHideClipsRunOnUnscaledTimeAndTheHideEndsSwitchedOff) {
    // Without this the first frame would show the home page and start the title's clip before the
    // test does.
    server->defaultPage.clear();
    // Stops game time, so movement from here on can only come from unscaled time.
    engine::Time::SetTimeScale(0);
    Frame();
    title->SetActive(true);
    EXPECT_TRUE(On(title));
    EXPECT_EQ(title->currentClip, "TitleIn");
    EXPECT_EQ(CPanel::uiAnimation, 1);
    EXPECT_NEAR(X(title), -90.0f, 1e-3f);  // the first step at once: 0.02 s of 0.2
    Frames(4);
    // The step at the call and four frames make 0.1 s: -100 + 500 * 0.1 = -50.
    EXPECT_NEAR(X(title), -50.0f, 1e-3f);
    Frames(6);
    // The clip is over after 0.2 s; the remaining frames must not carry the panel past its last
    // key at 0.
    EXPECT_NEAR(X(title), 0.0f, 1e-3f);
    EXPECT_TRUE(title->currentClip.empty());
    EXPECT_EQ(CPanel::uiAnimation, 0);

    title->SetActive(false);
    EXPECT_TRUE(On(title));  // still there while it slides out
    EXPECT_EQ(CPanel::uiAnimation, 1);
    Frames(4);
    EXPECT_TRUE(On(title));
    // Four frames make 0.08 s: -1000 * 0.08 = -80. Unlike the show, the hide has no extra step at
    // the call.
    EXPECT_NEAR(X(title), -80.0f, 1e-3f);
    Frames(2);
    // Switched off only when the 0.1 s clip has ended, or the slide would never be seen.
    EXPECT_FALSE(On(title));
    EXPECT_NEAR(X(title), -100.0f, 1e-3f);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(CPanelTest, AShowClipPlaysFromItsStartEveryTimeAndTheCountNeverGoesBelowZero) {
    server->defaultPage.clear();
    Frame();
    // The second round is the real test: the panel was left at full scale, and its clip must begin
    // again from 0.
    for (int round = 0; round < 2; ++round) {
        shop->SetActive(true);
        EXPECT_EQ(CPanel::uiAnimation, 1) << round;
        // One step of 0.02 s on a slope of 5 gives 0.1, not the 1 left by the round before.
        EXPECT_NEAR(shop->transform()->localScale().x, 0.1f, 1e-3f) << round;
        Frames(10);
        EXPECT_FLOAT_EQ(shop->transform()->localScale().x, 1.0f);
        EXPECT_EQ(CPanel::uiAnimation, 0);
        shop->SetActive(false);  // no hide clip: off at once
        EXPECT_FALSE(On(shop));
        EXPECT_EQ(CPanel::uiAnimation, 0);
    }
}

TEST_F(CPanelTest, APanelSwitchedOffFromOutsideMidClipGivesBackItsCount) {
    shop->SetActive(true);
    ASSERT_EQ(CPanel::uiAnimation, 1);
    // Goes round the panel's own SetActive, so no clip end will ever come. The panel has to give
    // its count back here, or the pages would stay locked.
    shop->gameObject()->SetActive(false);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_TRUE(shop->currentClip.empty());
}

TEST_F(CPanelTest, TheDefaultPageShowsAtStartAndPagesSwitchOnlyWhileNoClipRuns) {
    Frame();  // Start: the default page
    EXPECT_EQ(server->currentPage, "home");
    EXPECT_TRUE(On(title));
    EXPECT_TRUE(On(menu));
    EXPECT_FALSE(On(shop));
    // The title's show clip runs: a request now is dropped.
    server->ShowPage("shop");
    EXPECT_EQ(server->currentPage, "home");
    EXPECT_FALSE(On(shop));
    // Enough for the title's 0.2 s show clip, so the same request is now accepted.
    Frames(10);
    ASSERT_EQ(CPanel::uiAnimation, 0);
    server->ShowPage("shop");
    EXPECT_EQ(server->currentPage, "shop");
    // The dropped request left no trace: the previous page is home, the one really shown before.
    EXPECT_EQ(server->previousPage, "home");
    EXPECT_TRUE(On(shop));
    EXPECT_TRUE(On(menu));  // "?Menu": left as it was
    EXPECT_TRUE(On(title));  // sliding out
    Frames(10);
    EXPECT_FALSE(On(title));
    server->ShowPage("shop");  // the current page: nothing
    // Asking for the page already shown must not record it as its own previous page, or going back
    // would lead nowhere.
    EXPECT_EQ(server->previousPage, "home");
    EXPECT_EQ(CPanel::uiAnimation, 0);
    server->ShowPreviousPage();
    EXPECT_EQ(server->currentPage, "home");
    EXPECT_TRUE(On(title));
    // Shop has no hide clip, so it is gone at once while the title is only starting to slide in.
    EXPECT_FALSE(On(shop));
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(CPanelTest, AnUnknownPageIsAnErrorThatChangesNothing) {
    // Lets the home page's clip end first; otherwise the request would be dropped for that reason
    // and the unknown name never looked up.
    Frames(20);
    server->ShowPage("nowhere");
    EXPECT_EQ(server->currentPage, "home");
    EXPECT_TRUE(On(menu));
    // Exactly one error, and it names the page, so a misspelt name in a layout can be found.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nowhere"), std::string::npos);
}

TEST_F(CPanelTest, PauseStopsTheGamesTime) {
    server->SetPause(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    server->SetPause(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(CPanelTest, APageButtonAsksForItsPageAndAMessageButtonSendsItsMethodByName) {
    Frames(20);
    auto* shopButton = root->transform()->Find("ShopButton")->gameObject()->GetComponent<engine::Button>();
    // Invokes the click event directly, so no pointer or canvas is needed.
    shopButton->onClick.Invoke();
    EXPECT_EQ(server->currentPage, "shop");
    // Waits for the shop to grow and the title to slide out, so the next message meets panels at
    // rest.
    Frames(20);
    root->GetComponent<engine::Button>()->onClick.Invoke();  // "HideAll" to the page system
    Frames(20);
    EXPECT_FALSE(On(title));
    EXPECT_FALSE(On(menu));
    EXPECT_FALSE(On(shop));
    // Hiding everything must also leave the count at zero, with no clip still holding the pages.
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_TRUE(errors.empty()) << Errors();
}

}  // namespace
