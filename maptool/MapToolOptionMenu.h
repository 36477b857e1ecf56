#pragma once
// The editor's option panel: the build number, a show toggle that slides the panel in and
// out, and the level copy and paste. Its start begins the load of the level tables.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace vantrel::qm::maptool {

class MapToolOptionMenu : public engine::Behaviour {
public:
    static constexpr float ShownX = -159;
    static constexpr float HiddenX = 34;

    engine::Ref<engine::GameObject> ViewPanel;
    engine::Ref<engine::Toggle> ToggleShowButton;
    engine::Ref<engine::Text> TextBuildNumber;
    engine::Ref<engine::Button> ButtonLevelCopy;
    engine::Ref<engine::Button> ButtonLevelPaste;
    int clipBoardCopyLevel = 0;  // the gid copied; 0 for none

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ViewPanel", &MapToolOptionMenu::ViewPanel);
        f.Field("ToggleShowButton", &MapToolOptionMenu::ToggleShowButton);
        f.Field("TextBuildNumber", &MapToolOptionMenu::TextBuildNumber);
        f.Field("ButtonLevelCopy", &MapToolOptionMenu::ButtonLevelCopy);
        f.Field("ButtonLevelPaste", &MapToolOptionMenu::ButtonLevelPaste);
    }

    void OnPressShowButton(bool changed);
    void OnPressLevelCopy();
    void OnPressLevelPaste();

protected:
    void Start() override;
};

}  // namespace vantrel::qm::maptool
