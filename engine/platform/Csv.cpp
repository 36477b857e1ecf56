/*
 * Turns separated text into a header and data rows that can be looked up by column name. Parse
 * splits the text into records, takes the first as the header, indexes its names and moves the
 * rest into the rows. The lookups then resolve a name to an index and read cells, so a table holds
 * nothing until Parse has run.
 */
#include "engine/platform/Csv.h"

#include "engine/Log.h"

namespace engine {
namespace {

// Splits text into records of fields.
std::vector<std::vector<std::string>> SplitRecords(std::string_view text, char sep, bool& unterminated) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool inQuotes = false, fieldQuoted = false, recordHasContent = false;
    unterminated = false;
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
        fieldQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        // A blank line is no record.
        if (recordHasContent || record.size() > 1 || !record[0].empty()) records.push_back(std::move(record));
        record.clear();
        recordHasContent = false;
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                    continue;
                }
                inQuotes = false;
            } else {
                field += c;
            }
            ++i;
            continue;
        }
        // A quote opens quoting just at the start of a field; in ab"c it is kept as plain text.
        // Setting recordHasContent makes a line holding nothing but "" count as a record with one
        // empty field, unlike a blank line.
        if (c == '"' && field.empty() && !fieldQuoted) {
            inQuotes = fieldQuoted = recordHasContent = true;
        } else if (c == sep) {
            endField();
            recordHasContent = true;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Skips the CR here and the LF at the common step below. A CR with no LF after it
            // stays in the field.
            endRecord();
            ++i;
        } else if (c == '\n') {
            endRecord();
        } else {
            field += c;
        }
        ++i;
    }
    if (inQuotes) unterminated = true;
    // Stores a last line that has no line break. After a final break nothing is pending, so no
    // extra record appears.
    if (!field.empty() || !record.empty() || recordHasContent) endRecord();
    return records;
}

}  // namespace

bool CsvTable::Parse(std::string_view text, char separator) {
    header_.clear();
    rows_.clear();
    columns_.clear();
    // Left in place, the mark would become part of the first column's name and lookups of that
    // name would fail.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    bool unterminated = false;
    auto records = SplitRecords(text, separator, unterminated);
    if (unterminated) Log::Error("CSV: a quoted field is not closed; it runs to the end of the text");
    // Empty text is a success with an empty table.
    if (records.empty()) return !unterminated;
    header_ = std::move(records[0]);
    // emplace keeps the existing entry, so for id,name,id the name id maps to 0.
    for (size_t c = 0; c < header_.size(); ++c) columns_.emplace(header_[c], static_cast<int>(c));
    rows_.assign(std::make_move_iterator(records.begin() + 1), std::make_move_iterator(records.end()));
    return !unterminated;
}

CsvTable CsvTable::FromText(std::string_view text, char separator) {
    CsvTable table;
    table.Parse(text, separator);
    return table;
}

int CsvTable::ColumnIndex(std::string_view name) const {
    auto it = columns_.find(std::string(name));
    return it == columns_.end() ? -1 : it->second;
}

// Past the end it returns a shared empty row, so the reference stays valid. A reference to a real
// row lasts until the next Parse.
const std::vector<std::string>& CsvTable::Row(size_t row) const {
    static const std::vector<std::string> empty;
    return row < rows_.size() ? rows_[row] : empty;
}

std::string CsvTable::Cell(size_t row, size_t column) const {
    const auto& r = Row(row);
    return column < r.size() ? r[column] : std::string();
}

std::string CsvTable::Cell(size_t row, std::string_view column) const {
    int c = ColumnIndex(column);
    return c < 0 ? std::string() : Cell(row, static_cast<size_t>(c));
}

// Scans from row 0. A short row's missing cell compares as "", so an empty key matches it, while
// an unknown column matches nothing.
int CsvTable::FindRow(std::string_view keyColumn, std::string_view key) const {
    int c = ColumnIndex(keyColumn);
    if (c < 0) return -1;
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (Cell(r, static_cast<size_t>(c)) == key) return static_cast<int>(r);
    }
    return -1;
}

std::vector<size_t> CsvTable::FindRows(std::string_view keyColumn, std::string_view key) const {
    std::vector<size_t> out;
    int c = ColumnIndex(keyColumn);
    if (c < 0) return out;
    for (size_t r = 0; r < rows_.size(); ++r) {
        if (Cell(r, static_cast<size_t>(c)) == key) out.push_back(r);
    }
    return out;
}

}  // namespace engine
