/*
 * Keeps two editor menus in step with the generators' drop lists on the current sub-board: one
 * picks chips for plain generators, the other takes typed weights for special ones. Each menu
 * holds its panels in a vector whose position plus one is the generator number, and that number
 * leads through MapToolManager to the slot being edited. A press or a finished text edit starts in
 * a panel, and the menu class writes the result to the sub-board. RefreshFromMapData runs the
 * other way, so a panel must have been added before its stored data can be shown.
 */
#include "maptool/MapToolGeneratorMenu.h"

#include <algorithm>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolMainMenuGoals.h"
#include "maptool/MapToolManager.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::GeneratorDropList, "GeneratorDropList");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolGeneratorMenu, "MapToolGeneratorMenu");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::GeneratorSpecialDropItems, "GeneratorSpecialDropItems");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::GeneratorSpecialDropList, "GeneratorSpecialDropList");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolGeneratorSpecialMenu, "MapToolGeneratorSpecialMenu");

namespace vantrel::qm::maptool {

namespace {

// The alpha given here has no effect, because GeneratorMenuTint keeps the frame's own.
const engine::Color kDropEntryRed{1, 0.25f, 0.25f, 1};

// Changes red, green and blue but keeps the alpha, so a see-through frame stays as see-through as
// it was. A null frame or one without an Image is skipped, which lets callers pass the result of
// EntryFrame directly.
void GeneratorMenuTint(engine::GameObject* frame, const engine::Color& rgb) {
    auto* image = frame ? frame->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    image->color = {rgb.r, rgb.g, rgb.b, image->color.a};
}

// The shown number of a drop-list panel, as the grid shows it on its generator.
void GeneratorMenuShowNo(engine::Text* text, int n) {
    if (text) text->SetText(std::to_string(n));
}

// Looked up on each use instead of being stored; it can be null, and the callers test for that.
MapToolManager* GeneratorMenuManager() { return MapToolManager::instance.Get(); }

}  // namespace

// ---- a plain generator's panel ----------------------------------------------------------------

void GeneratorDropList::Awake() {
    // Without this guard a second call would add another listener to each entry, and one press
    // would be handled twice.
    if (wired_) return;
    wired_ = true;
    KeepRandomSprites();
    for (size_t i = 0; i < ImageDropBlocks.size(); ++i) {
        // The button goes on the picture's parent, the same object the menu tints, and is added
        // when the template has none there.
        engine::GameObject* frame = EntryFrame(static_cast<int>(i));
        if (!frame) continue;
        auto* button = frame->GetComponent<engine::Button>();
        if (!button) button = frame->AddComponent<engine::Button>();
        button->onClick.AddListener([this, i] { OnPressSelectDropBlockButton(static_cast<int>(i)); });
    }
}

void GeneratorDropList::KeepRandomSprites() {
    // A panel made under the hidden menu is filled before it first wakes: keep the pictures the
    // template gave before any entry changes them.
    if (!randomSprites_.empty()) return;
    // A missing picture still pushes a null, so that positions here keep matching those in
    // ImageDropBlocks.
    for (const auto& image : ImageDropBlocks) randomSprites_.push_back(image.Get() ? image->sprite : nullptr);
}

engine::GameObject* GeneratorDropList::EntryFrame(int index) const {
    if (index < 0 || index >= static_cast<int>(ImageDropBlocks.size())) return nullptr;
    engine::Image* image = ImageDropBlocks[static_cast<size_t>(index)].Get();
    engine::Transform* parent = image ? image->gameObject()->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

// The number is more than a label: presses send it to the manager and WriteEntry finds the slot by
// it, so renumbering a panel also redirects its later edits.
void GeneratorDropList::SetGeneratorNo(int n) {
    generatorNo = n;
    GeneratorMenuShowNo(TextGeneratorIndex.Get(), n);
}

void GeneratorDropList::SetBlock(int index, const std::string& key) {
    if (index < 0 || index >= static_cast<int>(ImageDropBlocks.size())) return;
    engine::Image* image = ImageDropBlocks[static_cast<size_t>(index)].Get();
    MapToolManager* m = GeneratorMenuManager();
    if (!image) return;
    KeepRandomSprites();
    // A key for which the manager has no sprite ends like "RA": the entry falls back to its kept
    // picture. This is why KeepRandomSprites has to run before the first change of a picture.
    auto sprite = key == "RA" || !m ? nullptr : m->GetBlockSprite(key);
    const size_t i = static_cast<size_t>(index);
    image->sprite = sprite ? sprite : (i < randomSprites_.size() ? randomSprites_[i] : nullptr);
}

// Compares sprite pointers with the kept pictures instead of remembering keys, so a chip whose
// sprite is the very object kept for that entry would count as random.
bool GeneratorDropList::ShowsChip(int index) const {
    if (index < 0 || index >= static_cast<int>(ImageDropBlocks.size())) return false;
    const size_t i = static_cast<size_t>(index);
    engine::Image* image = ImageDropBlocks[i].Get();
    // Before any entry was set the panel shows only its random-drop pictures.
    return image && image->sprite && i < randomSprites_.size() && image->sprite != randomSprites_[i];
}

// The panel holds no pointer to its menu: it climbs its parents to the nearest
// MapToolGeneratorMenu and selects itself there. A panel placed outside such a menu still asks for
// the highlight but selects nothing.
void GeneratorDropList::OnPressSelectDropBlockButton(int dropIndex) {
    if (MapToolManager* m = GeneratorMenuManager()) m->OnSelectGeneratorDropListToHighlight(generatorNo);
    engine::Transform* t = gameObject()->transform();
    for (engine::Transform* p = t->parent(); p; p = p->parent())
        if (auto* menu = p->gameObject()->GetComponent<MapToolGeneratorMenu>()) {
            menu->OnPressSelectGeneratorDropList(this, dropIndex);
            return;
        }
}

// ---- the plain generators' menu ---------------------------------------------------------------

void MapToolGeneratorMenu::Awake() {
    if (wired_) return;
    wired_ = true;
    // The listeners are added once, to the children present now; a button put into the palette
    // later would not react. The key is read from the button's name at the moment of the press.
    engine::GameObject* palette = ObjBlockListContent.Get();
    if (!palette) return;
    engine::Transform* t = palette->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* b = t->GetChild(i)->gameObject();
        auto* button = b->GetComponent<engine::Button>();
        if (!button) button = b->AddComponent<engine::Button>();
        button->onClick.AddListener([this, b] { OnPressSelectBlock(b); });
    }
}

// The selection outlives a hidden menu, so the highlight dropped in OnDisable can be asked for
// again here.
void MapToolGeneratorMenu::OnEnable() {
    MapToolManager* m = GeneratorMenuManager();
    if (m && SelectedGeneratorDropList.Get()) m->OnSelectGeneratorDropListToHighlight(SelectedGeneratorDropList->generatorNo);
}

void MapToolGeneratorMenu::OnDisable() {
    // Numbers start at 1, so 0 stands for no generator.
    if (MapToolManager* m = GeneratorMenuManager()) m->OnSelectGeneratorDropListToHighlight(0);
}

void MapToolGeneratorMenu::Update() {
    if (!SelectedGeneratorDropList.Get()) return;
    for (int k = 1; k <= 6; ++k) {
        // Relies on the digit key codes being consecutive: for k = 3 the codes are Alpha0 + 3 and
        // Keypad0 + 3, and either key writes "N3" to the selected entry.
        const auto digit = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + k);
        const auto pad = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Keypad0) + k);
        if (engine::Input::GetKeyDown(digit) || engine::Input::GetKeyDown(pad)) OnKeyPressSelectBlock(k);
    }
}

// The old frame is whitened while the old index is still stored, and the new one is reddened last.
// Pressing the selected entry again therefore leaves it red.
void MapToolGeneratorMenu::OnPressSelectGeneratorDropList(GeneratorDropList* dropList, int index) {
    if (GeneratorDropList* old = SelectedGeneratorDropList.Get())
        GeneratorMenuTint(old->EntryFrame(SelectedGeneratorDropListIndex), engine::Color::white());
    SelectedGeneratorDropList = dropList;
    SelectedGeneratorDropListIndex = index;
    if (dropList) GeneratorMenuTint(dropList->EntryFrame(index), kDropEntryRed);
}

// The common end of palette presses and digit keys. The board is written first and the picture
// changed only if it accepts the entry, so a refused key leaves the panel as it was.
void MapToolGeneratorMenu::WriteEntry(const std::string& key) {
    GeneratorDropList* list = SelectedGeneratorDropList.Get();
    MapToolManager* m = GeneratorMenuManager();
    if (!list || !m || SelectedGeneratorDropListIndex < 0) return;
    MapToolSlot* slot = m->GetSlotFromGeneratorNo(list->generatorNo);
    if (!slot) return;
    // "RA" is the palette's random chip: the drop list's own "0".
    const std::string code = key == "RA" ? "0" : key;
    if (!m->CurrentBoard().SetGeneratorDropBlock(slot->boardPosition, SelectedGeneratorDropListIndex, code)) return;
    // The panel gets the palette key, not the stored code: for a random chip the board received
    // "0", while SetBlock tests for "RA".
    list->SetBlock(SelectedGeneratorDropListIndex, key);
}

void MapToolGeneratorMenu::OnPressSelectBlock(engine::GameObject* button) {
    if (button) WriteEntry(button->name());
}

void MapToolGeneratorMenu::OnKeyPressSelectBlock(int blockId) { WriteEntry("N" + std::to_string(blockId)); }

void MapToolGeneratorMenu::AddGenerator() {
    engine::GameObject* content = ObjGeneratorListContent.Get();
    if (!content || !PrefabGeneratorList) return;
    engine::GameObject* obj = engine::Instantiate(PrefabGeneratorList, content->transform(), false);
    auto* list = obj ? obj->GetComponent<GeneratorDropList>() : nullptr;
    if (!list) return;
    listGeneratorDropList.push_back(list);
    // Numbered after the push, so the size is already the new number: with two panels present, the
    // added one becomes 3.
    list->SetGeneratorNo(static_cast<int>(listGeneratorDropList.size()));
}

// The panels behind the removed one move up a place but keep their old numbers until
// RefreshGenerator runs. After removing 2 of 4, positions 2 and 3 hold the panels still numbered 3
// and 4.
void MapToolGeneratorMenu::RemoveGenerator(int n) {
    if (n < 1 || n > static_cast<int>(listGeneratorDropList.size())) return;
    GeneratorDropList* list = listGeneratorDropList[static_cast<size_t>(n - 1)];
    // The selection is cleared before the panel is destroyed, so that Update and WriteEntry have
    // no target left.
    if (list == SelectedGeneratorDropList.Get()) {
        SelectedGeneratorDropList = nullptr;
        SelectedGeneratorDropListIndex = -1;
    }
    // Erased first, so the vector does not hold a pointer to a destroyed panel.
    listGeneratorDropList.erase(listGeneratorDropList.begin() + (n - 1));
    engine::Object::DestroyImmediate(list->gameObject());
}

// Call this after a removal, so that the numbers follow the positions again.
void MapToolGeneratorMenu::RefreshGenerator() {
    for (size_t i = 0; i < listGeneratorDropList.size(); ++i) listGeneratorDropList[i]->SetGeneratorNo(static_cast<int>(i) + 1);
}

void MapToolGeneratorMenu::Reset() {
    SelectedGeneratorDropList = nullptr;
    SelectedGeneratorDropListIndex = -1;
    for (GeneratorDropList* list : listGeneratorDropList) engine::Object::DestroyImmediate(list->gameObject());
    listGeneratorDropList.clear();
}

// Takes a number counted from 1 and returns null for one outside the list, such as 0.
GeneratorDropList* MapToolGeneratorMenu::Panel(int generatorNo) const {
    if (generatorNo < 1 || generatorNo > static_cast<int>(listGeneratorDropList.size())) return nullptr;
    return listGeneratorDropList[static_cast<size_t>(generatorNo - 1)];
}

void MapToolGeneratorMenu::RefreshFromMapData(int slotX, int slotY, int generatorIndex) {
    GeneratorDropList* list = Panel(generatorIndex);
    MapToolManager* m = GeneratorMenuManager();
    if (!list || !m) return;
    const MapDataGeneratorDrop* drop = m->CurrentBoard().dicGeneratorDropBlock.Find(BoardPosition(slotX, slotY));
    if (!drop) return;
    for (int i = 0; i < MaxDropListEntries; ++i) {
        const MapDataDropBlock& e = drop->dropBlocks[static_cast<size_t>(i)];
        // A random entry is skipped, not reset, so a chip already shown there would stay. This
        // fits a panel still showing its random pictures, such as one just added.
        if (!e.IsRandomSimpleChip()) list->SetBlock(i, MapData::GetChipJsonFormat(e.chipType, e.chipColor));
    }
}

// ---- a special generator's panel --------------------------------------------------------------

void GeneratorSpecialDropItems::OnEndEdit(const std::string& text) {
    // The item's object name is the block code under which the weight is stored.
    if (GeneratorSpecialDropList* l = list.Get()) l->OnChangeItemsProb(gameObject()->name(), text);
}

// Builds the map on first demand, because SetBlock and RefreshTotalProb can be called before the
// panel wakes. The flag is set before the scan, so the listeners are added once, and a panel
// without ObjItems keeps an empty map.
const std::map<std::string, GeneratorSpecialDropItems*>& GeneratorSpecialDropList::Items() {
    if (filled_) return dicItems;
    filled_ = true;
    engine::GameObject* items = ObjItems.Get();
    if (!items) return dicItems;
    engine::Transform* t = items->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* item = t->GetChild(i)->gameObject()->GetComponent<GeneratorSpecialDropItems>();
        if (!item) continue;
        // OnEndEdit reports through this link, so it is set before the listener is added.
        item->list = this;
        dicItems[item->gameObject()->name()] = item;
        if (engine::InputField* f = item->InputProb.Get())
            f->onEndEdit.AddListener([item](std::string text) { item->OnEndEdit(text); });
    }
    return dicItems;
}

void GeneratorSpecialDropList::SetGeneratorNo(int n) {
    generatorNo = n;
    GeneratorMenuShowNo(TextGeneratorIndex.Get(), n);
}

// Text that does not parse counts as 0, and 0 is shown as an empty field. The number is clamped
// before it is stored, so a parsed -5 becomes 0 both on the board and in the field.
void GeneratorSpecialDropList::OnChangeItemsProb(const std::string& objName, const std::string& strProb) {
    int prob = 0;
    if (!MapToolParseWhole(strProb, prob)) prob = 0;
    // The level text carries weights 0 to its maximum; the field shows what was stored.
    prob = std::clamp(prob, 0, MapDataGeneratorSpecialDrop::MaxWeight);
    MapToolGeneratorSpecialMenu::SetProb(generatorNo, objName, prob);
    auto it = Items().find(objName);
    if (it != dicItems.end())
        if (engine::InputField* f = it->second->InputProb.Get()) f->SetTextWithoutNotify(prob ? std::to_string(prob) : "");
    RefreshTotalProb();
}

// Adds up what the fields show, not what the board holds, so the fields must be updated first.
// Fields of 60 and 30 give "90%" in red; white needs exactly 100, and a wrong total is shown but
// not blocked.
void GeneratorSpecialDropList::RefreshTotalProb() {
    int total = 0;
    for (const auto& [name, item] : Items()) {
        int v = 0;
        if (engine::InputField* f = item->InputProb.Get())
            if (MapToolParseWhole(f->text(), v)) total += v;
    }
    if (engine::Text* t = TextTotalProb.Get()) {
        t->SetText(std::to_string(total) + "%");
        t->color = total == 100 ? engine::Color::white() : engine::Color{1, 0.3f, 0.3f, 1};
    }
}

// Changes the display and leaves the board alone, which suits loading; edits by hand go through
// OnChangeItemsProb.
void GeneratorSpecialDropList::SetBlock(const std::string& block, int prob) {
    auto it = Items().find(block);
    if (it != dicItems.end())
        if (engine::InputField* f = it->second->InputProb.Get()) f->SetTextWithoutNotify(prob ? std::to_string(prob) : "");
    RefreshTotalProb();
}

// ---- the special generators' menu -------------------------------------------------------------

void MapToolGeneratorSpecialMenu::SetProb(int generatorIndex, const std::string& blockName, int prob) {
    const int i = GetGeneratorSpecialBlockIndex(blockName);
    MapToolManager* m = GeneratorMenuManager();
    if (i < 0 || !m) return;
    MapToolSlot* slot = m->GetSlotFromGeneratorSpecialNo(generatorIndex);
    if (!slot) return;
    m->CurrentBoard().SetGeneratorSpecialDropBlock(slot->boardPosition, i, blockName, prob);
}

// This menu keeps no selection of its own; the number to highlight comes from the manager.
void MapToolGeneratorSpecialMenu::OnEnable() {
    MapToolManager* m = GeneratorMenuManager();
    if (m && m->selectedDropListGeneratorSpecialNo > 0)
        m->OnSelectGeneratorSpecialDropListToHighlight(m->selectedDropListGeneratorSpecialNo);
}

void MapToolGeneratorSpecialMenu::OnDisable() {
    if (MapToolManager* m = GeneratorMenuManager()) m->OnSelectGeneratorSpecialDropListToHighlight(0);
}

void MapToolGeneratorSpecialMenu::AddGenerator() {
    engine::GameObject* content = ObjGeneratorListContent.Get();
    if (!content || !PrefabGeneratorList) return;
    engine::GameObject* obj = engine::Instantiate(PrefabGeneratorList, content->transform(), false);
    auto* list = obj ? obj->GetComponent<GeneratorSpecialDropList>() : nullptr;
    if (!list) return;
    listGeneratorSpecialDropList.push_back(list);
    list->SetGeneratorNo(static_cast<int>(listGeneratorSpecialDropList.size()));
    // Shows a total at once, and through Items makes sure the fields are wired even if the panel
    // has not woken yet.
    list->RefreshTotalProb();
}

void MapToolGeneratorSpecialMenu::RemoveGenerator(int n) {
    if (n < 1 || n > static_cast<int>(listGeneratorSpecialDropList.size())) return;
    GeneratorSpecialDropList* list = listGeneratorSpecialDropList[static_cast<size_t>(n - 1)];
    // As in the plain menu, the later panels keep their old numbers until RefreshGenerator is
    // called.
    listGeneratorSpecialDropList.erase(listGeneratorSpecialDropList.begin() + (n - 1));
    engine::Object::DestroyImmediate(list->gameObject());
}

void MapToolGeneratorSpecialMenu::RefreshGenerator() {
    for (size_t i = 0; i < listGeneratorSpecialDropList.size(); ++i)
        listGeneratorSpecialDropList[i]->SetGeneratorNo(static_cast<int>(i) + 1);
}

void MapToolGeneratorSpecialMenu::Reset() {
    for (GeneratorSpecialDropList* list : listGeneratorSpecialDropList) engine::Object::DestroyImmediate(list->gameObject());
    listGeneratorSpecialDropList.clear();
}

GeneratorSpecialDropList* MapToolGeneratorSpecialMenu::Panel(int generatorNo) const {
    if (generatorNo < 1 || generatorNo > static_cast<int>(listGeneratorSpecialDropList.size())) return nullptr;
    return listGeneratorSpecialDropList[static_cast<size_t>(generatorNo - 1)];
}

void MapToolGeneratorSpecialMenu::RefreshFromMapData(int slotX, int slotY, int generatorIndex) {
    GeneratorSpecialDropList* list = Panel(generatorIndex);
    MapToolManager* m = GeneratorMenuManager();
    if (!list || !m) return;
    const MapDataGeneratorSpecialDrop* drop = m->CurrentBoard().dicGeneratorSpecialDropBlock.Find(BoardPosition(slotX, slotY));
    if (!drop) return;
    // Unlike the plain menu's refresh, this writes each entry, zeros included, so older weights on
    // the panel are replaced. It relies on dropBlocks having the order of blockListNames.
    for (size_t i = 0; i < blockListNames.size(); ++i) list->SetBlock(blockListNames[i], drop->dropBlocks[i].prob);
}

}  // namespace vantrel::qm::maptool
