// A level file (--level-file) of any nesting or size is a clear error, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/BoardReplay.h"
#include "engine/JsonParse.h"
#include "engine/Log.h"

// Feeds oversized level text to BoardReplay::LevelFromText and checks that the answer stays
// readable. One test nests arrays around the depth limit and far past it; the other hides a huge
// number in a goal and measures what is echoed.
TEST(LevelFileDepth, ALevelFileNestedPastTheLimitIsAClearError) {
    auto nested = [](size_t depth) {
        std::string text = R"({"LevelData": [{"gid": 1, "move_count": 20, "collect_data": "N1:5", "extra": )";
        // The outer object, the LevelData array and the level object already make 3 levels, so
        // depth 257 adds 254 brackets.
        for (size_t i = 3; i < depth; ++i) text += "[";
        text += "0";
        for (size_t i = 3; i < depth; ++i) text += "]";
        return text + R"(}], "MapData": [{"gid": 1, "mid": 1, "board_data": "N1,N2"}]})";
    };
    const size_t limit = static_cast<size_t>(engine::kJsonMaxDepth);
    for (size_t depth : {limit + 1, size_t(1000), size_t(100000), size_t(1000000)}) {
        SCOPED_TRACE(depth);
        auto level = BoardReplay::LevelFromText(nested(depth), 0);
        ASSERT_FALSE(level);
        EXPECT_NE(level.error().find("nested deeper than 256 levels"), std::string::npos) << level.error();
    }
    // Exactly at the limit the text must still load, which pins the boundary from both sides.
    auto atLimit = BoardReplay::LevelFromText(nested(limit), 0);
    EXPECT_TRUE(atLimit) << atLimit.error();
}

// A value of megabytes in a level file is echoed cut, with the count of bytes left out.
TEST(LevelFileDepth, AHugeValueIsEchoedCut) {
    const std::string huge(2 * 1024 * 1024, '7');
    const std::string text = R"({"LevelData": [{"gid": 1, "move_count": 20, "collect_data": "N1:)" + huge +
                             R"("}], "MapData": [{"gid": 1, "mid": 1, "board_data": "N1,N2"}]})";
    size_t longest = 0;
    bool counted = false;
    int id = engine::Log::AddListener([&](engine::LogLevel, const std::string& line) {
        longest = std::max(longest, line.size());
        counted |= line.find("more bytes)") != std::string::npos;
    });
    auto level = BoardReplay::LevelFromText(text, 0);
    // The listener holds references to this test's locals, so it must go before they do.
    engine::Log::RemoveListener(id);
    // The echo may come through the log or the returned error, so both are measured.
    if (!level) {
        longest = std::max(longest, level.error().size());
        counted |= level.error().find("more bytes)") != std::string::npos;
    }
    EXPECT_TRUE(counted) << "the huge number is echoed somewhere";
    EXPECT_LT(longest, 2048u);
}
