/*
 * Checks that a player database which refuses writes leads to a clear message, at the start or at
 * the write itself. The start test runs a server in a child process without root's rights and
 * reads its answer through a pipe. The other tests open a real file, add triggers to it over a
 * second SQLite connection so that writes abort, and count the logged errors with ErrorLines. The
 * HTTP test then drops the triggers and expects login to work again.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <vector>

#include "tests/tools/RewardServerTestSupport.h"
#include "tools/reward-server/RewardStore.h"

namespace rstest {
namespace {

using rewardserver::RewardStore;

// What Start says for `dbPath` in a process that file permissions hold for: a child, which
// drops to "nobody" when the tests run as root (root may write any file). "started" when it
// started; nullopt when the child could not drop its rights.
std::optional<std::string> StartAsUnprivileged(const std::string& dbPath) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        // The group goes first: once the user is changed, the process may no longer change its
        // group. Exit code 3 becomes nullopt in the parent.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        RewardServer server({TestSettings(), dbPath, "127.0.0.1", {}, {}});
        std::string text = server.Start(0) == 0 ? server.Error() : "started";
        ssize_t ignored = write(out[1], text.data(), text.size());
        (void)ignored;
        // Ends the child without returning into the test runner and without running exit handlers
        // or flushing buffers copied from the parent.
        _exit(0);
    }
    // The parent must close its own writing end, or the read loop would not see the end of the
    // pipe after the child exits.
    close(out[1]);
    std::string text;
    char buf[512];
    // Reading comes before waitpid, because a child whose text filled the pipe would block in
    // write while the parent waited for it.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Covers a child killed by a signal as well as one that could not drop its rights; its text is
    // then not used.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

void MakeDatabase(const std::string& path) {
    std::string error;
    auto store = RewardStore::Open(path, error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->FindOrCreate("dev-1", 0, 1));
}

// A database the server cannot write used to open, and then every login failed with a bare
// 500. Now the start is refused with one line naming the file.
TEST(DatabaseFaultsTest, DatabaseThatCannotBeWrittenIsRefusedAtStart) {
    engine::Log::SetConsole(false);
    struct Case {
        const char* name;
        mode_t fileMode;  // 0: no file
        mode_t folderMode;
        const char* why;
    };
    const Case cases[] = {
        {"read-only file", 0444, 0755, "read-only"},
        {"writable file in a read-only folder (no journal)", 0666, 0555, "cannot be written"},
        {"new file in a read-only folder", 0, 0555, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::string db = (folder.Path() / "players.db").string();
        if (c.fileMode) {
            MakeDatabase(db);
            chmod(db.c_str(), c.fileMode);
        }
        // TempFolder's mkdtemp makes the folder with mode 0700, which an unprivileged child could
        // not enter, so the mode is set in each case. It comes after MakeDatabase, which needs to
        // create files in the folder.
        chmod(folder.Path().c_str(), c.folderMode);
        std::optional<std::string> error = StartAsUnprivileged(db);
        // Gives the owner write access back so that TempFolder can remove the contents, and does
        // it before the skip below can leave the function.
        chmod(folder.Path().c_str(), 0700);
        if (!error) {
            engine::Log::SetConsole(true);
            GTEST_SKIP() << "cannot run a process without root's rights here";
        }
        EXPECT_NE(*error, "started");
        EXPECT_NE(error->find(db), std::string::npos) << *error;
        EXPECT_NE(error->find(c.why), std::string::npos) << *error;
        EXPECT_EQ(error->find('\n'), std::string::npos) << "one line";
    }
    engine::Log::SetConsole(true);
}

// Collects the error lines of every thread while it lives.
class ErrorLines {
public:
    ErrorLines() {
        id_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            std::lock_guard lock(mutex_);
            if (level == engine::LogLevel::Error) lines_.push_back(text);
        });
    }
    // The listener holds this, so it is removed in the destructor's body, which runs before mutex_
    // and lines_ are destroyed.
    ~ErrorLines() { engine::Log::RemoveListener(id_); }
    size_t Count(std::string_view part) {
        std::lock_guard lock(mutex_);
        size_t n = 0;
        // The comparison adds 0 or 1, so a line counts once even if it holds the text twice.
        for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
        return n;
    }

private:
    int id_ = 0;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Runs the statements over a connection of its own, beside the one the store or server has open.
// The message is copied, then freed, and the connection closed before the last assertion, because
// a failing ASSERT returns at once.
void RunSql(const std::string& dbPath, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// RAISE(ABORT) undoes the statement and fails it with this text, which the tests look for in the
// log. Triggers are stored in the database itself, so they also act on a connection that was
// already open.
constexpr const char* kRefuseWrites = R"sql(
CREATE TRIGGER refuse_update BEFORE UPDATE ON players BEGIN SELECT RAISE(ABORT, 'the disk refused it'); END;
CREATE TRIGGER refuse_insert BEFORE INSERT ON players BEGIN SELECT RAISE(ABORT, 'the disk refused it'); END;
CREATE TRIGGER refuse_value BEFORE INSERT ON player_values BEGIN SELECT RAISE(ABORT, 'the disk refused it'); END;
)sql";

TEST(DatabaseFaultsTest, EveryFailedWriteIsLoggedWithSqlitesReason) {
    engine::Log::SetConsole(false);
    TempFolder folder;
    std::string db = (folder.Path() / "players.db").string();
    std::string error;
    auto store = RewardStore::Open(db, error);
    ASSERT_TRUE(store) << error;
    auto player = store->FindOrCreate("dev-1", 50, 1);
    ASSERT_TRUE(player);
    // The player has to exist before this, since the insert trigger would refuse it afterwards.
    RunSql(db, kRefuseWrites);

    ErrorLines log;
    const std::pair<const char*, std::function<bool()>> writes[] = {
        {"new player", [&] { return store->FindOrCreate("dev-2", 0, 1).has_value(); }},
        {"session", [&] { return store->BeginSession(player->playerId, "AAAA", 2); }},
        {"balance", [&] { return store->ChangeScore(player->playerId, 10).has_value(); }},
        {"player value", [&] { return store->SetValue(player->playerId, "k", "v"); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        // The log collects over all rounds, so the shared reason is compared with the count before
        // the write: the fourth round takes it from 3 to 4. The name in brackets differs per round
        // and must appear once.
        size_t before = log.Count("the disk refused it");
        EXPECT_FALSE(write());
        EXPECT_EQ(log.Count("the disk refused it"), before + 1);
        EXPECT_EQ(log.Count(std::string("(") + what + ")"), 1u);
    }
    // Nothing was half-written.
    EXPECT_EQ(store->FindById(player->playerId)->score, 50);
    EXPECT_EQ(store->FindById(player->playerId)->loginCount, 0);
    EXPECT_FALSE(store->FindByDevice("dev-2"));
    engine::Log::SetConsole(true);
}

class DatabaseFaultsServerTest : public RewardServerFixture {};

TEST_F(DatabaseFaultsServerTest, LoginThatCannotBeStoredIsAJsonErrorAndLogged) {
    // RunSql opens the database a second time, which needs a file: a ":memory:" database belongs
    // to the connection that made it.
    TempFolder folder;
    std::string db = (folder.Path() / "players.db").string();
    StartServer(TestSettings(), db);
    // Creates the player before the triggers exist, so the login that fails below is that of a
    // known device.
    json first = Login("dev-1");
    RunSql(db, kRefuseWrites);

    ErrorLines log;
    HttpReply r = Post("/login.php", LoginBody("dev-1"));
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(r.Result(), "error") << r.text;
    EXPECT_EQ(log.Count("the disk refused it"), 1u);

    // The server keeps running while the triggers go. The same playerId afterwards shows that the
    // failed login neither lost nor replaced the player.
    RunSql(db, "DROP TRIGGER refuse_update; DROP TRIGGER refuse_insert; DROP TRIGGER refuse_value;");
    json again = Login("dev-1");
    EXPECT_EQ(again["playerId"], first["playerId"]);
}

}  // namespace
}  // namespace rstest
