// Log lines carry time and level; the file rotates by size; a repeating failure is logged
// at a falling rate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Log is global, so the fixture swaps in a fixed clock, silences the console and records what
// listeners hear, then undoes it in TearDown for the tests that follow.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // 2026-12-27 03:05:14.123 UTC
        Log::SetClock([] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(1798340714123));
        });
        // The process id keeps two runs on one machine apart. Tests within a run share the folder,
        // so it is emptied first: OpenFile counts bytes already in a file, and leftovers would
        // shift the rotation.
        dir_ = fs::temp_directory_path() / ("vex_log_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The lambda holds this, so TearDown has to remove the listener before the fixture goes
        // away.
        listener_ = Log::AddListener([this](LogLevel level, const std::string& text) {
            seen.push_back({level, text});
        });
    }
    void TearDown() override {
        Log::RemoveListener(listener_);
        Log::CloseFile();
        Log::SetClock(nullptr);
        Log::SetConsole(true);
        fs::remove_all(dir_);
    }
    // A file that does not exist gives an empty list rather than a failure, because the first
    // getline on the unopened stream already fails.
    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    struct Seen {
        LogLevel level;
        std::string text;
    };
    std::vector<Seen> seen;
    fs::path dir_;

private:
    int listener_ = 0;
};

TEST_F(LogTest, LinesCarryTheTimeAndTheLevel) {
    ASSERT_TRUE(Log::OpenFile(File("game.log")));
    Log::Info("started");
    Log::Warning("the persistent folder is read-only");
    Log::Error("boot failed");
    // Closed before it is read back, so the check does not depend on when lines reach the disk.
    Log::CloseFile();
    EXPECT_EQ(Lines(dir_ / "game.log"),
              (std::vector<std::string>{"2026-12-27T03:05:14.123Z [info] started",
                                        "2026-12-27T03:05:14.123Z [warn] the persistent folder is read-only",
                                        "2026-12-27T03:05:14.123Z [error] boot failed"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].level, LogLevel::Warning);
    EXPECT_EQ(seen[1].text, "the persistent folder is read-only") << "listeners get the bare text";
}

TEST_F(LogTest, TimesBeforeAndAfterASecondBoundary) {
    using std::chrono::milliseconds;
    using std::chrono::system_clock;
    EXPECT_EQ(Log::FormatTime(system_clock::time_point(milliseconds(0))), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(Log::FormatTime(system_clock::time_point(milliseconds(999))), "1970-01-01T00:00:00.999Z");
    // Times before the epoch must round down to the earlier second: -1 ms is second -1 plus 999
    // ms. Truncating toward zero would give second 0 and a negative remainder.
    EXPECT_EQ(Log::FormatTime(system_clock::time_point(milliseconds(-1))), "1969-12-31T23:59:59.999Z");
}

TEST_F(LogTest, TheFileRotatesBySizeAndKeepsAFewOlderFiles) {
    const std::string line = "0123456789";  // 41 bytes with time, level and newline
    // 24 characters of time and a space, "[info] ", the 10 digits and the newline: 25 + 7 + 10 + 1
    // = 43 bytes, so three lines make a limit of 129.
    const uint64_t lineBytes = 25 + 7 + line.size() + 1;
    ASSERT_TRUE(Log::OpenFile(File("game.log"), lineBytes * 3, 2));
    for (int i = 0; i < 14; ++i) Log::Info(line);
    Log::CloseFile();
    // 14 lines of 3 per file: the two newest full files are kept, the rest went.
    EXPECT_EQ(Lines(dir_ / "game.log").size(), 2u);
    EXPECT_EQ(Lines(dir_ / "game.log.1").size(), 3u);
    EXPECT_EQ(Lines(dir_ / "game.log.2").size(), 3u);
    EXPECT_FALSE(fs::exists(dir_ / "game.log.3"));
    for (const char* name : {"game.log", "game.log.1", "game.log.2"}) {
        // A file may reach the limit exactly; rotation comes before the line that would pass it.
        EXPECT_LE(fs::file_size(dir_ / name), lineBytes * 3) << name;
    }
}

TEST_F(LogTest, ReopeningCountsWhatTheFileAlreadyHolds) {
    const uint64_t lineBytes = 25 + 7 + 1 + 1;
    ASSERT_TRUE(Log::OpenFile(File("game.log"), lineBytes * 2, 1));
    Log::Info("a");
    Log::CloseFile();
    // The file already holds 34 of its 68 bytes, so "b" fills it and "c" rotates. Counting from
    // zero here would leave all three lines in game.log.
    ASSERT_TRUE(Log::OpenFile(File("game.log"), lineBytes * 2, 1));
    Log::Info("b");
    Log::Info("c");  // the third line does not fit: rotation
    Log::CloseFile();
    EXPECT_EQ(Lines(dir_ / "game.log").size(), 1u);
    EXPECT_EQ(Lines(dir_ / "game.log.1").size(), 2u);
}

TEST_F(LogTest, AFileThatCannotBeOpenedIsRefusedAndTheConsoleGoesOn) {
    // OpenFile does not create the parent folder; it returns false, and later lines still reach
    // the listeners.
    EXPECT_FALSE(Log::OpenFile(File("missing-folder/game.log")));
    Log::Error("still heard");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "still heard");
}

TEST_F(LogTest, ARepeatingFailureIsLoggedAtAFallingRate) {
    // The argument caps the gap between logged failures: the gap doubles up to 8, then every
    // eighth failure is logged.
    LogBackoff backoff(8);
    std::vector<int> logged;
    for (int i = 1; i <= 40; ++i) {
        // Fail returns true just when it wrote a line, which is why logged and seen must have the
        // same length.
        if (backoff.Fail("time server did not answer")) logged.push_back(i);
    }
    EXPECT_EQ(logged, (std::vector<int>{1, 2, 4, 8, 16, 24, 32, 40}));
    ASSERT_EQ(seen.size(), logged.size());
    EXPECT_EQ(seen[0].text, "time server did not answer");
    EXPECT_EQ(seen[1].text, "time server did not answer (2 times in a row)");
    EXPECT_EQ(seen[0].level, LogLevel::Error);
    // Recover hands back the length of the run, unlogged failures included, and resets it, so a
    // second call gives 0.
    EXPECT_EQ(backoff.Recover(), 40);
    EXPECT_EQ(backoff.Recover(), 0);
    // After a recovery the next failure is news again.
    EXPECT_TRUE(backoff.Fail("time server did not answer"));
    EXPECT_EQ(seen.back().text, "time server did not answer");
}

TEST_F(LogTest, BackoffAtWarningLevel) {
    LogBackoff backoff(64, LogLevel::Warning);
    backoff.Fail("offline");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].level, LogLevel::Warning);
}

}  // namespace

// A line of outside text is cut with the count of bytes left out, so one value can neither
// flood the console nor outgrow the file's rotation.
TEST_F(LogTest, LongLinesAndQuotedValuesAreCutWithTheCountLeftOut) {
    ASSERT_TRUE(Log::OpenFile(File("cut.log"), 64 * 1024, 1));
    const std::string huge(3 * 1024 * 1024, 'v');
    Log::Error("collect_data " + huge);
    Log::Info("after");
    ASSERT_EQ(seen.size(), 2u);
    // The 40 spare bytes cover the note on the cut: with a seven-digit count it takes 25.
    EXPECT_LE(seen[0].text.size(), Log::kMaxLineBytes + 40);
    const size_t kept = Log::kMaxLineBytes;
    // 13 is the length of "collect_data ", so the count covers the whole message and not just the
    // value.
    EXPECT_NE(seen[0].text.find(" ... (" + std::to_string(13 + huge.size() - kept) + " more bytes)"),
              std::string::npos);
    Log::CloseFile();
    auto lines = Lines(dir_ / "cut.log");
    // Finding both lines in one file shows that the cut line caused no rotation.
    ASSERT_EQ(lines.size(), 2u) << "the cut line fits the rotation's limit";
    EXPECT_LE(fs::file_size(dir_ / "cut.log"), 64u * 1024);

    struct Case {
        std::string value;
        std::string quoted;
    };
    const std::string k256(256, 'k');
    // The longest value quoted whole has 256 bytes. The last row has 255 + 2 + 1 = 258; a cut at
    // 256 would land inside the two-byte character, so 255 are kept and 3 counted.
    const Case cases[] = {
        {"", "\"\""},
        {"short", "\"short\""},
        {k256, "\"" + k256 + "\""},
        {k256 + "x", "\"" + k256 + " ... (1 more bytes)\""},
        // A character is never split: the 2-byte one at the cut goes whole to the count.
        {std::string(255, 'k') + "\xC3\xA9" + "z", "\"" + std::string(255, 'k') + " ... (3 more bytes)\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Quote(c.value), c.quoted) << c.value.size();
}
