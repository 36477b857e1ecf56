/*
 * Captures what the colour helpers write to the log and checks the tags and the level.
 */
#include "core/components/DebugColor.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class DebugColorTest : public ComponentTest {};

TEST_F(DebugColorTest, WrapsTheMessageInItsColourTagAtInformationLevel) {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // The listener holds a reference to the local list, so it is removed before the first ASSERT,
    // which could leave the test early and let later lines write to a dead list.
    int id = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
    engine::GameObject* context = engine::GameObject::Create("Context");
    DebugColor::LogGreen("ready");
    DebugColor::LogBlue("level 3", context);
    // An empty message still gives a line, with the opening and closing tags side by side.
    DebugColor::LogPurple("");
    engine::Log::RemoveListener(id);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].second, "<color=green>ready</color>");
    EXPECT_EQ(lines[1].second, "<color=blue>level 3</color>");
    EXPECT_EQ(lines[2].second, "<color=purple></color>");
    for (const auto& l : lines) EXPECT_EQ(l.first, engine::LogLevel::Info);
}

}  // namespace
