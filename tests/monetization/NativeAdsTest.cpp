/*
 * Plays the native ad loader against a fake ad SDK and checks when it asks for an ad and which
 * card view gets it. The loader starts in SetUp, and the tests move time on with RunFor, so every
 * delay counts from there or from a later event. A loaded ad goes to one waiting card, and the
 * next request follows once that card is switched off. The last test covers a separate component
 * that holds back the close button beside an ad.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "monetization/GoogleNativeManager.h"
#include "monetization/NativeAds.h"
#include "sdk/NativeAdSdk.h"
#include "tests/ui/UiFixture.h"

namespace {

class NativeAdsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // One test rewrites the show list in place, so each test starts by restoring the default
        // one.
        RedPacketData::SetDefaultAdsList();
        sdk_ = std::make_shared<sdk::FakeNativeAdSdk>();
        sdk_->ad = sdk::NativeAd{"Candy Garden", "Grow sweets", "Install", "Free", "", "", 4.5, "Art/UI/Icons/video",
                                 {"Art/Ads/video_screen"}};
        sdk::NativeAdSdk::Install(sdk_);
        // Created after the fake SDK is installed, so the loader finds it from its first frame.
        loader = engine::GameObject::Create("GoogleNativeManager")->AddComponent<GoogleNativeManager>();
    }
    void TearDown() override {
        // The base goes first, so whatever it runs while tearing down still finds an SDK
        // installed.
        UiTest::TearDown();
        sdk::NativeAdSdk::Install(nullptr);
    }
    NativeAds* Card() {
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Ads/NativeAdCard"),
                                                     popups->transform(), false);
        // ASSERT_NE cannot be used in a function that returns a value, so a failed load is
        // recorded here and passed on as null.
        EXPECT_NE(go, nullptr) << Errors();
        return go ? go->GetComponent<NativeAds>() : nullptr;
    }

    std::shared_ptr<sdk::FakeNativeAdSdk> sdk_;
    GoogleNativeManager* loader = nullptr;
};

}  // namespace

TEST_F(NativeAdsTest, OneLoadedAdIsDrawnByTheFirstViewOnly) {
    NativeAds* first = Card();
    NativeAds* second = Card();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->rootTrans->activeSelf());
    RunFor(0.9);
    EXPECT_TRUE(sdk_->Loads().empty());
    RunFor(0.3);  // the first request goes out 1 s after start
    ASSERT_EQ(sdk_->Loads().size(), 1u);
    EXPECT_TRUE(first->isShowed);
    EXPECT_TRUE(first->rootTrans->activeSelf());
    EXPECT_EQ(first->t_title->text, "Candy Garden");
    EXPECT_EQ(first->t_install->text, "Install");
    // The fill is the rating over five stars: 4.5 / 5 = 0.9.
    EXPECT_FLOAT_EQ(first->rateImage->fillAmount, 0.9f);
    EXPECT_EQ(first->_adsPlace, "Admob");
    EXPECT_FALSE(second->isShowed);
    // The first card has used up the ad, so none is left ready for the second.
    EXPECT_FALSE(loader->IsNativeReady());
    // The first view goes away: the next ad comes 10 s later, and the second view takes it.
    first->gameObject()->SetActive(false);
    RunFor(9.8);
    // The wait counts from the moment the first card was switched off: one request after 9.8 s,
    // two after 10.2 s.
    EXPECT_EQ(sdk_->Loads().size(), 1u);
    RunFor(0.4);
    EXPECT_EQ(sdk_->Loads().size(), 2u);
    EXPECT_TRUE(second->isShowed);
}

TEST_F(NativeAdsTest, FailuresRetryEveryTenSeconds) {
    // With no ad to hand out, the fake SDK fails its loads. Requests then fall at about 1 s and 11
    // s.
    sdk_->ad.reset();
    RunFor(1.2);
    EXPECT_EQ(sdk_->Loads().size(), 1u);
    RunFor(10.0);
    EXPECT_EQ(sdk_->Loads().size(), 2u);
    NativeAds* card = Card();
    RunFor(1.0);
    EXPECT_FALSE(card->isShowed);
    EXPECT_FALSE(card->rootTrans->activeSelf());
}

TEST_F(NativeAdsTest, AListWithoutTheSourceStopsLoadingUntilALaterListNamesIt) {
    // The list is changed through the returned reference before any time passes, ahead of the
    // first request.
    RedPacketData::GetNativeShowSort() = {"Facebook"};
    RunFor(1.2);
    EXPECT_TRUE(sdk_->Loads().empty());
    EXPECT_FALSE(loader->isLoading);
    // Thirty seconds would cover several ten-second retries, so loading has really stopped and is
    // not just waiting.
    RunFor(30);
    EXPECT_TRUE(sdk_->Loads().empty());
    RedPacketData::GetNativeShowSort() = {"Facebook", "Admob"};
    // Naming the source again is followed by this call, which starts a fresh wait of about 1 s.
    loader->OnNativeListChanged();
    RunFor(1.2);
    EXPECT_EQ(sdk_->Loads().size(), 1u);
}

TEST_F(NativeAdsTest, AStoredPlacementIdReplacesTheDefault) {
    engine::PlayerPrefs::SetString("AdmobNativeID", "native-from-server");
    // Has to run before the first request, since Loads() records the placement id that each
    // request used.
    loader->ResetPlacementID();
    RunFor(1.2);
    ASSERT_EQ(sdk_->Loads().size(), 1u);
    EXPECT_EQ(sdk_->Loads()[0], "native-from-server");
}

// The close button beside the ad: usable at once when the draw is above 0.5, otherwise
// 0.5 s after a tap on the ad.
TEST_F(NativeAdsTest, TheCloseButtonIsHeldBackInHalfTheShowings) {
    int heldBack = 0;
    int usableAtOnce = 0;
    // Fixed seeds make the draws repeatable. Both outcomes must turn up among twenty of them,
    // without pinning the exact split.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        engine::GameObject* host = engine::GameObject::Create("nativeAds");
        engine::GameObject* close = engine::GameObject::Create("btn_close2");
        auto* button = close->AddComponent<engine::Button>();
        auto* holder = host->AddComponent<NativeAdsBoxCollider>();
        holder->CloseButton = button;
        Frame();
        if (holder->IsCloseUsable()) {
            ++usableAtOnce;
        } else {
            ++heldBack;
            // Time alone does not release the button; only the 0.5 s after the tap does, so it is
            // still held at 0.4 s and free at 0.6 s.
            RunFor(1.0);
            EXPECT_FALSE(holder->IsCloseUsable());
            holder->OnAdClick();
            RunFor(0.4);
            EXPECT_FALSE(holder->IsCloseUsable());
            RunFor(0.2);
            EXPECT_TRUE(holder->IsCloseUsable());
        }
    }
    EXPECT_GT(heldBack, 0);
    EXPECT_GT(usableAtOnce, 0);
}
