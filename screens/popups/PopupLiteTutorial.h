#pragma once
// The lite tutorial of a tutorial level: one picture group and one text that explain a piece
// of the game. It has no actions; the close button or the blocker close it.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupLiteTutorial : public Popup {
public:
    std::vector<std::string> tutorialTitle;
    std::vector<engine::Ref<engine::GameObject>> ObjTutorailGroups;
    engine::Ref<engine::Text> TextTutorialTitle;
    engine::Ref<engine::Text> TextTutorialDesc;
    engine::Ref<engine::Text> textClose;

    // Shows picture group i alone, with the text of "tutorial" + i.
    void SetData(int tutorialIndex);

    template <class F>
    static void DescribeFields(F& f) {
        Popup::DescribeFields(f);
        f.Field("tutorialTitle", &PopupLiteTutorial::tutorialTitle);
        f.Field("ObjTutorailGroups", &PopupLiteTutorial::ObjTutorailGroups);
        f.Field("TextTutorialTitle", &PopupLiteTutorial::TextTutorialTitle);
        f.Field("TextTutorialDesc", &PopupLiteTutorial::TextTutorialDesc);
        f.Field("textClose", &PopupLiteTutorial::textClose);
    }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
