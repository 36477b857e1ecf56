/*
 * Checks how CSV text becomes a table: the first line gives the column names, later lines become
 * rows, and cells are then read by name or index or searched by value. Parse reports an unclosed
 * quote through both its result and the error log, while FromText hands the table back directly.
 * Look-ups that miss answer with an empty string, an empty row or -1.
 */
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/platform/Csv.h"

using engine::CsvTable;
using platform_test::ErrorLog;

TEST(Csv, QuotedFieldsAndLineEnds) {
    struct Case {
        const char* what;
        std::string text;
        // Data rows only, without the header; an empty list expects a successful parse with no
        // rows.
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        {"plain", "a,b\n1,2\n3,4\n", {{"1", "2"}, {"3", "4"}}},
        {"no final line break", "a,b\n1,2", {{"1", "2"}}},
        {"CRLF", "a,b\r\n1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"BOM",
         "\xEF\xBB\xBF"
         "a,b\n1,2\n",
         {{"1", "2"}}},
        {"embedded separator", "a,b\n\"x,y\",2\n", {{"x,y", "2"}}},
        {"embedded line breaks", "a,b\n\"line1\nline2\r\nline3\",2\n", {{"line1\nline2\r\nline3", "2"}}},
        {"doubled quotes", "a,b\n\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
        {"empty fields", "a,b,c\n,,\n\"\",x,\n", {{"", "", ""}, {"", "x", ""}}},
        {"blank lines skipped", "a,b\n\n1,2\n\r\n\n3,4\n\n", {{"1", "2"}, {"3", "4"}}},
        {"quote inside a plain field", "a,b\nab\"c,2\n", {{"ab\"c", "2"}}},
        {"UTF-8 text", "a\n\xE7\xAD\xBE\xE5\x88\xB0\n", {{"\xE7\xAD\xBE\xE5\x88\xB0"}}},
        {"header only", "Days,Items\n", {}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorLog errors;
        CsvTable t;
        EXPECT_TRUE(t.Parse(c.text));
        // A wrong count ends the test here, because the loop below indexes the table by the
        // expected rows.
        ASSERT_EQ(t.RowCount(), c.rows.size());
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(t.Row(r), c.rows[r]) << "row " << r;
        EXPECT_EQ(errors.Count(), 0u);
    }
    // The byte order mark must not stick to the first column name, or a look-up of "Days" would
    // miss.
    EXPECT_EQ(CsvTable::FromText("\xEF\xBB\xBF"
                                 "Days,Items\n")
                  .Header(),
              (std::vector<std::string>{"Days", "Items"}));
}

TEST(Csv, CellsByColumnNameAndRowsByKey) {
    CsvTable t = CsvTable::FromText(
        "id,condition,prizeId,note\n"
        "1,101=3,5,first\n"
        "2,101=10,6\n"
        "3,102=1,7,\"with, comma\"\n"
        "4,101=3,8,again\n");
    EXPECT_EQ(t.RowCount(), 4u);
    EXPECT_EQ(t.ColumnIndex("prizeId"), 2);
    EXPECT_EQ(t.ColumnIndex("missing"), -1);
    EXPECT_EQ(t.Cell(0, "condition"), "101=3");
    EXPECT_EQ(t.Cell(1, "note"), "") << "a short row reads empty cells";
    EXPECT_EQ(t.Cell(2, "note"), "with, comma");
    EXPECT_EQ(t.Cell(0, "missing"), "");
    EXPECT_EQ(t.Cell(99, "id"), "");
    EXPECT_EQ(t.Cell(2, 2u), "7");
    EXPECT_EQ(t.FindRow("prizeId", "7"), 2);
    EXPECT_EQ(t.FindRow("prizeId", "99"), -1);
    EXPECT_EQ(t.FindRow("missing", "7"), -1);
    // Whole cells are compared: rows 0 and 3 hold exactly "101=3", while "101=10" in row 1 does
    // not count.
    EXPECT_EQ(t.FindRows("condition", "101=3"), (std::vector<size_t>{0, 3}));
    EXPECT_TRUE(t.Row(10).empty());
}

TEST(Csv, UnterminatedQuoteIsLoggedAndRunsToTheEnd) {
    ErrorLog errors;
    CsvTable t;
    // The open quote swallows the line break and the text "2,3", so a single row remains.
    EXPECT_FALSE(t.Parse("a,b\n1,\"open\n2,3\n"));
    EXPECT_EQ(errors.Count(), 1u);
    ASSERT_EQ(t.RowCount(), 1u);
    EXPECT_EQ(t.Cell(0, "b"), "open\n2,3\n");
}

TEST(Csv, OtherSeparators) {
    CsvTable t = CsvTable::FromText("a;b\n\"1;x\";2\n", ';');
    EXPECT_EQ(t.Cell(0, "a"), "1;x");
    EXPECT_EQ(t.Cell(0, "b"), "2");
}
