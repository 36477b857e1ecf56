/*
 * Fills the editor's top bar and turns its events into changes of the level being edited, held in
 * MapData::main. Start fills the lists and then attaches the listeners; choosing an episode
 * rebuilds the level list and opens its first level, and choosing a level works out a gid that
 * goes through ChangeLevel to OpenLevel. After the switch, Reset, RefreshCollect and
 * RefreshSaveAndPlayButtonInteractive copy the level back into the controls, using setters that do
 * not notify so that the copy is not taken for an edit. Levels are numbered from 1 across
 * episodes, LevelListSize to an episode, while dropdown indexes start at 0.
 */
#include "maptool/MapToolTopMenu.h"

#include <charconv>
#include <memory>

#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "maptool/MapToolMainMenuGoals.h"
#include "maptool/MapToolManager.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolTopMenu, "MapToolTopMenu");

namespace vantrel::qm::maptool {

namespace {

// A missing manager counts as busy, so the handlers that ask here do nothing until there is one.
bool TopMenuBusy() {
    MapToolManager* m = MapToolManager::instance.Get();
    return !m || m->IsBusy();
}

// Null when there is no manager; RefreshCollect then hides the goal's image.
std::shared_ptr<const engine::Sprite> TopMenuGoalSprite(const std::string& code) {
    MapToolManager* m = MapToolManager::instance.Get();
    return m ? m->GetGoalSprite(code) : nullptr;
}

}  // namespace

// InitUI comes first, so filling the lists here cannot reach the handlers.
void MapToolTopMenu::Start() {
    InitUI();
    WireControls();
}

void MapToolTopMenu::WireControls() {
    // A second pass would add each listener again, and one press of Next would then move two
    // levels.
    if (uiReady_) return;
    uiReady_ = true;
    if (auto* d = DropDownEpisode.Get()) d->onValueChanged.AddListener([this](int v) { OnSelectDropDownEpisode(v); });
    if (auto* d = DropDownLevel.Get()) d->onValueChanged.AddListener([this](int v) { OnSelectDropDownLevel(v); });
    if (auto* d = DropDownGameMode.Get()) d->onValueChanged.AddListener([this](int v) { OnSelectDropDownGameMode(v); });
    if (auto* d = DropDownMoveCount.Get()) d->onValueChanged.AddListener([this](int v) { OnSelectDropDownMoveCount(v); });
    for (size_t i = 0; i < InputTextScore.size(); ++i)
        if (auto* f = InputTextScore[i].Get())
            f->onEndEdit.AddListener([this, i](std::string) { OnValueChangedInputScore(static_cast<int>(i)); });
    if (auto* b = ButtonSaveMobile.Get()) b->onClick.AddListener([this] { OnPressButtonSaveMobile(); });
    if (auto* b = ButtonPlay.Get()) b->onClick.AddListener([this] { OnPressButtonGamePlay(); });
    if (auto* b = ButtonNewEpisode.Get()) b->onClick.AddListener([this] { OnPressButtonNewEpisode(); });
    if (auto* b = ButtonPrevLevel.Get()) b->onClick.AddListener([this] { OnPressButtonPrevLevel(); });
    if (auto* b = ButtonNextLevel.Get()) b->onClick.AddListener([this] { OnPressButtonNextLevel(); });
}

void MapToolTopMenu::InitUI() {
    if (auto* d = DropDownLevel.Get()) {
        d->ClearOptions();
        std::vector<std::string> names;
        for (int n = 1; n <= 50; ++n) names.push_back("LEVEL " + std::to_string(n));
        d->AddOptions(names);
        d->SetValueWithoutNotify(0);
    }
    if (auto* d = DropDownGameMode.Get()) {
        d->ClearOptions();
        std::vector<std::string> names;
        // Option index is mode + 1: option 0 is NotAssign (-1) and option 11 is mode 10.
        // OnSelectDropDownGameMode and Reset rely on this shift.
        for (int mode = -1; mode < ModeCount - 1; ++mode) names.push_back(ToString(static_cast<GoalTarget>(mode)));
        d->AddOptions(names);
    }
    if (auto* d = DropDownMoveCount.Get()) {
        d->ClearOptions();
        std::vector<std::string> names;
        for (int n = 1; n <= MoveListSize; ++n) names.push_back(std::to_string(n) + " MOVE");
        d->AddOptions(names);
    }
    // Hidden here because RefreshCollect returns at once when no level is loaded and would leave
    // the images as they were.
    for (auto& image : ImageCollectBlock)
        if (image.Get()) image->gameObject()->SetActive(false);
    if (auto* t = TextEditorLogPrev.Get()) t->SetText("");
    if (auto* t = TextEditorLogLast.Get()) t->SetText("");
    Reset();
    RefreshCollect();
    RefreshSaveAndPlayButtonInteractive();
}

void MapToolTopMenu::ResetEpisodeList(int maxSize) {
    if (auto* d = DropDownEpisode.Get()) {
        d->ClearOptions();
        std::vector<std::string> names;
        // With 45 levels to an episode, n = 2 gives "2 (46~90)".
        for (int n = 1; n <= maxSize; ++n)
            names.push_back(std::to_string(n) + " (" + std::to_string(LevelListSize * (n - 1) + 1) + "~" +
                            std::to_string(LevelListSize * n) + ")");
        d->AddOptions(names);
        d->SetValueWithoutNotify(0);
        d->RefreshShownValue();
    }
    ResetLevelList(0, 1);
}

void MapToolTopMenu::ResetLevelList(int, int startLevel) {
    if (auto* d = DropDownLevel.Get()) {
        d->ClearOptions();
        std::vector<std::string> names;
        for (int gid = startLevel; gid < startLevel + LevelListSize; ++gid) {
            std::string name = "LEVEL " + std::to_string(gid);
            // Looked up with find because operator[] would insert an empty entry, and OpenLevel
            // would then take the gid for a level the tables hold. A gid that is not in the table
            // gets no mark.
            auto it = MapData::dicServerGameData.find(gid);
            if (it != MapData::dicServerGameData.end() && it->second &&
                it->second->game_mode == static_cast<int>(GoalTarget::NotAssign))
                name += " X";
            names.push_back(name);
        }
        d->AddOptions(names);
        d->SetValueWithoutNotify(0);
        d->RefreshShownValue();
    }
    // The level in memory keeps gid 0 until another level is opened in its place.
    if (MapData::main) MapData::main->gid = 0;
    RefreshSaveAndPlayButtonInteractive();
}

// Index 1 lists levels 46 to 90 and opens 46. OnSelectDropDownLevel reads the episode from the
// dropdown, not from this argument, so the dropdown must already hold the new index.
void MapToolTopMenu::OnSelectDropDownEpisode(int index) {
    if (TopMenuBusy()) return;
    ResetLevelList(index, LevelListSize * index + 1);
    OnSelectDropDownLevel(0);
    if (auto* d = DropDownLevel.Get()) {
        d->SetValueWithoutNotify(0);
        d->RefreshShownValue();
    }
}

void MapToolTopMenu::OnSelectDropDownLevel(int index) {
    if (TopMenuBusy()) return;
    const int episode = DropDownEpisode.Get() ? DropDownEpisode->value() : 0;
    // Level index 4 in episode index 2 is gid 4 + 45 * 2 + 1 = 95.
    ChangeLevel(index + LevelListSize * episode + 1);
}

void MapToolTopMenu::OpenLevel(int gid) {
    MapToolManager* manager = MapToolManager::Instance();
    // An empty table means nothing has been loaded, so a missing gid proves nothing then and the
    // call goes on to MapData::Load.
    if (!MapData::dicServerGameData.empty() && !MapData::dicServerGameData.count(gid)) {
        // A level the tables do not hold yet is a new level of its own, saved as an addition.
        auto level = std::make_shared<MapData>();
        level->gid = gid;
        level->isNewLevel = true;
        level->listBoardData[0]->isNewMap = true;
        level->MapToolReset();
        MapData::main = level;
        // The answer is ignored because the new level was reset just above.
        manager->TakeMapDataResetPending();
        manager->ChangeLevel();
        return;
    }
    LevelResult<MapData> loaded = MapData::Load(gid);
    if (!loaded) {
        // Load logged why; the level being edited stays.
        manager->TakeMapDataResetPending();
        manager->SetMessageLog("Level " + std::to_string(gid) + " cannot be opened");
        return;
    }
    MapData::main = std::make_shared<MapData>(loaded.take());
    // A level whose board was lost is reset now that it is the one being edited.
    if (manager->TakeMapDataResetPending()) {
        // The reset takes the place of the plain ChangeLevel below; only one of the two runs for a
        // loaded level.
        manager->MapDataReset();
        return;
    }
    manager->ChangeLevel();
}

// The refreshes below run even when OpenLevel kept the old level, so the panels then show that
// level again.
void MapToolTopMenu::ChangeLevel(int gid) {
    OpenLevel(gid);
    MapToolManager* manager = MapToolManager::Instance();
    // The right column follows the level: its sub-board list, goals, weights and mode values.
    if (MapData::main) {
        for (auto* mode : manager->GetComponentsInChildren<MapToolMainMenuMode>(true)) {
            mode->ResetSubLevelList(MapData::main->SubMapCount());
            mode->Reset();
        }
        manager->ResetCurrentBoardData();
    }
    for (auto* goals : manager->GetComponentsInChildren<MapToolMainMenuCollect>(true)) goals->Refresh();
    for (auto* drop : manager->GetComponentsInChildren<MapToolMainMenuDrop>(true)) drop->Refresh();
    Reset();
    RefreshCollect();
    RefreshSaveAndPlayButtonInteractive();
}

void MapToolTopMenu::OnPressButtonPrevLevel() {
    engine::Dropdown* d = DropDownLevel.Get();
    if (TopMenuBusy() || !d || d->value() <= 0) return;
    // SetValue notifies, unlike SetValueWithoutNotify, and so OnSelectDropDownLevel opens the
    // level. The step stops at the ends of the list and does not cross into another episode.
    d->SetValue(d->value() - 1);
}

void MapToolTopMenu::OnPressButtonNextLevel() {
    engine::Dropdown* d = DropDownLevel.Get();
    // With 45 options the last index is 44, and 44 + 1 >= 45 stops the step.
    if (TopMenuBusy() || !d || d->value() + 1 >= static_cast<int>(d->options.size())) return;
    d->SetValue(d->value() + 1);
}

void MapToolTopMenu::OnSelectDropDownGameMode(int index) {
    if (!MapData::main || index < 0 || index >= ModeCount) return;
    MapData::main->target = static_cast<GoalTarget>(index - 1);
    // All panels go off before the chosen one comes on, so at most one mode's panel shows; a mode
    // with no entry shows none.
    for (auto& [mode, panel] : dicModeSubMenu)
        if (panel.Get()) panel->SetActive(false);
    if (auto it = dicModeSubMenu.find(MapData::main->target); it != dicModeSubMenu.end() && it->second.Get())
        it->second->SetActive(true);
    RefreshSaveAndPlayButtonInteractive();
}

void MapToolTopMenu::OnSelectDropDownMoveCount(int index) {
    if (!MapData::main || index < 0) return;
    // Option 0 is "1 MOVE", hence the + 1. Both counts are set so that they agree after an edit.
    MapData::main->moveCount = MapData::main->orgMoveCount = index + 1;
}

void MapToolTopMenu::OnValueChangedInputScore(int index) {
    if (!MapData::main || index < 0 || index >= 3 || index >= static_cast<int>(InputTextScore.size())) return;
    engine::InputField* field = InputTextScore[static_cast<size_t>(index)].Get();
    // An emptied field leaves the stored score as it was.
    if (!field || field->text().empty()) return;
    const std::string& text = field->text();
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits an int. For "12a" from_chars yields 12 but stops
    // at the "a", so the score becomes 0; an overflow also gives 0.
    if (ec != std::errc() || end != text.data() + text.size()) value = 0;
    MapData::main->scorePoint[static_cast<size_t>(index)] = value;
    // The field shows what was stored.
    field->SetTextWithoutNotify(std::to_string(value));
}

void MapToolTopMenu::ToggleScoreDetailPanel(bool changed) {
    if (engine::GameObject* panel = ObjScorePanel.Get()) panel->SetActive(changed);
}

void MapToolTopMenu::Reset() {
    if (!MapData::main) return;
    const MapData& level = *MapData::main;
    // The inverse of the selection handlers: NotAssign (-1) selects option 0, and 30 moves select
    // option 29.
    if (auto* d = DropDownGameMode.Get()) d->SetValueWithoutNotify(static_cast<int>(level.target) + 1);
    if (auto* d = DropDownMoveCount.Get()) d->SetValueWithoutNotify(level.moveCount - 1);
    for (size_t i = 0; i < InputTextScore.size() && i < level.scorePoint.size(); ++i)
        if (auto* f = InputTextScore[i].Get()) f->SetTextWithoutNotify(std::to_string(level.scorePoint[i]));
}

void MapToolTopMenu::RefreshCollect() {
    if (!MapData::main) return;
    for (size_t i = 0; i < ImageCollectBlock.size() && i < MapData::main->collectBlocks.size(); ++i) {
        engine::Image* image = ImageCollectBlock[i].Get();
        if (!image) continue;
        const MapDataCollectBlock& goal = MapData::main->collectBlocks[i];
        // A goal with count 0, or one whose code has no sprite, hides its image; its count text is
        // left untouched.
        auto sprite = goal.count != 0 ? TopMenuGoalSprite(goal.blockType) : nullptr;
        image->gameObject()->SetActive(sprite != nullptr);
        if (!sprite) continue;
        image->sprite = sprite;
        if (i < TextCollectCount.size())
            if (auto* t = TextCollectCount[i].Get()) t->SetText(std::to_string(goal.count));
    }
}

void MapToolTopMenu::RefreshSaveAndPlayButtonInteractive() {
    // Has to be called after anything that replaces the level or its target. The press handlers
    // test the target again themselves.
    const bool assigned = MapData::main && MapData::main->target != GoalTarget::NotAssign;
    if (auto* b = ButtonSaveMobile.Get()) b->interactable = assigned;
    if (auto* b = ButtonPlay.Get()) b->interactable = assigned;
}

void MapToolTopMenu::AddEditorLog(const std::string& text) {
    engine::Text* prev = TextEditorLogPrev.Get();
    engine::Text* last = TextEditorLogLast.Get();
    // The old last line must be copied up before it is overwritten, or both lines would show the
    // new text.
    if (prev && last) prev->SetText(last->text);
    if (last) last->SetText(text);
    if (MapToolManager* m = MapToolManager::instance.Get()) m->SetMessageLog(text);
}

}  // namespace vantrel::qm::maptool
