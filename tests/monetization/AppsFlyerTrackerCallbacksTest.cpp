/*
 * Runs the attribution callback component against a fake SDK and checks its static state and what
 * it writes to PlayerPrefs. Conversion data passes from the fake through a queue, so tests call
 * Frame() before they look at the result. The static fields last for one run, while the stored
 * keys survive Restart(), and GetMediaSource() can answer from either.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/platform/PlayerPrefs.h"
#include "monetization/AppsFlyerTrackerCallbacks.h"
#include "sdk/AttributionSdk.h"
#include "tests/core/StoreFixture.h"

namespace {

class AppsFlyerTrackerCallbacksTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        fake = std::make_shared<sdk::FakeAttributionSdk>();
        sdk::AttributionSdk::Install(fake);
    }
    void TearDown() override {
        // Uninstalls the fake before the base fixture is torn down, the reverse of the order in
        // SetUp.
        sdk::AttributionSdk::Install(nullptr);
        StoreTest::TearDown();
    }
    static AppsFlyerTrackerCallbacks* Receiver() {
        return engine::GameObject::Create(AppsFlyerTrackerCallbacks::ObjectName)->AddComponent<AppsFlyerTrackerCallbacks>();
    }

    std::shared_ptr<sdk::FakeAttributionSdk> fake;
};

}  // namespace

TEST_F(AppsFlyerTrackerCallbacksTest, WithoutDataTheSourceIsOrganicAndNotKnown) {
    // "Organic" is also the fallback when nothing is known, so only HasChannelData() tells a
    // missing source from a real organic one.
    EXPECT_FALSE(AppsFlyerTrackerCallbacks::HasChannelData());
    EXPECT_EQ(AppsFlyerTrackerCallbacks::GetMediaSource(), "Organic");
    // A source stored by an earlier run counts.
    engine::PlayerPrefs::SetString("AF_media_source", "net_b");
    EXPECT_TRUE(AppsFlyerTrackerCallbacks::HasChannelData());
    EXPECT_EQ(AppsFlyerTrackerCallbacks::GetMediaSource(), "net_b");
}

TEST_F(AppsFlyerTrackerCallbacksTest, NonOrganicDataIsKeptForTheRunAndStored) {
    // Here the data is set before the receiver exists; the organic test below uses the opposite
    // order, and both deliver by the next Frame().
    fake->SetConversionData(R"({"af_status":"Non-organic","media_source":"net_a","campaign":"spring"})");
    Receiver();
    EXPECT_FALSE(AppsFlyerTrackerCallbacks::HasChannelData());  // delivered through the main-thread queue
    Frame();
    EXPECT_TRUE(AppsFlyerTrackerCallbacks::HasChannelData());
    EXPECT_EQ(AppsFlyerTrackerCallbacks::GetMediaSource(), "net_a");
    EXPECT_EQ(AppsFlyerTrackerCallbacks::campaign, "spring");
    EXPECT_EQ(engine::PlayerPrefs::GetString("AF_media_source"), "net_a");
    EXPECT_EQ(engine::PlayerPrefs::GetString("AF_media_campaign"), "spring");
    // A new run starts without this run's data but with the stored source.
    Restart();
    // With isCallBack back to false, "net_a" can only come from PlayerPrefs.
    EXPECT_FALSE(AppsFlyerTrackerCallbacks::isCallBack);
    EXPECT_EQ(AppsFlyerTrackerCallbacks::GetMediaSource(), "net_a");
}

TEST_F(AppsFlyerTrackerCallbacksTest, OrganicDataStoresOrganicTwice) {
    Receiver();
    // The status decides: "ignored" must reach neither key, and both end up as "Organic".
    fake->SetConversionData(R"({"af_status":"Organic","media_source":"ignored"})");
    Frame();
    EXPECT_TRUE(AppsFlyerTrackerCallbacks::isCallBack);
    EXPECT_EQ(engine::PlayerPrefs::GetString("AF_media_source"), "Organic");
    EXPECT_EQ(engine::PlayerPrefs::GetString("AF_media_campaign"), "Organic");
}

TEST_F(AppsFlyerTrackerCallbacksTest, UnreadableDataCountsAsArrivedAndStoresNothing) {
    Receiver();
    // The first input is not JSON at all; the second parses but has no af_status. Together they
    // account for the two errors expected after the loop.
    for (const char* data : {"not json", R"({"media_source":"x"})"}) {
        fake->DeliverNow(sdk::AttributionSdk::ConversionData, data);
        Frame();
        EXPECT_TRUE(AppsFlyerTrackerCallbacks::HasChannelData()) << data;
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("AF_media_source")) << data;
    }
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(AppsFlyerTrackerCallbacksTest, AnErrorCallbackIsOnlyLogged) {
    Receiver();
    fake->DeliverNow(sdk::AttributionSdk::ConversionDataError, "timeout");
    Frame();
    EXPECT_FALSE(AppsFlyerTrackerCallbacks::HasChannelData());
    // The failure must not be logged at error level, and it does not count as data having arrived.
    EXPECT_TRUE(errors.empty());
}

TEST_F(AppsFlyerTrackerCallbacksTest, TheReceiverIsKeptAcrossScenes) {
    AppsFlyerTrackerCallbacks* receiver = Receiver();
    EXPECT_EQ(receiver->gameObject()->scene(), engine::Engine::dontDestroyOnLoadScene());
    EXPECT_TRUE(sdk::AttributionSdk::HasReceiver(AppsFlyerTrackerCallbacks::ObjectName));
    // Immediate destruction lets the next line see the receiver unregistered without running a
    // frame.
    engine::Object::DestroyImmediate(receiver->gameObject());
    EXPECT_FALSE(sdk::AttributionSdk::HasReceiver(AppsFlyerTrackerCallbacks::ObjectName));
}
