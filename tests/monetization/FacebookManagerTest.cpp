/*
 * Checks the picture addresses, the picture cache, the queue of picture downloads and the delayed
 * push event of the Facebook manager, all without a real login. Requests for pictures are reserved
 * per Image and worked off as frames pass, so the tests step frames until a reservation is gone.
 * Cached pictures are real PNG files placed where the manager looks for them. The one download
 * that is really tried goes to a loopback port that refuses it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture.h"
#include "monetization/AppEventManager.h"
#include "monetization/FacebookManager.h"
#include "tests/core/StoreFixture.h"

namespace {

class FacebookManagerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::Settings::Set("social.graphHost", "https://graph.test");
        manager = FacebookManager::Instance();
    }
    void TearDown() override {
        // The token and the event sink are static and would otherwise carry over into the next
        // test.
        FacebookManager::fbAccessToken.clear();
        AppEventSink::Install(nullptr);
        StoreTest::TearDown();
    }
    static engine::Image* NewImage() { return engine::GameObject::Create("pic")->AddComponent<engine::Image>(); }
    // Stores a tiny picture under the path the manager derives from the id. The folder is created
    // first because writing the file needs it.
    static void CachePicture(const std::string& id) {
        engine::Texture2D texture(2, 2);
        const std::string path = FacebookManager::ProfileImagePath(id);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::Files::WriteBytes(path, texture.EncodeToPNG()));
    }
    // Stops after max frames even if the condition stays false, so a stuck load ends in a failed
    // expectation of the caller instead of an endless loop.
    void FramesUntil(const std::function<bool()>& done, int max = 500) {
        for (int i = 0; i < max && !done(); ++i) Frame();
    }

    FacebookManager* manager = nullptr;
};

}  // namespace

TEST_F(FacebookManagerTest, PictureAddressNeverCarriesTheToken) {
    // Set before any address is built, so a token that slipped into one would be found below.
    FacebookManager::fbAccessToken = "secret-token";
    struct Case {
        std::optional<int> w, h;
        std::optional<std::string> type;
        const char* want;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "https://graph.test/123/picture?g"},
        {50, 60, std::string("square"), "https://graph.test/123/picture?g&width=50&height=60&type=square"},
        {std::nullopt, 80, std::nullopt, "https://graph.test/123/picture?g&height=80"},
    };
    // Parameters that are absent leave no trace, and the present ones follow in the order width,
    // height, type.
    for (const auto& c : cases) {
        const std::string url = FacebookManager::GetPictureURL("123", c.w, c.h, c.type);
        EXPECT_EQ(url, c.want);
        EXPECT_EQ(url.find("secret-token"), std::string::npos);
    }
    // The slashes of an id are escaped, so it stays a single path segment.
    EXPECT_EQ(FacebookManager::GetPictureURL("a/../b"), "https://graph.test/a%2F..%2Fb/picture?g");
}

TEST_F(FacebookManagerTest, CacheNamesAreHashesInsideTheirFolder) {
    const std::filesystem::path folder = std::filesystem::path(engine::Paths::PersistentDataPath()) / "ProfilePictures";
    for (const char* id : {"1234567", "../../../etc/passwd", "..", "/abs/path", "a\\..\\b"}) {
        const std::filesystem::path p = FacebookManager::ProfileImagePath(id);
        EXPECT_EQ(p.parent_path(), folder) << id;
        // 64 characters of hash plus four more, whatever the length of the id.
        EXPECT_EQ(p.filename().string().size(), 64u + 4u) << id;
        EXPECT_EQ(p.filename().string().find(".."), std::string::npos) << id;
    }
    // The name has to be repeatable, or a cached picture could not be found again, and different
    // for different ids.
    EXPECT_EQ(FacebookManager::ProfileImagePath("7"), FacebookManager::ProfileImagePath("7"));
    EXPECT_NE(FacebookManager::ProfileImagePath("7"), FacebookManager::ProfileImagePath("8"));
}

TEST_F(FacebookManagerTest, ACachedPictureIsReadFromTheFileNotDownloaded) {
    CachePicture("42");
    engine::Image* image = NewImage();
    manager->ReserveDownloadProfileImage("42", "https://pictures.test/42.jpg", image);
    FramesUntil([&] { return !manager->IsReserved(image); });
    EXPECT_NE(image->sprite, nullptr);
    // The count staying at 0 shows that the sprite came from the file; the address given was not
    // used.
    EXPECT_EQ(manager->downloadCount(), 0);
    EXPECT_TRUE(manager->CanIDownloadImage());
}

TEST_F(FacebookManagerTest, ReservationsLoadOneAtATimeAndACancelledOneNeverLoads) {
    // The second picture is cached on purpose: had its reservation survived, it would have got a
    // sprite without any network.
    CachePicture("2");
    engine::Image* first = NewImage();
    engine::Image* second = NewImage();
    // The first download is refused on loopback; it is in flight while the second waits.
    manager->ReserveDownloadProfileImage("1", "http://127.0.0.1:1/1.jpg", first);
    manager->ReserveDownloadProfileImage("2", "https://pictures.test/2.jpg", second);
    EXPECT_FALSE(manager->CanIDownloadImage());
    manager->CancelReserveDownloadProfileImage(second);
    FramesUntil([&] { return manager->CanIDownloadImage() && !manager->IsReserved(first); });
    // A few more frames give a reservation that was wrongly kept the time to load.
    for (int i = 0; i < 5; ++i) Frame();
    // The failed attempt counts as a download, and it leaves no file behind, as checked below.
    EXPECT_EQ(manager->downloadCount(), 1);
    EXPECT_EQ(first->sprite, nullptr);   // the download failed
    EXPECT_EQ(second->sprite, nullptr);  // cancelled: its cached picture was never read
    EXPECT_FALSE(engine::Files::FileExists(FacebookManager::ProfileImagePath("1")));
}

TEST_F(FacebookManagerTest, TheRemotePushEventFollowsOneSecondLater) {
    auto sink = std::make_shared<CapturingAppEventSink>();
    AppEventSink::Install(sink);
    manager->waitSendAppEventPushRemoteNoti("p", "t", "m", {});
    // The second runs out somewhere between frame 45 and frame 55; Last gives null until the event
    // is there.
    for (int i = 0; i < 45; ++i) Frame();
    EXPECT_EQ(sink->Last("PUSH_NOTI_GLOBAL_OPENED_M"), nullptr);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NE(sink->Last("PUSH_NOTI_GLOBAL_OPENED_M"), nullptr);
}

TEST_F(FacebookManagerTest, NobodyEverLogsIn) {
    manager->CallFBLogin(2);
    manager->CallFBInit();
    EXPECT_FALSE(manager->IsLogin);
    EXPECT_TRUE(FacebookManager::fbAccessToken.empty());
    // The call to init leaves the manager in its trying state, with neither a login nor a token.
    EXPECT_TRUE(manager->IsInitTrying);
}
