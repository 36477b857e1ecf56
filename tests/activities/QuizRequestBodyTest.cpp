// The quiz's request bodies (the records body serves the number lottery too) and the pictures
// of other players: fetched through the picture cache only for an http(s) address, the
// default picture otherwise.
#include <gtest/gtest.h>

#include "core/AsyncImageDownload.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "redpacket/PlayerAvatar.h"
#include "tests/core/RewardSessionFixture.h"
#include "tools/reward-server/ServerSettings.h"

namespace {

using nlohmann::json;

// Checks three pure or nearly pure steps on their own: body builders that turn values into JSON
// text, the choice of a picture for a head address, and the parsing of the quiz settings. Bodies
// are compared as whole strings, and settings are parsed from JSON built in the test. The picture
// test alone logs in, because it needs the client's server prefix, and it fills the picture cache
// beforehand so that no outside address has to be reached.
class QuizRequestBodyTest : public RewardSessionTest {};

TEST_F(QuizRequestBodyTest, TheBodiesKeepTheCommonKeysFirstAndTheirOwnKeyTyped) {
    const std::string history = RedPacketData::BuildGetHistoryJson("app", "dev", "s1", true);
    // Comparing the whole text checks the order of the keys too, and that the flag is a bare true
    // and not a quoted one.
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
    // A server path is put behind this prefix, so it must be http itself for "head/7.png" to count
    // as an address that may be fetched.
    ASSERT_TRUE(client->_urlPrefix.starts_with("http://127.0.0.1:")) << client->_urlPrefix;
    auto sample = engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
    auto fallback = engine::Resources::LoadSprite(PlayerAvatar::DefaultPicture);
    // Both pictures must load, since the cases are told apart by the name of the sprite shown.
    ASSERT_TRUE(sample && fallback);
    AsyncImageDownload* cache = AsyncImageDownload::Instance();
    // The entries are stored under the key of the full address, as the lookup will form it:
    // "head/7.png" is filed under the prefixed address and not under the bare path.
    for (const std::string& url : {std::string("https://img.example.com/p/1.png"), client->GetHeadImgUrl("head/7.png")})
        cache->m_dicHeadSpr[AsyncImageDownload::UrlKey(url)] = sample;

    // Both kinds of fetched address have an entry in the cache. The others do not resolve, so they
    // end at the default picture, including the ftp one whose host and path match a cached entry.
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
        // An empty result is how the resolver says no, so it must agree with the picture shown.
        EXPECT_EQ(PlayerAvatar::ResolveUrl(c.headUrl).empty(), !c.fetched) << c.name;
    }
    PlayerAvatar::Show(nullptr, "head/7.png");  // no image: nothing happens
}

TEST_F(QuizRequestBodyTest, TheQuizSettingIsReadOrRefusedWithItsReason) {
    struct Case {
        const char* name;
        json quiz;
        bool ok;
        int periodMinutes, countLimit;
        size_t players;
    };
    // A null quiz stands for a settings file without the block. An empty player list replaces the
    // four defaults instead of adding to them, and a block with players alone keeps 60 and 10.
    // 1441 is one minute more than the 1440 of a day. The numbers in refused rows are not
    // compared.
    const Case cases[] = {
        {"left out: the defaults", nullptr, true, 60, 10, 4},
        {"its own values", {{"periodMinutes", 30}, {"countLimit", 3}, {"players", json::array()}}, true, 30, 3, 0},
        {"a seeded player", {{"players", {{{"playerId", 9}, {"nickname", "Ann"}, {"headImgUrl", "head/9.png"}}}}}, true, 60, 10, 1},
        {"a period of no minutes", {{"periodMinutes", 0}}, false, 0, 0, 0},
        {"a period over a day", {{"periodMinutes", 1441}}, false, 0, 0, 0},
        {"a limit as text", {{"countLimit", "10"}}, false, 0, 0, 0},
        {"a player without an id", {{"players", {{{"nickname", "Ann"}}}}}, false, 0, 0, 0},
        {"no object", json::array(), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The reward block is the same in all rows, so the quiz block alone decides whether the
        // settings are accepted.
        json settings = {{"reward", {{"encryptPassword", "pw"}}}};
        if (!c.quiz.is_null()) settings["rewardServer"] = {{"quiz", c.quiz}};
        std::string error;
        auto parsed = rewardserver::ParseServerSettings(settings, error);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.name << ": " << error;
        if (!c.ok) {
            // The error has to name the section, so that whoever runs the server can find the bad
            // entry.
            EXPECT_NE(error.find("rewardServer.quiz"), std::string::npos) << c.name;
            // A refused row has no parsed value, and reading it below would be undefined
            // behaviour.
            continue;
        }
        EXPECT_EQ(parsed->quiz.periodMinutes, c.periodMinutes) << c.name;
        EXPECT_EQ(parsed->quiz.countLimit, c.countLimit) << c.name;
        EXPECT_EQ(parsed->quiz.players.size(), c.players) << c.name;
    }
}

}  // namespace
