// What the editor does around the grid: a level whose board records are lost, the searcher
// page of a palette item, and the message log's fade.
#include <string>
#include <vector>

#include "board/level/PacketGameMapData.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolAreas.h"
#include "maptool/MapToolMainMenuGoals.h"
#include "maptool/MapToolSearcher.h"
#include "maptool/MapToolTopMenu.h"
#include "tests/maptool/MapToolFixture.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

namespace {

using vantrel::qm::maptool::MapToolSearcher;
using vantrel::qm::maptool::MapToolTopMenu;

// The records leave the static table just for the switch itself, so the loss must be noticed while
// level 7 is being loaded. The reset and the alarm are then looked for some frames later.
TEST_F(MapToolTest, ALevelWithoutBoardRecordsOpensTheAlarmAndIsResetOnceItIsTheLevelEdited) {
    Open();
    ASSERT_TRUE(MapData::hooks.isMapToolScene && MapData::hooks.isMapToolScene()) << "the editor is the current scene";
    constexpr int kGid = 7;
    ASSERT_TRUE(MapData::dicServerGameData.count(kGid));
    // A plain auto makes this a value of its own, not a reference into the table, so the erase
    // below leaves it intact.
    auto saved = MapData::dicArrayServerMapData[kGid];
    MapData::dicArrayServerMapData.erase(kGid);
    // The level being edited before the switch keeps what it had.
    std::shared_ptr<MapData> before = MapData::main;
    // A mark on the old level. A reset that ran too early, while main still pointed at this level,
    // would hit the wrong board and could wipe it.
    before->CurrentMapBoardData().jellyTile(0, 0) = true;
    MapData::hooks.changeMapToolLevel(kGid);
    // Put back before a frame runs, so the reset seen below follows from what the switch noted and
    // not from a table that is still empty.
    MapData::dicArrayServerMapData[kGid] = saved;
    driver.Frames(2);
    auto* alarm = dynamic_cast<PopupCommon*>(PopupManager::Instance()->CurrentPopup());
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->TextTitle->GetText(), "Error");
    EXPECT_EQ(alarm->TextMessage->GetText(), "Sorry, Map board data is lost");
    // The checks on main below mean something only if the switch made another object. The shared
    // pointer in before keeps the old level alive for the comparison.
    ASSERT_NE(MapData::main, before);
    EXPECT_EQ(MapData::main->gid, kGid);
    EXPECT_TRUE(before->CurrentMapBoardData().jellyTile(0, 0));
    // The new level was reset as a new editor level: the default goal and top-row generators.
    EXPECT_EQ(MapData::main->collectBlocks[0].blockType, "O2.1");
    EXPECT_EQ(MapData::main->collectBlocks[0].count, 555);
    // The top row is y = 8, with x from 0 to 8. A generator is recorded twice, in the board's
    // dictionary and as a flag on the cell, and the two must agree.
    for (int x = 0; x < 9; ++x) {
        EXPECT_TRUE(Board().dicGeneratorDropBlock.ContainsKey(BoardPosition(x, 8))) << x;
        EXPECT_TRUE(Cell(x, 8).isGenerator) << x;
    }
    // A level with its records switches without any of that.
    PopupManager::Instance()->CloseAllPopup();
    MapData::hooks.changeMapToolLevel(2);
    driver.Frames(2);
    EXPECT_EQ(MapData::main->gid, 2);
    EXPECT_EQ(PopupManager::Instance()->CurrentPopup(), nullptr);
    EXPECT_FALSE(M()->TakeMapDataResetPending());
}

TEST_F(MapToolTest, SearcherAddressesEscapeTheBlockTypeAndTheScriptQuotesTheAddress) {
    // The base address is the setting; the page and its query are fixed.
    const std::string base = engine::Settings::GetString("maptool.searcherUrl") + "MapToolSearcher/blockTypeSearch.php?";
    // The expected addresses are built from this same setting, so an empty one would go unnoticed
    // in the comparisons below.
    EXPECT_FALSE(engine::Settings::GetString("maptool.searcherUrl").empty());
    // The key is cut at its first dot before it is escaped: O8.H1.C1 is sent as O8, while N1 has
    // no dot and goes whole. In the last case the quotes, brackets and semicolon become percent
    // codes.
    struct Case {
        const char* kind;
        const char* item;
        const char* query;
    } cases[] = {
        {"collect", "O8.H1.C1", "searchType=collect&blockType=O8&isMobile=1"},
        {"obs", "N1", "searchType=obs&blockType=N1&isMobile=1"},
        {"drop", "O\"1');x(.2", "searchType=drop&blockType=O%221%27%29%3Bx%28&isMobile=1"},
    };
    for (const Case& c : cases) EXPECT_EQ(MapToolSearcher::Address(c.kind, c.item), base + c.query) << c.item;
    // The address sits inside a double-quoted script string, so a quote gains a backslash and a
    // backslash is doubled.
    EXPECT_EQ(MapToolSearcher::OpenScript("https://a.test/?q=\"x\"\\"), "window.open(\"https://a.test/?q=\\\"x\\\"\\\\\")");
    // Writing the less-than sign as \x3C keeps a closing script tag from ending the script block
    // of a page that holds this text.
    EXPECT_EQ(MapToolSearcher::OpenScript("a'</script>"), "window.open(\"a\\'\\x3C/script>\")");
    // A Shift click on a palette item asks the hosting page; without one it is only logged.
    Open();
    std::vector<std::string> scripts;
    MapToolSearcher::evaluateInHostPage = [&](const std::string& s) { scripts.push_back(s); };
    ASSERT_TRUE(driver.Click(Palette("TabBar/TabObstacle")));
    // The held key picks the search type: Shift asks for obs and Control for drop. O2.3 is again
    // cut to O2.
    driver.HoldKey(engine::KeyCode::LeftShift);
    ASSERT_TRUE(driver.Click(Palette("PanelObstacle/Items/O2.3")));
    driver.ReleaseKey(engine::KeyCode::LeftShift);
    driver.HoldKey(engine::KeyCode::LeftControl);
    ASSERT_TRUE(driver.Click(Palette("PanelObstacle/Items/O1")));
    driver.ReleaseKey(engine::KeyCode::LeftControl);
    // The callback refers to the local vector, so it must not stay set once this test is over.
    MapToolSearcher::evaluateInHostPage = nullptr;
    EXPECT_EQ(scripts, (std::vector<std::string>{"window.open(\"" + base + "searchType=obs&blockType=O2&isMobile=1\")",
                                                 "window.open(\"" + base + "searchType=drop&blockType=O1&isMobile=1\")"}));
    EXPECT_TRUE(M()->SelectedSpriteKey.empty()) << "a searcher click chooses no key";
}

// The fade is linear, alpha = 1 - t / 4: 0.5 after two seconds and 0 after four. The fifth second
// checks that it stays at 0. The tolerances allow for the frame that has passed before the first
// reading.
TEST_F(MapToolTest, TheMessageLogFadesOutOverFourSeconds) {
    Open();
    M()->SetMessageLog("Saved");
    engine::Text* log = M()->TextMessageLog.Get();
    ASSERT_NE(log, nullptr);
    driver.Frames(1);
    EXPECT_EQ(log->GetText(), "Saved");
    EXPECT_NEAR(log->color.a, 1.0f, 0.02f);
    driver.Advance(2.0);
    EXPECT_NEAR(log->color.a, 0.5f, 0.03f);
    driver.Advance(2.0);
    EXPECT_NEAR(log->color.a, 0.0f, 0.02f);
    driver.Advance(1.0);
    EXPECT_NEAR(log->color.a, 0.0f, 0.02f);
}

}  // namespace

namespace {

TEST(MapToolNamesTest, TheEditorNamesStandForTheLevelModelsDefinitions) {
    using namespace vantrel::qm::maptool;
    ASSERT_EQ(MapToolGeneratorSpecialMenu::blockListNames.size(), 27u);
    EXPECT_STREQ(MapToolGeneratorSpecialMenu::blockListNames[0], "N1");
    EXPECT_STREQ(MapToolGeneratorSpecialMenu::blockListNames[26], "N0R");
    // Comparing addresses proves that both names mean one list, so an edit to the list cannot make
    // the editor and the level model differ.
    EXPECT_EQ(&MapToolGeneratorSpecialMenu::blockListNames, &MapDataGeneratorSpecialDrop::blockListNames);
    EXPECT_EQ(MapToolGeneratorSpecialMenu::GetGeneratorSpecialBlockIndex("N1H"), 6);
    // A name that is not in the list gives -1, which a caller must rule out before using the
    // result as an index.
    EXPECT_EQ(MapToolGeneratorSpecialMenu::GetGeneratorSpecialBlockIndex("N7"), -1);
    EXPECT_EQ(MapToolMainMenuMode::MaxBossThrowBlockCount, 6);
    // These casts pin the enumerators' numbers, which would shift if another were inserted ahead
    // of them.
    EXPECT_EQ(static_cast<int>(MapToolMainMenuSlotSubMenuMoving::MovingDirection::None), -1);
    EXPECT_EQ(static_cast<int>(MapToolMainMenuSlotSubMenuMoving::MovingDirection::Down), 3);
    EXPECT_EQ(static_cast<int>(MapToolMainMenu::MenuType::Collect), 6);
}

}  // namespace
