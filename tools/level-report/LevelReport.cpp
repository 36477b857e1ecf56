/*
 * Turns the bot's result lines and the game's level tables into per-level summaries, and those
 * into text tables, verdicts on the difficulty curve and star scores. ParseResultLine yields the
 * plays and ReadLevelTable the level records; Summarize joins the two by level number into the
 * list that the formatters and CheckBands read. ReadTutorials has to mark the table before
 * Summarize runs, because the summaries hold copies of its entries. The readers report failure
 * through an empty or false return with the reason in `error`, and nothing is kept between calls.
 */
#include "tools/level-report/LevelReport.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "board/level/MapBoardData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "engine/platform/Files.h"

namespace levelreport {

// The result text is taken as it stands: a word other than "win" or "loss" still parses here, and
// Summarize later counts that play as a failure.
std::optional<Play> ParseResultLine(const std::string& line, std::string& error) {
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception, so the next test has to come before any lookup.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object: " + line.substr(0, 120);
        return std::nullopt;
    }
    // Writes `out` only on success, so a field that is absent keeps the default of Play. A number
    // written as 12.0 is a float to the parser and counts as absent.
    auto intOf = [&](const char* key, int& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    Play p;
    auto result = j.find("result");
    if (!intOf("level", p.level) || !intOf("seed", p.seed) || !intOf("moves_left", p.movesLeft) ||
        !intOf("score", p.score) || !intOf("stars", p.stars) || result == j.end() || !result->is_string()) {
        error = "a result line without level, seed, result, moves_left, score or stars: " + line.substr(0, 120);
        return std::nullopt;
    }
    p.result = result->get<std::string>();
    // Optional, hence the ignored return: without the key movesUsed stays 0, which Summarize takes
    // as unknown and leaves out of the medians.
    intOf("moves_used", p.movesUsed);
    return p;
}

namespace {

// A table file that must hold a JSON array; error says why not.
std::optional<nlohmann::ordered_json> ReadJsonArray(const std::string& path, std::string& error) {
    auto text = engine::Files::ReadText(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    nlohmann::ordered_json rows = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (rows.is_discarded() || !rows.is_array()) {
        error = path + " is not a JSON array";
        return std::nullopt;
    }
    return rows;
}

}  // namespace

// All or nothing: the first row that does not convert ends the read, and the rows before it are
// dropped. The `tutorial` flag stays false here, since it comes from the map table through
// ReadTutorials.
std::optional<std::map<int, LevelInfo>> ReadLevelTable(const std::string& path, std::string& error) {
    std::optional<nlohmann::ordered_json> read = ReadJsonArray(path, error);
    if (!read) return std::nullopt;
    const nlohmann::ordered_json& rows = *read;
    std::map<int, LevelInfo> out;
    for (const auto& row : rows) {
        auto record = PacketGameLevelData::FromJson(row);
        if (!record) {
            error = path + ": " + record.error();
            return std::nullopt;
        }
        const PacketGameLevelData& r = record.value();
        LevelInfo info;
        info.mode = r.game_mode;
        info.goals = r.collect_data;
        info.moveCount = r.move_count;
        info.hard = r.res_level == 1 || r.res_level == 3;
        info.starPoints[0] = r.star_point_1;
        info.starPoints[1] = r.star_point_2;
        info.starPoints[2] = r.star_point_3;
        // When two rows share a gid the later one replaces the earlier.
        out[r.gid] = info;
    }
    return out;
}

// Works in two passes: the first adds up moves left and stars over the wins, the second divides
// the sums into means. Until then the two fields hold totals, so wins with 4 and 7 moves left
// stand at 11 and end as 5.5. The map's key order gives the level order that callers rely on.
std::vector<LevelSummary> Summarize(const std::vector<Play>& plays, const std::map<int, LevelInfo>& table) {
    std::map<int, LevelSummary> byLevel;
    for (const Play& p : plays) {
        LevelSummary& s = byLevel[p.level];
        s.level = p.level;
        // Refused and hung plays count here too, so they lower the win rate: 6 wins, 3 losses and
        // 1 hang make 60 %.
        ++s.plays;
        if (p.result == "win") {
            ++s.wins;
            s.movesLeft += p.movesLeft;
            s.stars += p.stars;
            s.winScores.push_back(p.score);
            // Wins of unknown length are skipped, so winMoves can be shorter than winScores and
            // the two must not be paired by index.
            if (p.movesUsed > 0) s.winMoves.push_back(p.movesUsed);
        } else if (p.result != "loss") {
            ++s.failures;
        }
    }
    std::vector<LevelSummary> out;
    for (auto& [level, s] : byLevel) {
        // A level never won keeps 0 for both means; dividing would give NaN.
        if (s.wins > 0) {
            s.movesLeft /= s.wins;
            s.stars /= s.wins;
        }
        auto it = table.find(level);
        if (it != table.end()) s.info = it->second;
        out.push_back(std::move(s));
    }
    return out;
}

namespace {

// The rows of a MapData table file.
std::optional<std::vector<PacketGameMapData>> ReadMapRows(const std::string& path, std::string& error) {
    std::optional<nlohmann::ordered_json> read = ReadJsonArray(path, error);
    if (!read) return std::nullopt;
    const nlohmann::ordered_json& rows = *read;
    std::vector<PacketGameMapData> out;
    for (const auto& row : rows) {
        auto record = PacketGameMapData::FromJson(row);
        if (!record) {
            error = path + ": " + record.error();
            return std::nullopt;
        }
        out.push_back(record.take());
    }
    return out;
}

}  // namespace

// All rows are read before the first mark, so a failed read leaves `table` as it was. Marks are
// only ever set, not cleared, and one matching board is enough for the whole level. A gid that
// `table` lacks gains a default entry.
bool ReadTutorials(const std::string& mapDataPath, std::map<int, LevelInfo>& table, std::string& error) {
    auto rows = ReadMapRows(mapDataPath, error);
    if (!rows) return false;
    for (const PacketGameMapData& r : *rows)
        if (r.map_param.find("Tutorial") != std::string::npos) table[r.gid].tutorial = true;
    return true;
}

// A level's boards are separate rows with the same gid; their shapes and layouts are appended in
// row order, while the block kinds are pooled over all of them.
std::optional<std::map<int, LevelBoards>> ReadLevelBoards(const std::string& mapDataPath, std::string& error) {
    auto rows = ReadMapRows(mapDataPath, error);
    if (!rows) return std::nullopt;
    std::map<int, LevelBoards> out;
    for (const PacketGameMapData& r : *rows) {
        auto board = MapBoardData::Read(r);
        if (!board) {
            error = mapDataPath + ": level " + std::to_string(r.gid) + " board " + std::to_string(r.mid) + ": " +
                    board.error();
            return std::nullopt;
        }
        const MapBoardData& b = board.value();
        LevelBoards& l = out[r.gid];
        std::string mask;
        // Rows run from the highest y down, left to right within a row. Shapes are compared as
        // strings later, so this order must be the same for all boards.
        for (int y = b.height - 1; y >= 0; --y)
            for (int x = 0; x < b.width; ++x) {
                mask += b.slots(x, y) ? '#' : '.';
                const int code = static_cast<int>(b.blocks(x, y));
                // Codes outside the board's slots are ignored, and a code already listed for the
                // level is not added again.
                if (b.slots(x, y) && code > 0 &&
                    std::find(l.blockKinds.begin(), l.blockKinds.end(), code) == l.blockKinds.end())
                    l.blockKinds.push_back(code);
            }
        l.shapes.push_back(mask);
        l.layouts.push_back(r.board_data + "|" + r.drop + "|" + r.moving + "|" + r.rotation);
    }
    return out;
}

// Sorts a copy, so the summary keeps its order. Wins in 3, 4, 6 and 9 moves give index (4 - 1) / 2
// = 1, thus 4. The empty case must leave first, because size() - 1 is unsigned and would wrap
// around.
int MedianWinMoves(const LevelSummary& s) {
    if (s.winMoves.empty()) return 0;
    std::vector<int> m = s.winMoves;
    std::sort(m.begin(), m.end());
    return m[(m.size() - 1) / 2];
}

// The emptiness test matters: MedianWinMoves gives 0 for a level without known winning moves,
// which would otherwise pass as quicker than the limit. A level missing from the table has
// `tutorial` false and is judged like a later one.
bool TooQuick(const LevelSummary& s) {
    return !s.info.tutorial && !s.winMoves.empty() && MedianWinMoves(s) < kMinMedianWinMoves;
}

// A block code's family, so that the table counts kinds and not their hit points or colours.
static const char* BlockFamily(int code) {
    // Codes in no range, such as 2, 12 to 14, 19 and 38, share "other" and so add one kind at most
    // to the table's count.
    if (code == 1) return "jail";
    if (code >= 3 && code <= 8) return "factory";
    if (code >= 9 && code <= 11) return "crunky";
    if (code == 15) return "friend";
    if (code == 16 || code == 17) return "crow";
    if (code == 18) return "pastry";
    if (code >= 20 && code <= 35) return "ground";
    if (code == 36 || code == 37) return "slime";
    if (code == 39) return "carton";
    if (code == 40) return "pocket";
    if (code == 41) return "yarn";
    if (code >= 42 && code <= 50) return "treasure";
    if (code >= 51 && code <= 68) return "drink";
    if (code >= 69 && code <= 75) return "numberchoc";
    return "other";
}

// Groups the levels by episode and lets sets do the counting, so a mode, kind or shape that recurs
// within an episode counts once there. The run's totals come from sets of their own: adding up the
// episodes would count a shape shared by two of them twice.
std::string FormatVarietyTable(const std::vector<LevelSummary>& levels, const std::map<int, LevelBoards>& boards) {
    struct Episode {
        std::set<std::string> modes, kinds, shapes, layouts;
        std::vector<int> medians;
        std::vector<int> quick;
        int levels = 0;
    };
    std::map<int, Episode> episodes;
    std::set<std::string> allModes, allKinds, allShapes;
    int allQuick = 0, allLevels = 0;
    for (const LevelSummary& s : levels) {
        Episode& e = episodes[EpisodeOf(s.level)];
        ++e.levels;
        ++allLevels;
        e.modes.insert(ModeName(s.info.mode));
        allModes.insert(ModeName(s.info.mode));
        if (auto it = boards.find(s.level); it != boards.end()) {
            for (int code : it->second.blockKinds) {
                e.kinds.insert(BlockFamily(code));
                allKinds.insert(BlockFamily(code));
            }
            for (const std::string& m : it->second.shapes) {
                e.shapes.insert(m);
                allShapes.insert(m);
            }
            // All boards of a level form one string, so the layouts column compares whole levels.
            // If two of 20 levels have the same boards it reads 19/20. A level absent from
            // `boards` still counts in the second number.
            std::string layout;
            for (const std::string& l : it->second.layouts) layout += l + "#";
            e.layouts.insert(layout);
        }
        // Levels without known winning moves stay out, as their 0 would pull the episode's median
        // down.
        if (!s.winMoves.empty()) e.medians.push_back(MedianWinMoves(s));
        if (TooQuick(s)) {
            e.quick.push_back(s.level);
            ++allQuick;
        }
    }
    const auto join = [](const std::set<std::string>& v) {
        std::string out;
        for (const std::string& x : v) out += (out.empty() ? "" : ",") + x;
        return out.empty() ? std::string("-") : out;
    };
    std::string out;
    char line[1024];
    // The 5 in the last heading is plain text, so it has to change together with
    // kMinMedianWinMoves; the closing line takes the constant itself.
    std::snprintf(line, sizeof line, "%-7s %-44s %-62s %6s %7s %7s  %s\n", "episode", "modes", "block kinds", "shapes",
                  "layouts", "median", "won in fewer than 5 moves");
    out += line;
    for (const auto& [n, e] : episodes) {
        std::vector<int> m = e.medians;
        std::sort(m.begin(), m.end());
        // The lower middle again, here over the levels' medians, so each level weighs the same
        // however many wins it has. 0 stands for an episode without any.
        const int median = m.empty() ? 0 : m[(m.size() - 1) / 2];
        std::string quick;
        for (int q : e.quick) quick += (quick.empty() ? "" : ",") + std::to_string(q);
        std::snprintf(line, sizeof line, "%-7d %-44s %-62s %6zu %4zu/%-2d %7d  %s\n", n, join(e.modes).c_str(),
                      join(e.kinds).c_str(), e.shapes.size(), e.layouts.size(), e.levels, median,
                      quick.empty() ? "-" : quick.c_str());
        out += line;
    }
    std::snprintf(line, sizeof line, "all     %zu modes, %zu block kinds, %zu board shapes over %d levels; %d after the tutorials won in fewer than %d moves\n",
                  allModes.size(), allKinds.size(), allShapes.size(), allLevels, allQuick, kMinMedianWinMoves);
    out += line;
    return out;
}

// The mode number is the index into the list, so the order of the names is the mapping: 0 is
// Score, 8 is Jelly. Numbers outside it give "?", and a level without table entry shows as Score
// because its mode defaults to 0.
const char* ModeName(int mode) {
    static const char* const names[] = {"Score",     "BringDown",   "Lollimere",     "RescueVS",
                                        "RescueMouse", "RescueGingerMan", "BonusRoulette", "BonusScore",
                                        "Jelly",     "Digging",     "CollectCracker"};
    if (mode < 0 || mode >= static_cast<int>(std::size(names))) return "?";
    return names[mode];
}

std::string FormatTable(const std::vector<LevelSummary>& levels) {
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "%-6s %-4s %-15s %-28s %6s %9s %10s %5s\n", "level", "hard", "mode", "goals",
                  "plays", "win rate", "moves left", "stars");
    out += line;
    for (const LevelSummary& s : levels) {
        std::string goals = s.info.goals.empty() ? "-" : s.info.goals;
        // 25 characters and three dots fill the 28 of the column exactly.
        if (goals.size() > 28) goals = goals.substr(0, 25) + "...";
        // The rate takes 8 places and its percent sign one, matching the 9 of the heading.
        std::snprintf(line, sizeof line, "%-6d %-4s %-15s %-28s %6d %8.0f%% %10.1f %5.2f\n", s.level,
                      s.info.hard ? "yes" : "", ModeName(s.info.mode), goals.c_str(), s.plays, s.WinRate() * 100.0,
                      s.movesLeft, s.stars);
        out += line;
    }
    return out;
}

namespace {

// Rounds to whole percents, while the verdicts compare the exact rate: 0.896 reads "90%" and still
// misses a bound of 0.9.
std::string Percent(double rate) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", rate * 100.0);
    return buf;
}

// Names the first eight levels and counts the rest: eleven levels end in "and 3 more", while
// exactly eight get no ending.
std::string LevelList(const std::vector<int>& levels) {
    std::string out;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i == 8) return out + " and " + std::to_string(levels.size() - 8) + " more";
        out += (i ? ", " : "") + std::to_string(levels[i]);
    }
    return out;
}

// Wins over plays of one episode's levels; nullopt when the run has none of them.
std::optional<double> EpisodeRate(const std::vector<LevelSummary>& levels, int episode) {
    // Pools the plays, so a level played more often weighs more: 10 wins of 10 and 10 of 40 give
    // 20 / 50 = 0.4, not the 0.625 that averaging the two rates would give.
    int plays = 0, wins = 0;
    for (const LevelSummary& s : levels) {
        if (EpisodeOf(s.level) != episode) continue;
        plays += s.plays;
        wins += s.wins;
    }
    if (plays == 0) return std::nullopt;
    return static_cast<double>(wins) / plays;
}

// Levels 681 to 700 at 20 levels an episode. The verdict texts below spell the number out and do
// not follow this constant.
constexpr int kLastEpisode = 35;

}  // namespace

// The verdicts come in a fixed order, whatever was played. One that finds nothing to judge sets
// `measured` to false and leaves `ok` true, so a run over a few levels is not failed for the
// episodes it left out.
std::vector<Verdict> CheckBands(const std::vector<LevelSummary>& levels) {
    std::vector<Verdict> out;

    Verdict first;
    first.name = "episode 1 won at 90% or more";
    if (auto rate = EpisodeRate(levels, 1)) {
        first.ok = *rate >= 0.9;
        first.detail = Percent(*rate);
    } else {
        first.measured = false;
        first.detail = "no level of episode 1 played";
    }
    out.push_back(first);

    Verdict last;
    last.name = "episode 35 won at 35-75%";
    if (auto rate = EpisodeRate(levels, kLastEpisode)) {
        // Both bounds belong to the band.
        last.ok = *rate >= 0.35 && *rate <= 0.75;
        last.detail = Percent(*rate);
        // Lying in the band is not enough when episode 1 was played too: at 70 % in both episodes
        // this verdict fails, because the curve does not fall.
        if (auto start = EpisodeRate(levels, 1); start && *rate >= *start) {
            last.ok = false;
            last.detail += ", not below episode 1's " + Percent(*start);
        }
    } else {
        last.measured = false;
        last.detail = "no level of episode 35 played";
    }
    out.push_back(last);

    // A hard level's win rate must lie below that of each played neighbour that is not hard
    // itself; the run's first and last levels have one neighbour.
    Verdict hard;
    hard.name = "each hard level below its neighbours";
    std::map<int, const LevelSummary*> byLevel;
    // The pointers refer into `levels`, which stays unchanged for the whole call.
    for (const LevelSummary& s : levels) byLevel[s.level] = &s;
    std::vector<int> notBelow;
    int hardCount = 0;
    for (const LevelSummary& s : levels) {
        if (!s.info.hard) continue;
        ++hardCount;
        for (int n : {s.level - 1, s.level + 1}) {
            auto it = byLevel.find(n);
            if (it == byLevel.end() || it->second->info.hard) continue;
            // An equal rate counts as not below. One such neighbour suffices: a hard level at 50 %
            // between levels at 80 % and 45 % is listed, and the break keeps it from being listed
            // twice.
            if (s.WinRate() >= it->second->WinRate()) {
                notBelow.push_back(s.level);
                break;
            }
        }
    }
    hard.ok = notBelow.empty();
    hard.measured = hardCount > 0;
    hard.detail = hardCount == 0 ? "no hard level played"
                  : notBelow.empty()
                      ? std::to_string(hardCount) + " hard levels"
                      : "not below a neighbour: level " + LevelList(notBelow);
    out.push_back(hard);

    Verdict won;
    won.name = "every level won at least once";
    std::vector<int> never;
    for (const LevelSummary& s : levels)
        if (s.wins == 0) never.push_back(s.level);
    // An empty run fails here, unlike in the other verdicts, so AllHold cannot pass a run in which
    // nothing was played.
    won.ok = never.empty() && !levels.empty();
    won.detail = levels.empty()     ? "no level played"
                 : never.empty()    ? std::to_string(levels.size()) + " levels"
                                    : "never won: level " + LevelList(never);
    out.push_back(won);

    Verdict clean;
    clean.name = "no play refused or hung";
    std::vector<int> failed;
    for (const LevelSummary& s : levels)
        if (s.failures > 0) failed.push_back(s.level);
    clean.ok = failed.empty();
    clean.detail = failed.empty() ? "none" : "refused or hung: level " + LevelList(failed);
    out.push_back(clean);

    Verdict quick;
    quick.name = "no level after the tutorials won in fewer than 5 moves (median of its wins)";
    std::vector<int> tooQuick;
    int measured = 0;
    for (const LevelSummary& s : levels) {
        // Counts levels with known winning moves, tutorials included; with none of them the
        // verdict is marked as skipped.
        measured += s.winMoves.empty() ? 0 : 1;
        if (TooQuick(s)) tooQuick.push_back(s.level);
    }
    quick.ok = tooQuick.empty();
    quick.measured = measured > 0;
    quick.detail = measured == 0 ? "no level won" : tooQuick.empty() ? "none" : "level " + LevelList(tooQuick);
    out.push_back(quick);
    return out;
}

// Skipped verdicts hold too, since their `ok` stays true, and so does an empty list.
bool AllHold(const std::vector<Verdict>& verdicts) {
    return std::all_of(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.ok; });
}

std::string FormatVerdicts(const std::vector<Verdict>& verdicts) {
    std::string out;
    for (const Verdict& v : verdicts) {
        // `measured` has to be asked first, because a skipped verdict would otherwise print as ok.
        // The marks are all four characters wide to keep the names aligned.
        const char* mark = !v.measured ? "skip" : v.ok ? "ok  " : "FAIL";
        out += std::string(mark) + "  " + v.name + ": " + v.detail + "\n";
    }
    return out;
}

int Percentile(const std::vector<int>& sorted, int p) {
    // Nearest rank: the smallest value with at least p % of the values at or below it.
    const size_t n = sorted.size();
    // Adding 99 makes the integer division round up. With 7 values, p = 50 gives (350 + 99) / 100
    // = 4, the fourth value, and p = 90 gives 729 / 100 = 7, the last. At p = 100 the rank is n,
    // so it never runs past the end.
    size_t rank = (static_cast<size_t>(std::clamp(p, 0, 100)) * n + 99) / 100;
    // p = 0 gives rank 0, which would index before the first value.
    if (rank == 0) rank = 1;
    return sorted[rank - 1];
}

// Takes the scores by value, so the sort that Percentile depends on does not disturb the caller's
// order.
std::optional<std::array<int, 3>> StarPoints(std::vector<int> winScores) {
    if (winScores.empty()) return std::nullopt;
    std::sort(winScores.begin(), winScores.end());
    std::array<int, 3> points{};
    for (int i = 0; i < 3; ++i) points[i] = Percentile(winScores, kStarPercentiles[i]);
    // The game needs three rising thresholds even where the wins scored alike.
    points[0] = std::max(points[0], 1);
    // Runs upward because each threshold builds on the one before it, already raised. Wins that
    // all scored 500 give 500, 501 and 502; wins that all scored 0 give 1, 2 and 3.
    for (int i = 1; i < 3; ++i) points[i] = std::max(points[i], points[i - 1] + 1);
    return points;
}

}  // namespace levelreport
