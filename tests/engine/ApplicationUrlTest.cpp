/*
 * Checks which addresses OpenURL hands to the installed opener and what it returns. The fixture
 * installs a lambda that records each address and answers true, so one flag per table row gives
 * both the expected result and the expected call count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"

namespace {

struct UrlCase {
    const char* url;
    bool passedOn;
};

class ApplicationUrlTest : public ::testing::TestWithParam<UrlCase> {
protected:
    void SetUp() override {
        engine::Application::SetUrlOpener([this](const std::string& u) {
            opened.push_back(u);
            return true;
        });
    }
    // The lambda captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { engine::Application::SetUrlOpener(nullptr); }
    std::vector<std::string> opened;
};

TEST_P(ApplicationUrlTest, OnlyWebAndStoreLinksReachTheOpener) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(engine::Application::OpenURL(c.url), c.passedOn);
    EXPECT_EQ(opened.size(), c.passedOn ? 1u : 0u);
    EXPECT_EQ(engine::Application::lastOpenedUrl(), c.url);
}

INSTANTIATE_TEST_SUITE_P(Links, ApplicationUrlTest,
                         ::testing::Values(UrlCase{"https://example.test/help", true},
                                           UrlCase{"http://127.0.0.1:8080/page", true},
                                           UrlCase{"market://details?id=app", true},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"https://", false},
                                           UrlCase{"https://host/a b", false},
                                           UrlCase{"", false}));

TEST(ApplicationUrlNoOpener, IsAnsweredFalse) {
    // The address is a plain web link, so only the missing opener can explain the false.
    engine::Application::SetUrlOpener(nullptr);
    EXPECT_FALSE(engine::Application::OpenURL("https://example.test/"));
}

}  // namespace
