#pragma once
// The level editor's core: the grid of editor cells over the current sub-board of
// MapData::main, the sprite table, the palette key and the edits a click makes. Every edit
// writes the sub-board at once, and the grid can be rebuilt from the sub-board at any time
// (ResetCurrentBoardData).
//
// Set-up, once per editor scene: 81 cells made from Prefabs/MapTool/MapToolCell under
// objBoardSlots, each named row "x" column ("3x5" is x 5, y 3) and placed 50 units apart
// with y growing upwards; one rescue-figure template per size (Prefabs/MapTool/RB12 ...);
// the sprite table; then the first rebuild.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/level/BoardPosition.h"
#include "board/level/Grid.h"
#include "board/level/RescueGingerManSize.h"
#include "board/level/LevelCodes.h"
#include "core/MonoSingleton.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "maptool/MapToolMenus.h"
#include "maptool/MapToolSlot.h"
#include "maptool/MapToolSpriteTable.h"

class MapBoardData;
class MapData;
struct ResPacketLoadGameData;
struct ResPacketLoadMapData;

namespace engine {
class GameObject;
class Image;
class PointerEventData;
class Text;
class Template;
struct Sprite;
}  // namespace engine

namespace vantrel::qm::maptool {

class MapToolTopMenu;
class MapToolGeneratorMenu;
class MapToolGeneratorSpecialMenu;
class MapToolRotationButton;
class MapToolMovingButton;
class MapToolMainMenuSlotSubMenuRotation;
class MapToolMainMenuSlotSubMenuMoving;

class MapToolManager : public MonoSingleton<MapToolManager> {
public:
    static int BOARD_MAX_ROW;
    static int BOARD_MAX_COL;
    static constexpr float CellSize = 50;

    // ---- scene references ----
    engine::Ref<engine::GameObject> BoardParent;
    engine::Ref<engine::GameObject> objBoardSlots;
    engine::Ref<engine::GameObject> ObjParentRescueGingerMan;
    std::shared_ptr<const engine::Template> PrefabMapToolCell;
    std::shared_ptr<const engine::Template> PrefabGeneratorIndex;
    std::shared_ptr<const engine::Template> PrefabRailNextText;
    std::vector<std::shared_ptr<const engine::Sprite>> SpriteDropDirection;  // by DropDirection
    engine::Ref<engine::GameObject> ObjGroupLayerMenu;
    engine::Ref<MapToolTopMenu> topMenu;
    engine::Ref<engine::GameObject> ObjSelectedItemInfo;
    engine::Ref<engine::Image> ImageSelectedItemInfo;
    engine::Ref<engine::GameObject> objCurrentMainMenuTab;
    engine::Ref<engine::Text> TextMessageLog;
    engine::Ref<MapToolGeneratorMenu> generatorMenu;
    engine::Ref<MapToolGeneratorSpecialMenu> generatorSpecialMenu;
    // Areas: the button fields over the grid, their layers and the two sub-menus.
    engine::Ref<engine::GameObject> BoardMovingInfoInCell;
    engine::Ref<engine::GameObject> BoardRotationInfoInCell;
    engine::Ref<engine::GameObject> BoardRotationInfoInGrid;
    engine::Ref<engine::GameObject> GroupMovingPoint;
    engine::Ref<engine::GameObject> GroupRotationPoint;
    std::shared_ptr<const engine::Template> PrefabRotationButton;
    std::shared_ptr<const engine::Template> PrefabMovingButton;
    engine::Ref<MapToolMainMenuSlotSubMenuMoving> slotMovingMenu;
    engine::Ref<MapToolMainMenuSlotSubMenuRotation> slotRotationMenu;

    // ---- look-ups ----
    std::map<std::string, std::shared_ptr<const engine::Template>> dicPrefabRescueGingerMan;
    std::vector<MapToolSlot*> listGeneratorSlot;
    std::vector<MapToolSlot*> listGeneratorSpecialSlot;
    std::unordered_map<BoardPosition, MapToolRotationButton*> dicCellRotationButton;
    std::unordered_map<BoardPosition, MapToolRotationButton*> dicGridRotationButton;
    std::unordered_map<BoardPosition, MapToolMovingButton*> dicCellMovingButton;

    // ---- edit state ----
    MapToolMainMenu::MenuType SelectedMenuType = MapToolMainMenu::MenuType::Drop;
    std::string SelectedSpriteKey;
    engine::Ref<engine::GameObject> prevInputDownSlot;
    // The cells edited since the button went down: a drag edits each cell once.
    std::vector<engine::GameObject*> cellsEditedWhileHeld;
    bool isReadyNextRail = false;
    BoardPosition selectedRailPosition{-1, -1};
    int selectedDropListGeneratorNo = 0;
    int selectedDropListGeneratorSpecialNo = 0;
    int CurrentSelectEpisodeIndex = 0;
    int CurrentSelectLevelIndex = 0;

    // ---- level tables and request chains ----
    // The editor's requests run one chain at a time: the load of every table, a save, a new
    // episode. A step that is not answered within chainTimeout seconds ends its chain with an
    // error popup.
    enum class ChainKind { None, Load, Save, NewEpisode };
    float chainTimeout = 30;

    // ---- test play ----
    // The edited level while its copy is played; null otherwise.
    std::shared_ptr<MapData> editedLevel;
    struct TestPlayGrids {
        Grid<bool> orgSlots;
        Grid<int32_t> orgChips;
        Grid<IBlockType> orgBlocks;
        Grid<int32_t> orgTunnel;
        Grid<RescueGingerManSize> orgRescueGingerManSize;
    };
    std::vector<TestPlayGrids> orgGrids;  // per sub-board

    // ---- message log ----
    engine::Color tweenMessageColor{1, 1, 1, 1};
    float tweenMessageTime = -1;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("BoardParent", &MapToolManager::BoardParent);
        f.Field("objBoardSlots", &MapToolManager::objBoardSlots);
        f.Field("ObjParentRescueGingerMan", &MapToolManager::ObjParentRescueGingerMan);
        f.Field("PrefabMapToolCell", &MapToolManager::PrefabMapToolCell);
        f.Field("PrefabGeneratorIndex", &MapToolManager::PrefabGeneratorIndex);
        f.Field("PrefabRailNextText", &MapToolManager::PrefabRailNextText);
        f.Field("SpriteDropDirection", &MapToolManager::SpriteDropDirection);
        f.Field("ObjGroupLayerMenu", &MapToolManager::ObjGroupLayerMenu);
        f.Field("topMenu", &MapToolManager::topMenu);
        f.Field("ObjSelectedItemInfo", &MapToolManager::ObjSelectedItemInfo);
        f.Field("ImageSelectedItemInfo", &MapToolManager::ImageSelectedItemInfo);
        f.Field("objCurrentMainMenuTab", &MapToolManager::objCurrentMainMenuTab);
        f.Field("TextMessageLog", &MapToolManager::TextMessageLog);
        f.Field("generatorMenu", &MapToolManager::generatorMenu);
        f.Field("generatorSpecialMenu", &MapToolManager::generatorSpecialMenu);
        f.Field("BoardMovingInfoInCell", &MapToolManager::BoardMovingInfoInCell);
        f.Field("BoardRotationInfoInCell", &MapToolManager::BoardRotationInfoInCell);
        f.Field("BoardRotationInfoInGrid", &MapToolManager::BoardRotationInfoInGrid);
        f.Field("GroupMovingPoint", &MapToolManager::GroupMovingPoint);
        f.Field("GroupRotationPoint", &MapToolManager::GroupRotationPoint);
        f.Field("PrefabRotationButton", &MapToolManager::PrefabRotationButton);
        f.Field("PrefabMovingButton", &MapToolManager::PrefabMovingButton);
        f.Field("slotMovingMenu", &MapToolManager::slotMovingMenu);
        f.Field("slotRotationMenu", &MapToolManager::slotRotationMenu);
        f.Method("ToggleShowMovingLayer", &MapToolManager::ToggleShowMovingLayer);
        f.Method("ToggleShowRotationLayer", &MapToolManager::ToggleShowRotationLayer);
        f.Method("ToggleShowDirectionLayer", &MapToolManager::ToggleShowDirectionLayer);
        f.Method("ToggleShowRescueBearLayer", &MapToolManager::ToggleShowRescueBearLayer);
        f.Method("OnPressOptionAllBackTile", &MapToolManager::OnPressOptionAllBackTile);
    }

    // The cells, element x + BOARD_MAX_COL * y; empty before the set-up.
    const std::vector<std::unique_ptr<MapToolSlot>>& SlotsInfo() const { return slots_; }
    MapToolSlot* GetSlot(int x, int y) const;

    // ---- sprites ----
    std::shared_ptr<const engine::Sprite> GetBlockSprite(const std::string& spriteKey) const;
    std::shared_ptr<const engine::Sprite> GetBlockSprite(IBlockType blockType) const;
    std::shared_ptr<const engine::Sprite> GetBlockSprite(ChipType chipType, int chipID) const;
    // A goal code's picture: the editor's sprite of the code, else the game's goal icon; the
    // rescue figure and the eraser ("X") have pictures of their own. Null for no goal code.
    std::shared_ptr<const engine::Sprite> GetGoalSprite(const std::string& code) const;
    // The table entry of a key; null for a key without one.
    const MapToolSpriteInfo* GetSpriteInfo(const std::string& spriteKey) const;

    // ---- level ----
    MapBoardData& CurrentBoard() const;
    void ResetCurrentBoardData();
    // Draws one (reset) cell from what the sub-board holds for it, as the rebuild does.
    void DrawCellFromBoard(MapToolSlot& slot, MapBoardData& board, int x, int y);
    void Reset();
    void ChangeLevel() { Reset(); }
    void ChangeSubMap() {}
    void MapDataReset();
    // The level about to be assigned lost its board: once it is MapData::main, reset it.
    void MapDataResetOnceAssigned() { mapDataResetPending_ = true; }
    bool TakeMapDataResetPending();

    // ---- palette ----
    void OnSelectItem(MapToolMainMenu::MenuType selectMenu, const std::string& spriteKeyName);
    void OnSelectItem(MapToolMainMenu::MenuType selectMenu, engine::GameObject* selectObject);
    void OnSelectMainMenuTab(engine::GameObject* objPanel);
    // Applies the palette key to the cell under the pointer.
    void OnSelectSlot(engine::PointerEventData& eventData);
    // The same for a cell object the pointer is over, with the given button (0 left, 1 right).
    void OnSelectSlotObject(engine::GameObject* cell, int button);

    void SetMessageLog(const std::string& text);
    void ToggleShowDirectionLayer(bool changed);
    void ToggleShowRescueBearLayer(bool changed);
    void OnPressOptionAllBackTile();
    void ToggleShowMovingLayer(bool changed);
    void ToggleShowRotationLayer(bool changed);

    // ---- rotating and moving areas ----
    void InitRotationButton();
    void InitMovingButton();
    void HideRotationButton();
    void HideMovingButton();
    void ShowEnableRotationButton();
    void ShowEnableMovingButton();
    void OnSelectRotationSlot(MapToolRotationButton* btn);
    void OnSelectMovingSlot(MapToolMovingButton* btn);
    // Deselects every area button and selects those of the sub-board's areas.
    void SelectAreaButtonsFromBoard();
    // The buttons in the order they were made (row by row).
    const std::vector<MapToolRotationButton*>& CellRotationButtons() const { return cellRotationButtons_; }
    const std::vector<MapToolRotationButton*>& GridRotationButtons() const { return gridRotationButtons_; }
    const std::vector<MapToolMovingButton*>& MovingButtons() const { return movingButtons_; }

    // ---- generators ----
    int AddGeneratorList(MapToolSlot* slot);
    void RemoveGeneratorList(int generatorNo);
    void RefreshGeneratorList();
    MapToolSlot* GetSlotFromGeneratorNo(int generatorNo) const;
    void OnSelectGeneratorDropListToHighlight(int generatorNo);
    int AddGeneratorSpecialList(MapToolSlot* slot);
    void RemoveGeneratorSpecialList(int generatorNo);
    void RefreshGeneratorSpecialList();
    MapToolSlot* GetSlotFromGeneratorSpecialNo(int generatorNo) const;
    void OnSelectGeneratorSpecialDropListToHighlight(int generatorNo);

    // ---- number chocolates ----
    int FindMaxInOrder() const;
    void AddNumberChocolateInOrder(MapToolSlot* slot);
    void DeleteNumberChocolateInOrder(MapToolSlot* slot);
    void RefreshNumberChocolateInOrder(int deletedInOrder);

    // ---- level tables ----
    // Asks for every level record, then every map record; the lists follow the reply.
    void WaitLoadData();
    void RecvGameData(int chain, std::shared_ptr<ResPacketLoadGameData> res);
    void RecvMapData(int chain, std::shared_ptr<ResPacketLoadMapData> res);
    bool IsLoaded() const { return loaded_; }
    // True until the tables have loaded and while a chain runs: the level switch, save, new
    // episode, paste and play then do nothing.
    bool IsBusy() const { return !loaded_ || chain_ != ChainKind::None; }
    // Starts a chain and its step timer; 0 (nothing started) while another runs.
    int BeginChain(ChainKind kind);
    // Whether chain id is still the running one (a late reply of an ended chain is dropped).
    bool IsChain(int id) const { return id != 0 && id == chainId_; }
    // A step was answered and the next one sent: its timer starts again.
    void ChainStepSent(int id);
    void EndChain(int id);
    ChainKind RunningChain() const { return chain_; }

    // ---- test play ----
    // Keeps the edited level and its grids, and plays a copy built from the records a save
    // would write; false (and a message) when the level does not write.
    bool InitTestGamePlay();
    // The edited level is back, its grids as they were before the play.
    void EndTestGamePlay();
    bool IsTestPlaying() const { return editedLevel != nullptr; }

    // Builds the cells and look-ups; runs once, in Start (or earlier when asked).
    void SetUp();
    bool IsSetUp() const { return !slots_.empty(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplySlotMenu(MapToolSlot& slot, MapBoardData& board, int x, int y);
    void ApplyDirectionMenu(MapToolSlot& slot, MapBoardData& board, int x, int y);
    void ApplyBlockMenu(MapToolSlot& slot, MapBoardData& board, int x, int y);
    void ApplyObstacleMenu(MapToolSlot& slot, MapBoardData& board, int x, int y);
    void ApplyCollectMenu(MapToolSlot& slot, MapBoardData& board, int x, int y);
    void ApplyPastryBagParams(MapBoardData& board, int x, int y);
    void ClearCell(MapToolSlot& slot, MapBoardData& board, int x, int y);
    void RemoveRibbonYarnLayers(MapToolSlot& slot, MapBoardData& board, int x, int y);
    void PaintGeneratorLabel(int generatorNo, bool special, bool highlight);
    void CheckChainTimeout();
    void MakeAreaButtons();

    std::vector<std::unique_ptr<MapToolSlot>> slots_;
    std::vector<MapToolRotationButton*> cellRotationButtons_;
    std::vector<MapToolRotationButton*> gridRotationButtons_;
    std::vector<MapToolMovingButton*> movingButtons_;
    std::map<std::string, std::shared_ptr<const engine::Sprite>> dicSpriteBlockList;
    bool mapDataResetPending_ = false;
    bool loaded_ = false;
    ChainKind chain_ = ChainKind::None;
    int chainId_ = 0;
    int lastChainId_ = 0;
    double chainDeadline_ = 0;
    bool built_ = false;  // the grid has been drawn from a sub-board once
};

}  // namespace vantrel::qm::maptool
