// Slide-in banners: the timeline of a banner, the store button by platform and market, the
// landscape inset and a type without a template.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GlobalSetting.h"
#include "engine/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SoundManager.h"
#include "tests/ui/UiFixture.h"
#include "ui/BannerManager.h"

namespace {

// Opens banners through the BannerManager and follows them frame by frame, reading the view's
// height, the isShowing flag, the sounds played and the count of opened banners. Other tests press
// the store button and compare the last URL the application was asked to open, or turn the screen
// and read the background's offsets. Platform and market are global state that the tests
// overwrite, so SetUp keeps both and TearDown puts them back. Any other setting a test changes, it
// must restore itself.
class BannerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        manager = BannerManager::Instance();
        Frame();
        // Cleared after the first frame, so that Played counts only the sounds of the test's own
        // banner.
        engine::SoundManager::ClearCalls();
        savedPlatform_ = engine::Settings::Get("device.platform");
        savedMarket_ = GlobalSetting::storeMarket;
    }
    void TearDown() override {
        if (savedPlatform_) engine::Settings::Set("device.platform", *savedPlatform_);
        GlobalSetting::storeMarket = savedMarket_;
        UiTest::TearDown();
    }
    // The slide moves ObjectMainView inside the banner, not the banner's own transform, so the
    // height is read there.
    static float Y(Banner* b) { return b->ObjectMainView->transform()->localPosition().y; }

    BannerManager* manager = nullptr;

private:
    // Optional because the platform setting may be absent when the test starts.
    std::optional<engine::Json> savedPlatform_;
    StoreMarket savedMarket_ = StoreMarket::GooglePlay;
};

TEST_F(BannerTest, SlidesInRestsSlidesOutAndCloses) {
    const int before = manager->OpenedBannerCount;
    // The Ref turns empty once the banner is destroyed, which is how the loop below notices the
    // closing.
    engine::Ref<Banner> banner = manager->Open(BannerType::BannerUpdate);
    ASSERT_TRUE(banner);
    EXPECT_EQ(manager->OpenedBannerCount, before + 1);
    EXPECT_EQ(banner->transform()->parent(), popups->ParentPopupGroup.Get());
    // Frame by frame at 50 fps, times measured from the opening.
    double t = 0;
    // -1 means not seen yet. Each time is written once, at the first frame that meets its
    // condition.
    double shown = -1, outStart = -1, hideSound = -1, gone = -1;
    float lastY = 0;
    // The 4 s limit ends the loop if the banner never closes; gone then stays -1 and its check
    // fails.
    while (t < 4 && gone < 0) {
        Frame();
        t += 0.02;
        if (!banner) {
            gone = t;
            break;
        }
        // True for the first frame only: t is 0.02 there and 0.04 in the next.
        if (t < 0.03) {
            EXPECT_EQ(Played("QM_ingame_sfx_slide_in"), 1);
        }
        const float y = Y(banner.Get());
        if (shown < 0 && banner->isShowing) {
            shown = t;
            EXPECT_NEAR(y, -55.0f, 0.01f);
        }
        // isShowing is false during the slide-in too, so the way out counts only after the banner
        // has rested and its height rises again.
        if (shown > 0 && outStart < 0 && !banner->isShowing && y > lastY) outStart = t;
        if (hideSound < 0 && Played("QM_ingame_sfx_slide_out") > 0) hideSound = t;
        lastY = y;
    }
    // At 0.02 s a frame, 0.021 allows one frame of drift and 0.041 two. The times give a rest of
    // 2.0 s between 0.4 and 2.4, then 0.45 s until the banner is gone.
    EXPECT_NEAR(shown, 0.4, 0.021);
    EXPECT_NEAR(outStart, 2.4, 0.041);
    EXPECT_NEAR(hideSound, 2.5125, 0.041);
    EXPECT_NEAR(gone, 2.85, 0.041);
    EXPECT_EQ(manager->OpenedBannerCount, before);
}

TEST_F(BannerTest, AKeptBannerStaysAfterItsRestAndIsNotCountedDown) {
    const int before = manager->OpenedBannerCount;
    engine::Ref<Banner> banner = manager->Open(BannerType::BannerUpdate);
    ASSERT_TRUE(banner);
    // Set before the rest can run out. The 4 s that follow are well past the 2.85 s at which an
    // ordinary banner is gone.
    banner->stopShowDelay = true;
    RunFor(4);
    ASSERT_TRUE(banner);
    EXPECT_NEAR(Y(banner.Get()), -55.0f, 0.01f);
    EXPECT_EQ(manager->OpenedBannerCount, before + 1);
}

TEST_F(BannerTest, ATypeWithoutATemplateLogsAndLeavesTheCount) {
    const int before = manager->OpenedBannerCount;
    EXPECT_EQ(manager->Open(BannerType::GettingToken), nullptr);
    EXPECT_EQ(manager->OpenedBannerCount, before);
    // Asserted, not just expected, because the next line indexes the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("banner 1 has no template"), std::string::npos);
    errors.clear();
}

TEST_F(BannerTest, StoreButtonOpensThePageOnlyOnGooglePlayOrIos) {
    struct Case {
        const char* platform;
        StoreMarket market;
        bool opens;
    };
    // One case opens the page. The next two differ from it only in the market and the last only in
    // the platform, so each condition is shown to matter by itself.
    for (Case c : {Case{"Android", StoreMarket::GooglePlay, true}, Case{"Android", StoreMarket::AmazonStore, false},
                   Case{"Android", StoreMarket::OneStore, false}, Case{"Linux", StoreMarket::GooglePlay, false}}) {
        engine::Settings::Set("device.platform", c.platform);
        GlobalSetting::storeMarket = c.market;
        // Forgets the URL of the case before, which would otherwise pass for this one's.
        engine::Application::Reset();
        auto* banner = dynamic_cast<BannerUpdateNotification*>(manager->Open(BannerType::BannerUpdate));
        ASSERT_NE(banner, nullptr);
        banner->strAndroidURL = "https://store.example/store/apps/details?id=app";
        banner->PressGoToMarketButton();
        EXPECT_EQ(engine::Application::lastOpenedUrl() == banner->strAndroidURL, c.opens) << c.platform;
        // Removed at once, without playing the timeline, so each case starts with no banner left
        // from the last.
        engine::Object::DestroyImmediate(banner->gameObject());
    }
    errors.clear();
}

// The store pages come from the settings: the app's page on the Android store by its id,
// the iOS page whole; a setting left empty opens nothing.
TEST_F(BannerTest, StorePagesComeFromTheSettings) {
    GlobalSetting::storeMarket = StoreMarket::GooglePlay;
    // The fixture restores only platform and market, so this setting is kept here and written back
    // at the end.
    const std::string shippedIos = engine::Settings::GetString("version.iosStorePageUrl");
    struct Case {
        const char* platform;
        const char* iosPage;
        bool opens;
    };
    // The last case leaves the iOS page empty on Android, to show that it has no say there.
    for (Case c : {Case{"IPhonePlayer", "https://apps.example/app/vexmarrow", true}, Case{"IPhonePlayer", "", false},
                   Case{"Android", "", true}}) {
        engine::Settings::Set("device.platform", c.platform);
        engine::Settings::Set("version.iosStorePageUrl", c.iosPage);
        engine::Application::Reset();
        auto* banner = dynamic_cast<BannerUpdateNotification*>(manager->Open(BannerType::BannerUpdate));
        ASSERT_NE(banner, nullptr);
        const std::string expected = std::string(c.platform) == "Android"
                                         ? engine::Settings::GetString("version.storePageUrl") + engine::Device::AppId()
                                         : std::string(c.iosPage);
        banner->PressGoToMarketButton();
        EXPECT_EQ(engine::Application::lastOpenedUrl(), c.opens ? expected : "") << c.platform << " " << c.iosPage;
        engine::Object::DestroyImmediate(banner->gameObject());
    }
    engine::Settings::Set("version.iosStorePageUrl", shippedIos);
    errors.clear();
}

// The shipped settings name both pages.
TEST(StorePageSettingsTest, ShippedSettingsNameBothStorePages) {
    engine::Settings::Load();
    for (const char* key : {"version.storePageUrl", "version.iosStorePageUrl"})
        EXPECT_EQ(engine::Settings::GetString(key).rfind("https://", 0), 0u) << key;
}

TEST_F(BannerTest, LandscapeNarrowsTheBackgroundWithinOneFrame) {
    Banner* banner = manager->Open(BannerType::BannerUpdate);
    ASSERT_NE(banner, nullptr);
    // 25 frames are 0.5 s, past the 0.4 s slide-in, so the banner is at rest when the screen
    // turns.
    Frames(25);
    EXPECT_FLOAT_EQ(banner->BGRectTransform->offsetMin().x, 0);
    // Kept to show that turning the screen changes the horizontal offsets and leaves the vertical
    // ones alone.
    const float bottom = banner->BGRectTransform->offsetMin().y, top = banner->BGRectTransform->offsetMax().y;
    engine::Device::SetScreenSize(1280, 720);
    Frame();
    // An inset of 300 on the left and -300 on the right makes the background 600 narrower in all.
    EXPECT_FLOAT_EQ(banner->BGRectTransform->offsetMin().x, 300);
    EXPECT_FLOAT_EQ(banner->BGRectTransform->offsetMax().x, -300);
    EXPECT_FLOAT_EQ(banner->BGRectTransform->offsetMin().y, bottom);
    EXPECT_FLOAT_EQ(banner->BGRectTransform->offsetMax().y, top);
    engine::Device::SetScreenSize(720, 1280);
    Frame();
    EXPECT_FLOAT_EQ(banner->BGRectTransform->offsetMin().x, 0);
}

}  // namespace
