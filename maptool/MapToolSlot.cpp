/*
 * Keeps one board cell of the map tool: the pictures stacked on it and the state behind them. A
 * typical setter gives up on a hole (IsNull), builds a keyed layer with MakeLayer and ends in
 * ResetSibling, which restores the draw order that Stack defines. Obstacles and generators are
 * also recorded outside the cell, so RemoveObs and ClearGenerator update the sub-board or the
 * manager's lists as well as the picture. Destroying a layer alone leaves those records as they
 * were, and Reset relies on that to wipe the view without emptying the sub-board.
 */
#include "maptool/MapToolSlot.h"

#include <algorithm>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolManager.h"

namespace vantrel::qm::maptool {

namespace {

constexpr float kSlotCell = MapToolManager::CellSize;
// Both tints are half transparent; red marks a locked direction.
const engine::Color kSlotDirectionTint{1, 1, 1, 0.5f};
const engine::Color kSlotDirectionLockTint{1, 0, 0, 0.5f};

engine::RectTransform* SlotRect(engine::GameObject* go) { return go ? go->rectTransform() : nullptr; }

// With both anchors on the parent's centre, the size delta is the real size and `at` is an offset
// from that centre, whatever anchors a template brought along. A null object is skipped.
void PlaceSlotRect(engine::GameObject* go, engine::Vector2 size, engine::Vector2 at = {0, 0}) {
    engine::RectTransform* rt = SlotRect(go);
    if (!rt) return;
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
}

// A label under `parent`: from the template when there is one, else a plain outlined number.
engine::Text* MakeSlotLabel(const std::shared_ptr<const engine::Template>& prefab, engine::Transform* parent,
                            const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject* go = nullptr;
    if (prefab) go = engine::Instantiate(prefab, parent, false);
    // Also reached when instantiating the template gave nothing, so a label comes out either way.
    if (!go) {
        go = engine::GameObject::CreateUI(name, parent);
        auto* t = go->AddComponent<engine::Text>();
        t->fontSize = 18;
        t->fontStyle = engine::FontStyle::Bold;
        t->alignment = engine::TextAnchor::MiddleCenter;
        t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        t->raycastTarget = false;
    }
    go->SetName(name);
    PlaceSlotRect(go, size, at);
    // A template may have its text elsewhere than on the root; then the result is null, and
    // callers have to check it. The raycast flag is cleared here again because a template brings
    // its own setting, and a label must not catch clicks meant for the cell.
    auto* text = go->GetComponent<engine::Text>();
    if (text) text->raycastTarget = false;
    return text;
}

}  // namespace

MapToolSlot::MapToolSlot(MapToolManager* manager, BoardPosition pos, engine::GameObject* parent)
    : boardPosition(pos), objParent(parent), manager_(manager) {}

// ---- layers ----

MapToolLayer MapToolSlot::MakeLayer(const std::string& key, engine::Transform* parent) {
    // If the cell object is gone, the result carries the key but no object. The object is named
    // after the sprite info's name and falls back to the key; GetRibbonName and SetClothButton
    // compare that name, so renaming an entry in the sprite info changes which knots and buttons
    // can be placed.
    MapToolLayer layer;
    layer.key = key;
    engine::GameObject* cell = objParent.Get();
    if (!cell) return layer;
    const MapToolSpriteInfo* info = manager_->GetSpriteInfo(key);
    // A key without a sprite draws nothing: the image object is made all the same.
    engine::GameObject* go = engine::GameObject::CreateUI(info ? info->name : key, parent ? parent : cell->transform());
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = manager_->GetBlockSprite(key);
    image->preserveAspect = true;
    image->raycastTarget = false;
    // An image without a sprite would show as a plain filled box, so it is switched off while the
    // object stays to hold the layer's place.
    image->SetEnabled(image->sprite != nullptr);
    PlaceSlotRect(go, {kSlotCell, kSlotCell});
    if (info && info->turn != 0) go->transform()->SetLocalEulerAngles({0, 0, info->turn});
    // The overlay is a child of the layer's object, so it turns with it and goes when it is
    // destroyed.
    if (info && !info->overlay.empty()) {
        engine::GameObject* mark = engine::GameObject::CreateUI("Mark", go->transform());
        auto* over = mark->AddComponent<engine::Image>();
        over->sprite = engine::Resources::LoadSprite(info->overlay);
        over->preserveAspect = true;
        over->raycastTarget = false;
        PlaceSlotRect(mark, {kSlotCell * 0.6f, kSlotCell * 0.6f});
    }
    layer.obj = go;
    return layer;
}

void MapToolSlot::DestroyLayer(MapToolLayer& layer) {
    if (engine::GameObject* go = layer.obj.Get()) engine::Object::DestroyImmediate(go);
    layer.obj = nullptr;
    layer.key.clear();
}

// Returns whether the layer is there afterwards, and false on a hole. A present layer is removed
// whatever `key` says, so switching from one key to another takes two calls: the first clears, the
// second places.
bool MapToolSlot::ToggleLayer(MapToolLayer& layer, const std::string& key) {
    if (IsNull) return false;
    if (layer) {
        DestroyLayer(layer);
        return false;
    }
    layer = MakeLayer(key);
    ResetSibling();
    return true;
}

// Back to front. An obstacle of layer 0 lies under the chip, one of layer 1 or 2 above it; with
// another layer number it would be in neither the order nor DrawnKeys. The rescue figure is left
// out because it normally hangs under the manager's holder and not under the cell.
std::vector<const MapToolLayer*> MapToolSlot::Stack() const {
    std::vector<const MapToolLayer*> order = {&objRailImage, &objRailInfo, &objJellyTile, &objMilkTile, &objBackTile};
    if (objObstacle && obsLayerNo == 0) order.push_back(&objObstacle);
    order.push_back(&objChip);
    if (objObstacle && obsLayerNo == 1) order.push_back(&objObstacle);
    if (objObstacle && obsLayerNo == 2) order.push_back(&objObstacle);
    for (const MapToolLayer* l : {&objTunnel, &objRibbon, &objKnot, &objYarn, &objClothButton, &objDropDirection,
                                  &objRailNextPosition, &objRoadEnterOrExit, &objGenerator, &objBringDownStartOrEnd,
                                  &objTutorial, &objSafeObs, &objWallH, &objWallV})
        order.push_back(l);
    return order;
}

// Numbers the existing layers without gaps from 0, passing over those with another parent. With
// jelly, a chip and a horizontal wall they get 0, 1 and 2. Must run after a layer is added, since
// a new child starts as the last one and would cover the rest.
void MapToolSlot::ResetSibling() {
    int index = 0;
    for (const MapToolLayer* l : Stack())
        if (*l && l->obj->transform()->parent() == objParent->transform()) l->obj->transform()->SetSiblingIndex(index++);
}

// Hidden layers are skipped, so a rail's info under its picture is not reported. The rescue figure
// is added last, as it is not part of Stack.
std::vector<std::string> MapToolSlot::DrawnKeys() const {
    std::vector<std::string> keys;
    for (const MapToolLayer* l : Stack())
        if (*l && l->obj->activeSelf()) keys.push_back(l->key);
    if (objRescueGingerMan) keys.push_back(objRescueGingerMan.key);
    return keys;
}

// ---- back tile, jelly, milk ----

void MapToolSlot::SetRockCandyTile(int level) {
    if (IsNull) return;
    // Level 2 gives the key "B2".
    const std::string key = "B" + std::to_string(level);
    if (objBackTile) {
        // A second set only changes the image.
        if (auto* image = objBackTile->GetComponent<engine::Image>()) image->sprite = manager_->GetBlockSprite(key);
        // The object is kept, so its place in the order holds and ResetSibling is not needed.
        objBackTile.key = key;
        return;
    }
    objBackTile = MakeLayer(key);
    ResetSibling();
}

void MapToolSlot::RemoveRockCandyTile() { DestroyLayer(objBackTile); }

void MapToolSlot::SetJellyTile() {
    // Unlike the toggled layers, a second call leaves the tile in place; RemoveJellyTile takes it
    // away. Milk works the same way.
    if (IsNull || objJellyTile) return;
    objJellyTile = MakeLayer("J");
    ResetSibling();
}

void MapToolSlot::RemoveJellyTile() { DestroyLayer(objJellyTile); }

void MapToolSlot::SetMilkTile() {
    if (IsNull || objMilkTile) return;
    objMilkTile = MakeLayer("MK");
    ResetSibling();
}

void MapToolSlot::RemoveMilkTile() { DestroyLayer(objMilkTile); }

// ---- chip and obstacle ----

void MapToolSlot::SetChip(ChipType newChipType, int newChipID) {
    if (IsNull) return;
    // Must come before the comparison: a repeated SimpleChip with -1 is then recognised as the
    // Empty chip with -1 already stored, and nothing is rebuilt.
    if (newChipType == ChipType::SimpleChip && newChipID == -1) newChipType = ChipType::Empty;
    if (newChipType == chipType && newChipID == chipID) return;
    chipType = newChipType;
    chipID = newChipID;
    iBlockType = IBlockType::None;
    DestroyLayer(objChip);
    // A plain chip of a random colour has no picture.
    if (chipType == ChipType::None || (chipType == ChipType::SimpleChip && chipID <= 0)) return;
    // The layer's key is the chip's level-file code, so DrawnKeys reports chips in that format.
    objChip = MakeLayer(MapData::GetChipJsonFormat(chipType, chipID));
    ResetSibling();
}

// Works on a hole too, as it only clears fields and the picture.
void MapToolSlot::SetEraseChip() {
    chipType = ChipType::None;
    chipID = 0;
    DestroyLayer(objChip);
}

void MapToolSlot::SetObs(IBlockType blockType) {
    if (IsNull) return;
    const std::string code = MapData::GetBlockJsonFormat(blockType);
    // A block type without a code cannot be placed; the cell stays as it is.
    if (code.empty()) return;
    if (objObstacle) {
        // With A on the cell, SetObs(B) only removes A, and a second SetObs(B) places B. Repeating
        // SetObs(A) changes nothing, so this is not a toggle.
        if (objObstacle.key == code) return;
        // Another obstacle goes first; a further call places the new one.
        RemoveObs();
        return;
    }
    obsLayerNo = MapData::GetBlockLayerNo(blockType);
    iBlockType = blockType;
    objObstacle = MakeLayer(code);
    // A layer 1 obstacle takes the chip's place, so the chip goes from both state and picture.
    // Obstacles of layers 0 and 2 leave it alone.
    if (obsLayerNo == 1) {
        chipType = ChipType::None;
        chipID = 0;
        DestroyLayer(objChip);
    }
    if (MapData::IsNumberChocolate(blockType)) {
        isNumberChocolate = true;
        // The order sits in the corner: the block's own picture carries its count in the middle.
        TextNumberChocolateIndex = MakeSlotLabel(manager_->PrefabGeneratorIndex, objObstacle->transform(),
                                                 "TextNumberChocolateIndex", {-15, 14}, {26, 22});
        if (engine::Text* t = TextNumberChocolateIndex.Get()) {
            t->fontSize = 16;
            t->color = engine::Color::white();
        }
        // The cell has to be registered before its number is read back from the board's inOrder on
        // the next lines. The label must exist by then too, since SetNumberChocolateIndex writes
        // into it.
        manager_->AddNumberChocolateInOrder(this);
        MapBoardData& board = manager_->CurrentBoard();
        SetNumberChocolateIndex(board.inOrder(boardPosition.x, boardPosition.y));
    }
    ResetSibling();
}

// Does not ask for an obstacle layer: ribbons, knots, yarn and cloth buttons have layers of their
// own and call this to clear their block from the sub-board. On a hole it does nothing, which is
// why SetNull lifts IsNull for a moment.
void MapToolSlot::RemoveObs() {
    if (IsNull) return;
    DestroyLayer(objObstacle);
    TextNumberChocolateIndex = nullptr;
    iBlockType = IBlockType::None;
    obsLayerNo = 0;
    manager_->CurrentBoard().SetBlock(boardPosition.x, boardPosition.y, IBlockType::None);
    if (isNumberChocolate) {
        // The flag drops before the manager is told, so the cell no longer counts as a number
        // chocolate while the order is being updated.
        isNumberChocolate = false;
        manager_->DeleteNumberChocolateInOrder(this);
    }
}

// ---- walls and direction ----

void MapToolSlot::SetWall(bool isH) {
    if (IsNull) return;
    MapToolLayer& wall = isH ? objWallH : objWallV;
    if (wall) {
        DestroyLayer(wall);
        return;
    }
    wall = MakeLayer(isH ? "WH" : "WV");
    // The strip is centred on the cell's border, the horizontal wall on the top edge and the
    // vertical one on the right, so half of it reaches into the neighbour. Both get the same flat
    // size; an upright picture comes from the sprite info's turn.
    PlaceSlotRect(wall.obj.Get(), {kSlotCell, kSlotCell * 0.28f}, isH ? engine::Vector2{0, kSlotCell / 2} : engine::Vector2{kSlotCell / 2, 0});
    ResetSibling();
}

void MapToolSlot::RemoveWall(bool isH) { DestroyLayer(isH ? objWallH : objWallV); }

void MapToolSlot::SetDirection(DropDirection dir, bool isLock) {
    // Stored before the hole check, so a hole remembers its direction although no arrow is drawn.
    dropDirection = dir;
    isDropLock = isLock;
    if (IsNull) return;
    // Indexed by the numeric value of DropDirection, as is the manager's SpriteDropDirection;
    // reordering the enum means reordering both. The clamp affects the picture alone, while
    // dropDirection keeps the value as given.
    static const char* keys[] = {"DD", "DR", "DL", "DU"};
    const int d = std::clamp(static_cast<int>(dir), 0, 3);
    // Read before the old arrow is destroyed: a new layer starts visible, so without this a change
    // of direction would bring back arrows that SetActiveDirectionLayer had hidden.
    const bool shown = !objDropDirection || objDropDirection->activeSelf();
    DestroyLayer(objDropDirection);
    objDropDirection = MakeLayer(keys[d]);
    auto* image = objDropDirection->GetComponent<engine::Image>();
    const size_t index = static_cast<size_t>(d);
    if (image && index < manager_->SpriteDropDirection.size() && manager_->SpriteDropDirection[index])
        image->sprite = manager_->SpriteDropDirection[index];
    if (image) image->color = isLock ? kSlotDirectionLockTint : kSlotDirectionTint;
    // A small arrow in the corner, clear of the chip.
    PlaceSlotRect(objDropDirection.obj.Get(), {kSlotCell * 0.36f, kSlotCell * 0.36f}, {-kSlotCell * 0.3f, -kSlotCell * 0.3f});
    // Added after the layer is made, because sprites are looked up by the plain key. A locked "DR"
    // is reported as "DRL".
    if (isLock) objDropDirection.key += "L";
    objDropDirection->SetActive(shown);
    ResetSibling();
}

void MapToolSlot::SetActiveDirectionLayer(bool on) {
    if (objDropDirection) objDropDirection->SetActive(on && !IsNull);
}

// ---- generators ----

// Either kind of generator goes with its layer, its label and its place in its list.
void MapToolSlot::ClearGenerator() {
    DestroyLayer(objGenerator);
    TextGeneratorIndex = nullptr;
    // The lists are told the number, not the cell, so this must happen before the indices are
    // zeroed below.
    if (isGenerator) manager_->RemoveGeneratorList(generatorIndex_);
    if (isGeneratorSpecial) manager_->RemoveGeneratorSpecialList(generatorSpecialIndex_);
    isGenerator = isGeneratorSpecial = false;
    generatorIndex_ = generatorSpecialIndex_ = 0;
}

// The two kinds share one layer and exclude each other: a call on a cell with either kind removes
// it and does not convert it. True means that something changed, placed or removed; false means a
// hole.
bool MapToolSlot::SetGenerator() {
    if (IsNull) return false;
    if (isGenerator || isGeneratorSpecial) {
        ClearGenerator();
        return true;
    }
    objGenerator = MakeLayer("G");
    TextGeneratorIndex =
        MakeSlotLabel(manager_->PrefabGeneratorIndex, objGenerator->transform(), "TextGeneratorIndex", {21, -9}, {30, 24});
    // The flag and the label must both be set before SetGeneratorIndex, which writes the text only
    // for a cell flagged as this kind.
    isGenerator = true;
    SetGeneratorIndex(manager_->AddGeneratorList(this));
    ResetSibling();
    return true;
}

bool MapToolSlot::SetGeneratorSpecial() {
    if (IsNull) return false;
    if (isGenerator || isGeneratorSpecial) {
        ClearGenerator();
        return true;
    }
    objGenerator = MakeLayer("GS");
    TextGeneratorIndex =
        MakeSlotLabel(manager_->PrefabGeneratorIndex, objGenerator->transform(), "TextGeneratorIndex", {21, -9}, {30, 24});
    isGeneratorSpecial = true;
    SetGeneratorSpecialIndex(manager_->AddGeneratorSpecialList(this));
    ResetSibling();
    return true;
}

// Both kinds write to the same label, so the number is always stored but shown only if the cell is
// of this kind.
void MapToolSlot::SetGeneratorIndex(int n) {
    generatorIndex_ = n;
    if (isGenerator)
        if (engine::Text* t = TextGeneratorIndex.Get()) t->SetText(std::to_string(n));
}

void MapToolSlot::SetGeneratorSpecialIndex(int n) {
    generatorSpecialIndex_ = n;
    if (isGeneratorSpecial)
        if (engine::Text* t = TextGeneratorIndex.Get()) t->SetText(std::to_string(n));
}

void MapToolSlot::SetNumberChocolateIndex(int n) {
    numberChocolateIndex_ = n;
    // Zero or less means no place in the order and leaves the label blank.
    if (engine::Text* t = TextNumberChocolateIndex.Get()) t->SetText(n > 0 ? std::to_string(n) : "");
}

// ---- rails ----

bool MapToolSlot::SetRailInfo() {
    if (IsNull) return false;
    // Taking the rail off takes its picture and its next-position label along. The result tells
    // whether the cell is a rail afterwards.
    if (isRail) {
        DestroyLayer(objRailInfo);
        DestroyLayer(objRailImage);
        DestroyLayer(objRailNextPosition);
        isRail = false;
        return false;
    }
    objRailInfo = MakeLayer("Rail");
    // The info mark and the rail picture share the cell, and the picture wins whichever was set
    // first. SetRailImage shows the mark again once the picture is removed.
    if (objRailImage) objRailInfo->SetActive(false);
    isRail = true;
    railNextX = railNextY = -1;
    ResetSibling();
    return true;
}

bool MapToolSlot::SetRailImage(const std::string& key) {
    if (IsNull) return false;
    if (objRailImage) {
        DestroyLayer(objRailImage);
        if (objRailInfo) objRailInfo->SetActive(true);
        return false;
    }
    objRailImage = MakeLayer(key);
    if (objRailInfo) objRailInfo->SetActive(false);
    ResetSibling();
    return true;
}

void MapToolSlot::SetNextRail(int x, int y) {
    if (IsNull) return;
    railNextX = x;
    railNextY = y;
    // The label is replaced on each call, so it shows the latest target: SetNextRail(3, 4) reads
    // "(3,4)".
    DestroyLayer(objRailNextPosition);
    engine::Text* label = MakeSlotLabel(manager_->PrefabRailNextText, objParent->transform(), "RailNextPosition",
                                        {0, -14}, {kSlotCell, 20});
    if (!label) return;
    label->SetText("(" + std::to_string(x) + "," + std::to_string(y) + ")");
    // A label does not come from MakeLayer, so it is wrapped by hand; that gives it a place in
    // Stack and lets DestroyLayer remove it.
    objRailNextPosition.obj = label->gameObject();
    objRailNextPosition.key = "RailNext";
    ResetSibling();
}

// ---- markers ----

bool MapToolSlot::SetBringDown(bool isStart) {
    if (IsNull) return false;
    // Start and end share one layer. The same kind again removes the marker, the other kind
    // replaces it, and both cases return true.
    if ((isStart && isBringDownStart) || (!isStart && isBringDownEnd)) {
        DestroyLayer(objBringDownStartOrEnd);
        isBringDownStart = isBringDownEnd = false;
        return true;
    }
    DestroyLayer(objBringDownStartOrEnd);
    objBringDownStartOrEnd = MakeLayer(isStart ? "BDS" : "BDE");
    isBringDownStart = isStart;
    isBringDownEnd = !isStart;
    ResetSibling();
    return true;
}

bool MapToolSlot::SetTutorial() { return ToggleLayer(objTutorial, "Tutorial"); }
bool MapToolSlot::SetSafeObs() { return ToggleLayer(objSafeObs, "Safe"); }

// Replaces the gate and never toggles it; RemoveRoadGate takes it away.
void MapToolSlot::SetRoadGate(bool isGateEnter) {
    if (IsNull) return;
    DestroyLayer(objRoadEnterOrExit);
    objRoadEnterOrExit = MakeLayer(isGateEnter ? "GateEnter" : "GateExit");
    ResetSibling();
}

void MapToolSlot::RemoveRoadGate() { DestroyLayer(objRoadEnterOrExit); }

// ---- rescue figure ----

void MapToolSlot::SetRescueGingerMan(const std::string& sizeName) {
    auto it = manager_->dicPrefabRescueGingerMan.find(sizeName);
    // An unknown size returns before the old figure is destroyed, so that one stays.
    if (it == manager_->dicPrefabRescueGingerMan.end() || !it->second) return;
    DestroyLayer(objRescueGingerMan);
    engine::GameObject* holder = manager_->ObjParentRescueGingerMan.Get();
    engine::GameObject* go = engine::Instantiate(it->second, holder ? holder->transform() : objParent->transform(), false);
    if (!go) return;
    // The figure covers its cells from this one to the right and downwards.
    if (engine::RectTransform* rt = go->rectTransform()) {
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot({0, 1});
        // The pivot is the figure's top left corner, so half a cell left and up from the cell's
        // position puts it on the cell's own corner. The cell's anchored position is used
        // unchanged, so the holder must share its origin with the parent of the cells.
        engine::Vector2 at = objParent->rectTransform() ? objParent->rectTransform()->anchoredPosition() : engine::Vector2{};
        rt->SetAnchoredPosition({at.x - kSlotCell / 2, at.y + kSlotCell / 2});
    }
    objRescueGingerMan.obj = go;
    objRescueGingerMan.key = sizeName;
}

void MapToolSlot::RemoveRescueGingerMan() { DestroyLayer(objRescueGingerMan); }

// ---- tunnels, ribbons, knots, yarn ----

bool MapToolSlot::SetTunnel(const std::string& key) { return ToggleLayer(objTunnel, key); }
void MapToolSlot::RemoveTunnel() { DestroyLayer(objTunnel); }
bool MapToolSlot::SetRibbon(const std::string& key) { return ToggleLayer(objRibbon, key); }
bool MapToolSlot::SetYarn(const std::string& key) { return ToggleLayer(objYarn, key); }

void MapToolSlot::RemoveRibbon() {
    // The guard matters: without it RemoveObs would clear the block of a cell that has no ribbon
    // at all. The same holds for knots, yarn and cloth buttons below.
    if (!objRibbon) return;
    DestroyLayer(objRibbon);
    RemoveObs();
}

// A knot needs a ribbon whose object is named exactly "H" or "V". False covers a hole, a removed
// knot and a refused one.
bool MapToolSlot::SetKnot(const std::string& key) {
    if (IsNull) return false;
    if (objKnot) {
        DestroyLayer(objKnot);
        return false;
    }
    const std::string ribbon = GetRibbonName();
    if (ribbon != "H" && ribbon != "V") return false;
    objKnot = MakeLayer(key);
    ResetSibling();
    return true;
}

void MapToolSlot::RemoveKnot() {
    if (!objKnot) return;
    DestroyLayer(objKnot);
    RemoveObs();
}

void MapToolSlot::RemoveYarn() {
    if (!objYarn) return;
    DestroyLayer(objYarn);
    RemoveObs();
}

bool MapToolSlot::SetClothButton(const std::string& key) {
    if (IsNull) return false;
    if (objClothButton) {
        DestroyLayer(objClothButton);
        return false;
    }
    // Only the object named "yarn" takes a button; other yarn pieces do not.
    if (objYarn && objYarn->name() == "yarn") {
        objClothButton = MakeLayer(key);
        ResetSibling();
    }
    return true;
}

void MapToolSlot::RemoveClothButton() {
    if (!objClothButton) return;
    DestroyLayer(objClothButton);
    RemoveObs();
}

std::string MapToolSlot::GetRibbonName() const { return objRibbon ? objRibbon->name() : std::string(); }

// ---- whole cell ----

void MapToolSlot::RemoveAllObject() {
    // The obstacle leaves the sub-board too (with its number-chocolate order).
    if (objObstacle) RemoveObs();
    // Pictures go here, but chip and generator fields stay, which is why SetNull clears those
    // itself beforehand. objObstacle is already empty by now if RemoveObs ran.
    for (MapToolLayer* l : {&objBackTile, &objJellyTile, &objMilkTile, &objChip, &objObstacle, &objWallH, &objWallV,
                            &objDropDirection, &objGenerator, &objRailInfo, &objRailImage, &objRailNextPosition,
                            &objBringDownStartOrEnd, &objTutorial, &objSafeObs, &objRoadEnterOrExit,
                            &objRescueGingerMan, &objTunnel, &objRibbon, &objKnot, &objYarn, &objClothButton})
        DestroyLayer(*l);
    TextGeneratorIndex = nullptr;
    TextNumberChocolateIndex = nullptr;
}

// Turning a hole back into a slot only makes the background visible again. Turning a slot into a
// hole empties it, while objParent itself stays.
void MapToolSlot::SetNull(bool v) {
    IsNull = v;
    auto* background = objParent.Get() ? objParent->GetComponent<engine::Image>() : nullptr;
    if (!v) {
        if (background) background->color = engine::Color::white();
        return;
    }
    if (background) background->color = engine::Color{1, 1, 1, 0};
    // A hole numbers no generator.
    if (isGenerator) manager_->RemoveGeneratorList(generatorIndex_);
    if (isGeneratorSpecial) manager_->RemoveGeneratorSpecialList(generatorSpecialIndex_);
    isGenerator = isGeneratorSpecial = false;
    generatorIndex_ = generatorSpecialIndex_ = 0;
    chipType = ChipType::None;
    chipID = 0;
    dropDirection = DropDirection::Down;
    // Layers go while the cell still counts as a slot, so that the obstacle leaves the
    // sub-board; then the hole holds nothing.
    IsNull = false;
    RemoveAllObject();
    IsNull = true;
    if (objDropDirection) objDropDirection->SetActive(false);
}

// Two calls do not restore the cell: the first one has thrown its contents away.
void MapToolSlot::ChangeNull() { SetNull(!IsNull); }

// Sets the state without drawing. A block overrides the chip type but leaves chipID as passed.
// SetChip compares with these fields, so after SetBlock(SimpleChip, 3, None) a SetChip(SimpleChip,
// 3) returns early and draws nothing.
void MapToolSlot::SetBlock(ChipType _chipType, int _chipID, IBlockType _iblockType) {
    chipType = _chipType;
    chipID = _chipID;
    iBlockType = _iblockType;
    if (_iblockType != IBlockType::None) chipType = ChipType::None;
}

// The flags are dropped directly, so the manager's generator and number-chocolate lists are not
// told about this cell.
void MapToolSlot::Reset() {
    dropDirection = DropDirection::Down;
    isDropLock = false;
    isRail = false;
    railNextX = railNextY = -1;
    numberChocolateIndex_ = 0;
    isNumberChocolate = false;
    isGenerator = isGeneratorSpecial = false;
    generatorIndex_ = generatorSpecialIndex_ = 0;
    isBringDownStart = isBringDownEnd = false;
    // The cell must be a slot again before the end, or SetDirection would draw no arrow.
    SetNull(false);
    chipType = ChipType::None;
    chipID = 0;
    iBlockType = IBlockType::None;
    obsLayerNo = 0;
    // Only the pictures go: the sub-board keeps what it holds.
    for (MapToolLayer* l : {&objBackTile, &objJellyTile, &objMilkTile, &objChip, &objObstacle, &objWallH, &objWallV,
                            &objDropDirection, &objGenerator, &objRailInfo, &objRailImage, &objRailNextPosition,
                            &objBringDownStartOrEnd, &objTutorial, &objSafeObs, &objRoadEnterOrExit,
                            &objRescueGingerMan, &objTunnel, &objRibbon, &objKnot, &objYarn, &objClothButton})
        DestroyLayer(*l);
    TextGeneratorIndex = nullptr;
    TextNumberChocolateIndex = nullptr;
    // The old arrow is gone by now, so the new one is visible even if directions were hidden
    // before.
    SetDirection(DropDirection::Down, false);
}

// Ids count from 1 in the order of chipColors, so the first colour gives 1. An unknown name gives
// 0, which SetChip treats as a plain chip without a picture.
int MapToolSlot::GetChipIdByColorName(const std::string& colorName) {
    for (size_t i = 0; i < chipColors.size(); ++i)
        if (colorName == chipColors[i]) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace vantrel::qm::maptool
