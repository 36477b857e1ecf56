// Every file of a played home damaged in turn: either the progress is kept, or exactly one
// error says that saved progress could not be read and where the damaged file is kept; the
// device id, the reward login, survives the loss of either of its copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/Device.h"
#include "engine/platform/EncryptedPrefs.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"

using engine::EncryptedPrefs;
using engine::PlayerPrefs;
using platform_test::ErrorLog;
using platform_test::TempFolder;
namespace fs = std::filesystem;

namespace {

struct HomeProgress {
    int level = 0;
    int coins = 0;
    std::string scores;
    int firstPlay = -1;
    std::string lastLogin;
    std::string deviceId;
    bool operator==(const HomeProgress&) const = default;
};

// The device id is read once per folder and run; a start on another folder first makes
// the next read of this one go to its files, as a new run would.
void ForgetDeviceId() {
    static TempFolder elsewhere;
    engine::Paths::SetPersistentDataPath(elsewhere.path());
    PlayerPrefs::Close();
    engine::Device::UniqueDeviceId();
    PlayerPrefs::Close();
}

HomeProgress ReadHome(const std::string& home) {
    ForgetDeviceId();
    engine::Paths::SetPersistentDataPath(home);
    PlayerPrefs::Close();
    HomeProgress p;
    p.level = EncryptedPrefs::GetInt("LocalGid", 1);
    p.coins = EncryptedPrefs::GetInt("CCC", 0);
    p.scores = EncryptedPrefs::GetString("LvS", "[0]");
    p.firstPlay = PlayerPrefs::GetInt("FirstPlay", 1);
    p.lastLogin = PlayerPrefs::GetString("LastLoginDateTime");
    p.deviceId = engine::Device::UniqueDeviceId();
    PlayerPrefs::Close();
    return p;
}

void PlayHome(const std::string& home) {
    engine::Paths::SetPersistentDataPath(home);
    PlayerPrefs::Close();
    EncryptedPrefs::SetInt("LocalGid", 17);
    EncryptedPrefs::SetInt("CCC", 250);
    EncryptedPrefs::SetString("LvS", "[100,200,300]");
    PlayerPrefs::SetInt("FirstPlay", 0);
    PlayerPrefs::SetString("LastLoginDateTime", "2026-01-02 03:04:05");
    engine::Device::UniqueDeviceId();
    PlayerPrefs::Save();
    PlayerPrefs::Close();
}

using Bytes = std::vector<uint8_t>;

// Eight bytes spread over one half of the file, inverted.
Bytes FlipHalf(Bytes b, int half) {
    const size_t start = half == 0 ? 0 : b.size() / 2;
    const size_t size = half == 0 ? b.size() / 2 : b.size() - b.size() / 2;
    const size_t step = std::max<size_t>(1, size / 8);
    for (size_t i = start; i < start + size; i += step) b[i] ^= 0xFF;
    return b;
}

class DamagedHomeTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = engine::Paths::PersistentDataPath(); }
    void TearDown() override {
        PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath(previous_);
    }
    std::string previous_;
};

}  // namespace

TEST_F(DamagedHomeTest, EveryFileDamagedInTurnKeepsProgressOrSaysWhereItWasKept) {
    TempFolder played;
    PlayHome(played.path());
    const HomeProgress saved = ReadHome(played.path());
    ASSERT_EQ(saved.level, 17);
    ASSERT_EQ(saved.firstPlay, 0);
    ASSERT_EQ(saved.deviceId.size(), 36u);
    std::vector<std::string> files;
    for (const auto& name : engine::Files::List(played.path())) files.push_back(name);
    for (const char* name : {"prefs.db", "prefs.key", "device.id"})
        ASSERT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;

    struct Damage {
        const char* name;
        std::function<std::optional<Bytes>(const Bytes&)> apply;
    };
    const Damage damages[] = {
        {"first half flipped", [](const Bytes& b) { return FlipHalf(b, 0); }},
        {"second half flipped", [](const Bytes& b) { return FlipHalf(b, 1); }},
        {"truncated to half", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + b.size() / 2); }},
        {"truncated to 64 bytes", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + std::min<size_t>(64, b.size())); }},
        {"emptied", [](const Bytes&) { return Bytes(); }},
    };
    int lost = 0;
    for (const auto& file : files) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(file + " " + damage.name);
            TempFolder home;
            for (const auto& name : files) fs::copy_file(played / name, home / name);
            const Bytes before = engine::Files::ReadBytes(home / file).value();
            const std::optional<Bytes> after = damage.apply(before);
            ASSERT_TRUE(engine::Files::WriteBytes(home / file, *after));

            ErrorLog errors;
            const HomeProgress read = ReadHome(home.path());
            EXPECT_EQ(read.deviceId, saved.deviceId) << "the reward login survives";
            if (read == saved) {
                EXPECT_LE(errors.Count(), 1u);
                continue;
            }
            ++lost;
            ASSERT_EQ(errors.Count(), 1u) << (errors.Count() ? errors.Lines()[0] : "no line");
            const std::string line = errors.Lines()[0];
            EXPECT_NE(line.find("saved progress could not be read"), std::string::npos) << line;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(line, m, std::regex(std::string(home.path()) + "/[A-Za-z.]+\\.damaged-[0-9]+")))
                << line;
            EXPECT_EQ(engine::Files::ReadBytes(m.str()).value_or(Bytes{1}), *after) << "kept as it was";

            // The next start goes on from the new store without a word.
            errors.Clear();
            EXPECT_EQ(ReadHome(home.path()).deviceId, saved.deviceId);
            EXPECT_EQ(errors.Count(), 0u) << (errors.Count() ? errors.Lines()[0] : "");
        }
    }
    EXPECT_GT(lost, 0) << "some damage cannot be repaired";
}

// A lost device.id is made again from its copy, with a warning; a lost copy from the file.
TEST_F(DamagedHomeTest, ADeletedDeviceIdIsRestoredFromItsCopy) {
    TempFolder home;
    PlayHome(home.path());
    const HomeProgress saved = ReadHome(home.path());
    ASSERT_TRUE(engine::Files::Delete(home / "device.id"));
    ErrorLog errors;
    ErrorLog warnings(engine::LogLevel::Warning);
    EXPECT_EQ(ReadHome(home.path()), saved);
    EXPECT_EQ(errors.Count(), 0u);
    EXPECT_EQ(warnings.Count(), 1u);
    EXPECT_EQ(engine::Files::ReadText(home / "device.id").value_or(""), saved.deviceId);
}

TEST_F(DamagedHomeTest, TheDeviceIdSurvivesTheLossOfEitherCopy) {
    TempFolder home;
    PlayHome(home.path());
    const std::string id = ReadHome(home.path()).deviceId;
    // The encrypted copy goes with the key file; the file restores it.
    ASSERT_TRUE(engine::Files::Delete(home / "prefs.key"));
    EXPECT_EQ(ReadHome(home.path()).deviceId, id);
    // Now the file goes, cut as a torn write would leave it; the copy made again restores it.
    const std::string cut = id.substr(0, 18);
    ASSERT_TRUE(engine::Files::WriteText(home / "device.id", cut));
    {
        ErrorLog errors;
        EXPECT_EQ(ReadHome(home.path()).deviceId, id);
        ASSERT_EQ(errors.Count(), 1u);
        EXPECT_TRUE(errors.Contains(home / "device.id.damaged-1")) << errors.Lines()[0];
        EXPECT_TRUE(errors.Contains("restored from its copy")) << errors.Lines()[0];
    }
    EXPECT_EQ(engine::Files::ReadText(home / "device.id").value_or(""), id);
    EXPECT_EQ(engine::Files::ReadText(home / "device.id.damaged-1").value_or(""), cut);
}

// Only the exact form the game writes is an id.
TEST_F(DamagedHomeTest, OnlyTheExactFormOfAnIdIsTaken) {
    const std::string good = "e2950859-0e38-42c8-9f3a-5b1d7c6e4a20";
    const std::string bad[] = {
        "e2950859-0e38-42c8",                    // cut
        "E2950859-0E38-42C8-9F3A-5B1D7C6E4A20",  // not the case written
        "e2950859-0e38-42c8-9f3a-5b1d7c6e4a2",   // one short
        "e2950859-0e38-42c8-9f3a-5b1d7c6e4a200", // one long
        "e2950859x0e38-42c8-9f3a-5b1d7c6e4a20",  // a dash replaced
        "e2950859-0e38-52c8-9f3a-5b1d7c6e4a20",  // not version 4
        "e2950859-0e38-42c8-7f3a-5b1d7c6e4a20",  // not the variant written
        "deadbeef",
    };
    {
        TempFolder home;
        ASSERT_TRUE(engine::Files::WriteText(home / "device.id", good));
        ErrorLog errors;
        EXPECT_EQ(ReadHome(home.path()).deviceId, good);
        EXPECT_EQ(errors.Count(), 0u);
    }
    for (const auto& id : bad) {
        SCOPED_TRACE(id);
        TempFolder home;
        ASSERT_TRUE(engine::Files::WriteText(home / "device.id", id));
        ErrorLog errors;
        const std::string made = ReadHome(home.path()).deviceId;
        EXPECT_NE(made, id);
        EXPECT_EQ(made.size(), 36u);
        EXPECT_EQ(errors.Count(), 1u);
        EXPECT_EQ(engine::Files::ReadText(home / "device.id.damaged-1").value_or(""), id);
    }
}
