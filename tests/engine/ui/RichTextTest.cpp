/*
 * Checks how text with markup is split into styled runs and how those runs are then wrapped,
 * aligned and placed. Parsing cases are tables of input and expected runs, compared one by one.
 * Layout cases mostly derive their box from measured text widths, so they do not depend on the
 * metrics of a particular face. The last test lays text out at one size and moves the runs to fit
 * the widths of another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Fonts.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

// When colored is false the run must have no colour of its own, and the color field is not looked
// at.
struct RunExpect {
    std::string text;
    bool colored;
    Color color;
};

struct Case {
    const char* input;
    std::vector<RunExpect> runs;
};

TEST(RichTextTest, ColourTagsWithAndWithoutHash) {
    // Colour bytes are divided by 255, so 0x59 becomes 89 / 255. A colour given without alpha is
    // expected to be opaque.
    const Color red(1, 0, 0, 1), white(1, 1, 1, 1), teal(0x59 / 255.0f, 0xDB / 255.0f, 0xEA / 255.0f, 1);
    const Case cases[] = {
        {"<color=#ff0000ff>7 </color>/12", {{"7 ", true, red}, {"/12", false, {}}}},
        {"Period <color=ffffff>42</color>", {{"Period ", false, {}}, {"42", true, white}}},
        {"<color=#FFE86A>3</color>", {{"3", true, Color(1, 0xE8 / 255.0f, 0x6A / 255.0f, 1)}}},
        {"no. <color=59DBEA>9</color> draw", {{"no. ", false, {}}, {"9", true, teal}, {" draw", false, {}}}},
        {"<color=green>ok</color>", {{"ok", true, Color(0, 0x80 / 255.0f, 0, 1)}}},
        {"<color=\"#00000080\">half</color>", {{"half", true, Color(0, 0, 0, 0x80 / 255.0f)}}},
        // Not tags: kept as written.
        {"a < b > c", {{"a < b > c", false, {}}}},
        {"<color=nonsense>x</color>", {{"<color=nonsense>x</color>", false, {}}}},
        {"x</color>", {{"x</color>", false, {}}}},
        {"<unknown>y", {{"<unknown>y", false, {}}}},
        // Unclosed tags run to the end; nesting returns to the outer colour.
        {"<color=red>a<color=#ffffff>b</color>c", {{"a", true, red}, {"b", true, white}, {"c", true, red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto runs = RichText::Parse(c.input);
        // The sizes must match before the loop, which indexes both lists by the same counter.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            // This has to stop the test on a mismatch, as the optional is dereferenced below.
            ASSERT_EQ(runs[i].color.has_value(), c.runs[i].colored);
            if (c.runs[i].colored) {
                EXPECT_EQ(*runs[i].color, c.runs[i].color);
            }
        }
    }
}

TEST(RichTextTest, BoldAndSizeAndStrip) {
    auto runs = RichText::Parse("<b>Big</b> <size=30>deal</size>");
    // The blank between the tags is a run of its own, neither bold nor sized.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[1].bold);
    ASSERT_TRUE(runs[2].size.has_value());
    EXPECT_FLOAT_EQ(*runs[2].size, 30);
    EXPECT_EQ(RichText::Strip("<color=#ff0000ff>7 </color>/12"), "7 /12");
    // A size that is not a number, is infinite or is zero does not make a tag, so the text stays
    // as written, closing tag included.
    EXPECT_EQ(RichText::Strip("<size=abc>x</size>"), "<size=abc>x</size>");
    EXPECT_EQ(RichText::Strip("<size=inf>x</size>"), "<size=inf>x</size>");
    EXPECT_EQ(RichText::Strip("<size=0>x"), "<size=0>x");
}

TEST(RichTextTest, LayoutColoursRunsAndKeepsTheWidgetAlpha) {
    TextSettings s;
    s.width = 500;
    s.height = 100;
    s.color = Color(0.2f, 0.2f, 0.2f, 0.5f);
    TextLayoutResult r = TextLayout::Layout("<color=#ff0000>3</color>/5", s);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0].text, "3");
    // The tag gives red, green and blue, but the alpha stays the widget's 0.5. A run without a tag
    // takes the widget's colour whole.
    EXPECT_EQ(r.runs[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(r.runs[1].text, "/5");
    EXPECT_EQ(r.runs[1].color, s.color);
    EXPECT_GT(r.runs[1].x, r.runs[0].x);
    // Without rich text the tags are text.
    s.richText = false;
    EXPECT_EQ(TextLayout::Layout("<b>x</b>", s).runs.at(0).text, "<b>x</b>");
}

TEST(RichTextTest, WrapsAtBlanksAndAligns) {
    TextSettings s;
    s.fontSize = 20;
    float word = TextLayout::PreferredWidth("word", s);
    ASSERT_GT(word, 0);
    s.width = word * 2.5f;  // room for two words a line
    s.height = 1000;
    s.alignment = TextAnchor::UpperCenter;
    TextLayoutResult r = TextLayout::Layout("word word word", s);
    EXPECT_EQ(r.lineCount, 2);
    // Words of the same style on one line share a run, so two lines give two runs.
    ASSERT_EQ(r.runs.size(), 2u);
    // The second line holds a single word, so half of the remaining width lies to its left.
    EXPECT_NEAR(r.runs[1].x, (s.width - word) / 2, 0.5f);
    EXPECT_GT(r.runs[1].y, r.runs[0].y);
    // Truncation drops the lines that do not fit the box.
    s.truncate = true;
    // Sixty percent of the height of two lines has room for one line but not for both.
    s.height = r.height * 0.6f;
    EXPECT_EQ(TextLayout::Layout("word word word", s).lineCount, 1);
    // Explicit breaks, and text without blanks breaking between characters.
    s.truncate = false;
    // The empty line between the two breaks counts: a, b, nothing, c.
    EXPECT_EQ(TextLayout::Layout("a\nb\n\nc", s).lineCount, 4);
    // The width holds about 2.4 of these characters, so six of them cannot fit on one line even
    // though there is no blank to break at.
    s.width = TextLayout::PreferredWidth("红包红包", s) * 0.6f;
    EXPECT_GE(TextLayout::Layout("红包红包红包", s).lineCount, 2);
}

// A bracket that opens no tag is kept as text, and the search goes on at the very next bracket.
// Reading from it to the first closing bracket would take in the real tag: "HP<50% <color=red>"
// would be one unknown tag and the colour would be lost.
TEST(RichTextTest, StrayAngleBracketDoesNotSwallowTheNextTag) {
    const Color red(1, 0, 0, 1), white(1, 1, 1, 1);
    const Case cases[] = {
        {"HP<50% <color=red>low</color>", {{"HP<50% ", false, {}}, {"low", true, red}}},
        {"<<color=#fff>x</color>", {{"<", false, {}}, {"x", true, white}}},
        {"1 < 2 <color=F00>no</color>", {{"1 < 2 ", false, {}}, {"no", true, red}}},
        {"a<b", {{"a<b", false, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        auto runs = RichText::Parse(c.input);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            ASSERT_EQ(runs[i].color.has_value(), c.runs[i].colored);
            if (c.runs[i].colored) {
                EXPECT_EQ(*runs[i].color, c.runs[i].color);
            }
        }
    }
    EXPECT_EQ(RichText::Strip("<<b>x</b>"), "<x");
}

TEST(RichTextTest, ShortHexWorksWithAndWithoutHash) {
    const Color red(1, 0, 0, 1);
    EXPECT_EQ(RichText::ParseColor("#F00"), red);
    EXPECT_EQ(RichText::ParseColor("F00"), red);
    // Each short digit is doubled, the fourth being alpha: 8 becomes 0x88. Two digits are no valid
    // length, and G is no hex digit.
    EXPECT_EQ(RichText::ParseColor("f008"), Color(1, 0, 0, 0x88 / 255.0f));
    EXPECT_EQ(RichText::ParseColor("red"), red);
    EXPECT_FALSE(RichText::ParseColor("F0").has_value());
    EXPECT_FALSE(RichText::ParseColor("#GG0000").has_value());
}

TEST(RichTextTest, WordSplitByAColourTagWrapsAsOneWord) {
    TextSettings s;
    s.fontSize = 20;
    s.height = 1000;
    // Room for "aaaa 12" but not for "aaaa 12345678": the number moves down whole.
    s.width = TextLayout::PreferredWidth("aaaa 1234", s);
    // A tag boundary is not a place to break. Breaking there would leave "12" on the first line,
    // where it fits. The blank at the wrap belongs to no run.
    TextLayoutResult r = TextLayout::Layout("aaaa 12<color=#ffffff>345</color>678", s);
    EXPECT_EQ(r.lineCount, 2);
    ASSERT_EQ(r.runs.size(), 4u);
    EXPECT_EQ(r.runs[0].text, "aaaa");
    EXPECT_EQ(r.runs[1].text, "12");
    EXPECT_EQ(r.runs[2].text, "345");
    EXPECT_EQ(r.runs[3].text, "678");
    EXPECT_NEAR(r.runs[1].x, 0, 0.01f);
    EXPECT_GT(r.runs[1].y, r.runs[0].y);
    EXPECT_FLOAT_EQ(r.runs[2].y, r.runs[1].y);
    EXPECT_FLOAT_EQ(r.runs[3].y, r.runs[1].y);
    // The pieces of the number touch: the second starts where the first one's width ends.
    EXPECT_NEAR(r.runs[2].x, r.runs[1].width, 0.01f);
}

// Laid out at 22 and drawn at 1.6 times that, where the face's hinted widths are not in
// proportion: the coloured digits follow the ones before them as drawn, with no gap, and the
// centred line stays centred; a blank between two runs keeps its room; a left-aligned line
// keeps its start, a line of one run is left alone.
TEST(RichTextTest, RunsDrawnAtAnotherScaleMeetAsDrawn) {
    if (!Fonts::Available()) GTEST_SKIP() << "no face to measure with";
    const float scale = 1.6f;
    TextSettings s;
    s.fontSize = 22;
    s.width = 500;
    s.height = 40;
    s.alignment = TextAnchor::MiddleCenter;
    const TextLayoutResult laid = TextLayout::Layout("80509x81500 = 6561<color=#ffffff>483</color>500", s);
    ASSERT_EQ(laid.runs.size(), 3u);
    // Measures a run at the drawn size, 22 * 1.6 = 35.2, and divides by the scale to get back to
    // layout units, in which the x positions are kept.
    auto drawn = [&](const LaidRun& r) { return Fonts::DrawnWidth(r.text, r.fontSize * scale) / scale; };
    // The laid-out position must be off by more than one drawn unit. If it were not, the checks
    // below could pass without the runs being moved.
    ASSERT_GT(std::fabs(laid.runs[1].x - (laid.runs[0].x + drawn(laid.runs[0]))) * scale, 1.0f)
        << "the case no longer shows the face out of proportion at the drawn size";
    TextLayoutResult placed = laid;
    // The runs are moved in place, so this works on a copy and the first layout stays as it was.
    TextLayout::PlaceRunsForScale(placed, scale, s.alignment);
    for (size_t k = 1; k < placed.runs.size(); ++k)
        EXPECT_NEAR(placed.runs[k].x, placed.runs[k - 1].x + drawn(placed.runs[k - 1]), 0.01f) << placed.runs[k].text;
    const LaidRun& last = placed.runs.back();
    // The middle between the line's start and its end must still be the middle of the box, 250.
    EXPECT_NEAR((placed.runs[0].x + last.x + last.width) / 2, s.width / 2, 0.01f);

    s.alignment = TextAnchor::UpperLeft;
    TextLayoutResult apart = TextLayout::Layout("<color=#ff0000>12</color> <color=#0000ff>34</color>", s);
    ASSERT_EQ(apart.runs.size(), 2u);
    // The blank is in neither run and shows only as the gap between them. That gap must be the
    // same after placing, added to the first run's drawn width.
    const float blank = apart.runs[1].x - apart.runs[0].x - apart.runs[0].width;
    ASSERT_GT(blank, 0);
    TextLayout::PlaceRunsForScale(apart, scale, s.alignment);
    EXPECT_FLOAT_EQ(apart.runs[0].x, 0);
    EXPECT_NEAR(apart.runs[1].x, drawn(apart.runs[0]) + blank, 0.01f);

    TextLayoutResult one = TextLayout::Layout("80509x81500", s);
    ASSERT_EQ(one.runs.size(), 1u);
    // Copied by value, because the call below works on the same result.
    const LaidRun before = one.runs[0];
    TextLayout::PlaceRunsForScale(one, scale, s.alignment);
    EXPECT_FLOAT_EQ(one.runs[0].x, before.x);
    EXPECT_FLOAT_EQ(one.runs[0].width, before.width);
}

}  // namespace
