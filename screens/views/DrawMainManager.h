#pragma once
// The points centre's main panel: the balance and one entry per points activity (the wheel,
// the quiz, the number lottery) with their counters. While shown it asks for the wheel and
// quiz data at once and every 600 s.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class DrawMainManager : public engine::Behaviour {
public:
    static inline engine::Ref<DrawMainManager> Instance;
    static constexpr float kUpdateSeconds = 600.0f;

    engine::Ref<engine::Text> _TextScore;
    engine::Ref<engine::GameObject> _Wheel;
    engine::Ref<engine::Image> wheelTitle;
    engine::Ref<engine::Text> _TextTimes;
    engine::Ref<engine::Text> _TextReward;
    engine::Ref<engine::Text> _TextPerson;
    // The prize whose text the wheel entry shows as its top prize.
    int PrizeID = 70000;
    engine::Ref<engine::GameObject> _ObjectQuiz;
    engine::Ref<engine::Text> _TextQuizeCount;
    engine::Ref<engine::Text> _TextQuizeReward;
    engine::Ref<engine::Text> _TextQuizePerson;
    engine::Ref<engine::GameObject> _ObjectTreasure;
    engine::Ref<engine::Text> _TextTreasure;
    engine::Ref<engine::Image> _ImgaeTreasure;
    engine::Ref<engine::Text> desTreasure;
    bool _bIsUpdate = false;

    void UpdateView();
    void UpdateScore();
    void UpdateItem();
    void UpdateTreasure();
    void UpdateLuckyDraw();
    void UpdateQuiz();
    void UpdateTotalCount();
    void HideBanner();
    bool IsUpdate() const { return _bIsUpdate; }
    // The panel's close button: hides the panel (which stops its polling).
    void ClosePanel();
    // The entries' rule buttons: the rule panel with that activity's rules.
    void ShowDialRule();
    void ShowQuizRule();
    void ShowRaidersRule();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextScore", &DrawMainManager::_TextScore);
        f.Field("_Wheel", &DrawMainManager::_Wheel);
        f.Field("wheelTitle", &DrawMainManager::wheelTitle);
        f.Field("_TextTimes", &DrawMainManager::_TextTimes);
        f.Field("_TextReward", &DrawMainManager::_TextReward);
        f.Field("_TextPerson", &DrawMainManager::_TextPerson);
        f.Field("PrizeID", &DrawMainManager::PrizeID);
        f.Field("_ObjectQuiz", &DrawMainManager::_ObjectQuiz);
        f.Field("_TextQuizeCount", &DrawMainManager::_TextQuizeCount);
        f.Field("_TextQuizeReward", &DrawMainManager::_TextQuizeReward);
        f.Field("_TextQuizePerson", &DrawMainManager::_TextQuizePerson);
        f.Field("_ObjectTreasure", &DrawMainManager::_ObjectTreasure);
        f.Field("_TextTreasure", &DrawMainManager::_TextTreasure);
        f.Field("_ImgaeTreasure", &DrawMainManager::_ImgaeTreasure);
        f.Field("desTreasure", &DrawMainManager::desTreasure);
        f.Method("HideBanner", &DrawMainManager::HideBanner);
        f.Method("ClosePanel", &DrawMainManager::ClosePanel);
        f.Method("ShowDialRule", &DrawMainManager::ShowDialRule);
        f.Method("ShowQuizRule", &DrawMainManager::ShowQuizRule);
        f.Method("ShowRaidersRule", &DrawMainManager::ShowRaidersRule);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
};
