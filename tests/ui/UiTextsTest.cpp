// Every word the popup templates and the first-load scene show comes from the shipped stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/ServerDataTable.h"
#include "engine/platform/Json.h"
#include "tests/ui/UiFixture.h"

namespace {

// Looks up the language keys in the shipped scene and prefab JSON and fails on one that has no
// text. The single test parses each file and passes it to EachComponent, whose callback does the
// lookup in the table UiTest has loaded. The scene file is walked whole, with all its roots.
class UiTextsTest : public UiTest {};

// Calls `fn` with every component object of a template or scene file.
void EachComponent(const engine::Json& node, const std::function<void(const engine::Json&)>& fn) {
    if (node.is_object()) {
        // Game objects carry "components" and are only descended into; what has a "type" without
        // it goes to the callback.
        if (node.contains("type") && !node.contains("components")) fn(node);
        for (const auto& [key, value] : node.items()) EachComponent(value, fn);
    } else if (node.is_array()) {
        for (const auto& value : node) EachComponent(value, fn);
    }
}

TEST_F(UiTextsTest, EveryLanguageKeyOfTheTemplatesHasAText) {
    const std::filesystem::path data(engine::Resources::DataFolder());
    std::vector<std::filesystem::path> files{data / "Scenes/FirstLoadScene.json"};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Prefabs"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    int keys = 0;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        engine::Json json = engine::Json::parse(text.str());
        EachComponent(json, [&](const engine::Json& c) {
            if (c["type"] == "LocalizingText") {
                ++keys;
                const std::string key = c["StringKey"];
                EXPECT_FALSE(ServerDataTable::Instance()->GetLangValue(key).empty()) << key << " in " << file;
            }
            // Title and description keys sit directly on these two popups, outside any
            // LocalizingText.
            if (c["type"] == "PopupAppQuit" || c["type"] == "PopupCrossPromotion")
                for (const char* field : {"keyTextTitle", "keyTextDesc"})
                    EXPECT_FALSE(ServerDataTable::Instance()->GetLangValue(c[field].get<std::string>()).empty())
                        << c[field] << " in " << file;
        });
    }
    // Without this floor, a walk that matched nothing would pass.
    EXPECT_GT(keys, 20);
}

}  // namespace
