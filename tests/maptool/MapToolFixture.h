#pragma once
// The level editor's scene on a lean boot at 1280x720, driven through the event system like
// a designer's mouse. Cells are reached by their grid position, palette items by their path
// under the palette panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/LeanBoot.h"
#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "gallery/MapToolSample.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolSelectObject.h"
#include "tests/core/StoreFixture.h"

using vantrel::qm::maptool::MapToolManager;
using vantrel::qm::maptool::MapToolSlot;
using Keys = std::vector<std::string>;

class MapToolTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::detail::EnsureUiRuntime();
        engine::Device::SetScreenSize(1280, 720);
        std::string error;
        ASSERT_TRUE(app::BootLean(error)) << error;
    }
    void TearDown() override {
        MapData::main.reset();
        engine::Device::SetScreenSize(640, 1136);
        StoreTest::TearDown();
    }

    // A plain level: every cell a slot with a chip of a random colour, nothing else.
    static std::shared_ptr<MapData> PlainLevel() { return std::make_shared<MapData>(); }

    void Open(std::shared_ptr<MapData> level = PlainLevel()) {
        ASSERT_TRUE(maptoolgallery::OpenEditorOn(std::move(level))) << Errors();
        driver.Frames(2);
    }

    MapToolManager* M() const { return MapToolManager::instance.Get(); }
    MapToolSlot& Cell(int x, int y) const { return *M()->GetSlot(x, y); }
    MapBoardData& Board() const { return MapData::main->CurrentMapBoardData(); }
    Keys Drawn(int x, int y) const { return Cell(x, y).DrawnKeys(); }

    engine::GameObject* Palette(const std::string& path) const {
        engine::Transform* t = M()->transform()->Find("MainCanvas/PalettePanel/" + path);
        return t ? t->gameObject() : nullptr;
    }
    // Clicks the tab of a panel, then the item, as the designer would.
    void Choose(const std::string& panel, const std::string& item) {
        engine::GameObject* tab = Palette("TabBar/Tab" + panel.substr(5));
        ASSERT_NE(tab, nullptr) << panel;
        ASSERT_TRUE(driver.Click(tab));
        engine::GameObject* it = Palette(panel + "/" + item);
        ASSERT_NE(it, nullptr) << item;
        ASSERT_TRUE(driver.Click(it)) << item;
    }
    // Shows the panel, opens the sub-list the last item lies in when it is closed (through the
    // openers given before it), then clicks the item.
    void ChooseOpening(const std::string& panel, const std::vector<std::string>& items) {
        ASSERT_FALSE(items.empty());
        ASSERT_TRUE(driver.Click(Palette("TabBar/Tab" + panel.substr(5))));
        engine::GameObject* target = Palette(panel + "/" + items.back());
        ASSERT_NE(target, nullptr) << items.back();
        if (!target->activeInHierarchy()) {
            for (size_t i = 0; i + 1 < items.size(); ++i) {
                ASSERT_TRUE(driver.Click(Palette(panel + "/" + items[i])));
            }
        }
        ASSERT_TRUE(driver.Click(target)) << items.back();
    }
    engine::Vector2 At(int x, int y) const { return *engine::UiDriver::ScreenPoint(Cell(x, y).objParent.Get()); }
    void ClickCell(int x, int y, int button = 0) { driver.ClickAt(At(x, y), button); }

    std::string Errors() const {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }

    engine::UiDriver driver;
};
