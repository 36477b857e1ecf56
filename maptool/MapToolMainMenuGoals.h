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
    void Start() override;

private:
    void ShowPalettes(bool goals, bool rescue);
    void ShowRescuePalette();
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
    void Start() override;

private:
    bool wired_ = false;
};

}  // namespace vantrel::qm::maptool
