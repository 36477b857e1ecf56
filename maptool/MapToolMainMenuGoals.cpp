/*
 * Lets the map editor change a level's goals, drop weights, mode settings and sub-boards through
 * menu widgets that write straight into MapData::main. The menus wire their listeners once in
 * Awake and fill their widgets in Start. After an edit a handler redraws from the data, so the
 * screen shows the value that was stored, not the one that was typed. The sub-board being edited
 * is shared through currentBoardDataIndex: the colour weights are read from that sub-board, so
 * switching it in the mode menu also refreshes the colour-weight menus.
 */
#include "maptool/MapToolMainMenuGoals.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolSearcher.h"
#include "maptool/MapToolTopMenu.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolMainMenuCollect, "MapToolMainMenuCollect");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolMainMenuDrop, "MapToolMainMenuDrop");

namespace vantrel::qm::maptool {

namespace {

const engine::Color kGoalsMenuRed{0.93f, 0.26f, 0.26f, 1};
// Alpha of a picture whose count or weight is zero, and of a graph whose weights do not total 100.
constexpr float kGoalsMenuFaded = 0.2f;
// Limits one weight, not their sum: two weights of 100 are accepted and show as 200%.
constexpr int kGoalsMenuMaxWeight = 100;

// Only the alpha changes, so a tint set earlier stays. A null image is ignored, which lets callers
// pass an unassigned reference.
void GoalsMenuSetAlpha(engine::Image* image, float alpha) {
    if (!image) return;
    engine::Color c = image->color;
    c.a = alpha;
    image->color = c;
}

void GoalsMenuShow(engine::InputField* field, int value) {
    // Set without notifying, so that showing a stored value is not taken for an edit.
    if (field) field->SetTextWithoutNotify(std::to_string(value));
}

// Every button under `parent` (its direct children) calls `fn` with itself when clicked.
template <class Fn>
void GoalsMenuWireButtons(engine::GameObject* parent, Fn fn) {
    if (!parent) return;
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        auto* button = child->GetComponent<engine::Button>();
        // A child without a Button gets one here, so the scene may hold plain pictures in these
        // lists.
        if (!button) button = child->AddComponent<engine::Button>();
        button->onClick.AddListener([fn, child] { fn(child); });
    }
}

// "<row><L|other>": the row index and whether the button takes one away.
bool GoalsMenuButtonRow(const std::string& name, int rows, int& row, bool& minus) {
    // The row is a single digit and any second letter but L means plus: "2L" gives row 2 with
    // minus, "2R" row 2 without. A row past the end returns false although row and minus are
    // already written, so callers must test the result before using them.
    if (name.size() < 2 || name[0] < '0' || name[0] > '9') return false;
    row = name[0] - '0';
    minus = name[1] == 'L';
    return row < rows;
}

// May be null when there is no manager, so callers test it before use.
MapToolManager* GoalsMenuManager() { return MapToolManager::instance.Get(); }

// A goal code's picture: the editor's sprite for the code; the rescue figure and the eraser
// have none of their own there.
std::shared_ptr<const engine::Sprite> GoalsMenuSprite(const MapToolManager& m, const std::string& code) {
    return m.GetGoalSprite(code);
}

// Palette buttons are named by their code; their icons come from the editor's sprite table.
void GoalsMenuPaintIcons(engine::GameObject* parent) {
    MapToolManager* m = GoalsMenuManager();
    if (!parent || !m) return;
    engine::Transform* t = parent->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* b = t->GetChild(i)->gameObject();
        engine::Transform* icon = b->transform()->Find("Icon");
        auto* image = icon ? icon->gameObject()->GetComponent<engine::Image>() : nullptr;
        // A picture that already has a sprite keeps it, so icons set in the scene win over the
        // table.
        if (!image || image->sprite) continue;
        image->sprite = GoalsMenuSprite(*m, b->name());
    }
}

}  // namespace

// Reads the text as one whole decimal number, with spaces allowed around it. " +12 " gives 12,
// while "12a", "1 2" and blank text return false. On false, out is left as it was, so callers give
// it a start value or do not read it.
bool MapToolParseWhole(const std::string& text, int& out) {
    std::string s = text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t start = s.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over by hand.
    if (*first == '+') ++first;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // Stopping before the end means there was something other than digits. A number too large even
    // for long long also fails here, through ec.
    if (ec != std::errc() || ptr != last) return false;
    // Clamped while still a long long: 3000000000 becomes 1000000000 instead of wrapping in the
    // cast to int.
    out = static_cast<int>(std::clamp<long long>(v, -1000000000LL, 1000000000LL));
    return true;
}

// ---- goals ----------------------------------------------------------------------------------

void MapToolMainMenuCollect::Awake() {
    // A second Awake would add each listener again, and one press of a plus button would then
    // count twice.
    if (wired_) return;
    wired_ = true;
    for (size_t i = 0; i < ToggleCollectBlocks.size(); ++i)
        if (engine::Toggle* t = ToggleCollectBlocks[i].Get())
            t->onValueChanged.AddListener([this, i](bool) { OnChangedToggleBlocks(static_cast<int>(i)); });
    // The text passed by the event is ignored. The handler gets the index and reads the field
    // itself.
    for (size_t i = 0; i < InputCollectCount.size(); ++i)
        if (engine::InputField* f = InputCollectCount[i].Get())
            f->onEndEdit.AddListener([this, i](std::string) { OnChangedInputText(static_cast<int>(i)); });
    GoalsMenuWireButtons(GoalPaletteItems(), [this](engine::GameObject* b) { OnPressSelectBlock(b); });
    GoalsMenuWireButtons(ObjCountButtons.Get(), [this](engine::GameObject* b) { OnPressControlCountButton(b->name()); });
}

// The pictures come from the editor's sprite table, which is there once the scene started.
void MapToolMainMenuCollect::Start() {
    GoalsMenuPaintIcons(GoalPaletteItems());
    Refresh();
    // A goal already chosen by now keeps its palette open.
    if (selectedBlockIndex < 0) ShowPalettes(false, false);
}

// The buttons sit under an "Items" child if the palette has one, otherwise directly under the
// palette. Awake wires and Start paints through this same lookup, so both reach the same buttons.
engine::GameObject* MapToolMainMenuCollect::GoalPaletteItems() const {
    engine::GameObject* list = ObjListSelectCollectBlock.Get();
    if (!list) return nullptr;
    engine::Transform* items = list->transform()->Find("Items");
    return items ? items->gameObject() : list;
}

// The two flags are not alike: goals false closes the goal palette and brings back what lies under
// it, while rescue false leaves the rescue tab as it is.
void MapToolMainMenuCollect::ShowPalettes(bool goals, bool rescue) {
    if (engine::GameObject* p = ObjListSelectCollectBlock.Get()) p->SetActive(goals);
    // The goal palette takes the place of what lies under it while a goal is chosen.
    if (engine::GameObject* under = ObjUnderGoalPalette.Get()) under->SetActive(!goals);
    if (rescue) ShowRescuePalette();
}

// The rescue-figure palette is a tab of the left column: showing it switches to that tab, and
// nothing hides it but another tab.
void MapToolMainMenuCollect::ShowRescuePalette() {
    MapToolManager* m = GoalsMenuManager();
    engine::GameObject* p = ObjListSelectRescueBear.Get();
    if (!m || !p) return;
    // The tab is switched only when its palette is not active yet, but the layer is turned on at
    // each call.
    if (!p->activeSelf()) m->OnSelectMainMenuTab(p);
    m->ToggleShowRescueBearLayer(true);
}

// Colours the toggle's own picture and does not touch its on/off state, so code that releases a
// toggle has to do both.
void MapToolMainMenuCollect::PaintToggle(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(ToggleCollectBlocks.size())) return;
    engine::Toggle* t = ToggleCollectBlocks[static_cast<size_t>(index)].Get();
    if (!t) return;
    if (auto* image = t->gameObject()->GetComponent<engine::Image>()) image->color = on ? kGoalsMenuRed : engine::Color::white();
}

// Redraws the goals from the level. A goal without a block type has its picture hidden, and one
// with a type but a count of zero is shown faded. The widget lists may be shorter than MaxCollect,
// hence the size tests.
void MapToolMainMenuCollect::Refresh() {
    if (!MapData::main) return;
    MapToolManager* manager = GoalsMenuManager();
    for (int i = 0; i < MapData::MaxCollect; ++i) {
        const MapDataCollectBlock& goal = MapData::main->collectBlocks[static_cast<size_t>(i)];
        // Done before the picture is looked up, so a goal with no picture assigned still shows its
        // count.
        if (i < static_cast<int>(InputCollectCount.size())) GoalsMenuShow(InputCollectCount[static_cast<size_t>(i)].Get(), goal.count);
        engine::Image* image = i < static_cast<int>(ImageBlocks.size()) ? ImageBlocks[static_cast<size_t>(i)].Get() : nullptr;
        if (!image) continue;
        if (goal.blockType.empty()) {
            image->gameObject()->SetActive(false);
            continue;
        }
        image->gameObject()->SetActive(true);
        if (manager) image->sprite = GoalsMenuSprite(*manager, goal.blockType);
        // White comes first because the alpha helper keeps the rest of the colour as it finds it.
        image->color = engine::Color::white();
        GoalsMenuSetAlpha(image, goal.count != 0 ? 1.f : kGoalsMenuFaded);
    }
    // The top menu shows the goals too and would otherwise keep the old ones.
    if (manager && manager->topMenu.Get()) manager->topMenu->RefreshCollect();
}

// Runs for a toggle going on as well as off, and keeps selectedBlockIndex at the goal being
// edited, or -1 for none. The palette handler writes to that goal.
void MapToolMainMenuCollect::OnChangedToggleBlocks(int index) {
    if (index < 0 || index >= static_cast<int>(ToggleCollectBlocks.size()) || !MapData::main) return;
    engine::Toggle* toggle = ToggleCollectBlocks[static_cast<size_t>(index)].Get();
    if (!toggle) return;
    if (toggle->isOn()) {
        // One goal is edited at a time: the one before lets go.
        if (selectedBlockIndex >= 0 && selectedBlockIndex != index) {
            PaintToggle(selectedBlockIndex, false);
            // Without notifying, since a notified switch-off would come back into this method's
            // else branch and close the palettes while they are being opened for the new goal.
            if (engine::Toggle* prev = ToggleCollectBlocks[static_cast<size_t>(selectedBlockIndex)].Get())
                prev->SetIsOnWithoutNotify(false);
        }
        PaintToggle(index, true);
        selectedBlockIndex = index;
        const bool rescue = MapData::main->collectBlocks[static_cast<size_t>(index)].blockType == "RB";
        ShowPalettes(true, rescue);
    } else {
        if (selectedBlockIndex == index) selectedBlockIndex = -1;
        ShowPalettes(false, false);
        PaintToggle(index, false);
    }
}

// Applies a palette button to the chosen goal, and does nothing when none is chosen. "X" resets
// the whole goal, count included. Left shift opens the searcher for the code and leaves the goal
// alone. Otherwise only the type changes and the count stays. "X" is tested first, so it clears
// with shift held as well.
void MapToolMainMenuCollect::OnPressSelectBlock(engine::GameObject* button) {
    if (!button || selectedBlockIndex < 0 || selectedBlockIndex >= MapData::MaxCollect || !MapData::main) return;
    MapDataCollectBlock& goal = MapData::main->collectBlocks[static_cast<size_t>(selectedBlockIndex)];
    const std::string& name = button->name();
    if (name == "X") {
        goal = MapDataCollectBlock{};
    } else if (engine::Input::GetKey(engine::KeyCode::LeftShift)) {
        MapToolSearcher::Open("collect", name);
        return;
    } else {
        goal.blockType = name;
        if (name == "RB") ShowRescuePalette();
    }
    Refresh();
}

void MapToolMainMenuCollect::OnChangedInputText(int index) {
    if (index < 0 || index >= MapData::MaxCollect || index >= static_cast<int>(InputCollectCount.size()) || !MapData::main) return;
    engine::InputField* field = InputCollectCount[static_cast<size_t>(index)].Get();
    if (!field) return;
    // A reference into the level, so the assignments below edit it directly.
    MapDataCollectBlock& goal = MapData::main->collectBlocks[static_cast<size_t>(index)];
    int value = 0;
    // A count is never negative, nor above what the level text can carry.
    if (MapToolParseWhole(field->text(), value) && value != 0 && !goal.blockType.empty())
        goal.count = std::clamp(value, 0, MapDataCollectBlock::MaxGoalCount);
    else
        goal.count = 0;
    // Writes the stored count back into the field: after "abc", "-5" or a number typed for a goal
    // without a type, it shows 0.
    Refresh();
}

void MapToolMainMenuCollect::OnPressControlCountButton(const std::string& buttonName) {
    int row = 0;
    bool minus = false;
    if (!MapData::main || !GoalsMenuButtonRow(buttonName, MapData::MaxCollect, row, minus)) return;
    // A goal with no type keeps its count, so the buttons cannot give a number to an empty goal.
    // At either limit a further press changes nothing.
    MapDataCollectBlock& goal = MapData::main->collectBlocks[static_cast<size_t>(row)];
    if (!goal.blockType.empty())
        goal.count = std::clamp(goal.count + (minus ? -1 : 1), 0, MapDataCollectBlock::MaxGoalCount);
    Refresh();
}

// Brings the menu back to no goal chosen, with the counts and pictures of the level as it is now.
// It changes only the menu, not the level.
void MapToolMainMenuCollect::Reset() {
    Refresh();
    ShowPalettes(false, false);
    // The index is still needed to find the toggle to release, so it is set to -1 only afterwards.
    if (selectedBlockIndex >= 0) {
        PaintToggle(selectedBlockIndex, false);
        // The selection and palettes are already dealt with here, so the toggle's own handler need
        // not run.
        if (engine::Toggle* t = ToggleCollectBlocks[static_cast<size_t>(selectedBlockIndex)].Get()) t->SetIsOnWithoutNotify(false);
    }
    selectedBlockIndex = -1;
}

// ---- colour weights -------------------------------------------------------------------------

void MapToolMainMenuDrop::Awake() {
    if (wired_) return;
    wired_ = true;
    for (size_t i = 0; i < InputBlockProb.size(); ++i)
        if (engine::InputField* f = InputBlockProb[i].Get())
            f->onEndEdit.AddListener([this, i](std::string) { OnChangedInputText(static_cast<int>(i)); });
    GoalsMenuWireButtons(ObjProbButtons.Get(), [this](engine::GameObject* b) { OnPressControlProbButton(b->name()); });
}

void MapToolMainMenuDrop::Start() {
    // The lists count from zero and the block codes from one: picture 0 gets the sprite of "N1",
    // picture 1 that of "N2".
    if (MapToolManager* m = GoalsMenuManager())
        for (size_t i = 0; i < ImageBlocks.size(); ++i)
            if (engine::Image* image = ImageBlocks[i].Get()) image->sprite = m->GetBlockSprite("N" + std::to_string(i + 1));
    Refresh();
}

void MapToolMainMenuDrop::Refresh() {
    // The weights belong to the current sub-board, so there must be at least one before
    // CurrentMapBoardData is asked for.
    if (!MapData::main || MapData::main->SubMapCount() == 0) return;
    const auto& weights = MapData::main->CurrentMapBoardData().dropBlockProb;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (i < InputBlockProb.size()) GoalsMenuShow(InputBlockProb[i].Get(), weights[i]);
        if (i < ImageBlocks.size()) GoalsMenuSetAlpha(ImageBlocks[i].Get(), weights[i] != 0 ? 1.f : kGoalsMenuFaded);
    }
    CalculateGraph();
}

void MapToolMainMenuDrop::CalculateGraph() {
    if (!MapData::main || MapData::main->SubMapCount() == 0) return;
    const auto& weights = MapData::main->CurrentMapBoardData().dropBlockProb;
    int total = 0;
    for (int w : weights) total += w;
    // A total other than 100 is only shown, by red text and a faded graph. The weights are stored
    // all the same, which lets them pass through other totals while several are being changed.
    const bool whole = total == 100;
    if (engine::Text* text = TextTotalProb.Get()) {
        text->text = std::to_string(total) + "%";
        text->color = whole ? engine::Color::white() : kGoalsMenuRed;
    }
    if (engine::GameObject* g = groupGraph.Get())
        if (auto* group = g->GetComponent<engine::CanvasGroup>()) group->alpha = whole ? 1.f : kGoalsMenuFaded;
    // Each bar ends where its colour's share ends, so the bars stack to the full width.
    int upTo = 0;
    // Weights 20, 30, 0, 50 fill the bars to 0.2, 0.5, 0.5 and 1.0, with the third hidden because
    // its share is empty.
    for (size_t i = 0; i < weights.size() && i < ImageGraphs.size(); ++i) {
        upTo += weights[i];
        engine::Image* bar = ImageGraphs[i].Get();
        if (!bar) continue;
        bar->gameObject()->SetActive(weights[i] != 0);
        // The running sum can pass 100: with 60 and 70 the second bar would reach 1.3 and is held
        // at 1.
        bar->fillAmount = std::clamp(upTo / 100.f, 0.f, 1.f);
    }
}

void MapToolMainMenuDrop::OnChangedInputText(int index) {
    if (index < 0 || index >= static_cast<int>(InputBlockProb.size()) || !MapData::main || MapData::main->SubMapCount() == 0) return;
    engine::InputField* field = InputBlockProb[static_cast<size_t>(index)].Get();
    auto& weights = MapData::main->CurrentMapBoardData().dropBlockProb;
    int value = 0;
    // A weight outside 0..100 broke the refill; text that is no number changes nothing.
    if (field && static_cast<size_t>(index) < weights.size() && MapToolParseWhole(field->text(), value))
        weights[static_cast<size_t>(index)] = std::clamp(value, 0, kGoalsMenuMaxWeight);
    // Runs even when nothing was stored, so unreadable text in the field is replaced by the weight
    // still in force.
    Refresh();
}

void MapToolMainMenuDrop::OnPressControlProbButton(const std::string& buttonName) {
    int row = 0;
    bool minus = false;
    if (!MapData::main || MapData::main->SubMapCount() == 0 ||
        !GoalsMenuButtonRow(buttonName, MapData::MaxBlockColor, row, minus))
        return;
    auto& w = MapData::main->CurrentMapBoardData().dropBlockProb[static_cast<size_t>(row)];
    // The other weights are not adjusted: one step up from a total of 100 gives 101% and turns the
    // total red until another weight is lowered.
    w = std::clamp(w + (minus ? -1 : 1), 0, kGoalsMenuMaxWeight);
    Refresh();
}

}  // namespace vantrel::qm::maptool

// ---- mode ----------------------------------------------------------------------------------

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolMainMenuMode, "MapToolMainMenuMode");
VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolMenuColumnTab, "MapToolMenuColumnTab");

namespace vantrel::qm::maptool {

namespace {

// Weights meant to sum to 100: the total in white at 100 and red otherwise (the graph faded),
// each non-zero bar filled to where its share ends.
template <class Weights>
void GoalsMenuDrawStackedBars(const Weights& weights, engine::Text* totalText, engine::GameObject* graph,
                              const std::vector<engine::Ref<engine::Image>>& bars) {
    // The text, the graph and single bars may each be missing, and what is there is still drawn.
    int total = 0;
    for (int w : weights) total += w;
    const bool whole = total == 100;
    if (totalText) {
        totalText->text = std::to_string(total) + "%";
        totalText->color = whole ? engine::Color::white() : kGoalsMenuRed;
    }
    if (graph)
        if (auto* group = graph->GetComponent<engine::CanvasGroup>()) group->alpha = whole ? 1.f : kGoalsMenuFaded;
    int upTo = 0;
    for (size_t i = 0; i < weights.size() && i < bars.size(); ++i) {
        // Added before the bar is looked up, so a missing bar still takes its share: with 10, 20,
        // 70 and no second bar, the third still ends at 1.0.
        upTo += weights[i];
        engine::Image* bar = bars[i].Get();
        if (!bar) continue;
        bar->gameObject()->SetActive(weights[i] != 0);
        bar->fillAmount = std::clamp(upTo / 100.f, 0.f, 1.f);
    }
}

}  // namespace

void MapToolMainMenuMode::Awake() {
    if (wired_) return;
    wired_ = true;
    for (size_t i = 0; i < InputBringDownProb.size(); ++i)
        if (engine::InputField* f = InputBringDownProb[i].Get())
            f->onEndEdit.AddListener([this, i](std::string) { OnChangedInputText(static_cast<int>(i)); });
    for (size_t i = 0; i < InputBossThrowObsProb.size(); ++i)
        if (engine::InputField* f = InputBossThrowObsProb[i].Get())
            f->onEndEdit.AddListener([this, i](std::string) { OnChangedBossThrowProbInputText(static_cast<int>(i)); });
    if (engine::InputField* f = InputFieldBringDownKeepShowObject.Get())
        f->onEndEdit.AddListener([this](std::string s) { OnValueChangeBringDownKeepShowObject(s); });
    // Directions count from one, so the toggle at index 0 reports direction 1.
    for (size_t i = 0; i < ToggleDiggingDirections.size(); ++i)
        if (engine::Toggle* t = ToggleDiggingDirections[i].Get())
            t->onValueChanged.AddListener([this, i](bool) { OnValueChangedDiggingDirection(static_cast<int>(i) + 1); });
    if (engine::Dropdown* d = DropDownSubLevel.Get()) d->onValueChanged.AddListener([this](int v) { OnSelectDropDownSubLevel(v); });
    GoalsMenuWireButtons(ObjProbButtons.Get(), [this](engine::GameObject* b) { OnPressControlProbButton(b->name()); });
    // These buttons are told apart by object name, and a name not listed here does nothing.
    GoalsMenuWireButtons(ObjSubLevelButtons.Get(), [this](engine::GameObject* b) {
        const std::string& n = b->name();
        if (n == "New") OnPressButtonNewSubLevel();
        else if (n == "Prev") OnPressButtonPrevSubLevel();
        else if (n == "Next") OnPressButtonNextSubLevel();
        else if (n == "Remove") OnPressButtonRemoveSubLevel();
    });
    // The digging panel has its own list and buttons, but they act on the same sub-boards as the
    // ones above.
    if (engine::Dropdown* d = DropDownSubLevelDigging.Get())
        d->onValueChanged.AddListener([this](int v) { OnSelectDropDownSubLevelDiggingMode(v); });
    GoalsMenuWireButtons(ObjSubLevelButtonsDigging.Get(), [this](engine::GameObject* b) {
        const std::string& n = b->name();
        if (n == "New") OnPressButtonNewSubLevelDiggingMode();
        else if (n == "Prev") OnPressButtonPrevSubLevelDiggingMode();
        else if (n == "Next") OnPressButtonNextSubLevelDiggingMode();
        else if (n == "Remove") OnPressButtonRemoveSubLevelDiggingMode();
    });
}

void MapToolMainMenuMode::Start() {
    // Only pictures without a sprite get the "N0D" one.
    if (MapToolManager* m = GoalsMenuManager())
        for (auto& image : ImageBringDownObjs)
            if (image.Get() && !image->sprite) image->sprite = m->GetBlockSprite("N0D");
    ModeBringDownRefresh();
    RefreshBossThrowObs();
    if (MapData::main) {
        SetBringDownKeepShowObject(MapData::main->keepShowBringDownObjectCount);
        // This switches the toggle with notification, so its listener writes the same direction
        // back into the level, which changes nothing.
        SetDiggingDirection(MapData::main->diggingScrollDirection);
        // The list shows the level's sub-boards and keeps the one being edited.
        const int current = MapData::main->currentBoardDataIndex;
        // Filled here rather than through ResetList, which would put currentBoardDataIndex back to
        // 0 and lose the sub-board being edited.
        if (engine::Dropdown* d = DropDownSubLevel.Get()) {
            d->ClearOptions();
            std::vector<std::string> names;
            // Entries are the level's gid and a number from one: gid 12 with two sub-boards gives
            // "12 - 1" and "12 - 2".
            for (int i = 1; i <= MapData::main->SubMapCount(); ++i)
                names.push_back(std::to_string(MapData::main->gid) + " - " + std::to_string(i));
            d->AddOptions(names);
            d->SetValueWithoutNotify(current);
            d->RefreshShownValue();
            MirrorSubLevelList(d);
        }
    }
}

// These weights belong to the level as a whole, not to a sub-board, so having a level is enough.
void MapToolMainMenuMode::ModeBringDownRefresh() {
    if (!MapData::main) return;
    const auto& weights = MapData::main->dropBringDownProb;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (i < InputBringDownProb.size()) GoalsMenuShow(InputBringDownProb[i].Get(), weights[i]);
        if (i < ImageBringDownObjs.size()) GoalsMenuSetAlpha(ImageBringDownObjs[i].Get(), weights[i] != 0 ? 1.f : kGoalsMenuFaded);
    }
    CalculateBringDownGraph();
}

void MapToolMainMenuMode::CalculateBringDownGraph() {
    if (!MapData::main) return;
    GoalsMenuDrawStackedBars(MapData::main->dropBringDownProb, TextTotalProb.Get(), groupGraph.Get(), ImageGraphs);
}

void MapToolMainMenuMode::OnChangedInputText(int index) {
    if (!MapData::main || index < 0 || index >= MapData::MaxKindOfBringDown || index >= static_cast<int>(InputBringDownProb.size())) return;
    int value = 0;
    // "250" is stored as 100 and "-5" as 0. Text that is no number keeps the old weight, and the
    // refresh below puts it back in the field.
    if (engine::InputField* f = InputBringDownProb[static_cast<size_t>(index)].Get(); f && MapToolParseWhole(f->text(), value))
        MapData::main->dropBringDownProb[static_cast<size_t>(index)] = std::clamp(value, 0, kGoalsMenuMaxWeight);
    ModeBringDownRefresh();
}

void MapToolMainMenuMode::OnPressControlProbButton(const std::string& buttonName) {
    int row = 0;
    bool minus = false;
    if (!MapData::main || !GoalsMenuButtonRow(buttonName, MapData::MaxKindOfBringDown, row, minus)) return;
    auto& w = MapData::main->dropBringDownProb[static_cast<size_t>(row)];
    w = std::clamp(w + (minus ? -1 : 1), 0, kGoalsMenuMaxWeight);
    ModeBringDownRefresh();
}

// Unlike the other weights, these have no total and no graph, so nothing here holds them against
// 100.
void MapToolMainMenuMode::RefreshBossThrowObs() {
    if (!MapData::main) return;
    const auto& weights = MapData::main->bossThrowObsProbs;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (i < InputBossThrowObsProb.size()) GoalsMenuShow(InputBossThrowObsProb[i].Get(), weights[i]);
        if (i < ImageBossThrowObsBlocks.size()) GoalsMenuSetAlpha(ImageBossThrowObsBlocks[i].Get(), weights[i] != 0 ? 1.f : kGoalsMenuFaded);
    }
}

void MapToolMainMenuMode::OnChangedBossThrowProbInputText(int index) {
    if (!MapData::main || index < 0 || index >= MaxBossThrowBlockCount || index >= static_cast<int>(InputBossThrowObsProb.size())) return;
    int value = 0;
    // Same rule as for the bring-down weights: clamped to 0..100, and unreadable text leaves the
    // stored value.
    if (engine::InputField* f = InputBossThrowObsProb[static_cast<size_t>(index)].Get(); f && MapToolParseWhole(f->text(), value))
        MapData::main->bossThrowObsProbs[static_cast<size_t>(index)] = std::clamp(value, 0, kGoalsMenuMaxWeight);
    RefreshBossThrowObs();
}

void MapToolMainMenuMode::SetBringDownKeepShowObject(int count) { GoalsMenuShow(InputFieldBringDownKeepShowObject.Get(), count); }

void MapToolMainMenuMode::OnValueChangeBringDownKeepShowObject(const std::string& value) {
    if (!MapData::main) return;
    int n = 0;
    // Text that is no number leaves 0; a count is never negative.
    MapData::main->keepShowBringDownObjectCount = MapToolParseWhole(value, n) ? std::max(n, 0) : 0;
    // Shows what was really stored, so "-3" turns into 0 in the field.
    SetBringDownKeepShowObject(MapData::main->keepShowBringDownObjectCount);
}

// A direction outside 1..4, or one without a toggle, leaves the toggles as they are. No other
// toggle is switched off here.
void MapToolMainMenuMode::SetDiggingDirection(int direction) {
    if (direction < 1 || direction > 4 || direction > static_cast<int>(ToggleDiggingDirections.size())) return;
    if (engine::Toggle* t = ToggleDiggingDirections[static_cast<size_t>(direction - 1)].Get()) t->SetIsOn(true);
}

void MapToolMainMenuMode::OnValueChangedDiggingDirection(int index) {
    if (!MapData::main || index < 1 || index > static_cast<int>(ToggleDiggingDirections.size())) return;
    engine::Toggle* t = ToggleDiggingDirections[static_cast<size_t>(index - 1)].Get();
    // A toggle going off also lands here and must not write its index, or it could overwrite the
    // direction just chosen.
    if (t && t->isOn()) MapData::main->diggingScrollDirection = index;
}

// Rebuilds a sub-board list with maxSize entries and goes back to the first. It does not load that
// sub-board: the list is set without notifying, so the caller has to see to the switch itself.
void MapToolMainMenuMode::ResetList(engine::Dropdown* list, int maxSize) {
    if (!MapData::main) return;
    // Set before the test for a list, so the level goes back to its first sub-board even when no
    // list is assigned.
    MapData::main->currentBoardDataIndex = 0;
    if (!list) return;
    list->ClearOptions();
    std::vector<std::string> names;
    for (int i = 1; i <= maxSize; ++i) names.push_back(std::to_string(MapData::main->gid) + " - " + std::to_string(i));
    list->AddOptions(names);
    list->SetValueWithoutNotify(0);
    list->RefreshShownValue();
    MirrorSubLevelList(list);
}

// Copies entries and choice to whichever of the two lists was not the source, so both panels
// agree. With only one list assigned there is nothing to do.
void MapToolMainMenuMode::MirrorSubLevelList(engine::Dropdown* from) {
    engine::Dropdown* other = from == DropDownSubLevel.Get() ? DropDownSubLevelDigging.Get() : DropDownSubLevel.Get();
    if (!from || !other || other == from) return;
    other->options = from->options;
    // A notified change would run the other list's handler, which calls SelectSubLevel and mirrors
    // back again.
    other->SetValueWithoutNotify(from->value());
    other->RefreshShownValue();
}

// The way a choice in either list reaches the level. An index without a sub-board is refused,
// which is why a new sub-board must exist before its entry is selected.
void MapToolMainMenuMode::SelectSubLevel(engine::Dropdown* list, int index) {
    if (!MapData::main || index < 0 || index >= MapData::main->SubMapCount()) return;
    MirrorSubLevelList(list);
    // Already the current one: the lists have been matched above, and the board need not be set up
    // again.
    if (index == MapData::main->currentBoardDataIndex) return;
    // Must come before the two steps below, since the colour-weight menus read their values from
    // the current sub-board.
    MapData::main->currentBoardDataIndex = index;
    if (MapToolManager* m = GoalsMenuManager()) m->ResetCurrentBoardData();
    // The colour weights are the sub-board's: their menu shows the new one.
    if (MapToolManager* m = GoalsMenuManager())
        for (MapToolMainMenuDrop* drop : m->GetComponentsInChildren<MapToolMainMenuDrop>(true)) drop->Refresh();
}

// With two sub-boards, the list is refilled with three entries at index 0, the third is added to
// the level, and SetValue(2) selects it. That last call notifies, so the switch goes through
// SelectSubLevel like a choice by hand.
void MapToolMainMenuMode::NewSubLevel(engine::Dropdown* list) {
    if (!MapData::main) return;
    ResetList(list, MapData::main->SubMapCount() + 1);
    MapData::main->AddNewSubMap();
    if (list) list->SetValue(MapData::main->SubMapCount() - 1);
}

// Moves the list only, and the level follows through the list's change event. There is no
// wrap-around: on the first entry a step of -1 does nothing, and likewise +1 on the last.
void MapToolMainMenuMode::StepSubLevel(engine::Dropdown* list, int step) {
    if (!list) return;
    const int to = list->value() + step;
    if (to >= 0 && to < static_cast<int>(list->options.size())) list->SetValue(to);
}

void MapToolMainMenuMode::RemoveSubLevel(engine::Dropdown* list) {
    if (!MapData::main) return;
    // Must run before ResetList, which sets the current index to 0 and would make this remove the
    // first sub-board instead. The count passed on is then also the one after the removal.
    MapData::main->RemoveSubMap(MapData::main->currentBoardDataIndex);
    ResetList(list, MapData::main->SubMapCount());
    if (MapToolManager* m = GoalsMenuManager()) {
        // ResetList does not notify, so the board and the colour weights are brought to the first
        // sub-board by hand.
        m->ResetCurrentBoardData();
        for (MapToolMainMenuDrop* drop : m->GetComponentsInChildren<MapToolMainMenuDrop>(true)) drop->Refresh();
    }
}

// This group and the digging one below differ only in the list they pass on. The shared methods
// keep the other list in step.
void MapToolMainMenuMode::ResetSubLevelList(int maxSize) { ResetList(DropDownSubLevel.Get(), maxSize); }
void MapToolMainMenuMode::OnSelectDropDownSubLevel(int index) { SelectSubLevel(DropDownSubLevel.Get(), index); }
void MapToolMainMenuMode::OnPressButtonNewSubLevel() { NewSubLevel(DropDownSubLevel.Get()); }
void MapToolMainMenuMode::OnPressButtonPrevSubLevel() { StepSubLevel(DropDownSubLevel.Get(), -1); }
void MapToolMainMenuMode::OnPressButtonNextSubLevel() { StepSubLevel(DropDownSubLevel.Get(), 1); }
void MapToolMainMenuMode::OnPressButtonRemoveSubLevel() { RemoveSubLevel(DropDownSubLevel.Get()); }

void MapToolMainMenuMode::ResetSubLevelListDiggingMode(int maxSize) { ResetList(DropDownSubLevelDigging.Get(), maxSize); }
void MapToolMainMenuMode::OnSelectDropDownSubLevelDiggingMode(int index) {
    SelectSubLevel(DropDownSubLevelDigging.Get(), index);
}
void MapToolMainMenuMode::OnPressButtonNewSubLevelDiggingMode() { NewSubLevel(DropDownSubLevelDigging.Get()); }
void MapToolMainMenuMode::OnPressButtonPrevSubLevelDiggingMode() { StepSubLevel(DropDownSubLevelDigging.Get(), -1); }
void MapToolMainMenuMode::OnPressButtonNextSubLevelDiggingMode() { StepSubLevel(DropDownSubLevelDigging.Get(), 1); }
void MapToolMainMenuMode::OnPressButtonRemoveSubLevelDiggingMode() { RemoveSubLevel(DropDownSubLevelDigging.Get()); }

// Redraws the two sets of weights only. The sub-board lists, the keep-show count and the digging
// direction are left as they are.
void MapToolMainMenuMode::Reset() {
    ModeBringDownRefresh();
    RefreshBossThrowObs();
}

// Hides first and shows afterwards, so an object named in both lists ends up visible.
void MapToolMenuColumnTab::Open() {
    for (auto& p : hide)
        if (p.Get()) p->SetActive(false);
    for (auto& p : show)
        if (p.Get()) p->SetActive(true);
    for (auto& t : otherTabs)
        if (t.Get()) t->sprite = engine::Resources::LoadSprite("Art/MapTool/tab_off");
    // Set after the other tabs, so this one shows as open even if it is among them. A tab without
    // a picture still switches the panels.
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->sprite = engine::Resources::LoadSprite("Art/MapTool/tab_on");
}

}  // namespace vantrel::qm::maptool
