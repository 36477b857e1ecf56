// The desktop game's command line. Its parser depends on nothing but the standard library,
// so its source is compiled in here rather than linking the executable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.cpp"

namespace {

bool Parse(std::vector<const char*> args, app::CommandLine& out, std::string& error) {
    args.insert(args.begin(), "vexmarrow");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(CommandLineTest, DefaultsRunAWindowWithoutLimits) {
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({}, cl, error));
    EXPECT_FALSE(cl.headless);
    EXPECT_FALSE(cl.help);
    EXPECT_EQ(cl.FrameLimit(50.0), -1);
    EXPECT_TRUE(cl.dataDir.empty() && cl.homeDir.empty() && cl.screenshot.empty());
}

TEST(CommandLineTest, OptionsTakeTheirValueNextOrAfterAnEqualsSign) {
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--seconds=2.5", "--data", "/opt/data", "--home=/tmp/h",
                       "--screenshot", "last.png"},
                      cl, error))
        << error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.dataDir, "/opt/data");
    EXPECT_EQ(cl.homeDir, "/tmp/h");
    EXPECT_EQ(cl.screenshot, "last.png");
    EXPECT_EQ(cl.FrameLimit(50.0), 125);
}

TEST(CommandLineTest, FramesWinOverSeconds) {
    struct Case {
        std::vector<const char*> args;
        long long frames;  // at 50 fps
    } cases[] = {
        {{"--frames", "10"}, 10},
        {{"--seconds", "3", "--frames", "7"}, 7},
        {{"--frames=0", "--seconds", "9"}, 0},
        {{"--seconds", "0.01"}, 1},  // rounded to the nearest frame
        {{"--seconds", "0"}, 0},
    };
    for (const Case& c : cases) {
        app::CommandLine cl;
        std::string error;
        ASSERT_TRUE(Parse(c.args, cl, error)) << error;
        EXPECT_EQ(cl.FrameLimit(50.0), c.frames) << c.args[0] << " " << c.args[1];
    }
}

TEST(CommandLineTest, HelpIsAFlag) {
    for (const char* flag : {"--help", "-h"}) {
        app::CommandLine cl;
        std::string error;
        ASSERT_TRUE(Parse({flag}, cl, error));
        EXPECT_TRUE(cl.help) << flag;
    }
    EXPECT_NE(std::string(app::Usage()).find("--headless"), std::string::npos);
}

TEST(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--data"}, "needs a value"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "1.5"}, "'1.5'"},
        {{"--frames="}, "--frames"},
        {{"--seconds", "-2"}, "--seconds"},
        {{"--seconds", "soon"}, "'soon'"},
        {{"--seconds", "nan"}, "'nan'"},
        {{"--seconds", "inf"}, "'inf'"},
        {{"--frames", "99999999999999999999"}, "'99999999999999999999'"},
        {{"--seconds", "1e300"}, "'1e300'"},
        {{"--seconds", "--frames"}, "'--frames'"},
        {{"--headless=1"}, "unknown argument '--headless=1'"},
        {{"--fullscreen"}, "unknown argument '--fullscreen'"},
        {{"game.txt"}, "unknown argument 'game.txt'"},
    };
    for (const Case& c : cases) {
        app::CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(c.args, cl, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.args[0] << ": " << error;
    }
}

}  // namespace
