/*
 * Loads the achievement and sign-in tables from resources and answers lookups by scanning their
 * rows. Init has to run first, because the lookups never load anything themselves and on an empty
 * table give only their fallback results. Cells are parsed anew at each lookup, so a malformed one
 * is logged each time it is met.
 */
#include "core/CsvUtil.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

constexpr char kSeparator = ',';

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole trimmed cell must be a number: "12x" and an empty cell both give nullopt.
std::optional<int> ParseInt(std::string_view s) {
    s = Trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// "a=b" as two integers; a malformed cell is logged and skipped by the callers.
std::optional<std::pair<int, int>> ParsePair(std::string_view cell, std::string_view table, size_t row) {
    // Splits at the first '=', so "3=4=5" fails because "4=5" is no integer.
    size_t eq = cell.find('=');
    if (eq != std::string_view::npos) {
        auto a = ParseInt(cell.substr(0, eq));
        auto b = ParseInt(cell.substr(eq + 1));
        if (a && b) return std::make_pair(*a, *b);
    }
    engine::Log::Error("CsvUtil: " + std::string(table) + " row " + std::to_string(row + 1) + ": \"" +
                       std::string(cell) + "\" is not of the form a=b");
    return std::nullopt;
}

}  // namespace

void CsvUtil::Init() {
    achievementCsvTable = LoadTable("table/achievement");
    monthSignCardCsvTable = LoadTable("table/DaySign");
}

engine::CsvTable CsvUtil::LoadTable(std::string_view resource) {
    engine::CsvTable table;
    auto text = engine::Resources::LoadText(resource);
    // A missing resource gives an empty table, not an error for the caller.
    if (!text) return table;
    if (!table.Parse(*text, kSeparator)) engine::Log::Error("CsvUtil: " + std::string(resource) + " did not parse");
    return table;
}

// Collects every matching row in table order. A condition cell "3=50" with prizeId 7 is found
// under condition 3 and gives {3, 50, 7}; rows with unreadable cells are left out.
std::vector<AchievementConfig> CsvUtil::GetAchievementIdListByCondition(int condition) {
    std::vector<AchievementConfig> list;
    const engine::CsvTable& t = achievementCsvTable;
    for (size_t row = 0; row < t.RowCount(); ++row) {
        auto pair = ParsePair(t.Cell(row, "condition"), "achievement", row);
        if (!pair || pair->first != condition) continue;
        auto prize = ParseInt(t.Cell(row, "prizeId"));
        if (!prize) {
            engine::Log::Error("CsvUtil: achievement row " + std::to_string(row + 1) + " has no prizeId");
            continue;
        }
        list.push_back({pair->first, pair->second, *prize});
    }
    return list;
}

// The first row with the prize decides, even if its condition is malformed; then the result is -1,
// the same as for an unknown prize.
int CsvUtil::GetClaimCondition(int prizeID) {
    const engine::CsvTable& t = achievementCsvTable;
    for (size_t row = 0; row < t.RowCount(); ++row) {
        auto prize = ParseInt(t.Cell(row, "prizeId"));
        if (!prize || *prize != prizeID) continue;
        auto pair = ParsePair(t.Cell(row, "condition"), "achievement", row);
        return pair ? pair->first : -1;
    }
    return -1;
}

// The scan does not stop at a match, so the last well-formed row for the day wins. Without one the
// result stays {1, 1}.
RewardConfig CsvUtil::GetMonthDayRewardConfig(int days) {
    RewardConfig result{1, 1};
    const engine::CsvTable& t = monthSignCardCsvTable;
    for (size_t row = 0; row < t.RowCount(); ++row) {
        auto d = ParseInt(t.Cell(row, "Days"));
        if (!d || *d != days) continue;
        auto pair = ParsePair(t.Cell(row, "Items"), "DaySign", row);
        if (pair) result = {pair->first, pair->second};
    }
    return result;
}
