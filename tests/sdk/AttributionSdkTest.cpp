/*
 * Follows attribution data from an installed SDK to a receiver found by name. SetConversionData
 * hands the fake its JSON, the delivery waits in the FrameHooks queue, and FrameHooks::Run calls
 * the receiver registered under the name the fake was built with. The installed SDK and the
 * receivers are static state, so the fixture registers "Receiver" before a test and clears both
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "sdk/AttributionSdk.h"

using sdk::AttributionSdk;

namespace {

class AttributionSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The callback captures the fixture, so TearDown has to unregister it before the fixture
        // is destroyed.
        AttributionSdk::SetReceiver("Receiver", [this](const std::string& method, const std::string& text) {
            calls.push_back(method + ":" + text);
        });
    }
    void TearDown() override {
        AttributionSdk::Install(nullptr);
        AttributionSdk::SetReceiver("Receiver", nullptr);
        engine::Log::SetConsole(true);
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(AttributionSdkTest, TheNullSdkIsNeverReadyAndNeverCallsBack) {
    AttributionSdk& sdk = AttributionSdk::Current();
    EXPECT_FALSE(sdk.IsReady());
    sdk.SetAppId("app");
    sdk.Init("key", "Receiver");
    sdk.TrackRichEvent("e", {{"e", "1"}});
    // Running the queue gives the empty check its weight: a delivery that was only postponed would
    // show up here.
    engine::FrameHooks::Run();
    EXPECT_TRUE(calls.empty());
}

TEST_F(AttributionSdkTest, TheFakeDeliversItsConversionDataOnceThroughTheQueue) {
    auto fake = std::make_shared<sdk::FakeAttributionSdk>("Receiver");
    AttributionSdk::Install(fake);
    fake->SetConversionData(R"({"af_status":"Organic"})");
    EXPECT_TRUE(calls.empty());  // never inside the call
    engine::FrameHooks::Run();
    EXPECT_EQ(calls, (std::vector<std::string>{R"(didReceiveConversionData:{"af_status":"Organic"})"}));
    // Init comes after the data was delivered and must not deliver it a second time, so the count
    // stays at 1 after another Run.
    fake->Init("dev-key", "Receiver");
    engine::FrameHooks::Run();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(fake->Initialized());
    EXPECT_EQ(fake->DevKey(), "dev-key");
    AttributionSdk::Current().TrackRichEvent("LEVEL50", {{"LEVEL50", "1"}});
    ASSERT_EQ(fake->Events().size(), 1u);
    EXPECT_EQ(fake->Events()[0].values.at("LEVEL50"), "1");
}

TEST_F(AttributionSdkTest, DataWaitsForItsReceiverObject) {
    auto fake = std::make_shared<sdk::FakeAttributionSdk>("Later");
    AttributionSdk::Install(fake);
    fake->SetConversionData("{}");
    // There is no receiver called "Later" yet, so this Run must keep the data instead of dropping
    // it.
    engine::FrameHooks::Run();
    std::vector<std::string> later;
    AttributionSdk::SetReceiver("Later", [&](const std::string& method, const std::string&) { later.push_back(method); });
    engine::FrameHooks::Run();
    EXPECT_EQ(later, (std::vector<std::string>{AttributionSdk::ConversionData}));
    // The callback refers to a local vector and TearDown clears only "Receiver", so this name is
    // unregistered here.
    AttributionSdk::SetReceiver("Later", nullptr);
}
