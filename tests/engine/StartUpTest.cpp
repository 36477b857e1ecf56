// Where the desktop game takes its data folder from, and what it refuses to start without.
// The checks depend on the engine's resources and the standard library only, so their
// source is compiled in here rather than linking the executable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/StartUp.cpp"

namespace fs = std::filesystem;

namespace {

// Each test works in its own folder tree below the system's temporary folder. The process id in
// its name keeps test processes running at the same time apart, and SetUp clears what a former
// process with the same id left.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vex_startup_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        // This call throws if the folder is gone, so a test that removes it has to make it again.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }
    // A data folder with what the game needs to start, less what `leaveOut` names.
    fs::path MakeData(const fs::path& at, const std::string& leaveOut = "") {
        fs::create_directories(at / "Scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the checks look at it.
        if (leaveOut != "settings") std::ofstream(at / "settings.json") << "{}";
        if (leaveOut != "boot") std::ofstream(at / "Scenes" / "Boot.json") << R"({"roots": []})";
        return at;
    }
    // Paths are normalised by their text alone, so dot parts or doubled separators make no
    // difference in a comparison; symbolic links are not resolved.
    std::string S(const fs::path& p) const { return p.lexically_normal().string(); }
    fs::path root_;
};

TEST_F(StartUpTest, DataFolderNextToTheExecutableInEachLayout) {
    struct Case {
        const char* exe;   // folder of the executable, under the test root
        const char* data;  // where the data folder is
    } cases[] = {
        {"opt/game", "opt/game/data"},                        // unpacked next to it
        {"usr/bin", "usr/share/vexmarrow/data"},              // installed
        {"repo/build/release", "repo/data"},                  // build tree
        {"repo/build/test/sub", "repo/data"},                 // three folders up
    };
    for (const Case& c : cases) {
        fs::remove_all(root_);
        fs::create_directories(root_ / c.exe);
        MakeData(root_ / c.data);
        EXPECT_EQ(engine::Resources::FindDataFolderNear(S(root_ / c.exe)), S(root_ / c.data))
            << c.exe;
        app::DataFolderChoice choice;
        std::string error;
        // With no command-line value and no environment value, the choice falls to the search near
        // the executable, so it must agree with the finder above.
        ASSERT_TRUE(app::ChooseDataFolder("", nullptr, S(root_ / c.exe), choice, error)) << error;
        EXPECT_EQ(choice.folder, S(root_ / c.data));
        EXPECT_EQ(choice.source, "the executable's folder");
    }
}

TEST_F(StartUpTest, AFolderWithoutTheSettingsFileIsNotTakenForTheDataFolder) {
    fs::create_directories(root_ / "repo/build/release");
    fs::create_directories(root_ / "repo/build/release/data");  // an unrelated folder named data
    MakeData(root_ / "repo/data");
    EXPECT_EQ(engine::Resources::FindDataFolderNear(S(root_ / "repo/build/release")),
              S(root_ / "repo/data"));
    std::vector<std::string> tried;
    // No data folder belongs to this start, so the result is empty and tried holds the places
    // looked at: 2 + 3 = 5.
    EXPECT_EQ(engine::Resources::FindDataFolderNear(S(root_ / "elsewhere/bin"), &tried), "");
    EXPECT_EQ(tried.size(), 5u) << "two installed layouts, three folders up";
}

TEST_F(StartUpTest, TheCommandLineWinsOverTheEnvironmentWhichWinsOverTheExecutable) {
    MakeData(root_ / "given");
    MakeData(root_ / "env");
    fs::create_directories(root_ / "bin");
    MakeData(root_ / "bin/data");
    app::DataFolderChoice choice;
    std::string error;
    // Keeps the text alive for the c_str() pointers in the calls below.
    const std::string env = S(root_ / "env");
    // All three sources are usable; taking away the strongest one left on each further call shows
    // which comes next.
    ASSERT_TRUE(app::ChooseDataFolder(S(root_ / "given"), env.c_str(), S(root_ / "bin"), choice,
                                      error));
    EXPECT_EQ(choice.folder, S(root_ / "given"));
    EXPECT_EQ(choice.source, "--data");
    ASSERT_TRUE(app::ChooseDataFolder("", env.c_str(), S(root_ / "bin"), choice, error));
    EXPECT_EQ(choice.source, "VEX_DATA_DIR");
    // An empty environment value counts as not set, just like null.
    ASSERT_TRUE(app::ChooseDataFolder("", "", S(root_ / "bin"), choice, error));
    EXPECT_EQ(choice.folder, S(root_ / "bin/data"));
}

TEST_F(StartUpTest, WhatIsMissingIsOneLineNamingTheFolderAndWhereItCameFrom) {
    MakeData(root_ / "nosettings", "settings");
    MakeData(root_ / "noboot", "boot");
    std::ofstream(root_ / "afile") << "x";
    // The field given stands for the command-line value and env for the variable. Every text in
    // mentions has to appear in the one error message.
    struct Case {
        std::string given;
        const char* env;
        std::vector<std::string> mentions;
    } cases[] = {
        {S(root_ / "missing"), nullptr, {S(root_ / "missing"), "(from --data)", "does not exist", "--data DIR"}},
        {"", "/nonexistent/vex-data", {"/nonexistent/vex-data", "(from VEX_DATA_DIR)", "does not exist"}},
        {S(root_ / "afile"), nullptr, {"is not a folder"}},
        {S(root_ / "nosettings"), nullptr, {"has no settings file settings.json"}},
        {S(root_ / "noboot"), nullptr, {"has no Boot scene Scenes/Boot.json"}},
        {"", nullptr, {"no data folder next to the executable", S(root_ / "nowhere/data"), "--data DIR"}},
    };
    // Exists but holds no data folder, so the last case finds nothing near the executable.
    fs::create_directories(root_ / "nowhere");
    for (const Case& c : cases) {
        app::DataFolderChoice choice;
        std::string error;
        EXPECT_FALSE(app::ChooseDataFolder(c.given, c.env, S(root_ / "nowhere"), choice, error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        for (const std::string& m : c.mentions) {
            EXPECT_NE(error.find(m), std::string::npos) << "'" << m << "' in: " << error;
        }
    }
}

TEST_F(StartUpTest, ARelativeDataFolderIsMadeAbsolute) {
    MakeData(root_ / "rel");
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process. The check below is an EXPECT and not an
    // ASSERT, so a failure still reaches the line that puts the old folder back.
    fs::current_path(root_);
    app::DataFolderChoice choice;
    std::string error;
    EXPECT_TRUE(app::ChooseDataFolder("rel", nullptr, "", choice, error)) << error;
    fs::current_path(previous);
    EXPECT_EQ(choice.folder, S(root_ / "rel"));
}

TEST_F(StartUpTest, AScreenshotPlaceIsCheckedWithoutLeavingAFile) {
    std::string error;
    EXPECT_TRUE(app::CanWriteFile(S(root_ / "shot.png"), error)) << error;
    EXPECT_FALSE(fs::exists(root_ / "shot.png"));
    std::ofstream(root_ / "old.png") << "picture";
    EXPECT_TRUE(app::CanWriteFile(S(root_ / "old.png"), error));
    // The seven letters of "picture": the file was neither emptied nor added to.
    EXPECT_EQ(fs::file_size(root_ / "old.png"), 7u) << "an existing file is left as it was";

    EXPECT_FALSE(app::CanWriteFile(S(root_ / "no/such/folder/shot.png"), error));
    EXPECT_NE(error.find("no/such/folder/shot.png"), std::string::npos) << error;
    EXPECT_FALSE(app::CanWriteFile(S(root_), error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    if (::geteuid() != 0) {  // permissions do not bind the superuser
        fs::create_directories(root_ / "locked");
        // The owner may list and enter the folder but not create files in it.
        fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(app::CanWriteFile(S(root_ / "locked/shot.png"), error));
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        // TearDown adds rights to the root folder only, so this one gets its own back here.
        fs::permissions(root_ / "locked", fs::perms::owner_all);
    }
}

}  // namespace
