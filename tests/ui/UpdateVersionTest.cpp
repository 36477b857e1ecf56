/*
 * Checks the update prompt: what InitView puts into its three texts, and which links GoDownload
 * passes on. The fixture replaces two static pieces the view relies on, the text dictionary and
 * the OpenUrl function, so the texts have known values and an opened link lands in a vector.
 * TearDown puts both back. A test calls MakeView first, because it builds the view by hand and
 * sets the pointer the tests then read.
 */
#include <map>
#include <string>
#include <vector>

#include "core/LocalizeUtil.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Text.h"
#include "tests/core/CoreEngineFixture.h"
#include "ui/UpdateVersion.h"

namespace {

class UpdateVersionTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        // The dictionary is static, so the whole map is copied before two keys are overwritten;
        // TearDown restores it for later tests.
        savedTexts_ = LocalizeUtil::dictionary;
        LocalizeUtil::SetContentByKey("download", "Download");
        LocalizeUtil::SetContentByKey("description_21", "New version");
        // The lambda captures this fixture, which ends with the test, so TearDown has to clear the
        // static function.
        UpdateVersion::OpenUrl = [this](const std::string& link) { opened.push_back(link); };
        engine::SoundManager::ClearCalls();
    }
    void TearDown() override {
        UpdateVersion::OpenUrl = nullptr;
        LocalizeUtil::dictionary = savedTexts_;
        CoreEngineTest::TearDown();
    }

    UpdateVersion* MakeView() {
        engine::GameObject* root = engine::GameObject::CreateUI("UpdateVersion");
        view = root->AddComponent<UpdateVersion>();
        view->labTitle = engine::GameObject::CreateUI("Title", *root)->AddComponent<engine::Text>();
        view->content = engine::GameObject::CreateUI("Content", *root)->AddComponent<engine::Text>();
        view->btnText = engine::GameObject::CreateUI("Button", *root)->AddComponent<engine::Text>();
        return view;
    }
    // Counts since the last ClearCalls, so a test compares the value before and after a step.
    static int Clicks() {
        int n = 0;
        for (const auto& call : engine::SoundManager::Calls())
            if (call.name == *SoundSFX::ClipName(SFXIndex::ButtonClick)) ++n;
        return n;
    }

    UpdateVersion* view = nullptr;
    std::vector<std::string> opened;

private:
    std::map<std::string, std::string, std::less<>> savedTexts_;
};

TEST_F(UpdateVersionTest, TheViewShowsTheMessageAndTheDownloadButtonText) {
    MakeView()->InitView(ENUM_VIEWS::UpdateVersion, {{"content", std::string("Version 2 is out")},
                                                     {"url", std::string("https://example.test/app")}});
    Frame();
    EXPECT_EQ(view->eNUM_, ENUM_VIEWS::UpdateVersion);
    EXPECT_EQ(view->labTitle->text, "New version");
    EXPECT_EQ(view->content->text, "Version 2 is out");
    EXPECT_EQ(view->btnText->text, "Download");
    EXPECT_EQ(view->url, "https://example.test/app");
}

TEST_F(UpdateVersionTest, TheDownloadButtonOpensOnlyHttpsAndStoreLinks) {
    // A link is opened, refused with an error, or, when empty, neither opened nor reported.
    const struct {
        const char* url;
        bool opened;
        bool refused;
    } cases[] = {
        {"https://example.test/app.apk", true, false},
        {"HTTPS://example.test/app.apk", true, false},
        {"market://details?id=com.test.vexmarrow", true, false},
        {"", false, false},
        {"http://example.test/app.apk", false, true},
        {"javascript:alert(1)", false, true},
        {"file:///etc/passwd", false, true},
        {"https:///nohost", false, true},
        {"https://example.test/a b", false, true},
    };
    MakeView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        errors.clear();
        const int clicks = Clicks();
        view->url = c.url;
        view->GoDownload();
        // The click sounds on each press, whatever becomes of the link.
        EXPECT_EQ(Clicks() - clicks, 1);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            // The link arrives exactly as given: the upper-case scheme is accepted without being
            // rewritten.
            EXPECT_EQ(opened[0], c.url);
        }
        EXPECT_EQ(!errors.empty(), c.refused);
    }
}

}  // namespace
