/*
 * Plays levels in child processes and gathers their result lines over pipes, all from one loop.
 * RunPlays cuts the levels with SplitLevels, gives each Worker a share, then waits in poll: bytes
 * read become lines, and the end of a pipe leads to waitpid, the check of the exit status,
 * CollectPlays and the start of the worker's next range. The first failure stops the children
 * still running and returns no plays at all. MakeDataOverlay builds a folder that can serve as
 * RunOptions::dataDir, and TempFolder holds such folders as well as the children's logs.
 */
#include "tools/level-report/Runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/platform/Files.h"

extern char** environ;

namespace levelreport {
namespace fs = std::filesystem;

// With levels 1 to 10 and 2 jobs, parts is 4 and the shares take 3, 2, 2, 1, 1 and 1 levels: 10
// left gives (10 + 3) / 4 = 3, then 7 left gives 2. No levels give no shares, and a job count
// below 1 counts as 1.
std::vector<std::vector<LevelRange>> SplitLevels(std::vector<int> levels, int jobs) {
    // The merging below needs ascending, distinct levels: a repeated level would fail the last + 1
    // test and open a second range, so it would be played twice.
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    std::vector<std::vector<LevelRange>> shares;
    const size_t n = levels.size();
    const size_t parts = 2 * static_cast<size_t>(std::max(1, jobs));
    for (size_t next = 0; next < n;) {
        // A share of what is left over twice the job count: large shares first, while there
        // is plenty left, then smaller ones, down to single levels at the end.
        const size_t size = std::max<size_t>(1, (n - next + parts - 1) / parts);
        std::vector<LevelRange> share;
        // Rounding up keeps size between 1 and the number of levels left, so k stays below n.
        for (size_t k = next; k < next + size; ++k) {
            // Levels 3, 4, 5 and 8 in one share become 3-5 and 8-8: a gap opens a new range
            // because a process is given a single A-B.
            if (!share.empty() && share.back().last + 1 == levels[k])
                share.back().last = levels[k];
            else
                share.push_back({levels[k], levels[k]});
        }
        next += size;
        shares.push_back(std::move(share));
    }
    return shares;
}

// Lines may come in any order, and blank ones are skipped. The plays gather in a local list first,
// so a failure leaves `out` as it was.
bool CollectPlays(const std::vector<std::string>& lines, const LevelRange& range, int plays, std::vector<Play>& out,
                  std::string& error) {
    std::set<std::pair<int, int>> seen;
    std::vector<Play> got;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        auto play = ParseResultLine(line, error);
        if (!play) return false;
        if (play->level < range.first || play->level > range.last || play->seed < 1 || play->seed > plays) {
            error = "a result for level " + std::to_string(play->level) + " seed " + std::to_string(play->seed) +
                    " that was not asked for";
            return false;
        }
        if (!seen.insert({play->level, play->seed}).second) {
            error = "two results for level " + std::to_string(play->level) + " seed " + std::to_string(play->seed);
            return false;
        }
        got.push_back(*play);
    }
    // Strays and repeats are already refused above, so what can still be wrong is a gap. The first
    // missing pair, in level and then seed order, is the one named.
    for (int level = range.first; level <= range.last; ++level) {
        for (int seed = 1; seed <= plays; ++seed) {
            if (!seen.count({level, seed})) {
                error = "no result line for level " + std::to_string(level) + " seed " + std::to_string(seed);
                return false;
            }
        }
    }
    out.insert(out.end(), got.begin(), got.end());
    return true;
}

namespace {

std::string RangeText(const LevelRange& r) {
    return r.first == r.last ? std::to_string(r.first) : std::to_string(r.first) + "-" + std::to_string(r.last);
}

// The last few lines of a process's log, for the error that reports it.
std::string LogTail(const std::string& path) {
    auto text = engine::Files::ReadText(path);
    if (!text || text->empty()) return "";
    // Walks back from the end and stops at the sixth newline that has text after it, so up to six
    // lines remain. The newline that ends the text is not counted; with fewer lines the walk
    // reaches 0 and the whole log is returned.
    size_t start = text->size();
    for (int lines = 0; start > 0 && lines < 6;) {
        --start;
        if ((*text)[start] == '\n' && start + 1 < text->size()) ++lines;
    }
    return "\n  its last log lines:\n" + text->substr(start == 0 ? 0 : start + 1);
}

// One slot of the job count: the ranges of the share it holds run one process after the
// other, and it takes the next share when its own is done.
struct Worker {
    // A worker with an open fd has a process running. Between processes both fd and pid are -1,
    // and once current reaches ranges.size() with the queue empty the worker stays idle.
    std::vector<LevelRange> ranges;
    size_t current = 0;
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes after the last newline
    std::vector<std::string> lines;
    std::string logPath;
};

// Starts one process for the worker's current range, with stdout on a new pipe and stderr in the
// worker's log, which is truncated each time. On success the worker owns the pid and the read end;
// on failure both pipe ends are closed and the worker is unchanged.
bool Start(Worker& w, const RunOptions& o, char** envp, std::string& error) {
    const LevelRange& r = w.ranges[w.current];
    int pipeFds[2];
    // Close-on-exec keeps these descriptors out of the other bots. A copy of the write end held by
    // another process would delay this pipe's end of file until that process ended too. The dup2
    // onto stdout below gives the child a copy without the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("no pipe for the bot: ") + std::strerror(errno);
        return false;
    }
    const std::string levels = RangeText(r), seeds = "1-" + std::to_string(o.plays);
    std::vector<std::string> args = {o.app, "--headless", "--autoplay", "--level", levels, "--seeds", seeds};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change until the spawn is done.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, w.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, o.app.c_str(), &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or read would never report the end of the output.
    close(pipeFds[1]);
    // posix_spawn returns the error number itself, so rc goes to strerror rather than errno.
    if (rc != 0) {
        close(pipeFds[0]);
        error = "cannot start " + o.app + ": " + std::strerror(rc);
        return false;
    }
    w.pid = pid;
    w.fd = pipeFds[0];
    // Output of the previous range must not be checked against the new one.
    w.pending.clear();
    w.lines.clear();
    return true;
}

// Waits for each child after signalling it, so none is left as a zombie. Workers whose process was
// already reaped have pid -1 and are passed over.
void StopAll(std::vector<Worker>& workers) {
    for (Worker& w : workers) {
        if (w.fd >= 0) close(w.fd), w.fd = -1;
        if (w.pid > 0) {
            kill(w.pid, SIGTERM);
            int status = 0;
            waitpid(w.pid, &status, 0);
            w.pid = -1;
        }
    }
}

}  // namespace

std::optional<std::vector<Play>> RunPlays(const RunOptions& o, std::string& error) {
    if (o.plays < 1) {
        error = "--plays must be 1 or more";
        return std::nullopt;
    }
    if (access(o.app.c_str(), X_OK) != 0) {
        error = "no bot executable at " + o.app + " (build vexmarrow, or give --app PATH)";
        return std::nullopt;
    }
    // The logs vanish when this function returns, which is why LogTail copies their last lines
    // into the error text.
    TempFolder logs("level-report-logs");
    if (!logs.ok()) {
        error = "no temporary folder for the bot's logs";
        return std::nullopt;
    }

    // The environment of this process with the data folder set.
    std::vector<std::string> env;
    // An inherited setting is dropped (13 is the length of the prefix), so the children see a
    // single VEX_DATA_DIR.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "VEX_DATA_DIR=", 13) != 0) env.emplace_back(*e);
    env.push_back("VEX_DATA_DIR=" + o.dataDir);
    std::vector<char*> envp;
    // Pointers are taken only once env is complete, since a growing vector may move its strings.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Levels differ several times over in what a play costs, so equal shares, one per job,
    // would leave all but the slowest job idle at the end: shares are handed out as processes
    // end, each smaller than the one before, so the last ones to end are short. A run of
    // levels in a share is one process, so that the start of a process (its libraries, its
    // first boot) stays small next to its plays.
    const size_t levelCount = std::set<int>(o.levels.begin(), o.levels.end()).size();
    const size_t jobs = static_cast<size_t>(std::max(1, o.jobs));
    std::deque<std::vector<LevelRange>> queue;
    for (auto& share : SplitLevels(o.levels, static_cast<int>(jobs))) queue.push_back(std::move(share));
    std::vector<Worker> workers;
    // There are never more workers than shares: 3 levels with 8 jobs make 3 workers. The vector
    // must not grow after this loop, because the poll loop keeps pointers into it.
    while (workers.size() < jobs && !queue.empty()) {
        Worker w;
        w.ranges = std::move(queue.front());
        queue.pop_front();
        w.logPath = logs.path() + "/bot-" + std::to_string(workers.size()) + ".log";
        workers.push_back(std::move(w));
    }
    const size_t total = levelCount * static_cast<size_t>(o.plays);
    size_t done = 0, shownTenth = 0;
    std::vector<Play> plays;

    // Once a process may be running, each failing return goes through here, so no child outlives
    // the call.
    auto fail = [&](const std::string& why) {
        error = why;
        StopAll(workers);
        return std::nullopt;
    };
    for (Worker& w : workers)
        if (!Start(w, o, envp.data(), error)) return fail(error);

    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : workers) {
            if (w.fd < 0) continue;
            fds.push_back({w.fd, POLLIN, 0});
            owners.push_back(&w);
        }
        // A worker goes idle only when the queue is empty, so no open pipe means that every share
        // is done.
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return fail(std::string("poll: ") + std::strerror(errno));
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // A hangup without data also sets revents; read then returns 0 and the end is handled
            // below. Data beyond one buffer is reported again by the next poll.
            if (fds[i].revents == 0) continue;
            Worker& w = *owners[i];
            char buf[8192];
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                w.pending.append(buf, static_cast<size_t>(n));
                // A line can be split between reads: "ab\ncd" yields the line "ab" and leaves "cd"
                // pending until the rest arrives.
                for (size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
                    w.lines.push_back(w.pending.substr(0, nl));
                    w.pending.erase(0, nl + 1);
                    ++done;
                }
                continue;
            }
            // End of the process's output: it has finished (or died).
            close(w.fd);
            w.fd = -1;
            // A last line without a newline still counts as a result line.
            if (!w.pending.empty()) w.lines.push_back(w.pending), w.pending.clear();
            int status = 0;
            waitpid(w.pid, &status, 0);
            // Cleared before any failure below, so that StopAll does not signal or wait for a pid
            // that is already reaped.
            w.pid = -1;
            const LevelRange range = w.ranges[w.current];
            const std::string what = "the bot for level " + RangeText(range);
            // Status 3 says a play hung and 4 that a level was refused: their lines say so too
            // and the verdicts report them.
            const bool exitedWell = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3 ||
                                                          WEXITSTATUS(status) == 4);
            if (!exitedWell) {
                const std::string how = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                        : WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                                              : "ended abnormally";
                return fail(what + " " + how + LogTail(w.logPath));
            }
            std::string why;
            if (!CollectPlays(w.lines, range, o.plays, plays, why)) return fail(what + ": " + why + LogTail(w.logPath));
            // The next share is taken only after the last range of this one. With ranges 3-5 and
            // 8-8, current goes to 1 and 8-8 starts; after that it reaches 2 and the queue is
            // asked.
            if (++w.current >= w.ranges.size() && !queue.empty()) {
                w.ranges = std::move(queue.front());
                queue.pop_front();
                w.current = 0;
            }
            if (w.current < w.ranges.size() && !Start(w, o, envp.data(), error)) return fail(error);
        }
        // Prints when a new tenth is reached: of 200 plays, 39 done gives 1 and 40 gives 2.
        // Several tenths passed in one round print one line.
        if (o.progress && total > 0 && done * 10 / total > shownTenth) {
            shownTenth = done * 10 / total;
            std::fprintf(stderr, "level-report: %zu of %zu plays\n", done, total);
        }
    }
    // The plays stand in the order in which the processes ended, not in level order.
    return plays;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place. On failure path_ stays empty, which is what ok() tests.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // remove_all deletes symbolic links without following them, so clearing an overlay leaves the
    // linked data alone. The error code overload keeps filesystem errors from throwing out of the
    // destructor.
    fs::remove_all(path_, ec);
}

bool MakeDataOverlay(const std::string& dataDir, const std::string& tablesDir, const std::string* levelDataText,
                     const std::string& folder, std::string& error) {
    std::error_code ec;
    // Link targets are stored as written, and a relative one would be resolved from the overlay
    // folder, so the paths are made absolute first.
    const fs::path data = fs::absolute(dataDir, ec), out = folder;
    if (!fs::is_directory(data / "table", ec)) {
        error = "no table folder in the data folder " + dataDir;
        return false;
    }
    const fs::path tables = tablesDir.empty() ? data / "table" : fs::absolute(tablesDir, ec);
    // Both tables must exist before anything is created, LevelData even when its text is supplied
    // by the caller.
    for (const char* name : {"LevelData", "MapData"}) {
        if (!fs::is_regular_file(tables / name, ec)) {
            error = "no " + std::string(name) + " in " + tables.string();
            return false;
        }
    }
    // Links to everything but the table folder, which is rebuilt one file at a time.
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        if (entry.path().filename() == "table") continue;
        fs::create_directory_symlink(entry.path(), out / entry.path().filename(), ec);
        if (ec) break;
    }
    if (!ec) fs::create_directory(out / "table", ec);
    for (const auto& entry : fs::directory_iterator(data / "table", ec)) {
        if (ec) break;
        const std::string name = entry.path().filename().string();
        // Left for the steps below: a link made here would already hold the name, and
        // create_symlink fails on an existing one.
        if (name == "LevelData" || name == "MapData") continue;
        fs::create_symlink(entry.path(), out / "table" / name, ec);
        if (ec) break;
    }
    if (!ec) fs::create_symlink(tables / "MapData", out / "table" / "MapData", ec);
    if (!ec && !levelDataText) fs::create_symlink(tables / "LevelData", out / "table" / "LevelData", ec);
    if (ec) {
        error = "cannot make the data folder " + folder + ": " + ec.message();
        return false;
    }
    // No link of this name was made in this case, so the text becomes a file of the overlay itself
    // and the table in `tables` keeps its content.
    if (levelDataText && !engine::Files::WriteText((out / "table" / "LevelData").string(), *levelDataText)) {
        error = "cannot write " + (out / "table" / "LevelData").string();
        return false;
    }
    return true;
}

}  // namespace levelreport
