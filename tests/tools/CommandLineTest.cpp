/*
 * Checks how the reward server's arguments become options and what the user reads when something
 * is wrong. ParseCommandLine returns the options, or nothing with a one-line message in error. The
 * last test starts real servers to check the text for a failed start.
 */
#include "tests/tools/RewardServerTestSupport.h"
#include "tools/reward-server/CommandLine.h"

namespace rstest {
namespace {

using rewardserver::ParseCommandLine;

TEST(CommandLineTest, ReadsEveryOption) {
    std::string error;
    auto line = ParseCommandLine({"--port", "18780", "--db", "p.db", "--settings", "s.json", "--host", "::1"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_FALSE(line->help);
    EXPECT_EQ(line->port, 18780);
    EXPECT_EQ(line->dbPath, "p.db");
    EXPECT_EQ(line->settingsPath, "s.json");
    EXPECT_EQ(line->host, "::1");

    // The order of the options is free, and those left out get the defaults checked below.
    line = ParseCommandLine({"--db", ":memory:", "--port", "0"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->settingsPath, "data/settings.json");
    EXPECT_EQ(line->host, "127.0.0.1");
}

TEST(CommandLineTest, HelpWinsOverEverythingElse) {
    // A fault ahead of the help flag, such as --bogus or the port "x", must not be reported first.
    // The first element spells out its type so that the others can be plain braces.
    for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"-h"}, {"--bogus", "--help"},
                                          {"--port", "x", "-h"}}) {
        std::string error;
        auto line = ParseCommandLine(args, error);
        ASSERT_TRUE(line) << error;
        EXPECT_TRUE(line->help);
    }
    EXPECT_NE(rewardserver::UsageText().find("--port P"), std::string::npos);
}

// An unknown flag used to be reported as a missing value when nothing followed it.
TEST(CommandLineTest, FaultsNameTheOption) {
    // The option name is compared whole, so "--port=1" is unknown. A word starting with two dashes
    // is not taken as a value, so in "--db --port 1" the value of --db is missing; "-1" has one
    // dash, is taken as the port and fails the range check. 65536 is one above the highest port.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--port", "1", "--db", "p.db", "--bogus"}, "unknown option --bogus"},
        {{"--bogus", "1", "--port", "1", "--db", "p.db"}, "unknown option --bogus"},
        {{"--port=1", "--db", "p.db"}, "unknown option --port=1"},
        {{"--db", "p.db", "--port"}, "missing value after --port"},
        {{"--db", "--port", "1"}, "missing value after --db"},
        {{"--db", "p.db"}, "--port is required"},
        {{"--port", "http", "--db", "p.db"}, "--port needs a number from 0 to 65535, not \"http\""},
        {{"--port", "65536", "--db", "p.db"}, "--port needs a number from 0 to 65535, not \"65536\""},
        {{"--port", "-1", "--db", "p.db"}, "--port needs a number from 0 to 65535, not \"-1\""},
        {{"--port", "1"}, "--db is required"},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(expected);
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, error));
        EXPECT_EQ(error, expected);
    }
}

TEST(CommandLineTest, TakenPortSaysWhichAndHowToChooseAnother) {
    engine::Log::SetConsole(false);
    // This server holds its port as long as it lives, so the second one must fail on it. Their
    // databases are separate in-memory ones, which leaves the port as the cause.
    RewardServer first({TestSettings(), ":memory:", "127.0.0.1", {}, {}});
    int port = first.Start(0);
    ASSERT_GT(port, 0);
    RewardServer second({TestSettings(), ":memory:", "127.0.0.1", {}, {}});
    EXPECT_EQ(second.Start(port), 0);
    EXPECT_TRUE(second.PortInUse());
    std::string text = rewardserver::StartFailureText(second);
    EXPECT_NE(text.find("port " + std::to_string(port) + " on 127.0.0.1 is in use"), std::string::npos) << text;
    EXPECT_NE(text.find("--port"), std::string::npos) << text;

    // Another reason to fail says nothing of the port.
    RewardServer noStore({TestSettings(), "/nonexistent-folder/players.db", "127.0.0.1", {}, {}});
    // The folder does not exist, so the store cannot be opened, and asking for port 0 rules out a
    // clash over the port.
    EXPECT_EQ(noStore.Start(0), 0);
    EXPECT_FALSE(noStore.PortInUse());
    EXPECT_EQ(rewardserver::StartFailureText(noStore).find("--port"), std::string::npos);
    engine::Log::SetConsole(true);
}

}  // namespace
}  // namespace rstest
