// The intro story: the seen flag at once, the typing pace, one picture, four pictures then the
// lobby.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/LocalizeUtil.h"
#include "engine/platform/EncryptedPrefs.h"
#include "tests/screens/lobby/LobbyFixture.h"
#include "ui/MessageManager.h"

namespace {

// Plays the intro story on bare objects and measures, in frames of 0.02 s, when characters,
// pictures and the lobby's load appear. SetUp replaces the four message texts with ten characters
// each, which gives typing times that can be worked out, and TearDown puts the real texts back.
// MakeStory builds the pictures, the frame and the text label and hands them to a MessageManager,
// which starts in the next frame. The end of the story is read from the scene manager's loading
// flag.
class IntroTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        for (int i = 1; i <= 4; ++i) {
            const std::string key = "message" + std::to_string(i);
            auto it = LocalizeUtil::dictionary.find(key);
            // A key with no text before is not saved, so TearDown's erase leaves it absent again.
            if (it != LocalizeUtil::dictionary.end()) saved_[key] = it->second;
            LocalizeUtil::SetContentByKey(key, "0123456789");
        }
        scenes->CurrentSceneType = SceneType::Message;
    }
    void TearDown() override {
        for (int i = 1; i <= 4; ++i) LocalizeUtil::dictionary.erase("message" + std::to_string(i));
        for (auto& [k, v] : saved_) LocalizeUtil::dictionary[k] = v;
        LobbyTest::TearDown();
    }
    // Fills the story's fields before any frame runs, so that they are in place when it starts.
    // Call it once a test: images is not emptied, so a second story would be given the first one's
    // pictures too.
    MessageManager* MakeStory(int pictures) {
        engine::GameObject* host = engine::GameObject::Create("Story");
        for (int k = 0; k < pictures; ++k) {
            engine::GameObject* p = engine::GameObject::Create("Picture" + std::to_string(k));
            p->transform()->SetParent(host->transform(), false);
            images.push_back(p->AddComponent<engine::Image>());
        }
        engine::GameObject* frame = engine::GameObject::Create("Frame");
        frame->transform()->SetParent(host->transform(), false);
        engine::GameObject* label = engine::GameObject::Create("Text");
        label->transform()->SetParent(frame->transform(), false);
        auto* story = host->AddComponent<MessageManager>();
        for (auto* img : images) story->img_messgae.emplace_back(img);
        story->imgFrame = frame->AddComponent<engine::Image>();
        story->text = label->AddComponent<engine::Text>();
        return story;
    }
    // Gives the index of the only active picture, -1 if none is active and -2 if several are. Once
    // -2 is set it stays: with pictures 0, 1 and 2 active, shown goes 0, -2, -2.
    int ActivePicture() const {
        int shown = -1;
        for (int k = 0; k < static_cast<int>(images.size()); ++k)
            if (images[k]->gameObject()->activeSelf()) shown = shown == -1 ? k : -2;
        return shown;
    }
    std::vector<engine::Image*> images;

private:
    std::map<std::string, std::string> saved_;
};

TEST_F(IntroTest, MarksItselfSeenAsItStarts) {
    // Set to false first, so that a true value below can only come from the story.
    engine::EncryptedPrefs::SetBool("IsDoneMessage", false);
    MakeStory(4);
    Frame();
    EXPECT_TRUE(engine::EncryptedPrefs::GetBool("IsDoneMessage", false));
}

TEST_F(IntroTest, TenCharactersAreShownOneSecondAfterTypingBeginsAndTheNextMessageFollows) {
    MessageManager* story = MakeStory(2);
    Frame();  // Start
    double t = 0;
    double firstChar = -1, full = -1, next = -1;
    while (t < 5 && next < 0) {
        Frame();
        t += 0.02;
        const std::string shown = story->text->GetText();
        // Characters come 0.1 s apart and frames 0.02 s, so the length of one is seen before the
        // second arrives.
        if (firstChar < 0 && shown.size() == 1) firstChar = t;
        if (full < 0 && shown == "0123456789") full = t;
        if (story->intCurIndex == 2) next = t;
    }
    // A moment never reached is still -1, and the differences below would then mean nothing.
    ASSERT_GT(firstChar, 0);
    ASSERT_GT(full, 0);
    ASSERT_GT(next, 0);
    // Typing begins 0.1 s before the first character.
    EXPECT_NEAR(full - (firstChar - 0.1), 1.0, 0.021);
    EXPECT_NEAR(next - full, 0.5, 0.021);
    // It began after the first picture's 0.3 s wait and 0.5 s fade.
    EXPECT_NEAR(firstChar - 0.1, 0.8, 0.041);
}

TEST_F(IntroTest, OnePictureFadesInIsTypedFadesOutThenTheLobbyLoads) {
    MessageManager* story = MakeStory(1);
    Frame();
    // Together with the frame above this makes 0.82 s, just past the 0.3 s wait and the 0.5 s
    // fade-in.
    RunFor(0.8);
    EXPECT_NEAR(images[0]->color.a, 1.0f, 0.01f);
    EXPECT_EQ(ActivePicture(), 0);
    // 1.0 s of typing and 0.5 s of rest, then the fade-out of 0.5 s ends in the lobby's load.
    double t = 0.82, loading = -1;
    // Shows that the picture fades while the scene is still there. The t > 2.0 condition keeps the
    // end of the fade-in from counting; the fade-out begins near 0.82 + 1.5 = 2.32 s.
    bool fadingBeforeLoad = false;
    while (t < 4 && loading < 0) {
        Frame();
        t += 0.02;
        if (scenes->IsLoadingScene) loading = t;
        else if (images[0]->color.a < 0.99f && t > 2.0) fadingBeforeLoad = true;
    }
    EXPECT_TRUE(fadingBeforeLoad);
    EXPECT_NEAR(loading, 0.82 + 1.0 + 0.5 + 0.5, 0.05);
    EXPECT_NEAR(images[0]->color.a, 0.0f, 0.01f);
    EXPECT_EQ(story->intCurIndex, 1);
    // The loading flag rises before the scene has changed, so the change itself is waited for
    // separately.
    EXPECT_TRUE(engine::Engine::RunUntil([this] { return scenes->CurrentSceneType == SceneType::Lobby; }, 5.0)) << Errors();
}

TEST_F(IntroTest, FourMessagesInOrderThenTheLobby) {
    MakeStory(4);
    Frame();
    std::vector<int> order;
    double t = 0, loading = -1;
    // The story should end near 2.3 + 8.4 + 0.5 = 11.2 s; the limit of 15 s only stops a story
    // that hangs.
    while (t < 15 && loading < 0) {
        Frame();
        t += 0.02;
        int k = ActivePicture();
        // Every picture is active, at alpha 0, until the first one comes in.
        if (t > 0.35) {
            ASSERT_NE(k, -2) << "two pictures at once at " << t;
        }
        // Records a picture only when it differs from the last one, and skips -1 and -2. A picture
        // that came back later would add an entry and fail the comparison below.
        if (k >= 0 && (order.empty() || order.back() != k)) order.push_back(k);
        if (scenes->IsLoadingScene) loading = t;
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    // 2.3 s for the first message, 2.8 s for each later one, 0.5 s for the last fade.
    EXPECT_NEAR(loading, 2.3 + 3 * 2.8 + 0.5, 0.1);
}

}  // namespace
