/*
 * Checks how the text of a server reply becomes a ReplyMap and how handlers read values from it.
 * Parse gives a map only for a JSON object within the nesting limit. Handle then runs a reader
 * over the map, and a value that cannot be read ends that reader early and leaves one error line,
 * while the caller goes on. The tests on ReplyMapTest check those lines in `errors`; the nesting
 * test is a plain TEST and listens to the log itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreEngineFixture.h"
#include "core/ReplyMap.h"
#include "engine/JsonParse.h"
#include "engine/Log.h"

namespace {

// Uses EXPECT because ASSERT cannot return from a function with a result. A text that fails to
// parse is reported and the test goes on with an empty map.
ReplyMap Parsed(const std::string& text) {
    std::optional<ReplyMap> map = ReplyMap::Parse(text);
    EXPECT_TRUE(map.has_value()) << text;
    return map.value_or(ReplyMap(engine::Json::object()));
}

}  // namespace

using ReplyMapTest = CoreEngineTest;

TEST(ReplyMapParse, OnlyAJsonObjectIsAReply) {
    EXPECT_TRUE(ReplyMap::Parse(R"({"result":"success"})"));
    EXPECT_TRUE(ReplyMap::Parse("{}"));
    // "[1,2]", "\"text\"" and "42" are valid JSON and are refused only for not being objects; the
    // others do not parse at all.
    for (const char* text : {"error", "", "[1,2]", "\"text\"", "42", "{\"a\":", "<html></html>"})
        EXPECT_FALSE(ReplyMap::Parse(text)) << text;
}

// A number and a text with the same characters read alike, so -4 and "-4" both give -4. Spaces
// around a number are ignored, and True and False are read in any case. JsonBool and JsonText are
// stricter and look at the JSON type itself.
TEST_F(ReplyMapTest, ValuesAreReadByTheirTextForm) {
    ReplyMap r = Parsed(R"({"n":-4,"t":"-4","f":3.0,"b":true,"bt":"false","s":" 12 ","x":1.5,"big":4294967296,)"
                     R"("up":"TRUE","e":""})");
    ReplyMap::Handle("test", r, [](const ReplyMap& m) {
        EXPECT_EQ(m.Int("n"), -4);
        EXPECT_EQ(m.Int("t"), -4);
        EXPECT_EQ(m.Int("f"), 3);  // 3.0 reads as "3"
        EXPECT_EQ(m.Int("s"), 12);
        EXPECT_EQ(m.Text("b"), "True");
        EXPECT_TRUE(m.Bool("b"));
        EXPECT_FALSE(m.Bool("bt"));
        EXPECT_TRUE(m.Bool("up"));
        EXPECT_EQ(m.Text("n"), "-4");
        EXPECT_EQ(m.Text("x"), "1.5");
        EXPECT_FLOAT_EQ(m.Float("x"), 1.5f);
        EXPECT_DOUBLE_EQ(m.Double("t"), -4.0);
        // 4294967296 is 2 to the 32nd, one past what 32 bits hold, so it needs Long; Int refuses
        // the same number in the next test.
        EXPECT_EQ(m.Long("big"), 4294967296LL);
        EXPECT_EQ(m.Text("e"), "");
        EXPECT_TRUE(m.JsonBool("b"));
        EXPECT_EQ(m.JsonText("t"), "-4");
    });
    // A failed read would have left the lambda and silently skipped the checks after it. No error
    // line means all of them ran.
    EXPECT_TRUE(errors.empty());
}

// `read` has to fail on `reply`, and `line` is a part of the expected error line, not the whole.
struct BadRead {
    const char* reply;
    std::function<void(const ReplyMap&)> read;
    const char* line;
};

TEST_F(ReplyMapTest, AMissingOrUnreadableValueEndsTheHandlerThereWithOneLine) {
    // Int refuses 4294967296 and 1.5 instead of wrapping or cutting them. JsonBool refuses the
    // text "False", which Bool would accept.
    const BadRead cases[] = {
        {R"({"a":1})", [](const ReplyMap& m) { m.Int("status"); }, "h: reply value \"status\" is missing"},
        {R"({"status":null})", [](const ReplyMap& m) { m.Int("status"); }, "\"status\" is null"},
        {R"({"status":"soon"})", [](const ReplyMap& m) { m.Int("status"); }, "\"status\" is not a 32-bit integer"},
        {R"({"status":4294967296})", [](const ReplyMap& m) { m.Int("status"); }, "is not a 32-bit integer"},
        {R"({"status":1.5})", [](const ReplyMap& m) { m.Int("status"); }, "is not a 32-bit integer"},
        {R"({"on":"yes"})", [](const ReplyMap& m) { m.Bool("on"); }, "\"on\" is not True or False"},
        {R"({"on":"False"})", [](const ReplyMap& m) { m.JsonBool("on"); }, "\"on\" is not a JSON boolean"},
        {R"({"t":5})", [](const ReplyMap& m) { m.JsonText("t"); }, "\"t\" is not a JSON text"},
        {R"({"o":{"a":1}})", [](const ReplyMap& m) { m.Text("o"); }, "\"o\" has no text form"},
        {R"({"l":{}})", [](const ReplyMap& m) { m.List("l"); }, "\"l\" is not a list"},
        {R"({"x":"1,5"})", [](const ReplyMap& m) { m.Float("x"); }, "\"x\" is not a number"},
    };
    for (const BadRead& c : cases) {
        // Cleared for each row, since exactly one line per row is expected.
        errors.clear();
        // Turns true only if the read returns, so it tells a reader that was ended from one that
        // merely logged.
        bool after = false;
        ReplyMap::Handle("h", Parsed(c.reply), [&](const ReplyMap& m) {
            c.read(m);
            after = true;
        });
        EXPECT_FALSE(after) << c.reply;
        ASSERT_EQ(errors.size(), 1u) << c.reply;
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
        // The value itself never reaches the log.
        EXPECT_EQ(errors[0].find("soon"), std::string::npos);
    }
}

TEST_F(ReplyMapTest, ValuesReadBeforeTheMissingOneAreKept) {
    int a = 0, b = 0;
    // "b" is absent, so its read ends the reader before the assignment. `a` keeps the 1 it was
    // given and `b` stays at 0; nothing is rolled back.
    ReplyMap::Handle("h", Parsed(R"({"a":1,"c":3})"), [&](const ReplyMap& m) {
        a = m.Int("a");
        b = m.Int("b");
    });
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(Logged("\"b\" is missing"));
}

TEST_F(ReplyMapTest, ListEntriesAndObjectsAreMapsOfTheirOwn) {
    ReplyMap r = Parsed(R"({"list":[{"k":"v"},7],"obj":{"n":"2"}})");
    ReplyMap::Handle("h", r, [](const ReplyMap& m) {
        const engine::Json& list = m.List("list");
        // Inside the lambda this returns from the lambda only, which is enough to keep list[1]
        // from being read in a shorter list.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(ReplyMap(list[0]).Text("k"), "v");
        EXPECT_FALSE(ReplyMap(list[1]).Has("k"));  // a non-object entry is an empty map
        EXPECT_EQ(m.Object("obj").Int("n"), 2);
    });
    EXPECT_TRUE(errors.empty());
}

// A reply nested past the parse's limit (the server list, or any other reply) is refused
// with one line, however deep it goes; the limit itself is still read.
TEST(ReplyMapParse, AReplyNestedPastTheLimitIsRefusedWithOneLine) {
    // The outer object counts as the first level, so the loops add depth - 1 arrays. nested(3)
    // gives {"result":"success","serverList":[[1]]}.
    auto nested = [](size_t depth) {
        std::string text = R"({"result":"success","serverList":)";
        for (size_t i = 1; i < depth; ++i) text += "[";
        text += "1";
        for (size_t i = 1; i < depth; ++i) text += "]";
        return text + "}";
    };
    struct Case {
        size_t depth;
        bool taken;
    };
    // The first two rows sit on either side of the limit: 256 levels are read and 257 are refused.
    // The last ones would exhaust the stack of a parser that followed every level.
    const Case cases[] = {{static_cast<size_t>(engine::kJsonMaxDepth), true},
                          {static_cast<size_t>(engine::kJsonMaxDepth) + 1, false},
                          {1000, false},
                          {100000, false},
                          {1000000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        std::vector<std::string> errors;
        int id = engine::Log::AddListener([&errors](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) errors.push_back(text);
        });
        std::optional<ReplyMap> reply = ReplyMap::Parse(nested(c.depth));
        // Removed right after the parse, because the listener refers to this round's `errors`,
        // which ends with the loop body.
        engine::Log::RemoveListener(id);
        EXPECT_EQ(reply.has_value(), c.taken);
        if (c.taken) {
            EXPECT_TRUE(errors.empty());
            // What a handler does with a deep value (copy it, list it) stays within the limit.
            ReplyMap copy = *reply;
            EXPECT_TRUE(copy.Has("serverList"));
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("nested deeper than 256 levels"), std::string::npos) << errors[0];
        }
    }
}
