// What the popup templates and the first-load scene show: every word from the shipped stores,
// every picture from the kit.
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

// Walks the shipped scene and prefab JSON as data and checks that its language keys resolve to
// text and its images name a picture on disk. Files gathers the paths, Read parses one of them,
// and EachComponent hands its components to a callback that checks and counts them. The lookups
// need the language table and data folder that UiTest has set up. The last test asks the live UI
// manager for its sprites instead.
class UiTemplatesTest : public UiTest {
protected:
    // Prefabs are searched through all subfolders, so a new template is covered without being
    // listed here.
    static std::vector<std::filesystem::path> Files() {
        const std::filesystem::path data(engine::Resources::DataFolder());
        std::vector<std::filesystem::path> files{data / "Scenes/FirstLoadScene.json"};
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Prefabs"))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        return files;
    }
    // A template, or the UI roots of the scene file (the scene's fade panels are plain colour).
    static engine::Json Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        engine::Json json = engine::Json::parse(text.str());
        // Only the scene file has "roots". A template is returned whole, while the scene is cut
        // down to its four UI roots and comes back as an array.
        if (!json.contains("roots")) return json;
        engine::Json kept = engine::Json::array();
        for (const auto& root : json["roots"])
            if (root["name"] == "PopupCanvas" || root["name"] == "CoinCurrencyMenu" ||
                root["name"] == "UIOverlayEffectCanvas" || root["name"] == "UIManager")
                kept.push_back(root);
        return kept;
    }
};

// Calls `fn` with every component object of a template or scene file.
void EachComponent(const engine::Json& node, const std::function<void(const engine::Json&)>& fn) {
    if (node.is_object()) {
        // An object with "type" but no "components" counts as a component. The walk goes on into
        // its values too, so nested ones are found; plain values end the recursion.
        if (node.contains("type") && !node.contains("components")) fn(node);
        for (const auto& [key, value] : node.items()) EachComponent(value, fn);
    } else if (node.is_array()) {
        for (const auto& value : node) EachComponent(value, fn);
    }
}

TEST_F(UiTemplatesTest, EveryLanguageKeyOfTheTemplatesHasAText) {
    int keys = 0;
    for (const auto& file : Files()) {
        EachComponent(Read(file), [&](const engine::Json& c) {
            if (c["type"] == "LocalizingText") {
                ++keys;
                const std::string key = c["StringKey"];
                EXPECT_FALSE(ServerDataTable::Instance()->GetLangValue(key).empty()) << key << " in " << file;
            }
            // These two popups keep keys in fields of their own, which the LocalizingText check
            // would miss.
            if (c["type"] == "PopupAppQuit" || c["type"] == "PopupCrossPromotion") {
                for (const char* field : {"keyTextTitle", "keyTextDesc"}) {
                    EXPECT_FALSE(ServerDataTable::Instance()->GetLangValue(c[field].get<std::string>()).empty())
                        << c[field] << " in " << file;
                }
            }
        });
    }
    // Guards against an empty pass: if the walk found no components, the checks above would never
    // run.
    EXPECT_GT(keys, 20);
}

// An image without its picture would be drawn as a stand-in box.
TEST_F(UiTemplatesTest, EveryImageShowsAPictureThatShips) {
    const std::filesystem::path data(engine::Resources::DataFolder());
    int images = 0;
    for (const auto& file : Files()) {
        EachComponent(Read(file), [&](const engine::Json& c) {
            if (c["type"] != "Image") return;
            ++images;
            // Inside the lambda a failed ASSERT returns from this call only, so the remaining
            // images are still checked.
            ASSERT_TRUE(c.contains("sprite")) << "an image without a sprite in " << file;
            const std::string sprite = c["sprite"];
            // The sprite is stored as a path without extension, relative to the data folder;
            // either format will do.
            EXPECT_TRUE(std::filesystem::exists(data / (sprite + ".svg")) ||
                        std::filesystem::exists(data / (sprite + ".png")))
                << sprite << " in " << file;
        });
    }
    EXPECT_GT(images, 50);
}

TEST_F(UiTemplatesTest, RewardSpritesShipForEveryItemKind) {
    for (ServerItemIndex item : {ServerItemIndex::Coin, ServerItemIndex::BoosterHammer, ServerItemIndex::BoosterCandyPack,
                                 ServerItemIndex::BoosterShuffle, ServerItemIndex::BoosterHBomb,
                                 ServerItemIndex::BoosterVBomb, ServerItemIndex::RedpackScore}) {
        auto sprite = ui->GetServerRewardItemTypeSprite(item);
        ASSERT_NE(sprite, nullptr) << static_cast<int>(item);
        // The file name is built from the enum number, so Coin, which is 1, needs item_1.svg.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(engine::Resources::DataFolder()) /
                                            ("Art/UI/Icons/Items/item_" + std::to_string(static_cast<int>(item)) + ".svg")));
    }
}

}  // namespace
