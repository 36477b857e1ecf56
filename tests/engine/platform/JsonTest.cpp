/*
 * Checks how structs whose fields are listed with ENGINE_JSON_RECORD are read from JSON text and
 * written back, and how plain Json values behave. Reading fails on two levels. Broken text or a
 * wrong outermost shape gives nullopt and a log line, while a wrong value inside a record still
 * gives a record, with the default in that place and a log line naming the field. Absent, null and
 * unknown keys are no errors. An ErrorLog hears only what is logged after its creation, so it is
 * made before the parse it watches.
 */
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/platform/Json.h"

using engine::Json;
using platform_test::ErrorLog;

namespace recordtest {

// Read from its number, so 1 gives GooglePlay; the name as a string is refused as a wrong type.
enum class Market { Unknown = 0, GooglePlay = 1 };

struct Version {
    int seq = 0;
    std::string table_name;
    int table_version = 0;
};
ENGINE_JSON_RECORD(Version, seq, table_name, table_version)

struct Table {
    std::vector<Version> m_DATA_VERSION;
};
ENGINE_JSON_RECORD(Table, m_DATA_VERSION)

struct Everything {
    // Several defaults differ from zero or empty (-1, 0.5, true, "default"), so a test can tell a
    // kept default from a value that was cleared.
    int i = -1;
    long l = 0;
    int64_t big = 0;
    float f = 0.5f;
    double d = 0;
    bool b = true;
    std::string s = "default";
    std::vector<int> ints;
    std::vector<std::string> texts;
    Version nested;
    std::vector<Version> list;
    Market market = Market::Unknown;
    Json raw;
};
ENGINE_JSON_RECORD(Everything, i, l, big, f, d, b, s, ints, texts, nested, list, market, raw)

}  // namespace recordtest

using recordtest::Everything;
using recordtest::Version;

TEST(JsonRecord, ReadsEveryFieldType) {
    ErrorLog errors;
    // The value of "big" does not fit in 32 bits, and the key "unknown" has no field; it is
    // skipped without a log line.
    auto e = engine::ParseRecord<Everything>(R"({
        "i": 5, "l": -7, "big": 9000000000, "f": 1.25, "d": 2.5, "b": false, "s": "text",
        "ints": [1, 2, 3], "texts": ["a", "b"], "nested": {"seq": 1, "table_name": "coin", "table_version": 2},
        "list": [{"seq": 2}, {"table_name": "map"}], "market": 1, "raw": {"any": [1, "x"]}, "unknown": 1
    })");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->i, 5);
    EXPECT_EQ(e->l, -7);
    EXPECT_EQ(e->big, 9000000000);
    EXPECT_EQ(e->f, 1.25f);
    EXPECT_EQ(e->d, 2.5);
    EXPECT_FALSE(e->b);
    EXPECT_EQ(e->s, "text");
    EXPECT_EQ(e->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e->texts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(e->nested.table_name, "coin");
    EXPECT_EQ(e->nested.table_version, 2);
    ASSERT_EQ(e->list.size(), 2u);
    EXPECT_EQ(e->list[0].seq, 2);
    EXPECT_EQ(e->list[1].table_name, "map");
    EXPECT_EQ(e->market, recordtest::Market::GooglePlay);
    EXPECT_EQ(e->raw["any"][1], "x");
    EXPECT_EQ(errors.Count(), 0u);
}

TEST(JsonRecord, AbsentAndNullKeysKeepDefaults) {
    ErrorLog errors;
    auto e = engine::ParseRecord<Everything>(R"({"i": null, "s": null})");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->i, -1);
    EXPECT_EQ(e->f, 0.5f);
    EXPECT_TRUE(e->b);
    EXPECT_EQ(e->s, "default");
    EXPECT_TRUE(e->list.empty());
    EXPECT_EQ(errors.Count(), 0u);
}

TEST(JsonRecord, WrongTypesGiveTheDefaultAndALogLineNeverAnException) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Values are not converted between kinds: 1 is no bool and 12 no string. Numbers must also
    // fit: 2.5 is not whole, 3000000000 is above the int maximum of 2147483647, and
    // 9223372036854775808.0 is 2^63, one past the largest int64_t.
    const Case cases[] = {
        {R"({"i": "5"})", "i"},
        {R"({"i": 2.5})", "i"},
        {R"({"i": 3000000000})", "i"},
        {R"({"big": 9223372036854775808.0})", "big"},
        {R"({"b": 1})", "b"},
        {R"({"s": 12})", "s"},
        {R"({"f": "1.0"})", "f"},
        {R"({"ints": {"a": 1}})", "ints"},
        {R"({"nested": [1]})", "nested"},
        {R"({"market": "GooglePlay"})", "market"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        ErrorLog errors;
        std::optional<Everything> e;
        EXPECT_NO_THROW(e = engine::ParseRecord<Everything>(c.json));
        ASSERT_TRUE(e);
        Everything fresh;
        // Comparing the whole written record shows that the bad field has its default and that no
        // other field was touched.
        EXPECT_EQ(engine::WriteRecord(*e), engine::WriteRecord(fresh));
        ASSERT_EQ(errors.Count(), 1u);
        EXPECT_NE(errors.Lines()[0].find(c.field), std::string::npos);
    }
    ErrorLog errors;
    auto e = engine::ParseRecord<Everything>(R"({"ints": [1, "two", 3], "list": [{"seq": "x"}]})");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ints, (std::vector<int>{1, 0, 3})) << "a wrong element reads as the element's default";
    EXPECT_EQ(e->list.at(0).seq, 0);
    // The log gives the path with indexes from zero, so "two" in second place is ints[1].
    EXPECT_TRUE(errors.Contains("ints[1]"));
    EXPECT_TRUE(errors.Contains("list[0].seq"));
}

TEST(JsonRecord, BadTextOrShapeIsNulloptWithALogLine) {
    ErrorLog errors;
    EXPECT_FALSE(engine::ParseRecord<Version>("{\"seq\": ").has_value());
    EXPECT_FALSE(engine::ParseRecord<Version>("[1, 2]").has_value());
    EXPECT_FALSE(engine::ParseRecord<std::vector<Version>>("{}").has_value());
    EXPECT_EQ(errors.Count(), 3u);
    auto list = engine::ParseRecord<std::vector<Version>>(R"([{"seq": 1}, {"seq": 2}])");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->at(1).seq, 2);
}

TEST(JsonRecord, WritesFieldsInDeclarationOrderAndFloatsShort) {
    Version v{3, "map", 1};
    EXPECT_EQ(engine::RecordToText(v), R"({"seq":3,"table_name":"map","table_version":1})");
    recordtest::Table t{{v, Version{4, "game", 2}}};
    auto back = engine::ParseRecord<recordtest::Table>(engine::RecordToText(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_DATA_VERSION.at(1).table_name, "game");
    Everything e;
    e.f = 0.1f;
    e.d = 0.1;
    std::string text = engine::RecordToText(e);
    // Widened to double, 0.1f would print as 0.10000000149011612. The comma in the searched text
    // marks the end of the number, so extra digits fail the check.
    EXPECT_NE(text.find("\"f\":0.1,"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("{\"i\":-1,\"l\":0,", 0), 0u) << text;
}

TEST(Json, KeepsInsertionOrderAndNeverThrowsOnText) {
    Json body = Json::object();
    // These keys are not in alphabetical order: a sorted object would write "amount" first.
    body["appId"] = "a";
    body["deviceId"] = "d";
    body["sid"] = "s";
    body["amount"] = 1;
    EXPECT_EQ(engine::WriteJson(body), R"({"appId":"a","deviceId":"d","sid":"s","amount":1})");
    // These bytes are not valid UTF-8, on which the JSON library's own dump throws by default.
    Json bad = std::string("\xFF\xFE");
    EXPECT_NO_THROW(engine::WriteJson(bad));
    ErrorLog errors;
    EXPECT_FALSE(engine::ParseJson("{\"a\":}", "reply").has_value());
    EXPECT_TRUE(errors.Contains("reply"));
    auto parsed = engine::ParseJson(R"({"z": 1, "a": 2})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->begin().key(), "z");
}
