// Every gallery entry of the view layer builds its screen without an error.
#include <gtest/gtest.h>

#include "app/BootGame.h"
#include "engine/ui/Gallery.h"
#include "tests/ui/UiFixture.h"
#include "ui/ViewContoller.h"

class ViewGalleryTest : public UiTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterGameScenes();
    }
    void TearDown() override {
        ViewContoller::_instance = nullptr;
        UiTest::TearDown();
    }
};

TEST_P(ViewGalleryTest, EntryShowsItsScreen) {
    ASSERT_NE(engine::Gallery::Find(GetParam()), nullptr);
    ASSERT_TRUE(engine::Gallery::Show(GetParam())) << Errors();
    RunFor(GetParam() == "view:toast" ? 2.5 : 0.5);  // the toast waits for the lobby
    EXPECT_TRUE(errors.empty()) << Errors();
    ViewContoller* layer = ViewContoller::_instance.Get();
    ASSERT_NE(layer, nullptr);
    const bool toast = GetParam() == "view:toast";
    const bool windows = GetParam() == "view:windows";
    EXPECT_EQ(layer->IsHaveOpenView(), !toast && !windows);
    if (toast) {
        EXPECT_FLOAT_EQ(layer->tipBg->localScale().y, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, ViewGalleryTest,
                         ::testing::Values("view:9", "view:9:countdown", "view:16", "view:42", "view:windows", "view:toast",
                                           "view:15", "view:15:open"),
                         [](const auto& entry) {
                             std::string n = entry.param;
                             for (char& c : n)
                                 if (c == ':') c = '_';
                             return n;
                         });
