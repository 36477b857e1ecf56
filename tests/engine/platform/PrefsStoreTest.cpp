/*
 * Drives the typed key/value store through real folders and checks what a later store on the same
 * folder reads back. A common path is to make a TempFolder, write in an inner scope so that the
 * store is closed, then open a second store there and compare. Other tests put a plain file where
 * the folder should be, take permissions away, change bytes or kill a writing process, and count
 * the log lines through ErrorLog. The PlayerPrefs tests change process-wide state, the persistent
 * path and the throw-away root, so they put the earlier path back before they end.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sqlite3.h>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefsStore.h"

using engine::PrefsStore;
using platform_test::ErrorLog;
using platform_test::TempFolder;

namespace {

// The stored types that the first test crosses with one another. The traces print the enumerator's
// number, so Int followed by String shows as "0 -> 2".
enum class Kind { Int, Float, String };

// Stores one fixed value per type; ExpectOnly looks for exactly these. 2.5 has an exact binary
// form, so it can be compared with == after a trip through the file.
void Write(PrefsStore& s, const std::string& key, Kind kind) {
    switch (kind) {
        case Kind::Int:
            s.SetInt(key, 7);
            break;
        case Kind::Float:
            s.SetFloat(key, 2.5f);
            break;
        case Kind::String:
            s.SetString(key, "seven");
            break;
    }
}

// Reads the key with every typed getter; only the getter of the stored type sees the value.
void ExpectOnly(PrefsStore& s, const std::string& key, Kind kind) {
    // The fallbacks -1, -1.0f and "none" differ from the values Write stores, so a getter that
    // converted 7 to 7.0f or to "7" would fail here instead of passing as a missing key.
    EXPECT_EQ(s.GetInt(key, -1), kind == Kind::Int ? 7 : -1);
    EXPECT_EQ(s.GetFloat(key, -1.0f), kind == Kind::Float ? 2.5f : -1.0f);
    EXPECT_EQ(s.GetString(key, "none"), kind == Kind::String ? "seven" : "none");
}

}  // namespace

// Runs all nine ordered pairs of types, the same type twice included, each in a folder of its own
// so that no row of an earlier pair is in the way.
TEST(PrefsStore, WritingAnotherTypeReplacesTheValueBeforeAndAfterSave) {
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
    for (Kind first : kinds) {
        for (Kind second : kinds) {
            TempFolder dir;
            {
                PrefsStore store(dir.path());
                Write(store, "k", first);
                // Saving between the two writes matters: the second value then has to hide a row
                // already in the file, not just replace a pending write.
                ASSERT_TRUE(store.Save());
                Write(store, "k", second);
                SCOPED_TRACE("unsaved " + std::to_string(int(first)) + " -> " + std::to_string(int(second)));
                ExpectOnly(store, "k", second);
                ASSERT_TRUE(store.Save());
            }
            // The inner scope has destroyed the first store, so this one can only know what the
            // file holds.
            PrefsStore reopened(dir.path());
            SCOPED_TRACE("reopened " + std::to_string(int(first)) + " -> " + std::to_string(int(second)));
            ExpectOnly(reopened, "k", second);
        }
    }
}

TEST(PrefsStore, MissingKeysGiveTheDefaultAndBoolsAreInts) {
    TempFolder dir;
    PrefsStore store(dir.path());
    EXPECT_FALSE(store.HasKey("nothing"));
    EXPECT_EQ(store.GetInt("nothing", 42), 42);
    EXPECT_EQ(store.GetString("nothing"), "");
    // SetBool stores true as the integer 1, which is why GetInt can read it. The other way round,
    // SetInt(0) reads as false even with a default of true, which proves the value was found and
    // not defaulted.
    store.SetBool("flag", true);
    EXPECT_EQ(store.GetInt("flag"), 1);
    EXPECT_TRUE(store.GetBool("flag"));
    store.SetInt("flag", 0);
    EXPECT_FALSE(store.GetBool("flag", true));
    store.SetString("text", "1");
    EXPECT_TRUE(store.GetBool("text", true)) << "a text is no bool: the default";
}

TEST(PrefsStore, ValuesSurviveReopenExactly) {
    TempFolder dir;
    // The explicit length is needed because a NUL follows the 'a': built from the bare literal,
    // the string would stop there and hold one byte.
    const std::string bytes("a\0b\xE4\xB8\xAD\xFF", 6);
    {
        PrefsStore store(dir.path());
        store.SetInt("min", INT32_MIN);
        store.SetInt("max", INT32_MAX);
        // One third has no exact float form, so the equality after reopening holds only if the
        // file gives back the very same float, with nothing lost to rounding.
        store.SetFloat("third", 1.0f / 3.0f);
        store.SetString("bytes", bytes);
        store.SetString("empty", "");
        store.SetString("OCC_TokenCount", "key names keep their case");
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(dir.path());
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store.GetString("bytes"), bytes);
    // An empty text is a stored value and not a missing key: HasKey is true and the default "x" is
    // not used.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "x"), "");
    EXPECT_FALSE(store.HasKey("occ_tokencount"));
}

TEST(PrefsStore, ClosingSavesAndUnsavedWritesStayLocalUntilSave) {
    TempFolder dir;
    PrefsStore a(dir.path());
    PrefsStore b(dir.path());
    a.SetInt("coins", 10);
    EXPECT_EQ(a.GetInt("coins"), 10);
    EXPECT_FALSE(b.HasKey("coins")) << "not saved yet";
    ASSERT_TRUE(a.Save());
    // b was opened before this save and had just answered that the key is missing, yet it now
    // reads 10. A store therefore may not answer from a copy taken when it was opened.
    EXPECT_EQ(b.GetInt("coins"), 10) << "a second store on the folder sees the save";
    // The pending 11 belongs to b alone until b saves, so a goes on reading the saved 10.
    b.SetInt("coins", 11);
    EXPECT_EQ(a.GetInt("coins"), 10);
    {
        PrefsStore c(dir.path());
        c.SetString("name", "x");
    }  // closed: saved
    // Nobody called Save on c. Its destructor wrote the value, and a, open all along, reads it
    // from the file.
    EXPECT_EQ(a.GetString("name"), "x");
}

TEST(PrefsStore, DeleteKeyAndDeleteAllTakeEffectAtOnceAndPersistOnSave) {
    TempFolder dir;
    {
        PrefsStore store(dir.path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        // "a" is already saved, so the delete has to hide a row that is in the file. The reopened
        // store below then shows that the save removed it there too.
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        ASSERT_TRUE(store.Save());
    }
    {
        PrefsStore store(dir.path());
        EXPECT_FALSE(store.HasKey("a"));
        // The write after DeleteAll shares one save with it, so the order must be kept: clear the
        // old rows first, then store "after". The other way round would lose the new value.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        store.SetInt("after", 9);  // a write after DeleteAll survives it
        EXPECT_EQ(store.GetInt("after"), 9);
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(dir.path());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 9);
}

TEST(PrefsStore, FileInWALModeAndAnUnusableFolderKeepsValuesInMemory) {
    TempFolder dir;
    {
        PrefsStore store(dir.path());
        store.SetInt("x", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_TRUE(store.IsPersistent());
        // SQLite normally removes the -wal file when the last connection closes, so this has to be
        // checked while the store is still open.
        EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db-wal"));
    }
    // With a regular file at "blocker", the folder "blocker/home" cannot be created by any user,
    // the superuser included, so the test does not depend on permissions.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    ErrorLog errors;
    ErrorLog warnings(engine::LogLevel::Warning);
    PrefsStore store((dir / "blocker") + "/home");
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("x", 5);
    EXPECT_EQ(store.GetInt("x"), 5);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.HasUnsavedChanges()) << "a failed save loses nothing";
    // One warning for the whole run, naming the folder, however often the game saves.
    EXPECT_EQ(errors.Count(), 0u);
    ASSERT_EQ(warnings.Count(), 1u);
    EXPECT_TRUE(warnings.Contains((dir / "blocker") + "/home")) << warnings.Lines()[0];
    EXPECT_TRUE(warnings.Contains("play goes on"));
    // The warning is remembered by folder and not by store object, so a second store on the same
    // path adds no line when it opens or when its save fails.
    PrefsStore again((dir / "blocker") + "/home");
    again.Save();
    EXPECT_EQ(warnings.Count(), 1u) << "the same folder is reported once";
}

TEST(PrefsStore, APersistentFolderThatCannotBeMadeIsReportedOnce) {
    TempFolder dir;
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    const std::string previous = engine::Paths::PersistentDataPath();
    const std::string home = (dir / "blocker") + "/home";
    ErrorLog errors;
    ErrorLog warnings(engine::LogLevel::Warning);
    engine::Paths::SetPersistentDataPath(home);
    // The getter returns the path as it was set although the folder cannot be made, and asking
    // three times still adds up to one warning.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(engine::Paths::PersistentDataPath(), home);
    engine::Paths::SetPersistentDataPath(previous);
    EXPECT_EQ(warnings.Count(), 1u);
    EXPECT_EQ(errors.Count(), 0u);
}

// The plain and the encrypted store of one unusable folder: one warning between them.
TEST(PrefsStore, BothStoresOfAnUnusableFolderWarnOnceBetweenThem) {
    TempFolder dir;
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    const std::string home = (dir / "blocker") + "/home";
    ErrorLog errors;
    ErrorLog warnings(engine::LogLevel::Warning);
    PrefsStore plain(home);
    // The encrypted store is given the plain one and the same folder, so a warning from each would
    // make the count 2. It is declared after the plain store and is thus destroyed first, while
    // the store it was given still exists.
    engine::EncryptedStore secret(plain, home);
    secret.SetInt("coins", 40);
    secret.SetString("token", "abc");
    EXPECT_EQ(secret.GetInt("coins"), 40) << "play goes on in memory";
    EXPECT_EQ(secret.GetString("token"), "abc");
    EXPECT_FALSE(secret.Save());
    EXPECT_EQ(warnings.Count(), 1u);
    EXPECT_EQ(errors.Count(), 0u) << (errors.Count() ? errors.Lines()[0] : "");
}

// Saved progress on a folder that became read-only: it still reads, new values stay in
// memory, saving fails quietly after one warning, and the file is left as it was.
TEST(PrefsStore, AReadOnlyFileStillReadsAndIsNeverChanged) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    TempFolder dir;
    {
        PrefsStore store(dir.path());
        store.SetInt("level", 12);
        store.SetString("name", "saved");
        ASSERT_TRUE(store.Save());
    }
    namespace fs = std::filesystem;
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
        // The -wal and -shm files may be gone once the store has closed, so each name is checked
        // before its permissions are changed.
        if (fs::exists(dir / f)) fs::permissions(dir / f, fs::perms::owner_read);
    }
    // The folder keeps read and search permission but loses write: files in it can be opened by
    // name, but none can be created, SQLite's side files included.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // The size is a quick sign that the main file was left alone. The last lines of the test add
    // the real proof by reading level 12 again after 13 was refused.
    const auto before = fs::file_size(dir / "prefs.db");
    {
        ErrorLog errors;
        ErrorLog warnings(engine::LogLevel::Warning);
        PrefsStore store(dir.path());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("level"), 12);
        EXPECT_EQ(store.GetString("name"), "saved");
        store.SetInt("level", 13);
        EXPECT_EQ(store.GetInt("level"), 13);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(warnings.Count(), 1u);
        EXPECT_EQ(errors.Count(), 0u);
    }
    EXPECT_EQ(fs::file_size(dir / "prefs.db"), before);
    // Write permission must return before the last store opens. Removing entries needs it as well,
    // so the temporary folder could not be emptied without this.
    fs::permissions(dir.path(), fs::perms::owner_all);
    for (const char* f : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
        if (fs::exists(dir / f)) fs::permissions(dir / f, fs::perms::owner_read | fs::perms::owner_write);
    }
    PrefsStore store(dir.path());
    EXPECT_EQ(store.GetInt("level"), 12) << "the value of the last good save";
}

// A file that is no store is kept aside with one error naming where, and a new store starts.
TEST(PrefsStore, AFileThatIsNoDatabaseIsSetAsideAndANewStoreStarts) {
    TempFolder dir;
    const std::string text = "this is not a database, just text that is long enough to matter";
    // A SQLite file starts with a fixed 16-byte header. This text is longer than that and does not
    // match it, so it is refused as no database, whereas an empty file would be taken as a new
    // one.
    std::ofstream(dir / "prefs.db") << text;
    ErrorLog errors;
    ErrorLog warnings(engine::LogLevel::Warning);
    {
        PrefsStore store(dir.path());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("x", 3), 3);
        store.SetInt("x", 4);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(warnings.Count(), 0u);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_TRUE(errors.Contains("saved progress could not be read"));
    EXPECT_TRUE(errors.Contains(dir / "prefs.db.damaged-1"));
    // The old file is moved and not dropped: its whole text is found under the new name. The
    // prefs.db made in its place is a good database, so the second opening below logs nothing
    // more.
    EXPECT_EQ(engine::Files::ReadText(dir / "prefs.db.damaged-1").value_or(""), text);
    PrefsStore again(dir.path());
    EXPECT_EQ(again.GetInt("x"), 4);
    EXPECT_EQ(errors.Count(), 1u);
}

// A child process writes bursts of values, saving after each burst and telling the parent
// the number of each completed save; it is killed in the middle of a later burst. The file
// must open and hold, for every key, the value of one completed save no older than the last
// one reported.
TEST(PrefsStore, AKilledWriterLeavesTheLastCompletedSave) {
    TempFolder dir;
    // Each round writes 200 integers, 200 texts and the round number, 401 keys in all, and all of
    // them carry that round. A file that mixed two rounds would show it.
    constexpr int kKeys = 200;
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFd[0]);
        // The store is opened in the child, after the fork, because a SQLite connection must not
        // be carried across a fork.
        PrefsStore store(dir.path());
        for (int round = 1;; ++round) {
            for (int k = 0; k < kKeys; ++k) {
                store.SetInt("k" + std::to_string(k), round);
                // The letter follows the round: round 1 gives 'b', round 25 gives 'z' and round 26
                // gives 'a' again. Two neighbouring rounds never share a letter, so a text left
                // over from the round before is noticed.
                store.SetString("s" + std::to_string(k),
                                std::string(200, static_cast<char>('a' + round % 26)));
            }
            store.SetInt("round", round);
            // _exit ends the child without running destructors or the test framework's own
            // shutdown. The codes tell a failed save from a failed pipe write; the parent prints
            // the raw status, which on Linux is 768 for code 3.
            if (!store.Save()) ::_exit(3);
            // The number is sent only after Save returned true, so whatever the parent reads is a
            // lower bound for the round in the file. An int is far below the size up to which pipe
            // writes are atomic, so it arrives whole.
            if (::write(pipeFd[1], &round, sizeof round) != sizeof round) ::_exit(4);
        }
    }
    ::close(pipeFd[1]);
    // The parent had to close its own writing end first: with it open, the pipe would never reach
    // end of file and the read loop after the kill would block for good. That second loop collects
    // numbers the child sent before it died.
    int reported = 0, value = 0;
    // Let a few saves complete, then kill the writer during a later burst.
    while (reported < 5 && ::read(pipeFd[0], &value, sizeof value) == sizeof value) reported = value;
    ::kill(child, SIGKILL);
    while (::read(pipeFd[0], &value, sizeof value) == sizeof value) reported = value;
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << status;
    ASSERT_GE(reported, 5);

    ErrorLog errors;
    PrefsStore store(dir.path());
    ASSERT_TRUE(store.IsPersistent());
    int round = store.GetInt("round");
    // The child can die after a save was completed but before its number was sent. With 7 as the
    // last number reported, the file may therefore hold round 7 or 8, but nothing older or newer.
    EXPECT_GE(round, reported);
    EXPECT_LE(round, reported + 1);
    // Each key must carry the round just read. A save that wrote its rows outside one transaction
    // could leave some keys at 8 and others still at 7.
    for (int k = 0; k < kKeys; ++k) {
        ASSERT_EQ(store.GetInt("k" + std::to_string(k)), round) << "key " << k;
        ASSERT_EQ(store.GetString("s" + std::to_string(k)),
                  std::string(200, static_cast<char>('a' + round % 26)));
    }
    EXPECT_EQ(errors.Count(), 0u);
}

TEST(PlayerPrefs, FollowsThePersistentFolderAndCanBeBound) {
    TempFolder a, b;
    const std::string previous = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(a.path());
    // Closing drops a store that an earlier test may have left open, so the next access opens one
    // in the folder just set.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::SetInt("where", 1);
    engine::PlayerPrefs::Save();
    engine::Paths::SetPersistentDataPath(b.path());
    // There was no Close after this change of path, so PlayerPrefs has to notice the new folder by
    // itself on the next access.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("where")) << "a new folder is a new store";
    // Bind picks the folder directly: the persistent path still points at b, yet the value saved
    // in a is read.
    engine::PlayerPrefs::Bind(a.path());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("where"), 1);
    engine::PlayerPrefs::SetString("bound", "yes");
    engine::PlayerPrefs::Close();  // saves
    EXPECT_EQ(PrefsStore(a.path()).GetString("bound"), "yes");
    engine::Paths::SetPersistentDataPath(previous);
}

// The same run of writes, deletes and saves on a file store and an in-memory one: every typed
// read answers alike after every step, and the in-memory store never makes its folder.
TEST(PrefsStore, AnInMemoryStoreReadsAsAFileStoreAndLeavesItsFolderAlone) {
    TempFolder dir;
    const std::string untouched = dir / "throw-away";
    PrefsStore file(dir / "file");
    PrefsStore memory(untouched, PrefsStore::InMemory{});
    ASSERT_TRUE(memory.IsInMemory());
    ASSERT_FALSE(file.IsInMemory());
    const std::string keys[] = {"a", "b", "c"};
    // The seed is fixed and the C++ standard defines the generator's output. With plain % instead
    // of a library distribution, a failing step has the same number on every run and platform.
    std::mt19937 random(7);
    for (int step = 0; step < 400; ++step) {
        const std::string& key = keys[random() % 3];
        // Cases 6 and 7 save, about a quarter of the steps. DeleteAll needs a 5 and then a second
        // draw of 0 out of 4, about one step in 32, so the stores have time to fill between
        // clearings. Text lengths run from 0 to 4, so empty texts are covered: step 10 stores one.
        switch (random() % 8) {
            case 0: file.SetInt(key, step), memory.SetInt(key, step); break;
            case 1: file.SetFloat(key, step / 3.0f), memory.SetFloat(key, step / 3.0f); break;
            case 2: file.SetString(key, std::string(step % 5, 'x')), memory.SetString(key, std::string(step % 5, 'x')); break;
            case 3: file.SetBool(key, step % 2), memory.SetBool(key, step % 2); break;
            case 4: file.DeleteKey(key), memory.DeleteKey(key); break;
            case 5: if (random() % 4 == 0) file.DeleteAll(), memory.DeleteAll(); break;
            default:
                ASSERT_TRUE(file.Save());
                ASSERT_TRUE(memory.Save());
                break;
        }
        for (const std::string& k : keys) {
            SCOPED_TRACE("step " + std::to_string(step) + " key " + k);
            // All three keys are compared after each step, not just the one touched, so a change
            // that spills over to another key is caught at the step that made it.
            ASSERT_EQ(memory.TypeOf(k), file.TypeOf(k));
            ASSERT_EQ(memory.GetInt(k, -1), file.GetInt(k, -1));
            ASSERT_EQ(memory.GetFloat(k, -1), file.GetFloat(k, -1));
            ASSERT_EQ(memory.GetString(k, "-"), file.GetString(k, "-"));
            ASSERT_EQ(memory.HasUnsavedChanges(), file.HasUnsavedChanges());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(untouched));
}

TEST(PlayerPrefs, StoresOfFoldersInsideTheThrowAwayRootAreInMemoryOnly) {
    TempFolder root, other;
    const std::string previous = engine::Paths::PersistentDataPath();
    const std::string play = root / "play-0";
    // The folder is made in advance because is_empty further down throws on a path that does not
    // exist.
    std::filesystem::create_directories(play);
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::SetThrowAwayRoot(root.path());
    engine::Paths::SetPersistentDataPath(play);
    EXPECT_TRUE(engine::PlayerPrefs::Store().IsInMemory());
    engine::PlayerPrefs::SetInt("plain", 3);
    engine::EncryptedPrefs::SetString("secret", "kept");
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    EXPECT_TRUE(engine::EncryptedPrefs::Store().HasKeys());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("plain"), 3);
    EXPECT_EQ(engine::EncryptedPrefs::GetString("secret"), "kept");
    EXPECT_TRUE(std::filesystem::is_empty(play)) << "no prefs file and no key file";
    // The next play's home starts empty.
    engine::Paths::SetPersistentDataPath(root / "play-1");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("plain"));
    EXPECT_FALSE(engine::EncryptedPrefs::HasKey("secret"));
    // The root itself, a folder beside it and one that only looks inside are kept on disk.
    for (const std::string& folder : {root.path(), other.path(), root.path() + "/../" + other.path().substr(other.path().rfind('/') + 1)}) {
        // The third path begins with the root's own text, but its ".." leads out again to the
        // other folder. A bare prefix comparison would wrongly count it as inside the root.
        SCOPED_TRACE(folder);
        engine::Paths::SetPersistentDataPath(folder);
        EXPECT_FALSE(engine::PlayerPrefs::Store().IsInMemory());
    }
    engine::PlayerPrefs::SetThrowAwayRoot("");
    engine::Paths::SetPersistentDataPath(root / "play-2");
    EXPECT_FALSE(engine::PlayerPrefs::Store().IsInMemory()) << "no root: every store on disk";
    engine::PlayerPrefs::Close();
    engine::Paths::SetPersistentDataPath(previous);
}

// A changed byte inside a value passes SQLite's own check; the row's digest finds it.
TEST(PrefsStore, AValueChangedInTheFileIsFoundByItsRowCheck) {
    TempFolder dir;
    {
        PrefsStore store(dir.path());
        store.SetString("name", "PLAYER-NAME-THAT-IS-FOUND");
        store.SetInt("level", 17);
        ASSERT_TRUE(store.Save());
    }
    // Closing the only connection moves the contents of the -wal file into prefs.db, which is why
    // the text can be looked for in the main file.
    auto bytes = engine::Files::ReadBytes(dir / "prefs.db").value();
    const std::string needle = "PLAYER-NAME";
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    // The byte changed below turns 'P' into 'Q'. The length stays the same, so SQLite's page
    // layout remains valid and only the content of the row is wrong.
    ASSERT_NE(at, bytes.end());
    *at = 'Q';
    ASSERT_TRUE(engine::Files::WriteBytes(dir / "prefs.db", bytes));
    ErrorLog errors;
    PrefsStore store(dir.path());
    // One bad row sets the entire file aside: "level" was not touched, yet it reads as its default
    // too.
    EXPECT_EQ(store.GetInt("level", 1), 1) << "a new store";
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_TRUE(errors.Contains("1 values do not match their check")) << errors.Lines()[0];
    EXPECT_TRUE(errors.Contains(dir / "prefs.db.damaged-1"));
}

// A file written before the row check reads as it was and gains the check as it is written.
TEST(PrefsStore, AFileWithoutRowChecksIsReadAndUpgraded) {
    TempFolder dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
    // Builds the table by hand without a check column. In it, type 1 marks an integer and type 3 a
    // text kept as a blob, which the store must read through GetInt and GetString.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                           "INSERT INTO prefs VALUES('level', 1, 12), ('name', 3, CAST('old' AS BLOB));",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ErrorLog errors;
    {
        PrefsStore store(dir.path());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("level"), 12);
        EXPECT_EQ(store.GetString("name"), "old");
        // Only "level" is written again. The reopened file then has to serve one row written by
        // the store and one that the test never set through it, both without an error.
        store.SetInt("level", 13);
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(dir.path());
    EXPECT_EQ(store.GetInt("level"), 13);
    EXPECT_EQ(store.GetString("name"), "old");
    EXPECT_EQ(errors.Count(), 0u) << (errors.Count() ? errors.Lines()[0] : "");
}
