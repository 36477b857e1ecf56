/*
 * Tests settings looked up by dotted path, such as "http.timeout", from a shipped file, a user
 * override merged over it, and values set in memory. The loaded tree is shared by the whole
 * process, so the fixture loads the regular files again after each test. A lookup that finds
 * nothing, or a value of the wrong type, gives the caller's default, and the wrong type also logs
 * one line per path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "PlatformTestSupport.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

using engine::Json;
using engine::Settings;
using platform_test::ErrorLog;
using platform_test::TempFolder;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Undoes what a test loaded or set. A test that moves the persistent path must put it back
    // before this runs, or the reload would pick up that test's override file.
    void TearDown() override { Settings::Load(); }
};

}  // namespace

TEST_F(SettingsTest, ShippedFileHoldsTheEngineEntries) {
    ASSERT_TRUE(Settings::Load());
    // The defaults passed here, 0 and true, are the opposite of what the file holds, so a missing
    // entry cannot pass unnoticed.
    EXPECT_EQ(Settings::GetInt("http.timeout", 0), 30);
    EXPECT_FALSE(Settings::GetBool("http.trafficLog", true));
    EXPECT_FALSE(Settings::GetString("device.appId").empty());
    EXPECT_FALSE(Settings::GetString("device.version").empty());
    EXPECT_FALSE(Settings::GetString("device.platform").empty());
    // These two entries only have to exist; unlike the three above, they may be empty.
    EXPECT_TRUE(Settings::Has("device.systemLanguage"));
    EXPECT_TRUE(Settings::Has("device.advertisingId"));
}

TEST_F(SettingsTest, TheUserOverrideIsDeepMergedAndWins) {
    TempFolder dir;
    std::ofstream(dir / "shipped.json") << R"({
        "http": {"timeout": 30, "trafficLog": false},
        "reward": {"host": "reward.example", "encryptPassword": "abc", "list": [1, 2, 3]},
        "keep": "shipped"
    })";
    std::ofstream(dir / "user.json") << R"({
        "http": {"timeout": 5},
        "reward": {"list": [9], "extra": {"deep": true}},
        "keep": null
    })";
    ASSERT_TRUE(Settings::LoadFiles(dir / "shipped.json", dir / "user.json"));
    EXPECT_EQ(Settings::GetInt("http.timeout"), 5);
    EXPECT_FALSE(Settings::GetBool("http.trafficLog", true)) << "siblings of an overridden key stay";
    EXPECT_EQ(Settings::GetString("reward.encryptPassword"), "abc");
    EXPECT_EQ(*Settings::Get("reward.list"), Json::parse("[9]")) << "lists are replaced, not merged";
    EXPECT_TRUE(Settings::GetBool("reward.extra.deep"));
    EXPECT_EQ(Settings::GetString("keep", "default"), "default") << "null in the override clears";
}

TEST_F(SettingsTest, OverrideFileComesFromThePersistentFolder) {
    TempFolder home;
    const std::string previous = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(home.path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(home / Settings::OverrideFileName) << R"({"http": {"timeout": 2}})";
    ASSERT_TRUE(Settings::Load());
    EXPECT_EQ(Settings::GetInt("http.timeout"), 2);
    EXPECT_FALSE(Settings::GetString("device.appId").empty()) << "the shipped file still counts";
    engine::Paths::SetPersistentDataPath(previous);
}

TEST_F(SettingsTest, TypedLookupsFallBackAndLogAWrongTypeOnce) {
    Settings::LoadJson(Json::parse(R"({
        "n": 3, "f": 2.5, "whole": 4.0, "b": true, "s": "text", "big": 5000000000,
        "o": {"inner": "x"}
    })"));
    EXPECT_EQ(Settings::GetInt("n"), 3);
    // A float with a whole value is accepted as an integer. 2.5 is not: further down it gives the
    // default and is not cut to 2.
    EXPECT_EQ(Settings::GetInt("whole"), 4);
    EXPECT_EQ(Settings::GetFloat("n"), 3.0f);
    EXPECT_EQ(Settings::GetDouble("f"), 2.5);
    EXPECT_EQ(Settings::GetInt64("big"), 5000000000);
    EXPECT_EQ(Settings::GetString("o.inner"), "x");
    EXPECT_EQ(Settings::GetString("missing.path", "fallback"), "fallback");
    // The path tries to go on below "x", which is a text and has no members, so it counts as
    // missing.
    EXPECT_EQ(Settings::GetInt("o.inner.deeper", 7), 7);
    ErrorLog errors;
    EXPECT_EQ(Settings::GetInt("s", 9), 9);
    EXPECT_EQ(Settings::GetInt("s", 9), 9);
    EXPECT_EQ(errors.Count(), 1u) << "once per path";
    EXPECT_EQ(Settings::GetInt("f", -1), -1);
    EXPECT_EQ(Settings::GetInt("big", -1), -1) << "out of int range";
    EXPECT_FALSE(Settings::GetBool("n", false));
    EXPECT_EQ(Settings::GetString("n", "d"), "d");
    // The four lines belong to the paths "s", "f", "big" and "n".
    EXPECT_EQ(errors.Count(), 4u) << "\"n\" read wrongly twice still logs once";
}

TEST_F(SettingsTest, IntegersBeyondTheTypeGiveTheDefault) {
    Settings::LoadJson(Json::parse(R"({
        "maxU64": 18446744073709551615, "two63": 9223372036854775808,
        "two63f": 9223372036854775808.0, "minI64f": -9223372036854775808.0, "maxU32": 4294967295
    })"));
    struct Case {
        const char* path;
        int64_t asInt;
        int64_t asInt64;
    };
    // 2^63 is one more than INT64_MAX, while -2^63 is exactly INT64_MIN and must be accepted as
    // int64. INT64_MAX turned into a double rounds up to 2^63, so a range check using <= against
    // it would let "two63f" through.
    const Case cases[] = {
        {"maxU64", -7, -7},         {"two63", -7, -7},          {"two63f", -7, -7},
        {"minI64f", -7, INT64_MIN}, {"maxU32", -7, 4294967295},
    };
    ErrorLog errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Settings::GetInt(c.path, -7), c.asInt);
        EXPECT_EQ(Settings::GetInt64(c.path, -7), c.asInt64);
    }
    // Each of the five paths fails its int read. Three of them fail the int64 read as well, and
    // that adds no second line.
    EXPECT_EQ(errors.Count(), 5u) << "one line per path";
}

TEST_F(SettingsTest, SetWritesInMemoryOnly) {
    Settings::Set("http.timeout", 1);
    // Neither "new" nor "section" exists yet, so Set has to make the objects on the way to the
    // value.
    Settings::Set("new.section.value", "v");
    EXPECT_EQ(Settings::GetInt("http.timeout"), 1);
    EXPECT_EQ(Settings::GetString("new.section.value"), "v");
    Settings::Load();
    EXPECT_EQ(Settings::GetInt("http.timeout"), 30);
    EXPECT_FALSE(Settings::Has("new.section.value"));
}

TEST_F(SettingsTest, ABrokenFileIsLoggedAndSkipped) {
    TempFolder dir;
    std::ofstream(dir / "shipped.json") << R"({"a": 1})";
    // The text breaks off after a comma and cannot be parsed. Nothing of it is used, not even the
    // complete "a": 2, so the shipped 1 stands.
    std::ofstream(dir / "user.json") << R"({"a": 2,)";
    ErrorLog warnings(engine::LogLevel::Warning);
    Settings::LoadFiles(dir / "shipped.json", dir / "user.json");
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_EQ(warnings.Count(), 1u);
}
