// The editor over its level store, driven by clicks: the load chain fills the lists, Save writes
// the level and its sub-boards in order, a new episode adds 45 empty levels, copy and paste, the
// chains' timeout, and the test play and the way back.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardBot.h"
#include "board/ControlAssistant.h"
#include "board/GameMain.h"
#include "board/level/PacketGameMapData.h"
#include "core/LocalDataManager.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "gallery/MapToolSample.h"
#include "board/level/PacketGameLevelData.h"
#include "core/NetworkManager.h"
#include "core/SceneControlManager.h"
#include "core/WebCommandBase.h"
#include "engine/SceneManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "maptool/MapToolLevelStoreService.h"
#include "maptool/MapToolOptionMenu.h"
#include "maptool/MapToolTopMenu.h"
#include "tests/maptool/MapToolFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

namespace {

namespace fs = std::filesystem;
using vantrel::qm::maptool::MapToolLevelStoreService;
using vantrel::qm::maptool::MapToolOptionMenu;
using vantrel::qm::maptool::MapToolTopMenu;
using Json = nlohmann::ordered_json;

// A missing or empty file yields empty text, and the parse then throws, so the test fails instead
// of going on with no records. The ordered type keeps each record's keys in file order when the
// tables are written back.
Json SaveLoadReadJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Returns the bytes unparsed, so that a test can hold a table as it was and later show that no
// byte of it changed. A file that can't be opened reads as empty text.
std::string SaveLoadReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fixture that gives each test its own cut-down copy of the level tables on disk, with the level
// store installed over it. Requests pass through a recorder before they reach the store, so a test
// can check both what was sent, in order, and what ended up in the files.
class MapToolSaveLoadTest : public MapToolTest {
protected:
    // The order matters: the tables must be in the folder before the store is installed on it, and
    // the outlet is taken over only after the install, so that the recorder forwards to the outlet
    // in place by then.
    void SetUp() override {
        MapToolTest::SetUp();
        // Three episodes: the shipped levels 1 to 135.
        const fs::path shipped = fs::path(VEX_SOURCE_DIR) / "data" / "table";
        fs::create_directories(Folder());
        for (const char* name : {"LevelData", "MapData"}) {
            // Starting from an explicit array makes an empty selection come out as [] and not as
            // null.
            Json all = SaveLoadReadJson(shipped / name), kept = Json::array();
            for (auto& r : all)
                if (r["gid"].get<int>() <= 135) kept.push_back(r);
            // The temporary stream closes at the end of this statement, so the table is fully on
            // disk before the store is installed.
            std::ofstream(Folder() / name, std::ios::binary) << kept.dump(1) << "\n";
        }
        auto installed = MapToolLevelStoreService::Install(Folder());
        ASSERT_TRUE(installed) << installed.error();
        // Every editor request passes through here on its way to the store.
        NetworkManager* net = NetworkManager::Instance();
        // Kept so that the recorder can pass each request on; without it no reply would ever come
        // back to the editor.
        storeOutlet = net->mapToolOutlet;
        net->mapToolOutlet = [this](std::shared_ptr<WebCommandBase> cmd) {
            // Parsing without exceptions: a body that is not JSON comes back as discarded, and the
            // request is then recorded by its sub-URL alone.
            Json body = Json::parse(cmd->RequestString, nullptr, false);
            std::string line = MapToolLevelStoreService::SubUrlOf(cmd->URL);
            if (!body.is_discarded()) {
                // The parts are added in a fixed order whatever the order of keys in the body. A
                // save_map body with type UP, mid 1 and gid 3 becomes "save_map UP mid 1 gid 3",
                // and the tests compare against exactly this form.
                if (body.contains("type")) line += " " + body["type"].get<std::string>();
                if (body.contains("del")) line += " del";
                if (body.contains("mid")) line += " mid " + std::to_string(body["mid"].get<int>());
                if (body.contains("gid")) line += " gid " + std::to_string(body["gid"].get<int>());
            }
            // Recorded before the drop check, so a request that is held back still shows up in the
            // list.
            sent.push_back(line);
            if (!dropRequests) storeOutlet(std::move(cmd));
        };
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the store goes first, while the base fixture still
        // stands.
        MapToolLevelStoreService::Uninstall();
        MapToolTest::TearDown();
    }
    fs::path Folder() const { return folder.Path() / "levels"; }

    // Opens the editor and lets the load chain run to its end.
    void OpenLoaded(std::shared_ptr<MapData> level = PlainLevel()) {
        Open(std::move(level));
        driver.Frames(4);
        // A fatal assertion in a helper leaves only the helper. The calling test runs on, but is
        // marked as failed.
        ASSERT_TRUE(M()->IsLoaded()) << Errors();
        // Forgets the requests of the load chain, so that a test sees only those it causes itself.
        sent.clear();
    }
    MapToolTopMenu* Top() const { return M()->topMenu.Get(); }
    MapToolOptionMenu* Options() const { return M()->GetComponentInChildren<MapToolOptionMenu>(true); }
    static std::vector<std::string> Texts(const engine::Dropdown* d) {
        std::vector<std::string> out;
        for (const auto& o : d->options) out.push_back(o.text);
        return out;
    }
    // Chooses a level through the lists, as the designer would.
    void Pick(int episodeIndex, int levelIndex) {
        // Both indexes count from zero within 45-level episodes, so Pick(2, 4) opens level 2 * 45
        // + 4 + 1 = 95. The episode goes first because the level list holds only the levels of the
        // chosen episode.
        if (Top()->DropDownEpisode->value() != episodeIndex) Top()->DropDownEpisode->SetValue(episodeIndex);
        Top()->DropDownLevel->SetValue(levelIndex);
        driver.Frames(1);
    }
    void ClickButton(engine::Selectable* b) { ASSERT_TRUE(driver.Click(b->gameObject())); }
    // Clicks the yes of the popup on top.
    void ConfirmPopup() {
        // Calls the popup's OK handler directly instead of clicking a button. The check for null
        // turns a confirmation that never appeared into a plain test failure instead of a crash.
        Popup* top = PopupManager::Instance()->CurrentPopup();
        ASSERT_NE(top, nullptr);
        top->OnEventOK();
        driver.Frames(1);
    }
    std::string PopupText() const {
        Popup* top = PopupManager::Instance()->CurrentPopup();
        // The cast gives null both when no popup is open and when the popup is of another kind.
        // Either way the result is empty text, so a caller's comparison fails in a readable way.
        auto* common = dynamic_cast<PopupCommon*>(top);
        return common && common->TextMessage.Get() ? common->TextMessage->text : "";
    }
    // Frames until the scene switch has ended (the fade included).
    void PlayUntilSceneRests() {
        // Gives a switch that was just asked for time to raise the loading flag; if the flag were
        // still down, the loop below would end at once.
        driver.Frames(2);
        // The cap of 500 frames keeps a stuck switch from hanging the run. The callers check the
        // scene type afterwards, which is where such a failure shows.
        for (int i = 0; i < 500 && SceneControlManager::Instance()->IsLoadingScene; ++i) driver.Frames(1);
        driver.Frames(2);
    }
    // Goes the whole way of a save: button, confirmation, then enough frames for the request chain
    // to finish. With dropRequests set, the chain is still waiting for its first reply when this
    // returns.
    void Save() {
        ClickButton(Top()->ButtonSaveMobile.Get());
        ConfirmPopup();
        driver.Frames(12);
    }
    // Reads the map numbers from the file and not from the editor's memory, in file order and with
    // duplicates kept, so a map written twice would be noticed.
    std::vector<int> MidsOf(int gid) {
        std::vector<int> mids;
        for (auto& r : SaveLoadReadJson(Folder() / "MapData"))
            if (r["gid"].get<int>() == gid) mids.push_back(r["mid"].get<int>());
        return mids;
    }

    testsupport::TempFolder folder{"vex-editor-save"};
    // The outlet that was in place before the recorder took over.
    std::function<void(std::shared_ptr<WebCommandBase>)> storeOutlet;
    // One line per request in the order of sending, dropped ones included.
    std::vector<std::string> sent;
    // While true, requests are recorded but go no further, which looks to the editor like a server
    // that doesn't answer.
    bool dropRequests = false;
};

TEST_F(MapToolSaveLoadTest, TheLoadFillsTheEpisodeAndLevelListsAndOpensLevelOne) {
    Open();
    // Until the tables have come the level switch does nothing.
    EXPECT_TRUE(M()->IsBusy());
    driver.Frames(4);
    ASSERT_TRUE(M()->IsLoaded());
    // 135 levels at 45 per episode make 3. The third episode starts at 2 * 45 + 1 = 91, as its
    // list entry shows.
    EXPECT_EQ(MapData::MaxEpisode, 3);
    EXPECT_EQ(Texts(Top()->DropDownEpisode.Get()), (std::vector<std::string>{"1 (1~45)", "2 (46~90)", "3 (91~135)"}));
    auto levels = Texts(Top()->DropDownLevel.Get());
    ASSERT_EQ(levels.size(), 45u);
    EXPECT_EQ(levels.front(), "LEVEL 1");
    EXPECT_EQ(levels.back(), "LEVEL 45");
    EXPECT_EQ(MapData::main->gid, 1);
    EXPECT_EQ(Top()->DropDownGameMode->options.size(), 12u);
    EXPECT_EQ(Top()->DropDownMoveCount->options.back().text, "50 MOVE");

    Pick(2, 4);
    EXPECT_EQ(MapData::main->gid, 95);
    // The move list starts at one move, so a level with 20 moves stands at index 19 and the last
    // entry, "50 MOVE", at index 49.
    EXPECT_EQ(Top()->DropDownMoveCount->value(), MapData::main->moveCount - 1);
    EXPECT_EQ(Top()->InputTextScore[0]->text(), std::to_string(MapData::main->scorePoint[0]));
    // Previous and next stop at the ends of the list.
    Pick(0, 0);
    ClickButton(Top()->ButtonPrevLevel.Get());
    EXPECT_EQ(MapData::main->gid, 1);
    Pick(0, 44);
    ClickButton(Top()->ButtonNextLevel.Get());
    EXPECT_EQ(MapData::main->gid, 45);
    // Shows that the stop at the end of the list did not leave the buttons dead: one step back
    // from 45 gives 44.
    ClickButton(Top()->ButtonPrevLevel.Get());
    EXPECT_EQ(MapData::main->gid, 44);
}

TEST_F(MapToolSaveLoadTest, ANewEpisodeAddsFortyFiveEmptyLevelsAfterTheLastOne) {
    Open();
    // Inert before the load.
    Top()->OnPressNewEpisodeYes();
    // Before the tables have arrived the call must not send a save; at most the load chain's own
    // requests may be in the list. Finding "load" at position 0 is a test for the prefix.
    EXPECT_TRUE(sent.empty() || sent.back().rfind("load", 0) == 0);
    driver.Frames(4);
    sent.clear();
    // The option panel starts put away, so it is brought out and its slide waited for before the
    // button is clicked.
    ASSERT_TRUE(driver.Click(Options()->ToggleShowButton->gameObject()));
    driver.Advance(0.6);
    ClickButton(Top()->ButtonNewEpisode.Get());
    ConfirmPopup();
    driver.Frames(200);
    ASSERT_FALSE(M()->IsBusy());
    // 45 level saves, then 45 map saves, then 2 requests that load the tables again. The new
    // numbers run from 135 + 1 = 136 to 135 + 45 = 180.
    ASSERT_EQ(sent.size(), 92u);
    EXPECT_EQ(sent.front(), "save_game IN gid 136");
    EXPECT_EQ(sent[44], "save_game IN gid 180");
    // An added map is sent with mid 0 and gets its real number from the store; the sub-board test
    // reads such maps back as 1 and 2.
    EXPECT_EQ(sent[45], "save_map IN mid 0 gid 136");
    EXPECT_EQ(sent[89], "save_map IN mid 0 gid 180");
    EXPECT_EQ(sent[90], "load_game");
    EXPECT_EQ(MapData::MaxEpisode, 4);
    EXPECT_EQ(Texts(Top()->DropDownEpisode.Get()).back(), "4 (136~180)");
    Pick(3, 6);
    EXPECT_EQ(MapData::main->gid, 142);
    // The X marks a level that has no mode yet. Pick(3, 6) leads to 3 * 45 + 6 + 1 = 142, hence
    // index 6 in this list.
    EXPECT_EQ(Top()->DropDownLevel->options[6].text, "LEVEL 142 X");
    EXPECT_FALSE(Top()->ButtonSaveMobile->interactable) << "a level without a mode cannot be saved";
    EXPECT_FALSE(Top()->ButtonPlay->interactable);

    // A mode makes it savable; the saved level loses its mark.
    Top()->DropDownGameMode->SetValue(static_cast<int>(GoalTarget::Score) + 1);
    EXPECT_TRUE(Top()->ButtonSaveMobile->interactable);
    EXPECT_TRUE(Top()->ButtonPlay->interactable);
    sent.clear();
    Save();
    // UP and mid 1, because adding the episode already put both records on the store. After the
    // save only this level is loaded again, not the whole table.
    EXPECT_EQ(sent, (std::vector<std::string>{"save_game UP gid 142", "save_map UP mid 1 gid 142", "load_game gid 142",
                                              "load_map gid 142"}));
    EXPECT_EQ(Top()->DropDownLevel->options[6].text, "LEVEL 142");
    EXPECT_EQ(Top()->TextEditorLogLast->text, "MapData Saved");
}

TEST_F(MapToolSaveLoadTest, OnlyTheSubBoardModesKeepTheirSubBoardsAndFewerMapsClearFirst) {
    // serverMaps is the number of maps the store holds before the save under test, boards the
    // number the editor holds at that moment, and mids the map numbers expected in the file
    // afterwards.
    struct Case {
        GoalTarget mode;
        int serverMaps;
        int boards;
        std::vector<std::string> sent;
        std::vector<int> mids;
    };
    // Score drops the second board and writes only map 1. Lollimere with one stored map replaces
    // that one and adds the second. With three stored and two left, the level's maps are deleted
    // first and both boards are added again, since replacing alone would leave the third behind.
    // The cases share one editor session, and the last builds on the level the second leaves.
    const std::vector<Case> cases = {
        {GoalTarget::Score, 1, 2, {"save_game UP gid 3", "save_map UP mid 1 gid 3", "load_game gid 3", "load_map gid 3"}, {1}},
        {GoalTarget::Lollimere, 1, 2,
         {"save_game UP gid 3", "save_map UP mid 1 gid 3", "save_map IN mid 0 gid 3", "load_game gid 3", "load_map gid 3"},
         {1, 2}},
        {GoalTarget::Lollimere, 3, 2,
         {"save_game UP gid 3", "save_map del mid 999999 gid 3", "save_map IN mid 0 gid 3", "save_map IN mid 0 gid 3",
          "load_game gid 3", "load_map gid 3"},
         {1, 2}},
    };
    OpenLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.mode) + std::string(" ") + std::to_string(c.serverMaps));
        if (c.serverMaps == 3) {
            // Gives level 3 three maps on the store first.
            Top()->DropDownGameMode->SetValue(static_cast<int>(c.mode) + 1);
            while (MapData::main->SubMapCount() < 3) {
                MapData::main->AddNewSubMap();
                // Marks the board as not yet on the store, so that it is sent as an addition.
                MapData::main->listBoardData.back()->isNewMap = true;
                MapData::main->listBoardData.back()->rockCandyTile(0, 0) = 1;
            }
            Save();
            ASSERT_EQ(MidsOf(3), (std::vector<int>{1, 2, 3}));
            // The count received from the store stays at 3 while the next line takes a board away;
            // holding fewer boards than were received is what this case is about.
            ASSERT_EQ(MapData::main->receivedServerMapCount, 3);
            MapData::main->RemoveSubMap(2);
        } else {
            Pick(0, 2);
            Top()->DropDownGameMode->SetValue(static_cast<int>(c.mode) + 1);
            MapData::main->AddNewSubMap();
            MapData::main->listBoardData.back()->isNewMap = true;
            // Saves while the added sub-board is the current one. The expected requests still
            // begin with map 1.
            MapData::main->currentBoardDataIndex = 1;
        }
        ASSERT_EQ(MapData::main->SubMapCount(), c.boards);
        // Drops the requests of the preparing save, so only the save under test is compared.
        sent.clear();
        Save();
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(MidsOf(3), c.mids);
        EXPECT_FALSE(M()->IsBusy());
    }
}

TEST_F(MapToolSaveLoadTest, AStepWithoutAReplyEndsItsChainAfterTheTimeout) {
    OpenLoaded();
    M()->chainTimeout = 5;
    dropRequests = true;
    Save();
    // The 12 frames inside Save are well short of the 5 second timeout, so the chain must still be
    // waiting here.
    EXPECT_TRUE(M()->IsBusy());
    // Inert while the chain runs.
    Top()->DropDownLevel->SetValue(3);
    EXPECT_EQ(MapData::main->gid, 1);
    // 6 seconds is past the timeout of 5, so the chain gives up, frees the editor and reports the
    // error.
    driver.Advance(6);
    EXPECT_FALSE(M()->IsBusy());
    EXPECT_EQ(PopupText(), "Save error (Network)");
    // The level on the store is as it was.
    EXPECT_EQ(SaveLoadReadText(Folder() / "LevelData").find("\"gid\": 136"), std::string::npos);
}

TEST_F(MapToolSaveLoadTest, CopyThenPasteBringsTheCopiedMapsOntoTheCurrentLevel) {
    OpenLoaded();
    Pick(0, 9);
    // One cell stands for the whole grid: it is read on level 10 and compared after the paste on
    // level 12.
    const int copiedChips = MapData::main->CurrentMapBoardData().chips(4, 4);
    const std::string copiedBoard = SaveLoadReadText(Folder() / "MapData");
    EXPECT_FALSE(Options()->ButtonLevelPaste->interactable);
    ASSERT_TRUE(driver.Click(Options()->ToggleShowButton->gameObject()));
    driver.Advance(0.6);
    ClickButton(Options()->ButtonLevelCopy.Get());
    EXPECT_EQ(Top()->TextEditorLogLast->text, "Level 10 copied to the clipboard.");
    EXPECT_TRUE(Options()->ButtonLevelPaste->interactable);
    Pick(0, 11);
    ClickButton(Options()->ButtonLevelPaste.Get());
    // The paste brings over the maps but not the level number; the target stays level 12.
    EXPECT_EQ(MapData::main->gid, 12);
    EXPECT_EQ(MapData::main->CurrentMapBoardData().chips(4, 4), copiedChips);
    EXPECT_EQ(Top()->TextEditorLogLast->text, "Map of level 10 pasted onto this level.");
    // Nothing is written until Save.
    EXPECT_EQ(SaveLoadReadText(Folder() / "MapData"), copiedBoard);
}

TEST_F(MapToolSaveLoadTest, TheOptionPanelStartsPutAwayAndSlidesOutByItsHandle) {
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1280, 720}, Case{1024, 768}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Set before the editor opens, so that the scene is built for this screen size.
        engine::Device::SetScreenSize(c.w, c.h);
        OpenLoaded();
        EXPECT_FALSE(Options()->ToggleShowButton->isOn());
        EXPECT_FLOAT_EQ(Options()->ViewPanel->transform()->localPosition().x, MapToolOptionMenu::HiddenX);
        // The handle is drawn at the screen's edge and brings the panel out, then away.
        ASSERT_TRUE(driver.Click(Options()->ToggleShowButton->gameObject()));
        driver.Advance(0.6);
        EXPECT_FLOAT_EQ(Options()->ViewPanel->transform()->localPosition().x, MapToolOptionMenu::ShownX);
        ASSERT_TRUE(driver.Click(Options()->ButtonLevelCopy->gameObject())) << "usable once out";
        ASSERT_TRUE(driver.Click(Options()->ToggleShowButton->gameObject()));
        driver.Advance(0.6);
        EXPECT_FLOAT_EQ(Options()->ViewPanel->transform()->localPosition().x, MapToolOptionMenu::HiddenX);
        // Closes the scene so that the next size starts with a new editor and its panel put away.
        engine::SceneManager::UnloadScene("MapTool");
        driver.Frames(1);
    }
}

TEST_F(MapToolSaveLoadTest, ATestPlayReturnsToTheSameLevelWithItsGridsAsTheyWere) {
    OpenLoaded();
    // Level 41: no tutorial card takes the back key first.
    Pick(0, 40);
    const int gid = MapData::main->gid;
    // Holding the pointer allows the check after the play that the very same object is back, not
    // an equal one loaded again.
    std::shared_ptr<MapData> edited = MapData::main;
    auto before = PacketGameLevelData::FromMapData(*edited).value();
    const auto chipsBefore = edited->CurrentMapBoardData().chips;
    // Each board is kept as the record the writer makes of it, so later changes to the board can't
    // reach the copy. Map numbers start at 1 and the list at 0, hence i + 1.
    std::vector<nlohmann::ordered_json> mapsBefore;
    for (int i = 0; i < edited->SubMapCount(); ++i)
        mapsBefore.push_back(
            PacketGameMapData::FromBoard(gid, i + 1, edited->target, *edited->listBoardData[static_cast<size_t>(i)]).value().ToJson());
    ClickButton(Top()->ButtonPlay.Get());
    PlayUntilSceneRests();
    ASSERT_EQ(SceneControlManager::Instance()->CurrentSceneType, SceneType::Game);
    ASSERT_TRUE(GameMain::main);
    EXPECT_NE(MapData::main, edited) << "the play runs on a copy";
    EXPECT_EQ(MapData::main->gid, gid);
    EXPECT_TRUE(GameMain::IsFromMapTool());
    // An open popup would take the back key pressed next, and the play would not be left.
    EXPECT_EQ(PopupManager::Instance()->CurrentPopupType, PopupType::PopupNone);
    driver.PressBack();
    PlayUntilSceneRests();
    ASSERT_EQ(SceneControlManager::Instance()->CurrentSceneType, SceneType::MapTool) << Errors();
    EXPECT_EQ(MapData::main, edited);
    EXPECT_EQ(MapData::main->gid, gid);
    // Field by field, through the writer: the level record and every map record as before.
    EXPECT_EQ(PacketGameLevelData::FromMapData(*MapData::main).value().ToJson(), before.ToJson());
    ASSERT_EQ(MapData::main->SubMapCount(), static_cast<int>(mapsBefore.size()));
    for (int i = 0; i < MapData::main->SubMapCount(); ++i)
        EXPECT_EQ(PacketGameMapData::FromBoard(gid, i + 1, MapData::main->target, *MapData::main->listBoardData[static_cast<size_t>(i)])
                      .value()
                      .ToJson(),
                  mapsBefore[static_cast<size_t>(i)]);
    EXPECT_EQ(MapData::main->CurrentMapBoardData().chips, chipsBefore);
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 0);
    EXPECT_EQ(Top()->DropDownLevel->value(), 40);
    EXPECT_TRUE(M()->gameObject()->activeSelf());
}

TEST_F(MapToolSaveLoadTest, ALollimereLevelWithoutBackTilesIsNotPlayed) {
    OpenLoaded();
    Top()->DropDownGameMode->SetValue(static_cast<int>(GoalTarget::Lollimere) + 1);
    // Every board is cleared, because a back tile on any of them would make the count more than
    // zero.
    for (auto& b : MapData::main->listBoardData) b->rockCandyTile.Fill(0);
    ClickButton(Top()->ButtonPlay.Get());
    driver.Frames(5);
    EXPECT_EQ(PopupText(), "0 BackTile");
    EXPECT_EQ(SceneControlManager::Instance()->CurrentSceneType, SceneType::MapTool);
}

TEST_F(MapToolSaveLoadTest, ARememberedEpisodeTheTablesNoLongerHoldMovesToEpisodeOne) {
    OpenLoaded();
    // Opens 2 * 45 + 7 + 1 = 98, a level in the third episode, which the smaller tables below will
    // lack.
    Pick(2, 7);
    ASSERT_EQ(MapData::main->gid, 98);
    // The tables now end after two episodes.
    testsupport::TempFolder fewer{"vex-editor-fewer"};
    for (const char* name : {"LevelData", "MapData"}) {
        Json all = SaveLoadReadJson(Folder() / name), kept = Json::array();
        for (auto& r : all)
            if (r["gid"].get<int>() <= 90) kept.push_back(r);
        std::ofstream(fewer.Path() / name, std::ios::binary) << kept.dump(1) << "\n";
    }
    ASSERT_TRUE(MapToolLevelStoreService::Install(fewer.Path()));
    // Runs the load chain again, now against the smaller store, while the editor still remembers
    // the third episode.
    M()->WaitLoadData();
    driver.Frames(4);
    ASSERT_TRUE(M()->IsLoaded());
    EXPECT_EQ(PopupText(), "No such episode: moving to episode 1.");
    EXPECT_EQ(Texts(Top()->DropDownEpisode.Get()).size(), 2u);
    EXPECT_EQ(Top()->DropDownEpisode->value(), 0);
    EXPECT_EQ(M()->CurrentSelectEpisodeIndex, 0);
    // The level position is kept within the first episode.
    EXPECT_EQ(MapData::main->gid, 8);

    // A reload that finds the episode comes back to the same place, without a popup.
    PopupManager::Instance()->CloseAllPopup();
    Pick(1, 3);
    M()->WaitLoadData();
    driver.Frames(4);
    EXPECT_EQ(MapData::main->gid, 49);
    // The earlier message was closed before this reload, so a popup found here could only be a new
    // one.
    EXPECT_FALSE(PopupManager::Instance()->IsOpenPopupNow());
}

TEST_F(MapToolSaveLoadTest, ALevelTheWriterRefusesSendsNothingAndSaysWhy) {
    OpenLoaded();
    Pick(0, 2);
    const std::string levels = SaveLoadReadText(Folder() / "LevelData");
    // A goal code the writer does not know makes the level impossible to write. The refusal has to
    // come before the first request, or the store could be left with half a level.
    MapData::main->collectBlocks[1] = MapDataCollectBlock("ZZ9", 3);
    Save();
    EXPECT_TRUE(sent.empty());
    EXPECT_NE(PopupText().find("unknown goal code"), std::string::npos) << PopupText();
    EXPECT_FALSE(M()->IsBusy());
    EXPECT_EQ(SaveLoadReadText(Folder() / "LevelData"), levels);
}

TEST_F(MapToolSaveLoadTest, ALevelOfEveryLayerSavedReadsBackThroughTheGamesLoaderAsTheSameLevel) {
    OpenLoaded();
    Pick(0, 2);
    std::shared_ptr<MapData> painted = maptoolgallery::EveryLayerLevel();
    painted->gid = 3;
    // The painted level takes over the count of maps the store holds for level 3, since the save
    // compares it with its own boards to decide whether to clear first.
    painted->receivedServerMapCount = MapData::main->receivedServerMapCount;
    MapData::main = painted;
    Top()->ChangeLevel(3);
    // ChangeLevel read level 3 from the tables again: put the painted one back for the save.
    MapData::main = painted;
    M()->ResetCurrentBoardData();
    Save();
    ASSERT_FALSE(M()->IsBusy());
    ASSERT_EQ(Top()->TextEditorLogLast->text, "MapData Saved") << Errors();
    // The game's own reading of the saved tables, from that folder.
    LocalDataManager::levelTableFolder = Folder().string();
    ServerDataTable* tables = ServerDataTable::Instance();
    const bool loaded = tables->LoadGameLevelDataFromLocalFile() && tables->LoadGameMapDataFromLocalFile();
    // Reset before the result is checked: a failed assertion leaves the test at once, and the
    // folder set here would then stay in force for later tests.
    LocalDataManager::levelTableFolder.clear();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(MapData::dicServerGameData.size(), 135u);
    // Must come while the saved tables are still loaded; the result is kept and looked at only
    // after the shipped tables are back.
    auto read = MapData::Load(3);
    // Back to the shipped tables for the tests after this one.
    ASSERT_TRUE(tables->LoadGameLevelDataFromLocalFile() && tables->LoadGameMapDataFromLocalFile());
    ASSERT_TRUE(read) << read.error();
    // Field by field, through the writer: what the editor holds is what the game reads.
    EXPECT_EQ(PacketGameLevelData::FromMapData(read.value()).value().ToJson(),
              PacketGameLevelData::FromMapData(*painted).value().ToJson());
    ASSERT_EQ(read.value().SubMapCount(), painted->SubMapCount());
    EXPECT_EQ(PacketGameMapData::FromBoard(3, 1, painted->target, *read.value().listBoardData[0]).value().ToJson(),
              PacketGameMapData::FromBoard(3, 1, painted->target, *painted->listBoardData[0]).value().ToJson());
    // The grids are also compared directly, apart from the records the writer makes of them.
    EXPECT_TRUE(read.value().listBoardData[0]->chips == painted->listBoardData[0]->chips);
    EXPECT_TRUE(read.value().listBoardData[0]->blocks == painted->listBoardData[0]->blocks);
}

TEST_F(MapToolSaveLoadTest, AWonAndALostTestPlayBothReturnToTheEditorAndStoreNothing) {
    struct Case {
        const char* name;
        // The score thresholds steer the outcome of a single move: 1, 2 and 3 are within easy
        // reach, 900000 and up are not.
        std::array<int32_t, 3> stars;
    };
    OpenLoaded();
    for (const Case& c : {Case{"won", {1, 2, 3}}, Case{"lost", {900000, 950000, 990000}}}) {
        SCOPED_TRACE(c.name);
        Pick(0, 40);
        std::shared_ptr<MapData> edited = MapData::main;
        edited->target = GoalTarget::Score;
        // Current and original move count are set together so that they agree.
        edited->moveCount = edited->orgMoveCount = 1;
        edited->scorePoint = c.stars;
        // Empties the collecting goals, leaving the score alone to decide the play.
        for (auto& goal : edited->collectBlocks) goal = MapDataCollectBlock("", 0);
        const auto blocksBefore = edited->CurrentMapBoardData().blocks;
        const int starsBefore = PlayerDataManager::Instance()->GetStarNumByLevel(41);
        ClickButton(Top()->ButtonPlay.Get());
        PlayUntilSceneRests();
        ASSERT_EQ(SceneControlManager::Instance()->CurrentSceneType, SceneType::Game);
        engine::GameObject* host = GameMain::main->gameObject();
        // The component is added only when the scene did not bring one, so there are never two on
        // the host.
        if (!host->GetComponent<ControlAssistant>()) host->AddComponent<ControlAssistant>();
        BoardBot* bot = host->AddComponent<BoardBot>();
        // The bot plays until the game scene is left by itself. The limit of 3000 frames ends a
        // play that gets stuck, and the scene check below then fails.
        for (int i = 0; i < 3000 && SceneControlManager::Instance()->CurrentSceneType == SceneType::Game; ++i) driver.Frames(1);
        PlayUntilSceneRests();
        ASSERT_EQ(SceneControlManager::Instance()->CurrentSceneType, SceneType::MapTool) << Errors();
        (void)bot;
        EXPECT_EQ(MapData::main, edited);
        EXPECT_TRUE(MapData::main->CurrentMapBoardData().blocks == blocksBefore);
        // The player's stars for level 41 must be the same after a win as well, since a test play
        // is not a real one.
        EXPECT_EQ(PlayerDataManager::Instance()->GetStarNumByLevel(41), starsBefore);
    }
}

TEST_F(MapToolSaveLoadTest, ALevelTheTablesDoNotHoldOpensAsItsOwnNewLevelAndIsSavedAsAnAddition) {
    OpenLoaded();
    // Takes the record of level 1 from the file as text, or empty text if there is none, so that
    // any change to it shows in a plain comparison.
    auto levelOne = [this] {
        for (auto& r : SaveLoadReadJson(Folder() / "LevelData"))
            if (r["gid"] == 1) return r.dump();
        return std::string();
    };
    const std::string levelOneBefore = levelOne();
    // 150 lies past the last stored level, 135, so there is no record to open and the editor has
    // to start a new one under that number.
    Top()->ChangeLevel(150);
    ASSERT_EQ(MapData::main->gid, 150);
    EXPECT_TRUE(MapData::main->isNewLevel);
    EXPECT_EQ(MapData::main->collectBlocks[0].blockType, "O2.1") << "the editor's defaults for a new level";
    Save();
    // With no record to replace, both the level and its map go out as additions. The load that
    // ends the chain then clears the new-level flag, as checked below.
    EXPECT_EQ(sent, (std::vector<std::string>{"save_game IN gid 150", "save_map IN mid 0 gid 150", "load_game gid 150",
                                              "load_map gid 150"}));
    EXPECT_EQ(MidsOf(150), std::vector<int>{1});
    EXPECT_FALSE(MapData::main->isNewLevel);
    // Level 1 was not touched.
    EXPECT_EQ(levelOne(), levelOneBefore);
    // Saved again, it is a replacement.
    sent.clear();
    Save();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0], "save_game UP gid 150");
    EXPECT_EQ(sent[1], "save_map UP mid 1 gid 150");
}

}  // namespace
