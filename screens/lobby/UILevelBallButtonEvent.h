#pragma once
// One level ball: the level number, its stars when cleared, a pulse while it is the current
// level, and the level red packet. Pressing it starts its level unless that lies above the
// current level.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

class UILevelBallButtonEvent : public engine::Behaviour {
public:
    int level = 0;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::GameObject> starNode;
    engine::Ref<engine::GameObject> star1;
    engine::Ref<engine::GameObject> star2;
    engine::Ref<engine::GameObject> star3;
    engine::Ref<engine::Animator> animator;

    void ShowStar(bool isShow, int count);
    void SetAnimator(bool enable);
    void OnPressLevelBallButton();
    void OnPressRedpacket();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("textLevel", &UILevelBallButtonEvent::textLevel);
        f.Field("starNode", &UILevelBallButtonEvent::starNode);
        f.Field("star1", &UILevelBallButtonEvent::star1);
        f.Field("star2", &UILevelBallButtonEvent::star2);
        f.Field("star3", &UILevelBallButtonEvent::star3);
        f.Field("animator", &UILevelBallButtonEvent::animator);
        f.Method("OnPressLevelBallButton", &UILevelBallButtonEvent::OnPressLevelBallButton);
        f.Method("OnPressRedpacket", &UILevelBallButtonEvent::OnPressRedpacket);
    }

protected:
    void Start() override;
    void Update() override;

private:
    float pulseTime_ = 0;
};
