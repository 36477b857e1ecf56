// The quiz's request bodies (the records body serves the number lottery too) and the pictures
// of other players: fetched through the picture cache only for an http(s) address, the
// default picture otherwise.
#include <gtest/gtest.h>

#include "core/AsyncImageDownload.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "redpacket/PlayerAvatar.h"
#include "tests/core/RewardSessionFixture.h"

namespace {

using nlohmann::json;

class QuizRequestBodyTest : public RewardSessionTest {};

TEST_F(QuizRequestBodyTest, TheBodiesKeepTheCommonKeysFirstAndTheirOwnKeyTyped) {
    const std::string history = RedPacketData::BuildGetHistoryJson("app", "dev", "s1", true);
    EXPECT_EQ(history, R"({"appId":"app","deviceId":"dev","sid":"s1","isSelf":true})");
    EXPECT_EQ(RedPacketData::BuildGetHistoryJson("app", "dev", "s1", false),
              R"({"appId":"app","deviceId":"dev","sid":"s1","isSelf":false})");
    // A guess of 0123 is the integer 123.
    EXPECT_EQ(RedPacketData::BuildSubmitNumberJson("app", "dev", "s1", 123),
              R"({"appId":"app","deviceId":"dev","sid":"s1","number":123})");
}

struct AvatarCase {
    const char* name;
    std::string headUrl;
    bool fetched;  // the cached picture of the resolved address shows
};

TEST_F(QuizRequestBodyTest, OnlyAnHttpAddressIsFetchedThroughTheCacheAnythingElseKeepsTheDefault) {
    RedPacketData* client = LoggedIn();
    ASSERT_TRUE(client->_urlPrefix.starts_with("http://127.0.0.1:")) << client->_urlPrefix;
    auto sample = engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
    auto fallback = engine::Resources::LoadSprite(PlayerAvatar::DefaultPicture);
    ASSERT_TRUE(sample && fallback);
    AsyncImageDownload* cache = AsyncImageDownload::Instance();
    for (const std::string& url : {std::string("https://img.example.com/p/1.png"), client->GetHeadImgUrl("head/7.png")})
        cache->m_dicHeadSpr[AsyncImageDownload::UrlKey(url)] = sample;

    const AvatarCase cases[] = {
        {"https as it stands", "https://img.example.com/p/1.png", true},
        {"a server path after the prefix", "head/7.png", true},
        {"empty", "", false},
        {"another scheme", "ftp://img.example.com/p/1.png", false},
        {"a local file", "file:///etc/passwd", false},
        {"inline data", "data:image/png;base64,AAAA", false},
    };
    engine::GameObject* row = engine::GameObject::Create("Row");
    engine::Image* image = row->AddComponent<engine::Image>();
    for (const AvatarCase& c : cases) {
        image->sprite = sample;  // what a reused row showed before
        PlayerAvatar::Show(image, c.headUrl);
        Settle();
        ASSERT_NE(image->sprite, nullptr) << c.name;
        EXPECT_EQ(image->sprite->name, (c.fetched ? sample : fallback)->name) << c.name;
        EXPECT_EQ(PlayerAvatar::ResolveUrl(c.headUrl).empty(), !c.fetched) << c.name;
    }
    PlayerAvatar::Show(nullptr, "head/7.png");  // no image: nothing happens
}

}  // namespace
