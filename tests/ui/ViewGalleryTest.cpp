// Every gallery entry of the view layer builds its screen without an error.
#include <gtest/gtest.h>

#include "app/BootGame.h"
#include <algorithm>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/ui/Gallery.h"
#include "redpacket/MoneyPopTip.h"
#include "tests/ui/UiFixture.h"
#include "ui/ViewContoller.h"

// Runs once per gallery entry, with the entry's name as the parameter. The scenes are registered
// in SetUp because the test looks its entry up by that name.
class ViewGalleryTest : public UiTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterGameScenes();
    }
    void TearDown() override {
        // The entry publishes its layer through this static pointer, which must not carry over
        // into the next test.
        ViewContoller::_instance = nullptr;
        UiTest::TearDown();
    }
};

TEST_P(ViewGalleryTest, EntryShowsItsScreen) {
    ASSERT_NE(engine::Gallery::Find(GetParam()), nullptr);
    ASSERT_TRUE(engine::Gallery::Show(GetParam())) << Errors();
    const bool toast = GetParam() == "view:toast";
    const bool tips = GetParam() == "view:tips";
    RunFor(toast ? 2.5 : tips ? 4.0 : 0.5);  // the toast and the tips wait for the lobby
    EXPECT_TRUE(errors.empty()) << Errors();
    ViewContoller* layer = ViewContoller::_instance.Get();
    ASSERT_NE(layer, nullptr);
    const bool windows = GetParam() == "view:windows";
    // The toast, the windows and the tips appear without a view on the stack; the other entries
    // must leave one open.
    EXPECT_EQ(layer->IsHaveOpenView(), !toast && !windows && !tips);
    if (toast) {
        // After 2.5 s the bar is still at full height, so the entry holds the toast in place.
        EXPECT_FLOAT_EQ(layer->tipBg->localScale().y, 1.0f);
    }
    if (tips) {
        // Held where three tips shown together end.
        std::vector<float> heights;
        for (MoneyPopTip* tip : engine::Object::FindObjectsOfType<MoneyPopTip>())
            heights.push_back(tip->gameObject()->rectTransform()->anchoredPosition().y);
        // The search promises no order, so the heights are sorted from lowest to highest: three
        // tips, 100 apart.
        std::sort(heights.begin(), heights.end());
        ASSERT_EQ(heights.size(), 3u);
        EXPECT_NEAR(heights[0], -200, 0.01);
        EXPECT_NEAR(heights[1], -100, 0.01);
        EXPECT_NEAR(heights[2], 0, 0.01);
        EXPECT_EQ(MoneyPopTip::PosIndex, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ViewGalleryTest,
                         ::testing::Values("view:9", "view:9:countdown", "view:16", "view:42", "view:windows", "view:toast",
                                           "view:15", "view:15:open", "view:tips"),
                         [](const auto& entry) {
                             // Test names may hold only letters, digits and underscores, so
                             // "view:9:countdown" becomes "view_9_countdown".
                             std::string n = entry.param;
                             for (char& c : n)
                                 if (c == ':') c = '_';
                             return n;
                         });
