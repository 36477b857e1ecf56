// level-report: the bot's plays over many levels.
//   level-report report    [--plays N] [--jobs J] [--out DIR]  the table, the plot, the bands
//   level-report calibrate [--plays N] [--jobs J] [--out FILE] [--rounds R]  moves and stars
// Both take --app PATH (the vexmarrow to run), --data DIR (its data folder), --tables DIR
// (LevelData and MapData to play instead of the data folder's) and --levels A-B.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "tools/level-report/Calibrate.h"
#include "tools/level-report/LevelReport.h"
#include "tools/level-report/Runner.h"

namespace {
namespace fs = std::filesystem;
using namespace levelreport;

// The defaults quoted here repeat those in Options and the paths chosen in Prepare, Report and
// Calibrate, so a change to one needs a change to the other.
const char* const kUsage =
    "usage: level-report report    [--plays N] [--jobs J] [--out DIR] [options]\n"
    "       level-report calibrate [--plays N] [--jobs J] [--out FILE] [--rounds R] [--calibration F] [options]\n"
    "\n"
    "report     plays every level N times (default 20) over J bot processes (default 8) and\n"
    "           writes DIR/levels.txt and DIR/levels.png (default DIR build/level-report);\n"
    "           exits 1 when a band of the difficulty curve fails\n"
    "calibrate  adjusts each level's moves toward its band in up to R rounds (default 4) and\n"
    "           writes moves and star scores to FILE (default\n"
    "           tools/level-generator/calibration.json), with each level's goal percent:\n"
    "           raised for a level won in fewer than 5 moves, lowered for one never won;\n"
    "           F is the calibration the tables were made with (default: that file)\n"
    "\n"
    "options:\n"
    "  --app PATH     the vexmarrow executable (default: the one next to level-report)\n"
    "  --data DIR     the data folder of the plays (default: the source tree's data)\n"
    "  --tables DIR   LevelData and MapData from DIR instead of the data folder's\n"
    "  --levels A-B   only these levels (default: every level of the LevelData table)\n";

// Empty strings and level 0 mean "not given"; the commands put in their own defaults later.
struct Options {
    std::string command;
    int plays = 20;
    int jobs = 8;
    int rounds = 4;
    std::string out, app, data, tables, calibration;
    int firstLevel = 0, lastLevel = 0;
};

// Takes plain digits only, so signs and spaces are refused. Nine digits at most, up to 999999999,
// fit an int, which keeps stoi from throwing. On failure `out` is unchanged.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(text);
    return true;
}

// Reads the command and then pairs of name and value; a repeated option keeps its last value.
// Files and folders are not looked at here.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
    if (argc < 2) {
        error = "a command is needed";
        return false;
    }
    o.command = argv[1];
    if (o.command != "report" && o.command != "calibrate") {
        error = "unknown command " + o.command;
        return false;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        // Each option takes a value, so this comes before the name is looked at: an unknown name
        // at the end is also reported as lacking a value.
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        bool ok = true;
        // An option tied to calibrate fails its condition under report and falls through to
        // "unknown option".
        if (name == "--plays") ok = ParseInt(value, o.plays) && o.plays >= 1;
        else if (name == "--jobs") ok = ParseInt(value, o.jobs) && o.jobs >= 1 && o.jobs <= 64;
        else if (name == "--rounds" && o.command == "calibrate") ok = ParseInt(value, o.rounds) && o.rounds >= 1;
        else if (name == "--out") o.out = value;
        else if (name == "--calibration" && o.command == "calibrate") o.calibration = value;
        else if (name == "--app") o.app = value;
        else if (name == "--data") o.data = value;
        else if (name == "--tables") o.tables = value;
        else if (name == "--levels") {
            // "7" has no dash and becomes 7 to 7, and "3-9" becomes 3 to 9. "3-", "-5" and "1-2-3"
            // fail in ParseInt because a part is empty or holds a dash; "9-3" fails the order
            // test.
            const size_t dash = value.find('-');
            const std::string a = value.substr(0, dash), b = dash == std::string::npos ? a : value.substr(dash + 1);
            ok = ParseInt(a, o.firstLevel) && ParseInt(b, o.lastLevel) && o.firstLevel >= 1 &&
                 o.lastLevel >= o.firstLevel;
        } else {
            error = "unknown option " + name;
            return false;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    return true;
}

// Resolves the running executable through /proc, so the bot beside it is found from any working
// directory. If the link cannot be read, the working directory is used.
std::string SelfFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// Gives the exit code 2 for a run that could not be completed, apart from the 1 that Report
// returns for a failed band.
int Fail(const std::string& message) {
    std::fprintf(stderr, "level-report: %s\n", message.c_str());
    return 2;
}

// What both commands share: the data folder, the table and the levels to play.
struct Setup {
    std::string data;
    // Holds the whole table, while levels below holds only the ones picked, in ascending order
    // since the map is sorted.
    std::map<int, LevelInfo> table;
    std::vector<int> levels;
};

// Also writes the default executable path back into the options, where Play picks it up, so it
// must run before any plays.
bool Prepare(Options& o, Setup& s, std::string& error) {
    if (o.app.empty()) o.app = SelfFolder() + "/vexmarrow";
    s.data = o.data.empty() ? std::string(VEX_SOURCE_DIR) + "/data" : o.data;
    // The table that is played: the one of --tables when given.
    const std::string tablesDir = o.tables.empty() ? s.data + "/table" : o.tables;
    auto table = ReadLevelTable(tablesDir + "/LevelData", error);
    if (!table) return false;
    s.table = std::move(*table);
    for (const auto& [gid, info] : s.table) {
        (void)info;
        // Levels asked for but absent from the table are passed over: 5-8 on a table that ends at
        // 6 plays 5 and 6. The error below comes only when nothing is left.
        if (o.firstLevel > 0 && (gid < o.firstLevel || gid > o.lastLevel)) continue;
        s.levels.push_back(gid);
    }
    if (s.levels.empty()) {
        error = "no level to play";
        return false;
    }
    return true;
}

// From here on the plain name Play means this function in this namespace, so the result type has
// to be written levelreport::Play, as Calibrate does. RunOptions::progress keeps its default, so
// progress lines are shown.
std::optional<std::vector<Play>> Play(const Options& o, const std::string& dataDir, const std::vector<int>& levels,
                                      std::string& error) {
    RunOptions run;
    run.app = o.app;
    run.dataDir = dataDir;
    run.levels = levels;
    run.plays = o.plays;
    run.jobs = o.jobs;
    return RunPlays(run, error);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Plays the chosen levels once, writes the table, variety and plot files, and checks the bands.
// Returns 0 when all bands hold, 1 when one does not and 2 when a step fails.
int Report(Options& o) {
    const auto start = std::chrono::steady_clock::now();
    Setup s;
    std::string error;
    if (!Prepare(o, s, error)) return Fail(error);
    const std::string outDir = o.out.empty() ? std::string(VEX_SOURCE_DIR) + "/build/level-report" : o.out;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // Checked before the plays, so that an output folder that cannot be made is reported before
    // any bot time is spent. A folder that already exists passes.
    if (!fs::is_directory(outDir, ec)) return Fail("cannot make the folder " + outDir);

    // Declared at function level because the bots read from it during Play; in a narrower scope it
    // would be removed before they start. It is filled only when --tables is given.
    TempFolder overlay("level-report-data");
    std::string dataDir = s.data;
    if (!o.tables.empty()) {
        if (!overlay.ok() || !MakeDataOverlay(s.data, o.tables, nullptr, overlay.path(), error)) return Fail(error);
        dataDir = overlay.path();
    }
    std::fprintf(stderr, "level-report: %zu levels x %d plays over %d bot processes\n", s.levels.size(), o.plays,
                 o.jobs);
    auto plays = Play(o, dataDir, s.levels, error);
    if (!plays) return Fail(error);

    // The same choice as in Prepare, so the tutorials and boards come from the tables that were
    // played.
    const std::string tablesDir = o.tables.empty() ? s.data + "/table" : o.tables;
    if (!ReadTutorials(tablesDir + "/MapData", s.table, error)) return Fail(error);
    auto boards = ReadLevelBoards(tablesDir + "/MapData", error);
    if (!boards) return Fail(error);
    const std::vector<LevelSummary> levels = Summarize(*plays, s.table);
    const std::string tablePath = outDir + "/levels.txt", plotPath = outDir + "/levels.png";
    const std::string varietyPath = outDir + "/variety.txt";
    if (!engine::Files::WriteText(tablePath, FormatTable(levels))) return Fail("cannot write " + tablePath);
    const std::string variety = FormatVarietyTable(levels, *boards);
    if (!engine::Files::WriteText(varietyPath, variety)) return Fail("cannot write " + varietyPath);
    if (!WritePng(DrawPlot(levels), plotPath, error)) return Fail(error);

    const std::vector<Verdict> verdicts = CheckBands(levels);
    // Results go to stdout while progress and errors go to stderr, so redirected output holds the
    // results alone.
    std::printf("%s", FormatVerdicts(verdicts).c_str());
    std::printf("%s", variety.c_str());
    std::printf("table: %s\nvariety: %s\nplot:  %s\n", tablePath.c_str(), varietyPath.c_str(), plotPath.c_str());
    std::printf("%zu plays of %zu levels over %d bot processes in %.1f s\n", plays->size(), levels.size(), o.jobs,
                SecondsSince(start));
    return AllHold(verdicts) ? 0 : 1;
}

// Searches a move count for each level by playing, measuring and stepping, round after round, then
// derives star points and a goal percent from the best measurement. The table files themselves
// stay as they are: the tried counts live in a temporary overlay, and the outcome goes to the
// calibration file.
int Calibrate(Options& o) {
    const auto start = std::chrono::steady_clock::now();
    Setup s;
    std::string error;
    if (!Prepare(o, s, error)) return Fail(error);
    const std::string outPath =
        o.out.empty() ? std::string(VEX_SOURCE_DIR) + "/tools/level-generator/calibration.json" : o.out;
    const std::string tablesDir = o.tables.empty() ? s.data + "/table" : o.tables;
    // Read once and kept unedited: every round builds its table from this text, so edits do not
    // pile up.
    auto levelData = engine::Files::ReadText(tablesDir + "/LevelData");
    if (!levelData) return Fail("cannot read " + tablesDir + "/LevelData");
    if (!ReadTutorials(tablesDir + "/MapData", s.table, error)) return Fail(error);
    // The goal percents the tables were made with carry over.
    std::map<int, int> goalPercents;
    const std::string fromPath = o.calibration.empty()
                                     ? std::string(VEX_SOURCE_DIR) + "/tools/level-generator/calibration.json"
                                     : o.calibration;
    // The default file may be missing, in which case each level starts from 100 percent. A file
    // named with --calibration must be readable.
    if (!o.calibration.empty() || fs::exists(fromPath)) {
        auto text = engine::Files::ReadText(fromPath);
        if (!text) return Fail("cannot read " + fromPath);
        if (!ReadGoalPercents(*text, goalPercents, error)) return Fail(fromPath + ": " + error);
    }

    std::map<int, MoveSearch> searches;
    for (int gid : s.levels) {
        MoveSearch& m = searches[gid];
        // The search starts from the table's own count, pulled into the allowed range if it lies
        // outside.
        m.moves = std::clamp(s.table[gid].moveCount, kMinMoves, kMaxMoves);
    }
    for (int round = 1; round <= o.rounds; ++round) {
        std::vector<int> open;
        std::map<int, int> moves;
        for (auto& [gid, m] : searches) {
            // Settled levels stay in the edited table with their count but are no longer played;
            // only the open ones cost bot time.
            moves[gid] = m.moves;
            if (!m.settled) open.push_back(gid);
        }
        if (open.empty()) break;
        std::string edited;
        if (!ReplaceMoveCounts(*levelData, moves, edited, error, true)) return Fail(error);
        // A fresh folder each round, since MakeDataOverlay needs an empty one; it is removed at
        // the end of the round.
        TempFolder overlay("level-report-calibration");
        if (!overlay.ok() || !MakeDataOverlay(s.data, tablesDir, &edited, overlay.path(), error)) return Fail(error);
        std::fprintf(stderr, "level-report: round %d of %d: %zu levels x %d plays\n", round, o.rounds, open.size(),
                     o.plays);
        auto plays = Play(o, overlay.path(), open, error);
        if (!plays) return Fail(error);
        std::map<int, std::vector<int>> scores;
        // Scores of all plays, won or lost, are kept here, because a level that is never won has
        // no others to set its stars from.
        for (const levelreport::Play& p : *plays) scores[p.level].push_back(p.score);
        for (const LevelSummary& l : Summarize(*plays, s.table)) {
            MoveSearch& m = searches[l.level];
            // Keeps the scores measured at the highest move count so far: after a round at 20, one
            // at 26 replaces them and a later one at 23 does not. The final loop falls back on
            // these for a level without wins.
            if (m.moves >= m.mostMoves) m.mostMoves = m.moves, m.mostMovesScores = scores[l.level];
            // StepSearch may replace the best measurement but is not handed the win moves.
            // Comparing the best values before and after shows whether it did, and the win moves
            // of that same measurement are then stored beside it.
            const int bestBefore = m.bestMoves;
            const double missBefore = m.bestMiss;
            StepSearch(m, TargetBand(l.level, s.table[l.level].hard), StarredWinRate(l.plays, l.winScores),
                       l.winScores);
            if (m.bestMoves != bestBefore || m.bestMiss != missBefore) m.bestWinMoves = l.winMoves;
            // The last round's measurement is the last: a count it picks is never played.
            if (round == o.rounds) m.settled = true;
        }
    }

    std::vector<CalibrationEntry> entries;
    std::printf("%-6s %-4s %-11s %5s %5s %9s %s\n", "level", "hard", "band", "moves", "was", "win miss",
                "star points");
    for (auto& [gid, m] : searches) {
        const LevelInfo& info = s.table[gid];
        CalibrationEntry e;
        e.gid = gid;
        e.moveCount = m.bestMoves;
        const Band band = TargetBand(gid, info.hard);
        auto stars = StarPoints(m.bestWinScores);
        if (stars) e.starPoints = *stars;
        // Serves only to carry the stored win moves into MedianWinMoves, which takes a
        // LevelSummary.
        LevelSummary best;
        best.winMoves = m.bestWinMoves;
        const int wins = static_cast<int>(m.bestWinScores.size());
        // A level with no entry in the calibration that was read counts as 100 percent.
        const int was = goalPercents.count(gid) ? goalPercents[gid] : 100;
        // True when the best count is already the fewest allowed, was found too easy and still
        // misses the band. Fewer moves cannot help there, so this is passed on for the choice of
        // the goal percent.
        const bool easyAtFewest = m.bestMoves == kMinMoves && m.tooEasy == kMinMoves && m.bestMiss > 0;
        e.goalPercent = NextGoalPercent(was, info.tutorial, wins, MedianWinMoves(best), easyAtFewest);
        // Never won: the most moves measured, star 1 within reach of its lost plays.
        if (!stars) {
            e.moveCount = m.mostMoves;
            stars = StarPoints(m.mostMovesScores);
            if (stars) e.starPoints = *stars;
        }
        // bestMiss is a fraction, so 0.08 prints as 8%. The joined star text is a temporary that
        // lives until the printf call ends, which keeps its c_str() valid.
        std::printf("%-6d %-4s %3.0f-%3.0f%%   %5d %5d %8.0f%% %s\n", gid, info.hard ? "yes" : "", band.low * 100,
                    band.high * 100, e.moveCount, info.moveCount, m.bestMiss * 100,
                    stars ? (std::to_string(e.starPoints[0]) + "/" + std::to_string(e.starPoints[1]) + "/" +
                             std::to_string(e.starPoints[2]))
                                .c_str()
                          : "no play");
        if (e.goalPercent != was) std::printf("%-6d goals %d%% of the plan's (were %d%%)\n", gid, e.goalPercent, was);
        // A level without star points from either source gets a row in the output but no entry in
        // the file, so the closing count can be below the number of levels. Levels outside
        // --levels have no entry either.
        if (stars) entries.push_back(e);
    }
    std::error_code ec;
    // The error code is not looked at: a folder that could not be made shows up as a failed write
    // on the next line.
    fs::create_directories(fs::path(outPath).parent_path(), ec);
    if (!engine::Files::WriteText(outPath, CalibrationJson(entries))) return Fail("cannot write " + outPath);
    std::printf("calibration: %s\nstar 1 at the %dth percentile of the winning scores, star 2 at the %dth, star 3 at "
                "the %dth\n%zu of %zu levels calibrated in %.1f s\n",
                outPath.c_str(), kStarPercentiles[0], kStarPercentiles[1], kStarPercentiles[2], entries.size(),
                searches.size(), SecondsSince(start));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    // Must come before Parse, which would refuse --help as an unknown command. Help is recognised
    // only as the first argument and exits with 0.
    if (argc >= 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (!Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "level-report: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Parse lets only the two commands through, so anything but report is calibrate.
    return o.command == "report" ? Report(o) : Calibrate(o);
}
