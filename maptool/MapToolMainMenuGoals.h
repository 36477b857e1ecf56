#pragma once
// The editor's right-column menus for what is not drawn cell by cell: the goals and the colour
// weights of the current sub-board. Every handler writes MapData::main or its current
// sub-board at once and redraws its own controls from it, so the menus hold no level data.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "maptool/MapToolMenus.h"

namespace engine {
class GameObject;
class Image;
class Dropdown;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace vantrel::qm::maptool {

// What a typed number field reads as: the whole number, or nothing for any other text.
bool MapToolParseWhole(const std::string& text, int& out);

class MapToolMainMenuCollect : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> ImageBlocks;          // one per goal
    std::vector<engine::Ref<engine::InputField>> InputCollectCount;
    std::vector<engine::Ref<engine::Toggle>> ToggleCollectBlocks;
    engine::Ref<engine::GameObject> ObjListSelectCollectBlock;  // the goal palette
    engine::Ref<engine::GameObject> ObjListSelectRescueBear;    // the rescue-figure palette (a left tab)
    engine::Ref<engine::GameObject> ObjCountButtons;            // the plus/minus buttons, named "<row>L"/"<row>R"
    engine::Ref<engine::GameObject> ObjUnderGoalPalette;        // hidden while the goal palette shows
    int selectedBlockIndex = -1;
    MapToolMainMenu::MenuType menuType = MapToolMainMenu::MenuType::Collect;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ImageBlocks", &MapToolMainMenuCollect::ImageBlocks);
        f.Field("InputCollectCount", &MapToolMainMenuCollect::InputCollectCount);
        f.Field("ToggleCollectBlocks", &MapToolMainMenuCollect::ToggleCollectBlocks);
        f.Field("ObjListSelectCollectBlock", &MapToolMainMenuCollect::ObjListSelectCollectBlock);
        f.Field("ObjListSelectRescueBear", &MapToolMainMenuCollect::ObjListSelectRescueBear);
        f.Field("ObjCountButtons", &MapToolMainMenuCollect::ObjCountButtons);
        f.Field("ObjUnderGoalPalette", &MapToolMainMenuCollect::ObjUnderGoalPalette);
        f.Method("Refresh", &MapToolMainMenuCollect::Refresh);
        f.Method("Reset", &MapToolMainMenuCollect::Reset);
    }

    void Refresh();
    void OnChangedToggleBlocks(int index);
    void OnPressSelectBlock(engine::GameObject* button);
    void OnChangedInputText(int index);
    void OnPressControlCountButton(const std::string& buttonName);
    void Reset();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPalettes(bool goals, bool rescue);
    void ShowRescuePalette();
    engine::GameObject* GoalPaletteItems() const;
    void PaintToggle(int index, bool on);
    bool wired_ = false;
};

class MapToolMainMenuDrop : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::InputField>> InputBlockProb;  // one per colour
    std::vector<engine::Ref<engine::Image>> ImageBlocks;
    std::vector<engine::Ref<engine::Image>> ImageGraphs;  // filled bars, stacked
    engine::Ref<engine::Text> TextTotalProb;
    engine::Ref<engine::GameObject> groupGraph;  // carries the graph's CanvasGroup
    engine::Ref<engine::GameObject> ObjProbButtons;  // the plus/minus buttons, named "<row>L"/"<row>R"

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("InputBlockProb", &MapToolMainMenuDrop::InputBlockProb);
        f.Field("ImageBlocks", &MapToolMainMenuDrop::ImageBlocks);
        f.Field("ImageGraphs", &MapToolMainMenuDrop::ImageGraphs);
        f.Field("TextTotalProb", &MapToolMainMenuDrop::TextTotalProb);
        f.Field("groupGraph", &MapToolMainMenuDrop::groupGraph);
        f.Field("ObjProbButtons", &MapToolMainMenuDrop::ObjProbButtons);
        f.Method("Refresh", &MapToolMainMenuDrop::Refresh);
    }

    void Refresh();
    void CalculateGraph();
    void OnChangedInputText(int index);
    void OnPressControlProbButton(const std::string& buttonName);
    void Reset() { Refresh(); }

protected:
    void Awake() override;
    void Start() override;

private:
    bool wired_ = false;
};

class MapToolMainMenuMode : public engine::Behaviour {
public:
    static constexpr int MaxBossThrowBlockCount = MapData::MaxBossThrowBlockCount;

    std::vector<engine::Ref<engine::InputField>> InputBringDownProb;  // one per bring-down kind
    std::vector<engine::Ref<engine::Image>> ImageBringDownObjs;
    std::vector<engine::Ref<engine::Image>> ImageGraphs;
    engine::Ref<engine::Text> TextTotalProb;
    engine::Ref<engine::GameObject> groupGraph;
    engine::Ref<engine::GameObject> ObjProbButtons;  // "<row>L"/"<row>R" for the bring-down weights
    engine::Ref<engine::InputField> InputFieldBringDownKeepShowObject;
    std::vector<engine::Ref<engine::InputField>> InputBossThrowObsProb;
    std::vector<engine::Ref<engine::Image>> ImageBossThrowObsBlocks;
    std::vector<engine::Ref<engine::Toggle>> ToggleDiggingDirections;  // directions 1..4
    engine::Ref<engine::Dropdown> DropDownSubLevel;
    engine::Ref<engine::GameObject> ObjSubLevelButtons;  // "New", "Prev", "Next", "Remove"
    // The digging levels' list: the same sub-boards, kept in step with the first list.
    engine::Ref<engine::Dropdown> DropDownSubLevelDigging;
    engine::Ref<engine::GameObject> ObjSubLevelButtonsDigging;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("InputBringDownProb", &MapToolMainMenuMode::InputBringDownProb);
        f.Field("ImageBringDownObjs", &MapToolMainMenuMode::ImageBringDownObjs);
        f.Field("ImageGraphs", &MapToolMainMenuMode::ImageGraphs);
        f.Field("TextTotalProb", &MapToolMainMenuMode::TextTotalProb);
        f.Field("groupGraph", &MapToolMainMenuMode::groupGraph);
        f.Field("ObjProbButtons", &MapToolMainMenuMode::ObjProbButtons);
        f.Field("InputFieldBringDownKeepShowObject", &MapToolMainMenuMode::InputFieldBringDownKeepShowObject);
        f.Field("InputBossThrowObsProb", &MapToolMainMenuMode::InputBossThrowObsProb);
        f.Field("ImageBossThrowObsBlocks", &MapToolMainMenuMode::ImageBossThrowObsBlocks);
        f.Field("ToggleDiggingDirections", &MapToolMainMenuMode::ToggleDiggingDirections);
        f.Field("DropDownSubLevel", &MapToolMainMenuMode::DropDownSubLevel);
        f.Field("ObjSubLevelButtons", &MapToolMainMenuMode::ObjSubLevelButtons);
        f.Field("DropDownSubLevelDigging", &MapToolMainMenuMode::DropDownSubLevelDigging);
        f.Field("ObjSubLevelButtonsDigging", &MapToolMainMenuMode::ObjSubLevelButtonsDigging);
        f.Method("Reset", &MapToolMainMenuMode::Reset);
    }

    void ModeBringDownRefresh();
    void CalculateBringDownGraph();
    void OnChangedInputText(int index);
    void OnPressControlProbButton(const std::string& buttonName);
    void RefreshBossThrowObs();
    void OnChangedBossThrowProbInputText(int index);
    void SetBringDownKeepShowObject(int count);
    void OnValueChangeBringDownKeepShowObject(const std::string& value);
    void SetDiggingDirection(int direction);
    void OnValueChangedDiggingDirection(int index);

    // The sub-board list: entries "<gid> - <n>" for n 1..maxSize.
    void ResetSubLevelList(int maxSize);
    void OnSelectDropDownSubLevel(int index);
    void OnPressButtonNewSubLevel();
    void OnPressButtonPrevSubLevel();
    void OnPressButtonNextSubLevel();
    void OnPressButtonRemoveSubLevel();
    void ResetSubLevelListDiggingMode(int maxSize);
    void OnSelectDropDownSubLevelDiggingMode(int index);
    void OnPressButtonNewSubLevelDiggingMode();
    void OnPressButtonPrevSubLevelDiggingMode();
    void OnPressButtonNextSubLevelDiggingMode();
    void OnPressButtonRemoveSubLevelDiggingMode();
    void Reset();

protected:
    void Awake() override;
    void Start() override;

private:
    void ResetList(engine::Dropdown* list, int maxSize);
    void SelectSubLevel(engine::Dropdown* list, int index);
    void NewSubLevel(engine::Dropdown* list);
    void StepSubLevel(engine::Dropdown* list, int step);
    void RemoveSubLevel(engine::Dropdown* list);
    // The other list shows what `from` shows.
    void MirrorSubLevelList(engine::Dropdown* from);
    bool wired_ = false;
};

// A tab of the right column: shows its pages and hides the others.
class MapToolMenuColumnTab : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> show;
    std::vector<engine::Ref<engine::GameObject>> hide;
    std::vector<engine::Ref<engine::Image>> otherTabs;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("show", &MapToolMenuColumnTab::show);
        f.Field("hide", &MapToolMenuColumnTab::hide);
        f.Field("otherTabs", &MapToolMenuColumnTab::otherTabs);
        f.Method("Open", &MapToolMenuColumnTab::Open);
    }
    void Open();
};

}  // namespace vantrel::qm::maptool
