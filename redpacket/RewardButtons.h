#pragma once
// Two small buttons that sit on screen templates outside the red-packet views: the score-video
// offer (a red-packet amount for a rewarded video, gone by itself after 15 s) and the balance
// button that opens the red-packet main view.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ScoreVideoButton : public engine::Behaviour {
public:
    static constexpr int kSeconds = 15;
    static constexpr int kScoreVideoTaskId = 52004;
    static constexpr int kScoreVideoEvent = 2006;

    engine::Ref<engine::Text> value;
    engine::Ref<engine::Image> pro;
    int score = 0;

    void Click();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("value", &ScoreVideoButton::value);
        f.Field("pro", &ScoreVideoButton::pro);
        f.Method("Click", &ScoreVideoButton::Click);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Countdown();
    void Completed();
};

class PackButtonGame : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> packBtn;
    engine::Ref<engine::Text> labMoney;

    void ClickPackBtn();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("packBtn", &PackButtonGame::packBtn);
        f.Field("labMoney", &PackButtonGame::labMoney);
        f.Method("ClickPackBtn", &PackButtonGame::ClickPackBtn);
    }

protected:
    void Start() override;
    void Update() override;
};
