/*
 * Covers paths and file access, and how both work together with resource look-ups. Names are
 * joined to a folder only if they stay inside it, whole files are read and written with failures
 * logged and returned, and changes made through Files inside the data folder advance a generation
 * counter so that remembered look-ups are dropped. The persistent folder, data folder, environment
 * and working directory belong to the whole process, so the tests that change them save the old
 * value first and restore it at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/Resources.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

using engine::Files;
using engine::Paths;
using platform_test::ErrorLog;
using platform_test::TempFolder;

TEST(Paths, JoinInsideKeepsNamesInTheirFolder) {
    struct Case {
        const char* name;
        const char* joined;  // nullptr: refused
    };
    // Refusal does not depend on what the system would do with a name: a backslash and a tilde are
    // refused although neither is special in a Linux path. In "a/../../b" the first step up only
    // cancels "a" and the second would leave the folder.
    const Case cases[] = {
        {"buffTimeSave.dat", "/f/buffTimeSave.dat"},
        {"ImageCache/ab12.png", "/f/ImageCache/ab12.png"},
        {"./a//b", "/f/a/b"},
        {"", nullptr},
        {"..", nullptr},
        {"../secret", nullptr},
        {"a/../../b", nullptr},
        {"/etc/passwd", nullptr},
        {"..\\up", nullptr},
        {"~/x", nullptr},
        {".", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorLog errors;
        auto joined = Paths::JoinInside("/f", c.name);
        if (c.joined) {
            ASSERT_TRUE(joined.has_value());
            EXPECT_EQ(*joined, c.joined);
            EXPECT_EQ(errors.Count(), 0u);
        } else {
            // The caller gets no path at all, and exactly one error tells why.
            EXPECT_FALSE(joined.has_value());
            EXPECT_EQ(errors.Count(), 1u);
        }
    }
}

TEST(Paths, PersistentFolderDefaultsUnderTheUsersDataFolder) {
    TempFolder dir;
    const std::string previous = Paths::PersistentDataPath();
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after the environment
    // changes.
    std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";

    // An empty path selects the default, which is worked out from the environment again at each
    // request below.
    Paths::SetPersistentDataPath("");
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "xdg/vexmarrow");
    // Asking for the path is enough to create the folder, including its missing parents.
    EXPECT_TRUE(Files::FolderExists(dir / "xdg/vexmarrow"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "home/.local/share/vexmarrow");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "home/.local/share/vexmarrow").c_str(), &st), 0);
    // The folder is open to its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    Paths::SetPersistentDataPath(dir / "chosen");
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "chosen");

    // No else is needed here, since the variable was already unset above.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    Paths::SetPersistentDataPath(previous);
}

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    TempFolder dir;
    const std::string path = dir / "buffTimeSave.dat";
    ASSERT_TRUE(Files::WriteText(path, "first version, rather long"));
    // Shorter than the first text on purpose: bytes left over from the longer version would show
    // up in the read below.
    ASSERT_TRUE(Files::WriteText(path, "second"));
    EXPECT_EQ(Files::ReadText(path).value_or(""), "second");
    // The folder must hold exactly this one name, so a temporary file left behind by either write
    // would fail here.
    EXPECT_EQ(Files::List(dir.path()), std::vector<std::string>{"buffTimeSave.dat"});
    std::vector<uint8_t> bytes = {0, 1, 2, 255};
    // The last argument asks for a file that only its owner can read and write, checked below as
    // mode 0600.
    ASSERT_TRUE(Files::WriteBytes(dir / "b.bin", bytes, true));
    EXPECT_EQ(Files::ReadBytes(dir / "b.bin").value_or(std::vector<uint8_t>{}), bytes);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "b.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Files, ReadsWholeFilesOfEverySize) {
    TempFolder dir;
    // Around the sizes where a reader sized from the file's length must still see the end.
    for (size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{65537}, size_t{1} << 20}) {
        SCOPED_TRACE(size);
        std::string text(size, '\0');
        // Letters cycle every 26 bytes and every seventh byte is raised by 128, so the whole
        // pattern repeats only after 182 bytes. A lost or shifted block is then very likely to
        // show, and bytes above 127 are covered too.
        for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26 + (i % 7 == 0 ? 128 : 0));
        const std::string path = dir / ("f" + std::to_string(size));
        ASSERT_TRUE(Files::WriteText(path, text));
        EXPECT_EQ(Files::ReadText(path), text);
        auto bytes = Files::ReadBytes(path);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    }
    // A file that tells no length reads to its end all the same.
    auto status = Files::ReadText("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
    // The final line break shows that the read went on to the real end.
    EXPECT_EQ(status->back(), '\n');
}

TEST(Files, FailuresAreLoggedAndAnswered) {
    TempFolder dir;
    // One log serves the whole test, so the counts add up and each step shows exactly how many
    // errors it caused.
    ErrorLog errors;
    EXPECT_FALSE(Files::ReadText(dir / "missing").has_value());
    EXPECT_EQ(errors.Count(), 1u);
    // A write does not create missing parent folders; MakeFolder has to come first.
    EXPECT_FALSE(Files::WriteText(dir / "no/such/folder/x", "x"));
    EXPECT_EQ(errors.Count(), 2u);
    EXPECT_TRUE(Files::List(dir / "missing").empty());
    EXPECT_EQ(errors.Count(), 3u);
    // The wanted state is already there, so this succeeds and the count stays at 3.
    EXPECT_TRUE(Files::Delete(dir / "missing")) << "already gone";
    EXPECT_EQ(errors.Count(), 3u);
    ASSERT_TRUE(Files::MakeFolder(dir / "a/b/c"));
    EXPECT_FALSE(Files::Delete(dir / "a")) << "a folder is not deleted as a file";
    EXPECT_EQ(errors.Count(), 4u);
    EXPECT_TRUE(Files::FolderExists(dir / "a/b/c"));
}

TEST(Files, CreateExclusiveMakesAFileOnlyOnce) {
    TempFolder dir;
    auto first = Files::CreateExclusive(dir / "device.id", "one", true);
    auto second = Files::CreateExclusive(dir / "device.id", "two", true);
    // Both calls must give an answer. A file that already exists is an ordinary false, distinct
    // from the empty result of a failure.
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(*first);
    EXPECT_FALSE(*second);
    EXPECT_EQ(Files::ReadText(dir / "device.id").value_or(""), "one");
    // The refused second attempt must leave no extra file behind.
    EXPECT_EQ(Files::List(dir.path()).size(), 1u);
}

TEST(Files, TextResourcesByPath) {
    ErrorLog errors;
    EXPECT_NE(Files::ReadResourceText("settings").find("\"http\""), std::string::npos);
    EXPECT_EQ(errors.Count(), 0u);
    EXPECT_EQ(Files::ReadResourceText("no/such/resource"), "");
    EXPECT_EQ(errors.Count(), 1u);
    // A resource path may not climb out of its folder; the answer is empty text and one more
    // error.
    EXPECT_EQ(Files::ReadResourceText("../CMakeLists.txt"), "");
    EXPECT_EQ(errors.Count(), 2u);
}

// Resources remembers its look-ups, misses too: a file made or removed through Files must be
// seen at once.
TEST(Files, WritesAndRemovalsAreSeenByResourceLookUps) {
    TempFolder dir;
    const std::string previous = engine::Resources::DataFolder();
    engine::Resources::SetDataFolder(dir.path());
    ErrorLog errors;
    // These two misses matter: they give the look-ups something to remember, which the files made
    // below must then overturn.
    EXPECT_TRUE(engine::Resources::FindFile("UI/late", {".svg"}).empty());
    EXPECT_FALSE(engine::Resources::Exists("table/Late"));
    ASSERT_TRUE(Files::MakeFolder(dir / "UI"));
    ASSERT_TRUE(Files::WriteText(dir / "UI/late.svg", "<svg/>"));
    EXPECT_EQ(engine::Resources::FindFile("UI/late", {".svg"}), dir / "UI/late.svg");
    ASSERT_TRUE(Files::Delete(dir / "UI/late.svg"));
    // The successful look-up just above must be forgotten as well, or the path of the deleted file
    // would still be returned.
    EXPECT_TRUE(engine::Resources::FindFile("UI/late", {".svg"}).empty());
    ASSERT_TRUE(Files::MakeFolder(dir / "table"));
    ASSERT_EQ(Files::CreateExclusive(dir / "table/Late.csv", "a\n"), std::optional<bool>(true));
    EXPECT_EQ(engine::Resources::LoadText("table/Late").value_or(""), "a\n");
    EXPECT_EQ(errors.Count(), 0u);
    engine::Resources::SetDataFolder(previous);
}

// Values read from resource paths are kept until the look-ups move on: every change made
// through Files must move them.
TEST(Files, EveryChangeMovesTheFilesGeneration) {
    TempFolder dir;
    const std::string previous = engine::Resources::DataFolder();
    engine::Resources::SetDataFolder(dir.path());
    ErrorLog errors;
    struct Case {
        const char* change;
        std::function<bool()> apply;
    };
    // The order counts: the folder must exist before anything is written into it, and Delete
    // removes the file made by WriteText.
    const std::vector<Case> cases = {
        {"MakeFolder", [&] { return Files::MakeFolder(dir / "UI"); }},
        {"WriteText", [&] { return Files::WriteText(dir / "UI/a.svg", "<svg/>"); }},
        {"WriteBytes", [&] { return Files::WriteBytes(dir / "UI/a.png", {1, 2}); }},
        {"CreateExclusive", [&] { return Files::CreateExclusive(dir / "UI/b.svg", "<svg/>").value_or(false); }},
        {"Delete", [&] { return Files::Delete(dir / "UI/a.svg"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const uint64_t before = engine::Resources::FilesGeneration();
        ASSERT_TRUE(c.apply());
        // Only an increase is required, as one change may advance the counter by more than one
        // step.
        EXPECT_GT(engine::Resources::FilesGeneration(), before);
    }
    EXPECT_EQ(errors.Count(), 0u);
    engine::Resources::SetDataFolder(previous);
}

// Only a change inside the data folder may alter a look-up; a saved game written elsewhere
// keeps them (and the parses and plans keyed on them). Paths are compared resolved.
TEST(Files, OnlyChangesInsideTheDataFolderForgetLookUps) {
    TempFolder root;
    const std::string previous = engine::Resources::DataFolder();
    const std::string data = root / "data";
    const std::string saves = root / "saves";
    ASSERT_TRUE(Files::MakeFolder(data + "/table"));
    ASSERT_TRUE(Files::MakeFolder(saves));
    // The first link stands in for the data folder itself, and the second leads into it from the
    // saves folder, so the text of a path alone does not tell where a write lands.
    ASSERT_EQ(::symlink(data.c_str(), (root / "datalink").c_str()), 0);
    ASSERT_EQ(::symlink(data.c_str(), (saves + "/todata").c_str()), 0);
    ErrorLog errors;
    struct Case {
        const char* change;
        bool dataThroughLink;  // the data folder is set by a symlink to it
        std::function<bool()> apply;
        // Whether the change is expected to advance the files generation.
        bool forgets;
        const char* found;  // a text resource the change makes; nullptr: none
    };
    // The cases run in order on the same folders, so each delete relies on an earlier write. For
    // example, saves/../data/table/B.csv resolves to data/table/B.csv and must forget, while
    // data/../saves/c.dat starts with the data folder's name but lands outside and must not.
    const std::vector<Case> cases = {
        {"write in the data folder", false, [&] { return Files::WriteText(data + "/table/A.csv", "a"); }, true, "table/A"},
        {"write in the persistent folder", false, [&] { return Files::WriteText(saves + "/save.dat", "s"); }, false, nullptr},
        {"bytes in the persistent folder", false, [&] { return Files::WriteBytes(saves + "/save.bin", {1}); }, false, nullptr},
        {"'..' landing in the data folder", false,
         [&] { return Files::WriteText(saves + "/../data/table/B.csv", "b"); }, true, "table/B"},
        {"'..' leaving the data folder", false, [&] { return Files::WriteText(data + "/../saves/c.dat", "c"); }, false, nullptr},
        {"through a symlink into the data folder", false,
         [&] { return Files::WriteText(saves + "/todata/table/C.csv", "c"); }, true, "table/C"},
        {"data folder set through a symlink", true, [&] { return Files::WriteText(data + "/table/D.csv", "d"); }, true, "table/D"},
        {"persistent write, data folder a symlink", true, [&] { return Files::WriteText(saves + "/e.dat", "e"); }, false, nullptr},
        {"exclusive create in the data folder", false,
         [&] { return Files::CreateExclusive(data + "/table/E.csv", "e").value_or(false); }, true, "table/E"},
        {"exclusive create in the persistent folder", false,
         [&] { return Files::CreateExclusive(saves + "/id", "i").value_or(false); }, false, nullptr},
        {"folder made in the data folder", false, [&] { return Files::MakeFolder(data + "/UI"); }, true, nullptr},
        {"folder made in the persistent folder", false, [&] { return Files::MakeFolder(saves + "/cache"); }, false, nullptr},
        {"delete in the data folder", false, [&] { return Files::Delete(data + "/table/A.csv"); }, true, nullptr},
        {"delete in the persistent folder", false, [&] { return Files::Delete(saves + "/save.dat"); }, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Set before the counter is read, so that a step caused by switching folders is not taken
        // for an effect of the change.
        engine::Resources::SetDataFolder(c.dataThroughLink ? root / "datalink" : data);
        const uint64_t before = engine::Resources::FilesGeneration();
        ASSERT_TRUE(c.apply());
        EXPECT_EQ(engine::Resources::FilesGeneration() > before, c.forgets);
        if (c.found) {
            EXPECT_TRUE(engine::Resources::Exists(c.found));
        }
    }
    // A deleted file is no longer found: the look-up of it was forgotten.
    EXPECT_FALSE(engine::Resources::Exists("table/A"));
    EXPECT_EQ(errors.Count(), 0u);
    engine::Resources::SetDataFolder(previous);
}

TEST(Files, ADataFolderGivenRelativeIsComparedResolved) {
    TempFolder root;
    const std::string previous = engine::Resources::DataFolder();
    ASSERT_TRUE(Files::MakeFolder(root / "data"));
    ASSERT_TRUE(Files::MakeFolder(root / "saves"));
    // The working directory is shared by the whole process and has to be restored, or relative
    // paths in later tests would start from this temporary folder.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(root.path());
    // Relative to the working directory set just above, so it means the data folder under the
    // root.
    engine::Resources::SetDataFolder("data");
    // No x.json exists in any of these places, so the answers rest on the resolved paths alone.
    EXPECT_TRUE(engine::Resources::LooksUpFilesAt(root / "data/x.json"));
    EXPECT_TRUE(engine::Resources::LooksUpFilesAt("./data/sub/../x.json"));
    // The data folder itself counts as inside.
    EXPECT_TRUE(engine::Resources::LooksUpFilesAt("data"));
    EXPECT_FALSE(engine::Resources::LooksUpFilesAt(root / "saves/x.json"));
    EXPECT_FALSE(engine::Resources::LooksUpFilesAt("saves/x.json"));
    EXPECT_FALSE(engine::Resources::LooksUpFilesAt("data-old/x.json"));  // a name that only starts alike
    // This file would lie beside the data folder, directly under the root.
    EXPECT_FALSE(engine::Resources::LooksUpFilesAt("x.json"));
    EXPECT_TRUE(engine::Resources::LooksUpFilesAt(""));  // unsure: forget
    // Done before the temporary folder goes out of scope, so the process is no longer standing in
    // it.
    std::filesystem::current_path(cwd);
    engine::Resources::SetDataFolder(previous);
}
