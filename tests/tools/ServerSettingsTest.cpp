/*
 * Checks how JSON settings become the server's settings, first from values built in memory and
 * then from a file on disk. Only the encrypt password is required; what is left out takes a
 * default, and a value of the wrong type or range refuses the whole input. A refusal gives an
 * empty result and an error text, so the tests check both.
 */
#include <fstream>

#include "tests/tools/RewardServerTestSupport.h"
#include "tools/reward-server/ServerSettings.h"

namespace rstest {
namespace {

using rewardserver::LoadServerSettings;
using rewardserver::ParseServerSettings;

TEST(ServerSettingsTest, NestedKeys) {
    // The last section belongs to no server setting and must be passed over without an error.
    json file = {
        {"reward", {{"encryptPassword", "q7Vm2XrL9tKw4Zp"}}},
        {"rewardServer",
         {{"adminToken", "tok"},
          {"initScore", 2500},
          {"rebornScore", 800},
          {"latestVersion", "1.3.0"},
          {"downloadUrl", "https://downloads.example.test/app"},
          {"updateContent", "New levels"},
          {"noticeList", json::array({{{"title", "t1"}, {"content", "c1"}}})},
          {"marqueeSpeed", 0.5},
          {"marqueeInterval", 60}}},
        {"somethingElse", {{"of", "the game"}}},
    };
    std::string error;
    auto s = ParseServerSettings(file, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->encryptPassword, "q7Vm2XrL9tKw4Zp");
    EXPECT_EQ(s->adminToken, "tok");
    EXPECT_EQ(s->initScore, 2500);
    EXPECT_EQ(s->rebornScore, 800);
    EXPECT_EQ(s->latestVersion, "1.3.0");
    EXPECT_EQ(s->downloadUrl, "https://downloads.example.test/app");
    EXPECT_EQ(s->updateContent, "New levels");
    // Stops here when the list is empty, since the next lines index its first entry.
    ASSERT_EQ(s->notices.size(), 1u);
    EXPECT_EQ(s->notices[0].title, "t1");
    EXPECT_EQ(s->notices[0].content, "c1");
    EXPECT_DOUBLE_EQ(s->marqueeSpeed, 0.5);
    EXPECT_EQ(s->marqueeInterval, 60);
}

TEST(ServerSettingsTest, FlatKeysAndDefaults) {
    std::string error;
    // The dotted name is a single top-level key, accepted in place of the nested form. With
    // nothing else given, the values below are the defaults.
    auto s = ParseServerSettings({{"reward.encryptPassword", "pw"}}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->encryptPassword, "pw");
    EXPECT_TRUE(s->adminToken.empty());
    EXPECT_EQ(s->initScore, 0);
    EXPECT_EQ(s->rebornScore, 0);
    EXPECT_TRUE(s->latestVersion.empty());
    EXPECT_TRUE(s->notices.empty());
    EXPECT_DOUBLE_EQ(s->marqueeSpeed, 1);
    EXPECT_EQ(s->marqueeInterval, 180);
}

TEST(ServerSettingsTest, MissingPasswordOrWrongTypesAreRefused) {
    // From the fourth case on, each row has a valid password, so only the fault it names can cause
    // the refusal. The text "10" is refused as a score, so texts are not converted to numbers, and
    // a marquee speed of exactly 0 is already out of range.
    const std::pair<const char*, json> cases[] = {
        {"no password", json::object()},
        {"empty password", {{"reward", {{"encryptPassword", ""}}}}},
        {"password not a text", {{"reward", {{"encryptPassword", 12345}}}}},
        {"token not a text", {{"reward.encryptPassword", "pw"}, {"rewardServer", {{"adminToken", true}}}}},
        {"negative score", {{"reward.encryptPassword", "pw"}, {"rewardServer", {{"initScore", -1}}}}},
        {"score not whole", {{"reward.encryptPassword", "pw"}, {"rewardServer", {{"initScore", 1.5}}}}},
        {"negative rebirth", {{"reward.encryptPassword", "pw"}, {"rewardServer", {{"rebornScore", -5}}}}},
        {"rebirth not whole", {{"reward.encryptPassword", "pw"}, {"rewardServer", {{"rebornScore", "10"}}}}},
        {"notices not a list", {{"reward.encryptPassword", "pw"}, {"rewardServer", {{"noticeList", "x"}}}}},
        {"marquee speed not above 0", {{"reward.encryptPassword", "pw"}, {"rewardServer", {{"marqueeSpeed", 0}}}}},
        {"marquee interval not whole", {{"reward.encryptPassword", "pw"}, {"rewardServer", {{"marqueeInterval", 2.5}}}}},
        {"notice without content",
         {{"reward.encryptPassword", "pw"},
          {"rewardServer", {{"noticeList", json::array({{{"title", "t"}}})}}}}},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        // A new text for each case, so a message left by an earlier one cannot satisfy the check
        // below.
        std::string error;
        EXPECT_FALSE(ParseServerSettings(file, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ServerSettingsTest, LoadsAFile) {
    TempFolder folder;
    std::string path = (folder.Path() / "settings.json").string();
    std::string error;
    // The file has not been written yet; the error must name the path that was tried.
    EXPECT_FALSE(LoadServerSettings(path, error));
    EXPECT_NE(error.find(path), std::string::npos);

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(path) << "{not json";
    EXPECT_FALSE(LoadServerSettings(path, error));

    // Opening for output truncates, so this replaces the broken text instead of adding to it.
    std::ofstream(path) << R"({"reward": {"encryptPassword": "from-file"}})";
    auto s = LoadServerSettings(path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->encryptPassword, "from-file");
}

}  // namespace
}  // namespace rstest
