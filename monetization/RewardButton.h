#pragma once
// A button that offers a rewarded video for a reward: its second child's label shows
// "+" and the reward count; a press asks for the video with an empty placement key and
// the player event recorded. The video pays nothing of its own.
#include "engine/Behaviour.h"

class RewardButton : public engine::Behaviour {
public:
    int rewardCount = 5;

    void ShowRewardVideo();
    void VideoCompleted() {}
    void AddReward() {}

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("rewardCount", &RewardButton::rewardCount);
        f.Method("ShowRewardVideo", &RewardButton::ShowRewardVideo);
    }

protected:
    void Start() override;
};
