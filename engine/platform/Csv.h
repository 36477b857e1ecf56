#pragma once
// A CSV table read by its header row. Fields may be quoted: inside quotes a separator or a
// line break is part of the field and "" stands for one quote. Lines may end in LF or CRLF;
// a leading UTF-8 byte-order mark is dropped; blank lines are skipped. Row 0 of the text is
// the header; data rows are numbered from 0 here. A short row reads "" for its missing
// cells; a column that is not in the header reads "".
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class CsvTable {
public:
    CsvTable() = default;
    // Parses text (replacing what the table held). An unterminated quote is logged and the
    // field runs to the end of the text.
    bool Parse(std::string_view text, char separator = ',');
    static CsvTable FromText(std::string_view text, char separator = ',');

    const std::vector<std::string>& Header() const { return header_; }
    // Index of a column by name (the first of duplicates), or -1.
    int ColumnIndex(std::string_view name) const;
    bool HasColumn(std::string_view name) const { return ColumnIndex(name) >= 0; }

    size_t RowCount() const { return rows_.size(); }
    const std::vector<std::string>& Row(size_t row) const;
    std::string Cell(size_t row, size_t column) const;
    std::string Cell(size_t row, std::string_view column) const;

    // The first data row whose cell in keyColumn equals key, or -1.
    int FindRow(std::string_view keyColumn, std::string_view key) const;
    // Every such row, in order.
    std::vector<size_t> FindRows(std::string_view keyColumn, std::string_view key) const;

private:
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
    std::unordered_map<std::string, int> columns_;
};

}  // namespace engine
