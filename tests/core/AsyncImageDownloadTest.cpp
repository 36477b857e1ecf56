/*
 * Checks the picture cache against a local server that counts requests. A URL becomes a number
 * key, which is looked up in memory, then as a file, and only then downloaded; a download fills
 * both stores. The request count and the cache contents show which of the three paths was taken.
 * Transfers move on only while frames run, so the tests pump the engine until a condition holds.
 */
#include <memory>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "StoreFixture.h"
#include "core/AsyncImageDownload.h"
#include "engine/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture.h"

namespace {

// A 3 x 2 picture as PNG.
std::string PngBytes() {
    engine::Texture2D texture(3, 2);
    texture.SetPixel(0, 0, engine::Color(1, 0, 0, 1));
    auto png = texture.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

class AsyncImageDownloadTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        server.Serve("/pic.png", PngBytes(), "image/png");
        server.Serve("/page", "<html>not a picture</html>", "text/html");
        server.Start();
    }
    // The server stops before the base fixture takes down what the tests ran on.
    void TearDown() override {
        server.Stop();
        StoreTest::TearDown();
    }

    // The image belongs to its game object, so the pointer returned here is valid only until that
    // object is destroyed.
    engine::Image* MakeImage() { return engine::GameObject::CreateUI("Head")->AddComponent<engine::Image>(); }
    static AsyncImageDownload* Cache() { return AsyncImageDownload::Instance(); }
    static std::string FileOf(const std::string& url) {
        return *Cache()->CacheFile(AsyncImageDownload::UrlKey(url));
    }
    // Frames until the image shows a sprite (or the transfer had time to end).
    static bool WaitForSprite(engine::Image* image) {
        // Gives false after three seconds without a sprite, so a failed transfer ends the test
        // instead of hanging it.
        return LoopbackServer::PumpUntil([image] { return image->sprite != nullptr; }, 3.0);
    }

    LoopbackServer server;
};

TEST_F(AsyncImageDownloadTest, MemoryThenFileThenDownload) {
    const std::string url = server.Url("/pic.png");

    // Nothing cached: downloaded, shown, written to its file and kept in memory.
    engine::Image* first = MakeImage();
    Cache()->SetAsyncImage(url, first);
    // The call only starts the work; the sprite arrives in a later frame.
    EXPECT_EQ(first->sprite, nullptr);
    ASSERT_TRUE(WaitForSprite(first));
    EXPECT_EQ(server.Hits("/pic.png"), 1);
    EXPECT_TRUE(engine::Files::FileExists(FileOf(url)));
    ASSERT_EQ(Cache()->m_dicHeadSpr.count(AsyncImageDownload::UrlKey(url)), 1u);

    // In memory: shown at once, without a frame or a transfer.
    engine::Image* second = MakeImage();
    Cache()->SetAsyncImage(url, second);
    // The same sprite is shared, not decoded a second time, and it is there before any frame has
    // run.
    EXPECT_EQ(second->sprite, first->sprite);
    EXPECT_EQ(server.Hits("/pic.png"), 1);

    // A new run: the memory is gone, the file is read without the network.
    Restart();
    engine::Image* third = MakeImage();
    Cache()->SetAsyncImage(url, third);
    ASSERT_TRUE(WaitForSprite(third));
    // The count is still 1, so the sprite can only have come from the file. Its 3 x 2 size shows
    // that the file holds the real picture.
    EXPECT_EQ(server.Hits("/pic.png"), 1);
    EXPECT_EQ(engine::Sprites::PixelSize(third->sprite.get()), engine::Vector2(3, 2));
    EXPECT_EQ(Cache()->m_dicHeadSpr.size(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AsyncImageDownloadTest, TheSpriteCoversThePictureWithItsPivotAtTheLowerLeft) {
    engine::Image* image = MakeImage();
    Cache()->SetAsyncImage(server.Url("/pic.png"), image);
    ASSERT_TRUE(WaitForSprite(image));
    auto found = engine::Sprites::Find(image->sprite.get());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pivot, engine::Vector2(0, 0));
    EXPECT_FLOAT_EQ(found->rect.x, 0);
    EXPECT_FLOAT_EQ(found->rect.y, 0);
    EXPECT_FLOAT_EQ(found->rect.width, 3);
    EXPECT_FLOAT_EQ(found->rect.height, 2);
}

TEST_F(AsyncImageDownloadTest, AReplyWithoutAPictureCachesNothingAndTheNextCallTriesAgain) {
    const std::string url = server.Url("/page");
    // The second round proves that a failure isn't remembered: each attempt must reach the server
    // once more.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        engine::Image* image = MakeImage();
        Cache()->SetAsyncImage(url, image);
        EXPECT_TRUE(LoopbackServer::PumpUntil([&] { return server.Hits("/page") == attempt; }, 60.0));
        // The hit is counted when the request arrives, before the reply has been handled. A few
        // more frames give the cache time to do something wrong.
        engine::Engine::RunFrames(3);
        EXPECT_EQ(image->sprite, nullptr);
        EXPECT_FALSE(engine::Files::FileExists(FileOf(url)));
        EXPECT_TRUE(Cache()->m_dicHeadSpr.empty());
    }
}

TEST_F(AsyncImageDownloadTest, ADamagedCacheFileIsReplacedByANewDownload) {
    const std::string url = server.Url("/pic.png");
    // The damaged file must be in place before the first lookup, so Init is called by hand before
    // writing it.
    Cache()->Init();
    ASSERT_TRUE(engine::Files::WriteText(FileOf(url), "garbage"));
    engine::Image* image = MakeImage();
    Cache()->SetAsyncImage(url, image);
    ASSERT_TRUE(WaitForSprite(image));
    EXPECT_EQ(server.Hits("/pic.png"), 1);
    auto bytes = engine::Files::ReadBytes(FileOf(url));
    ASSERT_TRUE(bytes);
    // Decoding the file again proves that the garbage on disk was overwritten, not merely passed
    // over in memory.
    engine::Texture2D check;
    EXPECT_TRUE(check.LoadImage(*bytes));
    EXPECT_TRUE(Logged("no picture"));
}

TEST_F(AsyncImageDownloadTest, OnlyHttpAddressesAreFetched) {
    const std::vector<std::string> refused = {"", "file:///etc/passwd", "ftp://127.0.0.1/pic.png", "http://",
                                              "javascript:1", "/pic.png"};
    // Each address is refused within the call itself, with one error and before any frame runs.
    // The list covers other schemes, a missing host, a bare path and an empty string.
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        errors.clear();
        engine::Image* image = MakeImage();
        Cache()->SetAsyncImage(url, image);
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_FALSE(engine::Files::FileExists(FileOf(url)));
    }
    // Frames run after all the calls, so a transfer started by mistake would have a chance to fill
    // the cache.
    engine::Engine::RunFrames(3);
    EXPECT_TRUE(Cache()->m_dicHeadSpr.empty());
}

TEST_F(AsyncImageDownloadTest, ANegativeKeyNamesAFileWithAMinusSignInsideTheCacheFolder) {
    std::string url;
    // Keys are signed, so about half of all addresses should give a negative one. The changing
    // query string yields new keys while the server still answers with the same picture.
    for (int i = 0; url.empty(); ++i) {
        std::string candidate = server.Url("/pic.png?v=" + std::to_string(i));
        if (AsyncImageDownload::UrlKey(candidate) < 0) url = candidate;
    }
    const std::string file = FileOf(url);
    const std::string name = file.substr(file.rfind('/') + 1);
    EXPECT_EQ(name, std::to_string(AsyncImageDownload::UrlKey(url)) + ".txt");
    EXPECT_EQ(name[0], '-');
    // The name follows the last slash, so the minus sign must neither alter the folder nor be
    // dropped from the name.
    EXPECT_EQ(file.substr(0, file.rfind('/') + 1), Cache()->path());
    EXPECT_EQ(Cache()->path(), Home() + "/ImageCache/");

    engine::Image* image = MakeImage();
    Cache()->SetAsyncImage(url, image);
    ASSERT_TRUE(WaitForSprite(image));
    EXPECT_TRUE(engine::Files::FileExists(file));
}

TEST_F(AsyncImageDownloadTest, APictureForADestroyedImageIsStillCached) {
    const std::string url = server.Url("/pic.png");
    engine::Image* image = MakeImage();
    Cache()->SetAsyncImage(url, image);
    // Destroyed before any frame has run, so the transfer ends with no image left to show it on.
    engine::Object::DestroyImmediate(image->gameObject());
    // Waits on the memory cache, because there is no sprite to watch any more.
    EXPECT_TRUE(LoopbackServer::PumpUntil(
        [&] { return Cache()->m_dicHeadSpr.count(AsyncImageDownload::UrlKey(url)) == 1; }, 60.0));
    EXPECT_TRUE(engine::Files::FileExists(FileOf(url)));
}

TEST_F(AsyncImageDownloadTest, TheKeyOfAUrlNeverChangesSoOldCacheFilesStayFound) {
    // File names are made from the key, so a change in how it is computed would leave every cached
    // picture unfound. The fixed number catches that.
    EXPECT_EQ(AsyncImageDownload::UrlKey("https://img.example.test/a.png"), -1010734780);
    EXPECT_NE(AsyncImageDownload::UrlKey("https://a"), AsyncImageDownload::UrlKey("https://b"));
}

}  // namespace
