// The desktop game's command line. Its parser depends on nothing but the standard library,
// so its source is compiled in here rather than linking the executable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.cpp"

namespace {

// Takes the arguments by value so that it can put a program name at index 0, where main's argv has
// it; an empty list therefore reaches the parser as a count of 1. Unlike main's argv, the array
// has no closing null pointer, so the parser has to stop at the count.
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
    // -1 stands for no limit. It can't be 0, because a limit of zero frames is a valid request of
    // its own.
    EXPECT_EQ(cl.FrameLimit(50.0), -1);
    EXPECT_TRUE(cl.dataDir.empty() && cl.homeDir.empty() && cl.screenshot.empty());
    EXPECT_EQ(cl.width, 640);
    EXPECT_EQ(cl.height, 1136);
    // Tells the default 640x1136 apart from the same size asked for on the command line.
    EXPECT_FALSE(cl.sizeGiven);
    EXPECT_TRUE(cl.show.empty());
}

TEST(CommandLineTest, SizeAndShowAreStored) {
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--size", "320x568", "--show=PopupShop"}, cl, error)) << error;
    EXPECT_EQ(cl.width, 320);
    EXPECT_EQ(cl.height, 568);
    EXPECT_TRUE(cl.sizeGiven);
    EXPECT_EQ(cl.show, "PopupShop");
    // Parses into the same struct as before, so the new size has to replace 320x568. A capital X
    // separates the numbers as well as a small one.
    ASSERT_TRUE(Parse({"--size=1080X1920"}, cl, error)) << error;
    EXPECT_EQ(cl.width, 1080);
    EXPECT_EQ(cl.height, 1920);
}

TEST(CommandLineTest, AToolSceneOpensInsteadOfTheGame) {
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--scene", "MapTool"}, cl, error)) << error;
    EXPECT_EQ(cl.scene, "MapTool");
    EXPECT_FALSE(cl.sizeGiven) << "the tool's own size applies";
    // A new struct, so that sizeGiven can only have been set by this parse.
    app::CommandLine sized;
    ASSERT_TRUE(Parse({"--scene=LevelTestTool", "--size", "1024x768"}, sized, error)) << error;
    EXPECT_EQ(sized.scene, "LevelTestTool");
    EXPECT_TRUE(sized.sizeGiven);
}

TEST(CommandLineTest, TheLevelTablesFolderGoesWithTheEditorOrALevel) {
    std::string error;
    for (std::vector<const char*> args : {std::vector<const char*>{"--scene", "MapTool", "--levels", "/tmp/lv"},
                                          std::vector<const char*>{"--levels=/tmp/lv", "--level", "3"}}) {
        app::CommandLine cl;
        ASSERT_TRUE(Parse(args, cl, error)) << error;
        EXPECT_EQ(cl.levelsDir, "/tmp/lv");
    }
    app::CommandLine none;
    // The word after --levels is itself an option, so it must not be swallowed as the folder name.
    // The error has to name --levels, and a message about --level alone would not match the search
    // below.
    EXPECT_FALSE(Parse({"--levels", "--level", "3"}, none, error)) << "a forgotten folder";
    EXPECT_NE(error.find("--levels"), std::string::npos) << error;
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
    // 2.5 seconds at 50 frames a second is 125 frames.
    EXPECT_EQ(cl.FrameLimit(50.0), 125);
}

// A frame count beats a duration whatever their order: 3 seconds at 50 fps would be 150 frames,
// but --frames 7 gives 7. A zero counts as given, so --frames=0 with 9 seconds yields 0 and
// neither 450 nor the unlimited -1. For 0.01 seconds the product is 0.5, which must round up to 1.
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
        // The message reads args[1], so every row in the table needs at least two arguments.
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
    // The help names every option the parser takes.
    const std::string usage = app::Usage();
    for (const char* option : {"--headless", "--seconds", "--frames", "--data", "--home",
                               "--screenshot", "--size", "--show", "--help", "VEX_DATA_DIR",
                               "--level", "--autoplay", "--seed", "--seeds", "--level-file", "--row",
                               "--swaps", "--dump", "--levels"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

TEST(CommandLineTest, TheBotAndTheReplayTakeTheirLevelsAndSeeds) {
    app::CommandLine cl;
    std::string error;
    // Both ranges are split into their two ends: 1-700 gives level 1 and levelLast 700, and 3-7
    // gives seedFirst 3 and seedLast 7.
    ASSERT_TRUE(Parse({"--headless", "--level", "1-700", "--autoplay", "--seeds=3-7"}, cl, error)) << error;
    EXPECT_TRUE(cl.autoplay);
    EXPECT_EQ(cl.level, 1);
    EXPECT_EQ(cl.levelLast, 700);
    EXPECT_EQ(cl.seedFirst, 3);
    EXPECT_EQ(cl.seedLast, 7);

    app::CommandLine one;
    // A single number fills both ends, making a range of one, so code that loops from first to
    // last needs no special case. Seed 0 is valid here, while level 0 is refused in the table of
    // bad arguments.
    ASSERT_TRUE(Parse({"--level", "9", "--autoplay", "--seed", "0"}, one, error)) << error;
    EXPECT_EQ(one.level, 9);
    EXPECT_EQ(one.levelLast, 9);
    EXPECT_EQ(one.seedFirst, 0);
    EXPECT_EQ(one.seedLast, 0);

    app::CommandLine replay;
    // The swaps are kept as the text that was typed, semicolon and all; this parse doesn't split
    // them into moves.
    ASSERT_TRUE(Parse({"--level-file", "l.json", "--row", "2", "--swaps", "3,4,R;B:Hammer:1,1", "--dump"}, replay, error))
        << error;
    EXPECT_EQ(replay.levelFile, "l.json");
    EXPECT_EQ(replay.row, 2);
    EXPECT_EQ(replay.swaps, "3,4,R;B:Hammer:1,1");
    EXPECT_TRUE(replay.dump);
    EXPECT_FALSE(replay.autoplay);

    // Swipes on a shipped level, as on a file's.
    app::CommandLine shipped;
    // --level without --autoplay is accepted here with --swaps and --dump, and levelFile staying
    // empty shows that the level comes by number.
    ASSERT_TRUE(Parse({"--headless", "--level", "3", "--swaps", "3,4,R", "--dump"}, shipped, error)) << error;
    EXPECT_EQ(shipped.level, 3);
    EXPECT_EQ(shipped.swaps, "3,4,R");
    EXPECT_TRUE(shipped.levelFile.empty());
}

// Rows cover missing values, malformed or out-of-range numbers, unknown options and combinations
// that contradict each other. Text that a number parser may accept is refused as well: nan, inf
// and 1e300 give no usable frame count, and 99999999999999999999 doesn't fit in 64 bits. An option
// that needs a partner is refused without it, as --row is without --level-file.
TEST(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        // A fragment the error must contain: often the rejected value in quotes, otherwise the
        // option's name or part of the explanation.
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
        {{"--headless=1"}, "option --headless takes no value"},
        {{"--help=yes"}, "option --help takes no value"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--fullscreen=1"}, "unknown option '--fullscreen'"},
        {{"-x"}, "unknown option '-x'"},
        {{"game.txt"}, "unexpected argument 'game.txt'"},
        {{"--data", "--headless"}, "--data needs a value, not '--headless'"},
        {{"--screenshot="}, "--screenshot needs a value"},
        {{"--show"}, "--show needs a value"},
        {{"--size", "640"}, "'640'"},
        {{"--size", "x1136"}, "'x1136'"},
        {{"--size", "640x"}, "'640x'"},
        {{"--size", "0x1136"}, "'0x1136'"},
        {{"--size", "640x99999999"}, "'640x99999999'"},
        {{"--size", "-640x1136"}, "'-640x1136'"},
        {{"--size", "64.5x1136"}, "'64.5x1136'"},
        {{"--level", "0"}, "'0'"},
        {{"--level", "5-3"}, "'5-3'"},
        {{"--level", "1-"}, "'1-'"},
        {{"--level", "1-3"}, "only with --autoplay"},
        {{"--autoplay"}, "--autoplay needs the levels"},
        {{"--autoplay=1", "--level", "1"}, "takes no value"},
        {{"--level", "1", "--autoplay", "--seed", "-1"}, "--seed needs"},
        {{"--level", "1", "--autoplay", "--seed", "1-5"}, "--seed needs"},
        {{"--level", "1", "--autoplay", "--seeds", "5-1"}, "'5-1'"},
        {{"--level", "1", "--autoplay", "--seed", "1", "--seeds", "1-2"}, "one of --seed and --seeds"},
        {{"--level", "1", "--seed", "3"}, "need --autoplay"},
        {{"--swaps", "1,1,L"}, "--swaps needs --level-file FILE or --level N"},
        {{"--dump"}, "--dump needs --level-file FILE or --level N"},
        {{"--level", "2", "--autoplay", "--swaps", "1,1,L"}, "without --autoplay"},
        {{"--row", "2"}, "--row needs --level-file"},
        {{"--level-file", "a.json", "--row", "x"}, "'x'"},
        {{"--level-file", "a.json", "--swaps="}, "--swaps needs a list"},
        {{"--level-file", "a.json", "--level", "2"}, "give one of them"},
        {{"--show", "hud", "--level", "2"}, "give one of them"},
        {{"--scene", "MapTool", "--show", "hud"}, "give one of them"},
        {{"--scene", "LevelTestTool", "--level-file", "a.json"}, "give one of them"},
        {{"--scene", "Lobby"}, "--scene needs MapTool or LevelTestTool, not 'Lobby'"},
        {{"--scene"}, "--scene needs a value"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so neither options nor error text left by an earlier row can make
        // this one pass.
        app::CommandLine cl;
        std::string error;
        // Only args[0] is printed, because rows such as --dump hold a single argument.
        EXPECT_FALSE(Parse(c.args, cl, error)) << c.args[0];
        // Being refused isn't enough, the reason must fit too: --level 1-3 is a well-formed range
        // and has to fail for lacking --autoplay, whereas 5-3 fails for the value itself.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.args[0] << ": " << error;
    }
}

}  // namespace
