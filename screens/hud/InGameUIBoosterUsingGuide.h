#pragma once
// The HUD's overlay while a booster is selected: it dims the booster bar, rings the selected
// button, makes the others unclickable and shows the booster's hint with its icon.
#include <memory>
#include <vector>

#include "core/model/BoosterType.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Booster;

class InGameUIBoosterUsingGuide : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::Transform> boardTopLocalPositionAboutGuide;
    std::vector<engine::Ref<Booster>> boosterButtons;
    engine::Ref<engine::Image> boosterIcon;
    engine::Ref<engine::Image> boosterIconShadow;
    engine::Ref<engine::GameObject> circle;
    bool registComplete = false;
    // By BoosterType, Hammer .. VBomb.
    std::vector<std::shared_ptr<const engine::Sprite>> SpriteBoosterIcon;
    int tempDir = 1;
    engine::Ref<engine::Text> textGuide;

    void RegistBoosterButton(Booster* button);
    void SetIconImage(BoosterType type);
    void SetIconOn() { SetIcons(true); }
    void SetIconOff() { SetIcons(false); }
    void SetBackGroundOn() { SetBackGround(true); }
    void SetBackGroundOff() { SetBackGround(false); }
    void TurnOnOnlyOneBoosterUI(int uiIndex);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("bg", &InGameUIBoosterUsingGuide::bg);
        f.Field("boardTopLocalPositionAboutGuide", &InGameUIBoosterUsingGuide::boardTopLocalPositionAboutGuide);
        f.Field("boosterIcon", &InGameUIBoosterUsingGuide::boosterIcon);
        f.Field("boosterIconShadow", &InGameUIBoosterUsingGuide::boosterIconShadow);
        f.Field("circle", &InGameUIBoosterUsingGuide::circle);
        f.Field("SpriteBoosterIcon", &InGameUIBoosterUsingGuide::SpriteBoosterIcon);
        f.Field("textGuide", &InGameUIBoosterUsingGuide::textGuide);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Places the hint between the level block and the board, and the backdrop on the bar.
    void PlaceHintOverBoard();
    float bubbleHeight_ = 0;  // the hint's height in its template
    void SetIcons(bool on);
    void SetBackGround(bool on);
};
