/*
 * Tests the reading of the cross-promotion list and the building of its request, with no network
 * involved. The parser takes a JSON array, copies the first entry into static target fields and
 * returns whether it could. Those statics and the shown flag outlive a test, so the fixture clears
 * them on both sides. The request test changes the host setting, checks what is built from it and
 * puts the setting back to empty.
 */
#include <gtest/gtest.h>

#include "core/HttpHelper.h"
#include "engine/platform/Settings.h"
#include "monetization/XQ_main.h"
#include "tests/core/StoreFixture.h"

namespace {

class XQMainTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        Clear();
    }
    void TearDown() override {
        Clear();
        StoreTest::TearDown();
    }
    static void Clear() {
        XQ_main::isCrossPromotionSuceess = false;
        XQ_main::TargetProjectCode = XQ_main::TargetAppUrl = XQ_main::TargetSmallIconUrl =
            XQ_main::TargetLargeBannerUrl = "";
    }
};

}  // namespace

TEST_F(XQMainTest, OnlyTheFirstEntryOfTheListIsTaken) {
    // The two entries differ in every field, so a value taken from the second one would show up in
    // the checks below.
    EXPECT_TRUE(XQ_main::jsonParsingForCrossPromotion(
        R"([{"destination_app":"g1","store_url":"https://store.test/g1","icon_url":"https://cdn.test/i1.png",
            "image_url":"https://cdn.test/b1.png"},
           {"destination_app":"g2","store_url":"https://store.test/g2","icon_url":"x","image_url":"y"}])"));
    EXPECT_EQ(XQ_main::TargetProjectCode, "g1");
    EXPECT_EQ(XQ_main::TargetAppUrl, "https://store.test/g1");
    EXPECT_EQ(XQ_main::TargetSmallIconUrl, "https://cdn.test/i1.png");
    EXPECT_EQ(XQ_main::TargetLargeBannerUrl, "https://cdn.test/b1.png");
    // The pictures are not downloaded, so nothing is shown yet.
    EXPECT_FALSE(XQ_main::isCrossPromotionSuceess);
}

TEST_F(XQMainTest, EmptyOrBadRepliesLeaveTheTargetsAlone) {
    // A marker that must survive each bad reply; a parser that cleared the targets before checking
    // the reply would lose it.
    XQ_main::TargetProjectCode = "kept";
    // The flag says whether an error is logged. An empty list is a valid answer meaning no
    // promotion, so it is not logged, while the other replies are broken or of the wrong shape.
    const std::pair<const char*, bool> cases[] = {
        {"[]", false}, {"", true}, {"{\"destination_app\":\"g\"}", true}, {"[1,2]", true}, {"not json", true}};
    for (const auto& [reply, logged] : cases) {
        errors.clear();
        // Set again in every pass, so that the empty list can be seen to switch the promotion off.
        XQ_main::isCrossPromotionSuceess = true;
        EXPECT_FALSE(XQ_main::jsonParsingForCrossPromotion(reply)) << reply;
        EXPECT_EQ(XQ_main::TargetProjectCode, "kept") << reply;
        EXPECT_EQ(!errors.empty(), logged) << reply;
        if (std::string(reply) == "[]") {
            EXPECT_FALSE(XQ_main::isCrossPromotionSuceess);
        }
    }
}

TEST_F(XQMainTest, TheRequestFieldsAndTheListEndpoint) {
    engine::Settings::Set("crossPromotion.host", "https://xpromo.test");
    EXPECT_EQ(XQ_main::BannerURL(), "https://xpromo.test/mobile_xpromo/list.php");
    // A plain-http host that is no test host is refused: the fields are built, nothing is sent.
    engine::Settings::Set("crossPromotion.host", "http://xpromo.test");
    const auto fields = XQ_main::callAppInfo("vexmarrow", "all", "android");
    // Three fields come from the arguments in order; the data field is fixed by the method itself.
    EXPECT_EQ(fields, (std::map<std::string, std::string>{
                          {"from", "vexmarrow"}, {"display", "all"}, {"platform", "android"}, {"data", "json"}}));
    EXPECT_FALSE(HttpHelper::IsBusy());
    EXPECT_FALSE(errors.empty());
    engine::Settings::Set("crossPromotion.host", "");
}
