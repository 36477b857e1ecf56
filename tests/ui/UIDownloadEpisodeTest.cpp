/*
 * Runs the episode download popup against packs served by a loopback server and checks its texts,
 * buttons and lifetime. A typical test publishes packs with their dependencies, gets a manager,
 * builds the popup by hand and calls SetData, then pumps frames until the manager has loaded the
 * pack. The progress texts seen on the way gather in a list shared by the fixture, and a reference
 * to the popup's root object tells when the popup has destroyed itself.
 */
#include <string>
#include <vector>

#include "core/ServerDataTable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/core/BundleFixture.h"
#include "ui/UIDownloadEpisode.h"

namespace {

class UIDownloadEpisodeTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // SetData writes these messages into the popup, so the rows must be in the table before a
        // test calls it.
        auto& lang = ServerDataTable::Instance()->m_dicTableLang;
        lang["Popup_ResoureceDown_Des1"] = {"Popup_ResoureceDown_Des1", "Downloading"};
        lang["Popup_ResoureceDown_Des2"] = {"Popup_ResoureceDown_Des2", "Download failed"};
    }

    UIDownloadEpisode* MakePopup() {
        engine::GameObject* root = engine::GameObject::CreateUI("UIDownloadEpisode");
        // Only the latest popup is tracked: a second call replaces the reference and leaves the
        // earlier object alive.
        popupHost = root;
        UIDownloadEpisode* popup = root->AddComponent<UIDownloadEpisode>();
        popup->ImageEpisodeIcon = engine::GameObject::CreateUI("Icon", *root)->AddComponent<engine::Image>();
        popup->TextEpisodeNo = engine::GameObject::CreateUI("No", *root)->AddComponent<engine::Text>();
        popup->TextProgress = engine::GameObject::CreateUI("Progress", *root)->AddComponent<engine::Text>();
        popup->TextMessage = engine::GameObject::CreateUI("Message", *root)->AddComponent<engine::Text>();
        popup->ObjCloseButton = engine::GameObject::CreateUI("Close", *root);
        popup->ObjRetryButton = engine::GameObject::CreateUI("Retry", *root);
        return popup;
    }
    // Frames until `done`, noting every new progress text.
    bool RunRecording(UIDownloadEpisode* popup, const std::function<bool()>& done) {
        // The popup may destroy itself while frames are pumped; the reference then turns false,
        // where the raw pointer would dangle.
        engine::Ref<UIDownloadEpisode> alive(popup);
        return LoopbackServer::PumpUntil([&] {
            if (alive) {
                const std::string& text = alive->TextProgress->text;
                // Only consecutive repeats are dropped, so a text that returns later is noted
                // again. A text set and replaced between two samples is never seen.
                if (shown.empty() || shown.back() != text) shown.push_back(text);
            }
            return done();
        });
    }

    engine::Ref<engine::GameObject> popupHost;
    std::vector<std::string> shown;
};

// The percent is cut, not rounded (0.999 gives 99), and the zero-based index is shown plus one,
// but only when there is more than one pack. The 0.29 case guards the arithmetic: 0.29f lies just
// below 0.29, so cutting a double-precision product would give 28, while a float product rounds to
// 29.
TEST_F(UIDownloadEpisodeTest, TheProgressTextIsThePercentThenThePackCounter) {
    UIDownloadEpisode* popup = MakePopup();
    const struct {
        int total;
        int index;
        float value;
        const char* text;
    } cases[] = {
        {1, 0, 0.0f, "0 %"},          {1, 0, 0.45f, "45 %"},       {1, 0, 1.0f, "100 %"},
        {1, 0, 0.999f, "99 %"},       {3, 1, 0.45f, "45 %(2/3)"},  {2, 0, 0.29f, "29 %(1/2)"},
        {3, 2, 1.0f, "100 %(3/3)"},
    };
    for (const auto& c : cases) {
        popup->totalDependencyFileCount = c.total;
        popup->currentDownloadBundleIndex = c.index;
        popup->SetProgress(c.value);
        EXPECT_EQ(popup->TextProgress->text, c.text);
        // The icon's fill takes the raw fraction, so 0.999 stays 0.999 although the text says 99.
        EXPECT_FLOAT_EQ(popup->ImageEpisodeIcon->fillAmount, c.value);
    }
}

TEST_F(UIDownloadEpisodeTest, TheEpisodeTitleFallsBackToItsNumber) {
    ServerDataTable::Instance()->m_dicTableLang["EPISODE_NAME_3"] = {"EPISODE_NAME_3", "Candy Cove"};
    UIDownloadEpisode* named = MakePopup();
    named->SetData(3, "none", false);
    EXPECT_EQ(named->TextEpisodeNo->text, "Candy Cove");
    UIDownloadEpisode* plain = MakePopup();
    // No name row is added for episode 7, so its title comes from the number. The last argument
    // decides whether the close button shows.
    plain->SetData(7, "none", true);
    EXPECT_EQ(plain->TextEpisodeNo->text, "Episode 7");
    EXPECT_FALSE(named->ObjCloseButton->activeSelf());
    EXPECT_TRUE(plain->ObjCloseButton->activeSelf());
}

TEST_F(UIDownloadEpisodeTest, APackWithTwoDependenciesCountsItsPacksAndClosesWhenLoaded) {
    Publish({{"common", {}, "c"}, {"fx", {}, "f"}, {"episode2", {"common", "fx"}, "e2"}});
    BundleManager* manager = ReadyManager();
    UIDownloadEpisode* popup = MakePopup();
    popup->SetData(2, "episode2", true);
    // Two dependencies plus the pack itself.
    EXPECT_EQ(popup->totalDependencyFileCount, 3);
    EXPECT_FALSE(popup->ObjRetryButton->activeSelf());
    EXPECT_EQ(popup->TextMessage->text, "Downloading");
    EXPECT_EQ(popup->TextProgress->text, "0 %(1/3)");

    ASSERT_TRUE(RunRecording(popup, [&] { return manager->IsBundleLoaded("episode2"); }));
    // A pack that ends starts the next in the same frame, so the frames show each counter once.
    EXPECT_EQ(shown, (std::vector<std::string>{"0 %(1/3)", "0 %(2/3)", "0 %(3/3)", "100 %(3/3)"}));
    engine::Engine::RunFrames(1);  // the popup's own wait ends a frame later
    EXPECT_EQ(manager->uiDownloadEpsiode, nullptr);

    // The checks bracket two delays after the load: isDone turns true between 0.9 and 1.1 s, and
    // the object goes between 1.4 and 1.6 s.
    engine::Engine::RunFor(0.9);
    EXPECT_FALSE(popup->isDone);
    engine::Engine::RunFor(0.2);
    EXPECT_TRUE(popup->isDone);
    engine::Engine::RunFor(0.3);  // 1.4 s after the load
    EXPECT_TRUE(popupHost);
    engine::Engine::RunFor(0.2);
    EXPECT_FALSE(popupHost);
}

TEST_F(UIDownloadEpisodeTest, AFailedDownloadOffersARetryThatFetchesOnlyWhatIsMissing) {
    Publish({{"common", {}, "c"}, {"episode2", {"common"}, "e2"}});
    // The pack stays listed but its file is gone, so "common" arrives and the request for
    // "episode2" fails.
    server.Remove(PackPath("episode2"));
    BundleManager* manager = ReadyManager();
    UIDownloadEpisode* popup = MakePopup();
    popup->SetData(2, "episode2", false);
    ASSERT_TRUE(LoopbackServer::PumpUntil([&] { return popup->ObjRetryButton->activeSelf(); }));
    EXPECT_EQ(popup->TextMessage->text, "Download failed");
    EXPECT_FALSE(popup->isDone);
    EXPECT_EQ(PackRequests(), (std::vector<std::string>{"common", "episode2"}));

    Publish({{"common", {}, "c"}, {"episode2", {"common"}, "e2"}});
    popup->OnPressButtonRetry();
    ASSERT_TRUE(RunRecording(popup, [&] { return manager->IsBundleLoaded("episode2"); }));
    // The list covers both attempts: "common" was kept from the first and is not requested again,
    // so the retry adds just the second "episode2".
    EXPECT_EQ(PackRequests(), (std::vector<std::string>{"common", "episode2", "episode2"}));
    EXPECT_EQ(shown.back(), "100 %(2/2)");  // the counter starts again with the retry
    engine::Engine::RunFor(1.1);
    EXPECT_TRUE(popup->isDone);
}

TEST_F(UIDownloadEpisodeTest, CancellingClosesThePopupWhileTheDownloadGoesOn) {
    Publish({{"common", {}, "c"}, {"episode2", {"common"}, "e2"}});
    BundleManager* manager = ReadyManager();
    UIDownloadEpisode* popup = MakePopup();
    popup->SetData(2, "episode2", true);
    popup->OnPressButtonCancel();
    EXPECT_TRUE(popup->isCancel);
    EXPECT_TRUE(popup->isDone);
    // Cancelling skips the delays that follow a finished load: one frame is enough for the object
    // to go.
    engine::Engine::RunFrames(1);
    EXPECT_FALSE(popupHost);
    // The manager carries the download, so the condition asks it alone; the popup pointer is no
    // longer valid here.
    EXPECT_TRUE(LoopbackServer::PumpUntil([&] { return manager->IsBundleLoaded("episode2"); }));
    EXPECT_TRUE(BundleCache::IsVersionCached(manager->Manifest()->GetAssetBundleHash("episode2")));
}

TEST_F(UIDownloadEpisodeTest, WithoutAManifestThePopupShowsTheRetryState) {
    // Nothing is published and the manager is not brought to its ready state. With no manifest to
    // name dependencies the total is 1, which is why the text carries no counter.
    MakeManager();
    UIDownloadEpisode* popup = MakePopup();
    popup->SetData(1, "episode1", true);
    EXPECT_EQ(popup->totalDependencyFileCount, 1);
    engine::Engine::RunFrames(3);
    EXPECT_TRUE(popup->ObjRetryButton->activeSelf());
    EXPECT_EQ(popup->TextProgress->text, "0 %");
}

}  // namespace
