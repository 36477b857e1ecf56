/*
 * Checks how the store version is read from a web page, compared with the running version and
 * turned into a state, with a loopback server in the place of the store. Initialize starts the
 * fetch, a pattern cuts the version out of the page, and the comparison sets CurrentVersionState;
 * a newer store version also opens a banner. The fetch needs engine frames to finish, so the tests
 * pump frames until storeVersionReady. Tests may also skip the fetch and hand a version straight
 * to versionReady.
 */
#include <string>

#include "CoreEngineFixture.h"
#include "LoopbackServer.h"
#include "core/GlobalSetting.h"
#include "core/MarketVersionChecker.h"
#include "engine/GameObject.h"
#include "engine/platform/Settings.h"
#include "ui/BannerManager.h"

namespace {

using State = MarketVersionChecker::VersionState;

// Builds the markup the pattern looks for: the Current Version label, then nested spans around the
// number. The Updated block in front gives the search something to pass over.
std::string StorePage(const std::string& version) {
    return "<html><div>Updated</div><div class=\"hAyfc\"><div class=\"BgcNfc\">Current Version</div>"
           "<span class=\"htlgb\"><div><span class=\"htlgb\">" +
           version + "</span></div></span></div></html>";
}

class MarketVersionCheckerTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        engine::Settings::Set("device.appId", "com.test.vexmarrow");
        // The fetch tests rely on this value: their page offers 1.2.4, one higher in the third
        // part, which must give OldVersion.
        GlobalSetting::ConfigData.AppVersion = "1.2.3";
    }
    void TearDown() override {
        server.Stop();
        GlobalSetting::ConfigData = ConfigJson{};
        engine::Settings::Load();
        CoreEngineTest::TearDown();
    }

    MarketVersionChecker* MakeChecker() {
        return engine::GameObject::Create("VersionChecker")->AddComponent<MarketVersionChecker>();
    }
    // Runs the store check against the loopback page until the store version is read.
    MarketVersionChecker* CheckAgainst(const std::string& page) {
        server.Serve("/store/apps/details", page, "text/html");
        // Start binds the port that Url puts into the address, so it has to run before the setting
        // below is written.
        server.Start();
        // The address ends in id= because the app id is appended to it; that makes the id a query
        // value the server can report back.
        engine::Settings::Set("version.storePageUrl", server.Url("/store/apps/details?id="));
        MarketVersionChecker* checker = MakeChecker();
        checker->Initialize();
        EXPECT_TRUE(LoopbackServer::PumpUntil([&] { return checker->storeVersionReady; }));
        return checker;
    }
    static int Banners() { return BannerManager::Instance()->OpenedBannerCount; }

    LoopbackServer server;
};

TEST_F(MarketVersionCheckerTest, TheFirstDifferingPartDecidesAndOnlyANewerStoreOpensTheBanner) {
    // Parts are compared as numbers from the left: 1.2.10 is newer than 1.2.3 because 10 is above
    // 3, and 1.3.0 against 1.2.9 is settled by the second part, so the 9 never matters. Fewer than
    // three parts on either side gives None, even for 1.2.3 against 1.3.
    const struct {
        const char* current;
        const char* store;
        State state;
    } cases[] = {
        {"1.2.3", "1.2.10", State::OldVersion},
        {"1.3.0", "1.2.9", State::None},
        {"1.2.3", "1.2.3", State::EqualMarketVersion},
        {"1.2.3", "2.0.0", State::OldVersion},
        {"1.2", "1.2.5", State::None},
        {"1.2.3", "1.3", State::None},
        {"1.2.0", "1.2.x", State::EqualMarketVersion},  // a part that is no number counts as 0
        {"1.2.3.9", "1.2.3.1", State::EqualMarketVersion},  // only three parts count
        {"1.2.3", "", State::None},
    };
    MarketVersionChecker* checker = MakeChecker();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.store);
        MarketVersionChecker::currentVersion = c.current;
        // Opened banners add up from case to case, so only the difference is checked.
        const int before = Banners();
        checker->versionReady(c.store);
        EXPECT_EQ(checker->CurrentVersionState, c.state);
        EXPECT_EQ(Banners() - before, c.state == State::OldVersion ? 1 : 0);
    }
}

TEST_F(MarketVersionCheckerTest, NothingIsComparedBeforeTheStoreVersionIsRead) {
    MarketVersionChecker* checker = MakeChecker();
    // A stale state is planted so that the None below proves UpdateVersionState resets it, not
    // that the field kept its starting value.
    checker->CurrentVersionState = State::EqualMarketVersion;
    checker->UpdateVersionState();
    EXPECT_EQ(checker->CurrentVersionState, State::None);
    EXPECT_FALSE(checker->GetStoreVersion());
    checker->versionReady("1.0.0");
    EXPECT_EQ(checker->GetStoreVersion(), "1.0.0");
}

TEST_F(MarketVersionCheckerTest, TheStorePageOfTheAppIsReadWithItsBlanksRemoved) {
    // The blanks must go before the comparison; 1.2.4 against the fixture's 1.2.3 then gives
    // OldVersion and one banner.
    MarketVersionChecker* checker = CheckAgainst(StorePage(" 1 . 2 . 4 "));
    EXPECT_EQ(server.LastQueryValue("/store/apps/details"), "com.test.vexmarrow");
    EXPECT_EQ(checker->storeVersion, "1.2.4");
    EXPECT_EQ(checker->CurrentVersionState, State::OldVersion);
    EXPECT_EQ(Banners(), 1);
}

TEST_F(MarketVersionCheckerTest, APageWithoutTheVersionLeavesTheStateNone) {
    // storeVersionReady has to turn true even when no version is found, or the wait in
    // CheckAgainst would run to its time limit and fail.
    MarketVersionChecker* checker = CheckAgainst("<html>moved</html>");
    EXPECT_EQ(checker->storeVersion, "");
    EXPECT_EQ(checker->CurrentVersionState, State::None);
    EXPECT_EQ(Banners(), 0);
}

TEST_F(MarketVersionCheckerTest, AFailedFetchCountsAsAnEmptyPage) {
    // Registered before CheckAgainst adds its own handler for the same path, because httplib uses
    // the first handler that matches. If the 503 body were read, the version would be 9.9.9 and a
    // banner would open.
    server.server().Get("/store/apps/details", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content(StorePage("9.9.9"), "text/html");  // an error page is not read
    });
    MarketVersionChecker* checker = CheckAgainst("");
    EXPECT_EQ(checker->storeVersion, "");
    EXPECT_EQ(checker->CurrentVersionState, State::None);
    EXPECT_EQ(Banners(), 0);
}

// A run without a store turns the check off: that checker asks nothing, a later one that may
// check does.
TEST_F(MarketVersionCheckerTest, WithTheStoreCheckOffNothingIsAsked) {
    server.Serve("/store/apps/details", StorePage("1.2.4"), "text/html");
    server.Start();
    engine::Settings::Set("version.storePageUrl", server.Url("/store/apps/details?id="));
    // The switch is static, so it is turned back on right after this checker's Initialize. The
    // first checker must stay idle all the same while frames run for the second.
    MarketVersionChecker::storePageCheck = false;
    MarketVersionChecker* off = MakeChecker();
    off->Initialize();
    MarketVersionChecker::storePageCheck = true;
    EXPECT_EQ(MarketVersionChecker::appBundleId, "com.test.vexmarrow");
    MarketVersionChecker* on = MakeChecker();
    on->Initialize();
    EXPECT_TRUE(LoopbackServer::PumpUntil([&] { return on->storeVersionReady; }));
    EXPECT_EQ(on->CurrentVersionState, State::OldVersion);
    EXPECT_EQ(off->GetStoreVersion(), std::nullopt);
    EXPECT_EQ(off->CurrentVersionState, State::None);
    // One hit in all means the request came from the second checker alone.
    EXPECT_EQ(server.Hits("/store/apps/details"), 1);
}

TEST_F(MarketVersionCheckerTest, AVersionDeepInALongPageIsFound) {
    std::string page(2 * 1024 * 1024, 'x');
    // A start whose version text never closes: the pattern's lazy group would run to the end.
    page += "Current Version</div><span><div><span>";
    // This filler lies between the false start and the real entry, so the search has to give up on
    // the first label and go on to the second.
    page += std::string(512 * 1024, 'y');
    page += StorePage("1.2.5");
    const std::string pattern = MakeChecker()->AndroidRegex;
    EXPECT_EQ(MarketVersionChecker::MatchFirstGroup(page, pattern), "1.2.5");
    EXPECT_EQ(MarketVersionChecker::MatchFirstGroup(std::string(1024 * 1024, 'z'), pattern), std::nullopt);
}

TEST_F(MarketVersionCheckerTest, PatternsWithoutALiteralStartAreTriedAcrossThePage) {
    // The match begins only at index 100000, behind the dashes, and both patterns below open with
    // a choice of v or w instead of fixed text.
    const std::string page = std::string(100000, '-') + "v=7.8.9;";
    EXPECT_EQ(MarketVersionChecker::MatchFirstGroup(page, "(?:v|w)=([0-9.]+);"), "7.8.9");
    EXPECT_EQ(MarketVersionChecker::MatchFirstGroup(page, "[vw]=([0-9.]+);"), "7.8.9");
    // A pattern that does not read is told on every use, not only when first compiled.
    for (int use = 0; use < 2; ++use) {
        // Clearing on each pass makes the second use log its own message; otherwise the first one
        // would satisfy the check twice.
        errors.clear();
        EXPECT_EQ(MarketVersionChecker::MatchFirstGroup(page, "v=([0-9.]+"), std::nullopt);
        EXPECT_TRUE(Logged("pattern")) << "use " << use;
    }
}

}  // namespace
