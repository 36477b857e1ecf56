// Every JSON from outside goes through one parse with a nesting limit: input of any depth
// is a clear error naming its source, never a crash, and a damaged user settings file is
// set aside so that the game still starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/Template.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Settings.h"

using engine::Json;
using engine::kJsonMaxDepth;
using engine::Settings;
using platform_test::ErrorLog;
using platform_test::TempFolder;

namespace {

// An array or object nest `depth` deep.
std::string Nested(size_t depth, bool objects) {
    std::string text;
    // An object level takes five characters to open and one to close, hence six per level: depth 2
    // gives {"a":{"a":1}}. An array level takes two, so the reserve covers it as well.
    text.reserve(depth * 6 + 8);
    for (size_t i = 0; i < depth; ++i) text += objects ? "{\"a\":" : "[";
    text += "1";
    for (size_t i = 0; i < depth; ++i) text += objects ? '}' : ']';
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller loads it.
    std::ofstream(path, std::ios::binary) << text;
}

class JsonDepthTest : public ::testing::Test {
protected:
    // Settings are shared by the whole process, and these tests load them from temporary files.
    // Loading the usual ones again keeps those values out of later tests.
    void TearDown() override { Settings::Load(); }
};

}  // namespace

TEST(JsonNesting, TheScanCountsBracketsOutsideStringsOnly) {
    struct Case {
        std::string text;
        int limit;
        // Index of the first bracket that goes past the limit, or npos: in "[[[1]]]" with limit 2
        // it is the third bracket, at 2.
        size_t at;
    };
    const size_t none = std::string::npos;
    const Case cases[] = {
        {"[[1]]", 2, none},
        {"[[[1]]]", 2, 2},
        {R"({"a":{"b":[]}})", 3, none},
        {R"({"a":{"b":[{}]}})", 3, 11},
        {R"(["[[[[", "{{{{"])", 1, none},
        {R"(["\"[[[", "\\", [1]])", 1, 16},
        {R"(["\\\"[", 1])", 1, none},
        {"]]]][[", 1, 5},
        {"", 1, none},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::JsonNestingPastLimit(c.text, c.limit), c.at) << c.text;
}

// Each kind of input at the limit, one past it, and far past it, as arrays and as objects:
// the limit parses, anything deeper is refused with one line naming the source.
TEST_F(JsonDepthTest, EveryInputKindRefusesNestingPastTheLimit) {
    TempFolder dir;
    WriteFile(dir / "shipped.json", R"({"keep": 1})");
    struct Kind {
        const char* name;
        // Parses text as this input; true when taken, else `why` says why.
        std::function<bool(const std::string&, std::string& why)> parse;
        // Set for the two settings inputs. An override that is an array is set aside for its shape
        // alone, so nested arrays would not show what the depth limit does.
        bool objectsOnly;
    };
    const Kind kinds[] = {
        {"text", [](const std::string& t, std::string& why) {
             ErrorLog errors;
             bool ok = engine::ParseJson(t, "the test reply").has_value();
             if (!ok) {
                 EXPECT_EQ(errors.Count(), 1u);
                 why = errors.Count() ? errors.Lines()[0] : "";
                 EXPECT_NE(why.find("the test reply"), std::string::npos) << why;
             }
             return ok;
         }, false},
        {"unordered", [](const std::string& t, std::string& why) {
             return !engine::ParseJsonQuiet<nlohmann::json>(t, &why).is_discarded();
         }, false},
        {"template", [](const std::string& t, std::string& why) {
             // The nested text may be good JSON and still no valid template, so null counts as a
             // refusal only when the reason speaks of nesting.
             return engine::Template::Parse(t, "Prefabs/Deep", &why) != nullptr || why.find("nested") == std::string::npos;
         }, false},
        {"settings", [&dir](const std::string& t, std::string& why) {
             WriteFile(dir / "deep.json", t);
             ErrorLog errors;
             bool ok = Settings::LoadFiles(dir / "deep.json", "", &why);
             EXPECT_EQ(errors.Count(), 0u) << "the caller reports it";
             if (!ok) {
                 EXPECT_NE(why.find(dir / "deep.json"), std::string::npos) << why;
             }
             return ok;
         }, true},
        {"override", [&dir](const std::string& t, std::string& why) {
             WriteFile(dir / "user.json", t);
             ErrorLog errors;
             ErrorLog warnings(engine::LogLevel::Warning);
             EXPECT_TRUE(Settings::LoadFiles(dir / "shipped.json", dir / "user.json"));
             EXPECT_EQ(Settings::GetInt("keep"), 1);
             EXPECT_EQ(errors.Count(), 0u);
             // LoadFiles succeeds with or without the override, so its key "a" tells whether it
             // was taken. This needs each load to drop the values of the one before: the run at
             // the limit loads "a", and the next must not find it.
             const bool ok = Settings::Has("a");
             if (!ok) {
                 EXPECT_EQ(warnings.Count(), 1u);
                 why = warnings.Count() ? warnings.Lines()[0] : "";
                 EXPECT_NE(why.find(dir / "user.json"), std::string::npos) << why;
                 EXPECT_FALSE(engine::Files::FileExists(dir / "user.json")) << "set aside";
             }
             for (const auto& name : engine::Files::List(dir.path()))
                 if (name.rfind("user.json.damaged-", 0) == 0) std::filesystem::remove(dir / name);
             return ok;
         }, true},
    };
    struct Depth {
        size_t depth;
        bool taken;
    };
    const size_t limit = static_cast<size_t>(kJsonMaxDepth);
    // The limit and one level more pin the exact edge. At a million levels a parser that recursed
    // once per level could exhaust the stack.
    const Depth depths[] = {{limit, true}, {limit + 1, false}, {1000, false}, {100000, false}, {1000000, false}};
    for (const auto& kind : kinds) {
        for (bool objects : {false, true}) {
            if (kind.objectsOnly && !objects) continue;
            for (const auto& d : depths) {
                SCOPED_TRACE(std::string(kind.name) + (objects ? " objects " : " arrays ") + std::to_string(d.depth));
                std::string why;
                const bool taken = kind.parse(Nested(d.depth, objects), why);
                EXPECT_EQ(taken, d.taken) << why;
                if (!d.taken) {
                    // The number is spelled out, so a new kJsonMaxDepth that changes the message
                    // needs a change here.
                    EXPECT_NE(why.find("nested deeper than 256 levels"), std::string::npos) << why;
                }
            }
        }
    }
}

// Size alone is no reason to refuse: a flat document of megabytes parses.
TEST(JsonNesting, ALargeFlatDocumentParses) {
    std::string text = "{\"collect_data\": \"" + std::string(8 * 1024 * 1024, 'c') + "\", \"list\": [";
    // Adds 100000 opening brackets, yet nothing is nested deeper than three levels: the object,
    // the list and one element. A scan that counted openings but not closings would refuse this
    // text.
    for (int i = 0; i < 100000; ++i) text += (i ? ",[" : "[") + std::to_string(i) + "]";
    text += "]}";
    auto json = engine::ParseJson(text);
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["list"].size(), 100000u);
}

TEST_F(JsonDepthTest, ADamagedOverrideIsSetAsideWithOneWarningAndTheGameStarts) {
    TempFolder dir;
    WriteFile(dir / "shipped.json", R"({"http": {"timeout": 30}})");
    // The first text is cut short, and its timeout of 5 must not replace the shipped 30. The
    // second is valid JSON but not an object.
    const std::string cases[] = {R"({"http": {"timeout": 5},)", "[1, 2]", "", std::string("\xFF\xFE{", 3)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        WriteFile(dir / "user.json", cases[i]);
        ErrorLog errors;
        ErrorLog warnings(engine::LogLevel::Warning);
        EXPECT_TRUE(Settings::LoadFiles(dir / "shipped.json", dir / "user.json"));
        EXPECT_EQ(Settings::GetInt("http.timeout"), 30);
        EXPECT_EQ(errors.Count(), 0u);
        ASSERT_EQ(warnings.Count(), 1u);
        // The folder is shared by the cases, so the number grows from damaged-1 to damaged-4 and
        // earlier copies are not overwritten.
        const std::string aside = dir / ("user.json.damaged-" + std::to_string(i + 1));
        EXPECT_NE(warnings.Lines()[0].find(aside), std::string::npos) << warnings.Lines()[0];
        // "?" equals none of the cases, so a copy that cannot be read fails the check.
        EXPECT_EQ(engine::Files::ReadText(aside).value_or("?"), cases[i]) << "kept as it was";
        EXPECT_FALSE(engine::Files::FileExists(dir / "user.json"));
        // The next start finds no override and says nothing.
        warnings.Clear();
        EXPECT_TRUE(Settings::LoadFiles(dir / "shipped.json", dir / "user.json"));
        EXPECT_EQ(warnings.Count(), 0u);
    }
}

TEST_F(JsonDepthTest, ADamagedShippedFileFailsWithOneLineNamingIt) {
    TempFolder dir;
    WriteFile(dir / "shipped.json", R"({"http": )");
    {
        ErrorLog errors;
        // Without a `why` argument the failure is logged; with one, as below, the reason goes
        // there and nothing is logged.
        EXPECT_FALSE(Settings::LoadFiles(dir / "shipped.json", ""));
        ASSERT_EQ(errors.Count(), 1u);
        EXPECT_NE(errors.Lines()[0].find(dir / "shipped.json"), std::string::npos) << errors.Lines()[0];
    }
    ErrorLog errors;
    std::string why;
    EXPECT_FALSE(Settings::LoadFiles(dir / "missing.json", "", &why));
    EXPECT_EQ(errors.Count(), 0u);
    EXPECT_NE(why.find("missing.json cannot be read: it is missing"), std::string::npos) << why;
    EXPECT_TRUE(engine::Files::FileExists(dir / "shipped.json")) << "the shipped file is never moved";
}
