/*
 * Builds the editor's grid of cells once, then redraws it from the current sub-board of
 * MapData::main whenever a level is opened or reset. SetUp has to run before
 * ResetCurrentBoardData, which does nothing until the cells exist. Drawing goes one way, from
 * board data to MapToolSlot objects, and refills the two generator lists as it goes. The palette
 * handlers only record what is selected and show a preview of it. Generators and number chocolates
 * are numbered from 1, with 0 meaning none, and a removal closes the gap so the numbers stay
 * consecutive.
 */
#include "maptool/MapToolManager.h"

#include <algorithm>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "board/level/RescueGingerManSize.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/platform/Settings.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolAreas.h"
#include "maptool/MapToolGeneratorMenu.h"
#include "maptool/MapToolTopMenu.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolManager, "MapToolManager");

namespace vantrel::qm::maptool {

// The grid is made at the largest board size whatever level is open. Cells beyond a smaller board
// still exist and are drawn as null cells.
int MapToolManager::BOARD_MAX_ROW = MapData::MaxHeight;
int MapToolManager::BOARD_MAX_COL = MapData::MaxWidth;

namespace {
const engine::Color kGeneratorLabelColour{252 / 255.0f, 186 / 255.0f, 90 / 255.0f, 1};
const engine::Color kGeneratorLabelHighlight{1, 0, 0, 1};
}  // namespace

void MapToolManager::Awake() {
    MonoSingleton<MapToolManager>::Awake();
    // The editor's store answers as the game server would: within the same timeout.
    chainTimeout = static_cast<float>(engine::Settings::GetDouble("http.timeout", chainTimeout));
}

// SetUp goes first because ResetCurrentBoardData returns at once while there is no grid. When a
// level is already present, built_ tells whether it has been drawn, so it is not drawn a second
// time here.
void MapToolManager::Start() {
    SetUp();
    // Until the level list is loaded from the level-editor service, the shipped first level
    // opens (a level chosen before the scene started stays).
    if (!MapData::main) MapToolTopMenu::OpenLevel(1);
    else if (!built_) ResetCurrentBoardData();
}

// Repeated calls stop at the IsSetUp check. Sprites and templates are loaded before the holder is
// tested, so they are available even when the grid cannot be made; in that case no slots, area
// buttons, rotation button or moving button are created.
void MapToolManager::SetUp() {
    if (IsSetUp()) return;
    // A sprite that fails to load gets no entry, so GetBlockSprite later returns null for its key
    // and OnSelectItem treats that item as no selection.
    for (const auto& [key, info] : MapToolSpriteKeys())
        if (auto sprite = engine::Resources::LoadSprite(info.path)) dicSpriteBlockList[key] = sprite;
    for (const RescueGingerManFootprint& f : kRescueGingerManFootprints) {
        // The key is width then height, so a figure 1 wide and 2 high would be "RB12".
        // DrawCellFromBoard builds its names the same way, and the two must stay alike.
        const std::string name = "RB" + std::to_string(f.w) + std::to_string(f.h);
        if (auto t = engine::Resources::LoadTemplate("Prefabs/MapTool/" + name)) dicPrefabRescueGingerMan[name] = t;
    }
    if (!PrefabMapToolCell) PrefabMapToolCell = engine::Resources::LoadTemplate("Prefabs/MapTool/MapToolCell");
    engine::GameObject* holder = objBoardSlots.Get();
    if (!holder || !PrefabMapToolCell) {
        engine::Log::Error("MapToolManager: no cell holder or cell template; the grid stays empty");
        return;
    }
    // Sized in full before the loop, so a cell that fails to instantiate leaves a null entry
    // instead of shifting the ones after it. That is why the loops over slots_ test each pointer.
    slots_.resize(static_cast<size_t>(BOARD_MAX_COL * BOARD_MAX_ROW));
    for (int y = 0; y < BOARD_MAX_ROW; ++y) {
        for (int x = 0; x < BOARD_MAX_COL; ++x) {
            engine::GameObject* cell = engine::Instantiate(PrefabMapToolCell, holder->transform(), false);
            if (!cell) continue;
            // The name puts the row first: the cell at x 3, y 5 is "5x3", the reverse of the
            // argument order of GetSlot.
            cell->SetName(std::to_string(y) + "x" + std::to_string(x));
            if (engine::RectTransform* rt = cell->rectTransform()) {
                rt->SetAnchorMin({0.5f, 0.5f});
                rt->SetAnchorMax({0.5f, 0.5f});
                rt->SetPivot({0.5f, 0.5f});
                rt->SetSizeDelta({CellSize, CellSize});
                // Centres the grid on its holder. With 9 columns, x 0 would lie 4 cells left of
                // the middle, x 4 on it and x 8 4 cells to the right. Dividing by 2.0f keeps the
                // half cell that an even count needs.
                rt->SetAnchoredPosition({(x - (BOARD_MAX_COL - 1) / 2.0f) * CellSize, (y - (BOARD_MAX_ROW - 1) / 2.0f) * CellSize});
            }
            // Same index formula as GetSlot. slots_ owns the slots; the generator lists only point
            // at them.
            slots_[static_cast<size_t>(x + BOARD_MAX_COL * y)] = std::make_unique<MapToolSlot>(this, BoardPosition(x, y), cell);
        }
    }
    MakeAreaButtons();
    InitRotationButton();
    InitMovingButton();
}

MapToolSlot* MapToolManager::GetSlot(int x, int y) const {
    // Each axis is checked on its own because the index alone would not show the error: x equal to
    // BOARD_MAX_COL on row 0 would give the index of the first cell of row 1. The size test below
    // covers calls made before SetUp has filled slots_.
    if (x < 0 || y < 0 || x >= BOARD_MAX_COL || y >= BOARD_MAX_ROW) return nullptr;
    const size_t i = static_cast<size_t>(x + BOARD_MAX_COL * y);
    return i < slots_.size() ? slots_[i].get() : nullptr;
}

// ---- sprites ----

std::shared_ptr<const engine::Sprite> MapToolManager::GetBlockSprite(const std::string& spriteKey) const {
    auto it = dicSpriteBlockList.find(spriteKey);
    return it == dicSpriteBlockList.end() ? nullptr : it->second;
}

std::shared_ptr<const engine::Sprite> MapToolManager::GetBlockSprite(IBlockType blockType) const {
    // The code that a block has in the level JSON is also its sprite key, so palette, board and
    // file share one set of names.
    return GetBlockSprite(MapData::GetBlockJsonFormat(blockType));
}

std::shared_ptr<const engine::Sprite> MapToolManager::GetBlockSprite(ChipType chipType, int chipID) const {
    return GetBlockSprite(MapData::GetChipJsonFormat(chipType, chipID));
}

// Tries the special codes first, then the cell sprites, and last a separate goal icon. The result
// is null for an unknown code, so callers must be ready for no picture.
std::shared_ptr<const engine::Sprite> MapToolManager::GetGoalSprite(const std::string& code) const {
    if (code == "RB") return engine::Resources::LoadSprite("Art/Board/rescue_figure");
    if (code == "X") return GetBlockSprite("Eraser");
    if (auto sprite = GetBlockSprite(code)) return sprite;
    // Goals such as "make a striped chip" (N0V) have no cell of their own to draw. Only a known
    // goal code names a file.
    if (MapDataCollectBlock::GetCollectBlockTypeFromString(code) == CollectBlockType::Null) return nullptr;
    return engine::Resources::LoadSprite("Art/HUD/UI/CollectIcon/" + code);
}

const MapToolSpriteInfo* MapToolManager::GetSpriteInfo(const std::string& spriteKey) const {
    const auto& table = MapToolSpriteKeys();
    auto it = table.find(spriteKey);
    return it == table.end() ? nullptr : &it->second;
}

// ---- level ----

MapBoardData& MapToolManager::CurrentBoard() const {
    // Creates an empty level on demand, so callers get a board even before any level is opened.
    // The reference belongs to MapData::main; fetch it again after the level or sub-board changes,
    // as each method here does.
    if (!MapData::main) MapData::main = std::make_shared<MapData>();
    return MapData::main->CurrentMapBoardData();
}

void MapToolManager::ResetCurrentBoardData() {
    if (!IsSetUp()) return;
    // Set only once the grid exists. A call that came too early leaves it false, and Start then
    // knows the level still has to be drawn.
    built_ = true;
    MapBoardData& board = CurrentBoard();
    for (auto& slot : slots_)
        if (slot) slot->Reset();
    selectedDropListGeneratorNo = 0;
    selectedDropListGeneratorSpecialNo = 0;
    // Lists and menus must be empty before the cells are drawn, because DrawCellFromBoard takes
    // the list size as the number of the generator it has just placed. Leftover entries would push
    // the numbers up.
    listGeneratorSlot.clear();
    listGeneratorSpecialSlot.clear();
    if (MapToolGeneratorMenu* menu = generatorMenu.Get()) menu->Reset();
    if (MapToolGeneratorSpecialMenu* menu = generatorSpecialMenu.Get()) menu->Reset();
    // Runs column by column, which fixes the order in which generators are numbered: one at x 0, y
    // 5 comes before one at x 1, y 0.
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y)
            if (MapToolSlot* slot = GetSlot(x, y)) DrawCellFromBoard(*slot, board, x, y);
    SelectAreaButtonsFromBoard();
    if (engine::GameObject* group = ObjGroupLayerMenu.Get())
        for (engine::Toggle* t : group->GetComponentsInChildren<engine::Toggle>(true)) t->SetIsOn(true);
}

// Gates, tutorial marks and the rescue figure are drawn whether or not the cell has a slot.
// Everything else belongs to existing slots only.
void MapToolManager::DrawCellFromBoard(MapToolSlot& slot, MapBoardData& board, int x, int y) {
    // Reads a board grid, or gives the zero value of its element type when the cell lies outside
    // it. For board.slots that is false, so cells beyond a smaller board become null cells.
    auto grid = [&](const auto& g) { return g.InRange(x, y) ? g(x, y) : std::decay_t<decltype(g(x, y))>{}; };
    const BoardPosition pos(x, y);
    if (board.gateEnterX == x && board.gateEnterY == y) slot.SetRoadGate(true);
    if (board.gateExitX == x && board.gateExitY == y) slot.SetRoadGate(false);
    if ((board.tutorial1X == x && board.tutorial1Y == y) || (board.tutorial2X == x && board.tutorial2Y == y))
        slot.SetTutorial();
    if (!grid(board.slots)) {
        slot.SetNull(true);
    } else {
        slot.SetNull(false);
        slot.SetChip(MapData::GetChipTypeFromPower(static_cast<Powerup>(grid(board.powerUps))),
                      grid(board.chips));
        slot.SetDirection(grid(board.dropDirection), grid(board.dropLock));
        if (const IBlockType block = grid(board.blocks); block != IBlockType::None) {
            // The order number is passed on before the block, so it is already set when SetObs
            // runs.
            slot.SetNumberChocolateIndex(grid(board.inOrder));
            slot.SetObs(block);
        }
        // A position found in both maps is drawn as an ordinary generator only. The menu is filled
        // only when the slot accepted the generator, and the list size is then its number: 1 for
        // the first.
        if (board.dicGeneratorDropBlock.ContainsKey(pos)) {
            if (slot.SetGenerator())
                if (MapToolGeneratorMenu* menu = generatorMenu.Get())
                    menu->RefreshFromMapData(x, y, static_cast<int>(listGeneratorSlot.size()));
        } else if (board.dicGeneratorSpecialDropBlock.ContainsKey(pos)) {
            if (slot.SetGeneratorSpecial())
                if (MapToolGeneratorSpecialMenu* menu = generatorSpecialMenu.Get())
                    menu->RefreshFromMapData(x, y, static_cast<int>(listGeneratorSpecialSlot.size()));
        }
        if (const int level = grid(board.rockCandyTile); level >= 1) slot.SetRockCandyTile(level);
        else slot.RemoveRockCandyTile();
        if (grid(board.jellyTile)) slot.SetJellyTile();
        if (grid(board.milkTile)) slot.SetMilkTile();
        if (grid(board.bringDownGenerator)) slot.SetBringDown(true);
        else if (grid(board.bringDownGoal)) slot.SetBringDown(false);
        if (grid(board.rail) && slot.SetRailInfo()) {
            // The last cell of a rail has no next position, so Find returning null is normal and
            // leaves the rail without a link.
            if (const BoardPosition* next = board.dicRailNextPosition.Find(pos)) slot.SetNextRail(next->x, next->y);
        }
        if (const int n = grid(board.railImage); n > 0) slot.SetRailImage("RI" + std::to_string(n));
        // Cleared first so that a stored value of 0 leaves the cell without a tunnel.
        slot.RemoveTunnel();
        if (const int n = grid(board.tunnel); n > 0) slot.SetTunnel("TN" + std::to_string(n));
        // Ribbon keys have at least two digits, unlike the other numbered keys here: 5 gives
        // "RBN05" and 12 gives "RBN12".
        if (const int n = grid(board.ribbon); n > 0)
            slot.SetRibbon("RBN" + std::string(n < 10 ? "0" : "") + std::to_string(n));
        if (const int n = grid(board.knot); n > 0) slot.SetKnot("KNOT." + std::to_string(n));
        if (grid(board.yarn)) slot.SetYarn("YARN");
        if (const int n = grid(board.clothButton); n > 0) slot.SetClothButton("CBTN." + std::to_string(n));
        if (grid(board.safeObsSlot)) slot.SetSafeObs();
        if (grid(board.wallsH)) slot.SetWall(true);
        if (grid(board.wallsV)) slot.SetWall(false);
    }
    if (const RescueGingerManSize size = grid(board.rescueGinerManSize); size != RescueGingerManSize::Null)
        slot.SetRescueGingerMan("RB" + std::to_string(RescueGingerManSizeWidth(size)) +
                                 std::to_string(RescueGingerManSizeHeight(size)));
}

// Drops the palette selection and any rail link in progress before redrawing, since a remembered
// rail cell would refer to the board shown before. The position (-1, -1) matches no cell.
void MapToolManager::Reset() {
    if (engine::GameObject* info = ObjSelectedItemInfo.Get()) info->SetActive(false);
    SelectedSpriteKey.clear();
    isReadyNextRail = false;
    selectedRailPosition = BoardPosition(-1, -1);
    if (MapToolTopMenu* menu = topMenu.Get()) {
        menu->Reset();
        menu->RefreshCollect();
    }
    ResetCurrentBoardData();
}

void MapToolManager::MapDataReset() {
    if (!MapData::main) MapData::main = std::make_shared<MapData>();
    // The level object is emptied in place, so others sharing the pointer see the change too. The
    // data is reset before Reset, which redraws from it.
    MapData::main->Reset();
    MapData::main->MapToolReset();
    Reset();
}

// Reads and clears the flag in one call, so a pending reset is reported to one caller only.
bool MapToolManager::TakeMapDataResetPending() {
    const bool pending = mapDataResetPending_;
    mapDataResetPending_ = false;
    return pending;
}

// ---- palette ----

void MapToolManager::OnSelectItem(MapToolMainMenu::MenuType selectMenu, const std::string& spriteKeyName) {
    // The menu type is recorded even when the key has no sprite; the empty key is what marks that
    // nothing is selected.
    SelectedMenuType = selectMenu;
    auto sprite = GetBlockSprite(spriteKeyName);
    if (!sprite) {
        SelectedSpriteKey.clear();
        if (engine::GameObject* info = ObjSelectedItemInfo.Get()) info->SetActive(false);
        return;
    }
    SelectedSpriteKey = spriteKeyName;
    if (engine::GameObject* info = ObjSelectedItemInfo.Get()) info->SetActive(true);
    if (engine::Image* image = ImageSelectedItemInfo.Get()) {
        image->sprite = sprite;
        // Colour and turn are set on every selection, because the preview image is reused and
        // would otherwise keep the red or the rotation of the previous item.
        image->color = engine::Color::white();
        const MapToolSpriteInfo* spriteInfo = GetSpriteInfo(spriteKeyName);
        image->gameObject()->transform()->SetLocalEulerAngles({0, 0, spriteInfo ? spriteInfo->turn : 0});
    }
}

// The name of the pressed object is its sprite key. A direction button may also have a toggle in
// its parent group; when that is on, the key gets an "L" at the end and the preview turns red.
void MapToolManager::OnSelectItem(MapToolMainMenu::MenuType selectMenu, engine::GameObject* selectObject) {
    if (!selectObject) return;
    OnSelectItem(selectMenu, selectObject->name());
    // With an empty key, adding the suffix would leave a lone "L" that looks like a real
    // selection.
    if (selectMenu != MapToolMainMenu::MenuType::Direction || SelectedSpriteKey.empty()) return;
    engine::Transform* parent = selectObject->transform()->parent();
    if (!parent || parent->gameObject()->name().rfind("GroupDirection", 0) != 0) return;
    auto* toggle = parent->gameObject()->GetComponentInChildren<engine::Toggle>(true);
    if (!toggle) return;
    if (toggle->isOn()) SelectedSpriteKey += "L";
    if (engine::Image* image = ImageSelectedItemInfo.Get())
        image->color = toggle->isOn() ? engine::Color{1, 0, 0, 1} : engine::Color::white();
}

void MapToolManager::OnSelectMainMenuTab(engine::GameObject* objPanel) {
    if (!objPanel || objPanel == objCurrentMainMenuTab.Get()) return;
    if (engine::GameObject* current = objCurrentMainMenuTab.Get()) current->SetActive(false);
    objPanel->SetActive(true);
    objCurrentMainMenuTab = objPanel;
}

void MapToolManager::SetMessageLog(const std::string& text) {
    if (engine::Text* log = TextMessageLog.Get()) {
        log->SetText(text);
        log->color = engine::Color::white();
    }
    // Starting again at 4 seconds gives a new message its full time even while an older one is
    // fading.
    tweenMessageColor = engine::Color::white();
    tweenMessageTime = 4;
}

void MapToolManager::Update() {
    CheckChainTimeout();
    if (tweenMessageTime >= 0) {
        engine::Color c = tweenMessageColor;
        // Opacity is the remaining time over 4, so 2 seconds left gives 0.5. Once the time falls
        // below 0 the block is skipped and the colour is no longer written.
        c.a = std::clamp(tweenMessageTime / 4.0f, 0.0f, 1.0f);
        if (engine::Text* log = TextMessageLog.Get()) log->color = c;
        tweenMessageTime -= engine::Time::deltaTime();
    }
    // Letting go of a button ends the drag guard. The right button counts too: a right click
    // must not keep the next click on that cell from editing it.
    if (engine::Input::GetMouseButtonUp(0) || engine::Input::GetMouseButtonUp(1)) {
        prevInputDownSlot = nullptr;
        cellsEditedWhileHeld.clear();
    }
}

void MapToolManager::ToggleShowDirectionLayer(bool changed) {
    for (auto& slot : slots_)
        if (slot) slot->SetActiveDirectionLayer(changed);
}

void MapToolManager::ToggleShowRescueBearLayer(bool changed) {
    if (engine::GameObject* layer = ObjParentRescueGingerMan.Get()) layer->SetActive(changed);
}

void MapToolManager::OnPressOptionAllBackTile() {
    MapBoardData& board = CurrentBoard();
    for (auto& slot : slots_) {
        // Null cells are skipped; these include the ones DrawCellFromBoard marked for lying
        // outside a smaller board. Cells that already have a tile are set to level 2 as well, in
        // both the board and the slot.
        if (!slot || slot->IsNull) continue;
        board.rockCandyTile(slot->boardPosition.x, slot->boardPosition.y) = 2;
        slot->SetRockCandyTile(2);
    }
}

// ---- generators ----

void MapToolManager::PaintGeneratorLabel(int generatorNo, bool special, bool highlight) {
    // A number of 0 or one past the end finds no slot, so callers can pass "none selected" without
    // a test of their own.
    MapToolSlot* slot = special ? GetSlotFromGeneratorSpecialNo(generatorNo) : GetSlotFromGeneratorNo(generatorNo);
    if (!slot) return;
    if (engine::Text* t = slot->TextGeneratorIndex.Get()) t->color = highlight ? kGeneratorLabelHighlight : kGeneratorLabelColour;
}

// Returns the new generator's number, which is its list index plus one. The menu gets its entry at
// the same time, because both are addressed by that number.
int MapToolManager::AddGeneratorList(MapToolSlot* slot) {
    listGeneratorSlot.push_back(slot);
    if (MapToolGeneratorMenu* menu = generatorMenu.Get()) menu->AddGenerator();
    return static_cast<int>(listGeneratorSlot.size());
}

void MapToolManager::RemoveGeneratorList(int generatorNo) {
    if (generatorNo < 1 || generatorNo > static_cast<int>(listGeneratorSlot.size())) return;
    // Keeps the selection on the same generator while the numbers shift. With 3 selected, removing
    // 2 makes it 2, removing 3 clears it to 0 and removing 5 leaves it alone.
    if (selectedDropListGeneratorNo == generatorNo) selectedDropListGeneratorNo = 0;
    else if (selectedDropListGeneratorNo > generatorNo) --selectedDropListGeneratorNo;
    listGeneratorSlot.erase(listGeneratorSlot.begin() + (generatorNo - 1));
    // The menu is given the old number, so this has to come before the renumbering below.
    if (MapToolGeneratorMenu* menu = generatorMenu.Get()) menu->RemoveGenerator(generatorNo);
    RefreshGeneratorList();
}

void MapToolManager::RefreshGeneratorList() {
    for (size_t i = 0; i < listGeneratorSlot.size(); ++i) listGeneratorSlot[i]->SetGeneratorIndex(static_cast<int>(i) + 1);
    if (MapToolGeneratorMenu* menu = generatorMenu.Get()) menu->RefreshGenerator();
}

MapToolSlot* MapToolManager::GetSlotFromGeneratorNo(int generatorNo) const {
    if (generatorNo < 1 || generatorNo > static_cast<int>(listGeneratorSlot.size())) return nullptr;
    return listGeneratorSlot[static_cast<size_t>(generatorNo - 1)];
}

void MapToolManager::OnSelectGeneratorDropListToHighlight(int generatorNo) {
    // The old label is restored before the new one is painted. In this order, choosing the same
    // generator again still leaves it highlighted.
    PaintGeneratorLabel(selectedDropListGeneratorNo, false, false);
    selectedDropListGeneratorNo = generatorNo;
    PaintGeneratorLabel(generatorNo, false, true);
}

// Special generators have their own list, menu and selection, so their numbers start from 1
// independently of the ordinary ones.
int MapToolManager::AddGeneratorSpecialList(MapToolSlot* slot) {
    listGeneratorSpecialSlot.push_back(slot);
    if (MapToolGeneratorSpecialMenu* menu = generatorSpecialMenu.Get()) menu->AddGenerator();
    return static_cast<int>(listGeneratorSpecialSlot.size());
}

void MapToolManager::RemoveGeneratorSpecialList(int generatorNo) {
    if (generatorNo < 1 || generatorNo > static_cast<int>(listGeneratorSpecialSlot.size())) return;
    // Same shift of the selection as in RemoveGeneratorList, applied to the special numbers.
    if (selectedDropListGeneratorSpecialNo == generatorNo) selectedDropListGeneratorSpecialNo = 0;
    else if (selectedDropListGeneratorSpecialNo > generatorNo) --selectedDropListGeneratorSpecialNo;
    listGeneratorSpecialSlot.erase(listGeneratorSpecialSlot.begin() + (generatorNo - 1));
    if (MapToolGeneratorSpecialMenu* menu = generatorSpecialMenu.Get()) menu->RemoveGenerator(generatorNo);
    RefreshGeneratorSpecialList();
}

void MapToolManager::RefreshGeneratorSpecialList() {
    for (size_t i = 0; i < listGeneratorSpecialSlot.size(); ++i)
        listGeneratorSpecialSlot[i]->SetGeneratorSpecialIndex(static_cast<int>(i) + 1);
    if (MapToolGeneratorSpecialMenu* menu = generatorSpecialMenu.Get()) menu->RefreshGenerator();
}

MapToolSlot* MapToolManager::GetSlotFromGeneratorSpecialNo(int generatorNo) const {
    if (generatorNo < 1 || generatorNo > static_cast<int>(listGeneratorSpecialSlot.size())) return nullptr;
    return listGeneratorSpecialSlot[static_cast<size_t>(generatorNo - 1)];
}

void MapToolManager::OnSelectGeneratorSpecialDropListToHighlight(int generatorNo) {
    PaintGeneratorLabel(selectedDropListGeneratorSpecialNo, true, false);
    selectedDropListGeneratorSpecialNo = generatorNo;
    PaintGeneratorLabel(generatorNo, true, true);
}

// ---- number chocolates ----

int MapToolManager::FindMaxInOrder() const {
    // Gives 0 when the board has no number chocolate, so the first one added gets 1.
    const MapBoardData& board = CurrentBoard();
    int most = 0;
    for (int x = 0; x < board.inOrder.Width(); ++x)
        for (int y = 0; y < board.inOrder.Height(); ++y) most = std::max(most, board.inOrder(x, y));
    return most;
}

void MapToolManager::AddNumberChocolateInOrder(MapToolSlot* slot) {
    if (!slot) return;
    MapBoardData& board = CurrentBoard();
    int& order = board.inOrder(slot->boardPosition.x, slot->boardPosition.y);
    // A cell that already has a number keeps it, so placing the block again does not move it to
    // the end of the order. Only the board is written here, not the label on the slot.
    if (order > 0) return;
    order = FindMaxInOrder() + 1;
}

void MapToolManager::DeleteNumberChocolateInOrder(MapToolSlot* slot) {
    if (!slot) return;
    MapBoardData& board = CurrentBoard();
    int& order = board.inOrder(slot->boardPosition.x, slot->boardPosition.y);
    // Copied because order refers to the board cell, which is cleared on the next line.
    const int k = order;
    order = 0;
    slot->SetNumberChocolateIndex(0);
    // The test matters: a call with 0 would lower every number on the board by one, turning 1 into
    // 0.
    if (k > 0) RefreshNumberChocolateInOrder(k);
}

void MapToolManager::RefreshNumberChocolateInOrder(int deletedInOrder) {
    MapBoardData& board = CurrentBoard();
    for (int x = 0; x < board.inOrder.Width(); ++x) {
        for (int y = 0; y < board.inOrder.Height(); ++y) {
            int& order = board.inOrder(x, y);
            // Closes the gap left by the deleted number. Deleting 2 from 1, 2, 3, 4 leaves 1 alone
            // and turns 3 and 4 into 2 and 3. Cells without a number hold 0 and are passed over by
            // the same test.
            if (order <= deletedInOrder) continue;
            --order;
            if (MapToolSlot* s = GetSlot(x, y)) s->SetNumberChocolateIndex(order);
        }
    }
}

}  // namespace vantrel::qm::maptool
