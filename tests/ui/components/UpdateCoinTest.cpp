/*
 * Checks a coin label against the player's profile: the test sets the coins, runs a frame and
 * reads the label's text. The fixture creates the profile before the label and runs one frame, so
 * each test begins with both started. The hold flag is static and shared by the tests, so it is
 * reset before and after each one.
 */
#include "ui/components/UpdateCoin.h"

#include <memory>
#include <string>

#include "core/PlayerDataManager.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "tests/core/StoreFixture.h"
#include "ui/UIManager.h"

namespace {

class UpdateCoinTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        UIManager::holdOnUpdateCoin = false;
        profile_ = engine::GameObject::Create("PlayerDataManager")->AddComponent<PlayerDataManager>();
        std::string error;
        auto t = engine::Template::Parse(R"({"name": "CoinLabel", "rect": {}, "components": [
            {"type": "Text", "text": "-"}, {"type": "UpdateCoin"}]})",
                                         "Prefabs/CoinLabel", &error);
        ASSERT_TRUE(t) << error;
        label_ = engine::Instantiate(*t)->GetComponent<engine::Text>();
        Frame();  // the profile loads, the label starts
    }
    void TearDown() override {
        // Cleared here as well, so that a test which stops at a failed assertion while holding
        // leaves no held label to later tests.
        UIManager::holdOnUpdateCoin = false;
        StoreTest::TearDown();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    PlayerDataManager* profile_ = nullptr;
    engine::Text* label_ = nullptr;
};

TEST_F(UpdateCoinTest, ShowsTheCoinsWithGroupSeparators) {
    struct Case {
        int coins;
        const char* text;
    };
    // The cases cover no separator (999), one (12,345) and two (1,234,567), and zero, which shows
    // as "0" and not as an empty text.
    const Case cases[] = {{0, "0"}, {999, "999"}, {12345, "12,345"}, {1234567, "1,234,567"}};
    for (const Case& c : cases) {
        profile_->coin = c.coins;
        Frame();
        EXPECT_EQ(label_->text, c.text) << c.coins;
    }
}

TEST_F(UpdateCoinTest, KeepsItsLastTextWhileHeld) {
    profile_->coin = 500;
    Frame();
    ASSERT_EQ(label_->text, "500");
    UIManager::holdOnUpdateCoin = true;
    profile_->coin = 12345;
    // Several frames, so that an update that is merely late would be caught too.
    Frames(3);
    EXPECT_EQ(label_->text, "500");
    UIManager::holdOnUpdateCoin = false;
    // No coins change after the release: the label has to catch up with the held 12345 by itself.
    Frame();
    EXPECT_EQ(label_->text, "12,345");
}

TEST_F(UpdateCoinTest, ShowsTheValueOfTheFrameItsUpdatesLeft) {
    // A behaviour that grants coins in its Update is seen by the label in the same frame.
    struct Granter : engine::Behaviour {
        PlayerDataManager* profile = nullptr;
        void Update() override { profile->coin += 10; }
    };
    profile_->coin = 0;
    // The granter is created after the label, so a label that read the coins in an Update run in
    // creation order would still show 0.
    engine::GameObject::Create("Granter")->AddComponent<Granter>()->profile = profile_;
    Frame();
    // Exactly 10 means the granter ran once, so the text below belongs to this same frame.
    EXPECT_EQ(profile_->coin, 10);
    EXPECT_EQ(label_->text, "10");
}

}  // namespace
