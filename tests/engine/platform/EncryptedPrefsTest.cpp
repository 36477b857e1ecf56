/*
 * Checks the encrypted layer over the plain preferences. An EncryptedStore is built on a
 * PrefsStore and a folder: it takes its keys from prefs.key there, creating the file if needed,
 * and keeps entries in the plain store under hashed names with enciphered text as values. The
 * tests therefore often look at the same entry from both sides, through the encrypted store and
 * directly through the plain one. Damaged values read as missing and a damaged key file is set
 * aside, both with a logged error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "PlatformTestSupport.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Rc4.h"

using engine::EncryptedStore;
using engine::PrefsStore;
using platform_test::ErrorLog;
using platform_test::TempFolder;

TEST(EncryptedStore, TypedValuesRoundTripAcrossReopen) {
    TempFolder dir;
    {
        // The inner scope destroys both stores, so the reads below must come from the files and
        // not from memory.
        PrefsStore plain(dir.path());
        EncryptedStore store(plain, dir.path());
        store.SetInt("CCC", 1234);
        store.SetInt("neg", -5);
        store.SetFloat("f", 0.75f);
        store.SetString("wx_refresh_token", "t\xE2\x82\xAC");
        store.SetString("empty", "");
        store.SetBool("IsDoneMessage", true);
        ASSERT_TRUE(store.Save());
    }
    PrefsStore plain(dir.path());
    EncryptedStore store(plain, dir.path());
    EXPECT_EQ(store.GetInt("CCC"), 1234);
    EXPECT_EQ(store.GetInt("neg"), -5);
    EXPECT_EQ(store.GetFloat("f"), 0.75f);
    EXPECT_EQ(store.GetString("wx_refresh_token"), "t\xE2\x82\xAC");
    EXPECT_TRUE(store.HasKey("empty"));
    // An empty string is a stored value, so the default is not used.
    EXPECT_EQ(store.GetString("empty", "d"), "");
    EXPECT_TRUE(store.GetBool("IsDoneMessage"));
    EXPECT_FALSE(store.HasKey("LocalGid"));
    EXPECT_EQ(store.GetInt("LocalGid", 1), 1);
}

TEST(EncryptedStore, AnotherTypeReplacesAndOldTypeReadsTheDefault) {
    TempFolder dir;
    PrefsStore plain(dir.path());
    EncryptedStore store(plain, dir.path());
    store.SetInt("k", 3);
    store.SetString("k", "three");
    // A key holds one value of one type. After the string is written the integer is gone, and
    // reading it gives the caller's default instead of 3.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "three");
    store.SetFloat("k", 3.5f);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.GetFloat("k"), 3.5f);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
}

TEST(EncryptedStore, KeysAreHashedAndValuesNeverInTheClear) {
    TempFolder dir;
    PrefsStore plain(dir.path());
    EncryptedStore store(plain, dir.path());
    store.SetString("LvS", "secret-score-98765");
    store.SetInt("CCC", 98765);
    std::string hashed = store.HashedKey("LvS");
    // 32 bytes written as 64 hex digits.
    EXPECT_EQ(hashed.size(), 64u);
    EXPECT_TRUE(engine::HexDecode(hashed).has_value());
    EXPECT_FALSE(plain.HasKey("LvS"));
    EXPECT_EQ(plain.TypeOf(hashed), PrefsStore::Type::String);
    EXPECT_EQ(plain.GetString(hashed).find("secret"), std::string::npos);
    ASSERT_TRUE(store.Save());
    auto file = engine::Files::ReadBytes(dir / "prefs.db");
    ASSERT_TRUE(file);
    std::string raw(file->begin(), file->end());
    // SQLite may still hold saved pages in its write-ahead log, so that file is searched too. It
    // may also be absent, which is no failure.
    auto wal = engine::Files::ReadBytes(dir / "prefs.db-wal");
    if (wal) raw.append(wal->begin(), wal->end());
    EXPECT_EQ(raw.find("secret-score"), std::string::npos);
    EXPECT_EQ(raw.find("LvS"), std::string::npos);
    // The same value written twice is enciphered differently (a fresh nonce per write).
    std::string first = plain.GetString(store.HashedKey("CCC"));
    store.SetInt("CCC", 98765);
    EXPECT_NE(plain.GetString(store.HashedKey("CCC")), first);
    EXPECT_EQ(store.GetInt("CCC"), 98765);
}

TEST(EncryptedStore, TamperedOrMovedValuesReadAsMissingAndAreLogged) {
    TempFolder dir;
    PrefsStore plain(dir.path());
    EncryptedStore store(plain, dir.path());
    store.SetInt("CCC", 500);
    store.SetInt("AllClearedLevel", 40);
    const std::string coins = store.HashedKey("CCC");
    // Kept so that the entry can be damaged in several ways and put back at the end.
    const std::string good = plain.GetString(coins);

    struct Case {
        const char* what;
        std::string stored;
    };
    std::string flipped = good;
    flipped[30] = flipped[30] == 'A' ? 'B' : 'A';
    // Cutting two digits removes one whole byte, so the rest is still valid hex and has to be
    // refused for another reason. The last case is a genuine value written with the same keys,
    // which shows that a value is bound to the key it was stored under.
    const Case cases[] = {
        {"one flipped digit", flipped},
        {"truncated", good.substr(0, good.size() - 2)},
        {"not hex", "zz" + good.substr(2)},
        {"too short", "00"},
        {"the value of another key", plain.GetString(store.HashedKey("AllClearedLevel"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing through the plain store bypasses the encryption, as a change made to the file
        // itself would.
        plain.SetString(coins, c.stored);
        ErrorLog errors;
        EXPECT_EQ(store.GetInt("CCC", -1), -1);
        EXPECT_FALSE(store.HasKey("CCC"));
        // The message names the key in its readable form, not the hashed one.
        EXPECT_TRUE(errors.Contains("CCC"));
    }
    plain.SetInt(coins, 500);  // a plain int under the hashed key is no enciphered value
    ErrorLog errors;
    EXPECT_EQ(store.GetInt("CCC", -1), -1);
    EXPECT_GT(errors.Count(), 0u);
    // With the original text back the value reads again, so the failed reads did not disturb the
    // keys.
    plain.SetString(coins, good);
    EXPECT_EQ(store.GetInt("CCC"), 500);
}

TEST(EncryptedStore, KeyFileIsOwnerOnlyAndSharedByStoresOfTheFolder) {
    TempFolder dir;
    PrefsStore plain(dir.path());
    EncryptedStore a(plain, dir.path());
    ASSERT_TRUE(a.HasKeys());
    struct stat st {};
    ASSERT_EQ(::stat((dir / "prefs.key").c_str(), &st), 0);
    // The mask keeps only the permission bits: read and write for the owner, nothing for group and
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 96) << "two keys and their check";
    a.SetInt("x", 1);
    a.Save();
    EncryptedStore b(plain, dir.path());
    EXPECT_EQ(b.GetInt("x"), 1);
    EXPECT_EQ(b.HashedKey("x"), a.HashedKey("x"));
    // Another install (another key file) reads nothing of this one.
    TempFolder other;
    // The values still come from the first folder and only the key file differs, so the miss below
    // is due to the keys alone.
    EncryptedStore c(plain, other.path());
    ErrorLog errors;
    EXPECT_FALSE(c.HasKey("x"));
}

TEST(EncryptedStore, ADamagedKeyFileIsSetAsideAndReplaced) {
    TempFolder dir;
    // Five bytes fit neither the 96-byte form nor the 64-byte form without the check. The
    // temporary stream closes at the end of the statement, so the text is on disk before the store
    // opens.
    std::ofstream(dir / "prefs.key") << "short";
    // Has to exist before the store is built, since the constructor is what reads the key file.
    ErrorLog errors;
    PrefsStore plain(dir.path());
    EncryptedStore store(plain, dir.path());
    EXPECT_TRUE(store.HasKeys());
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_TRUE(errors.Contains("saved progress could not be read"));
    EXPECT_TRUE(errors.Contains(dir / "prefs.key.damaged-1"));
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.key"), 96u);
    EXPECT_EQ(engine::Files::ReadText(dir / "prefs.key.damaged-1").value_or(""), "short");
    store.SetString("s", "v");
    EXPECT_EQ(store.GetString("s"), "v");
}

TEST(EncryptedPrefs, FacadeWorksOverPlayerPrefsFolder) {
    TempFolder dir;
    engine::PlayerPrefs::Bind(dir.path());
    engine::EncryptedPrefs::SetInt("CCC", 77);
    engine::EncryptedPrefs::Save();
    // Closed first, so that the stores below read what was written to the folder.
    engine::PlayerPrefs::Close();
    PrefsStore plain(dir.path());
    EncryptedStore store(plain, dir.path());
    EXPECT_EQ(store.GetInt("CCC"), 77);
}

// A key file of the two keys alone, as written before the check existed, still opens the
// values saved with it, and is rewritten with the check.
TEST(EncryptedStore, AKeyFileWithoutTheCheckIsTakenAndRewritten) {
    TempFolder dir;
    {
        PrefsStore plain(dir.path());
        EncryptedStore store(plain, dir.path());
        store.SetInt("LocalGid", 17);
        ASSERT_TRUE(store.Save());
    }
    auto bytes = engine::Files::ReadBytes(dir / "prefs.key").value();
    ASSERT_EQ(bytes.size(), 96u);
    // Drops the 32 bytes of the check and keeps the two keys.
    bytes.resize(64);
    ASSERT_TRUE(engine::Files::WriteBytes(dir / "prefs.key", bytes, true));
    ErrorLog errors;
    PrefsStore plain(dir.path());
    EncryptedStore store(plain, dir.path());
    EXPECT_EQ(store.GetInt("LocalGid"), 17);
    EXPECT_EQ(errors.Count(), 0u);
    auto rewritten = engine::Files::ReadBytes(dir / "prefs.key").value();
    ASSERT_EQ(rewritten.size(), 96u);
    // Compares only the first 64 bytes, the length of the shortened file; the check after them is
    // not part of the comparison.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), rewritten.begin())) << "the same keys";
}
