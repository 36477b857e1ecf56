#pragma once
// The scrolling notice line of every scene: the reward server's notices joined into one line
// run from right to left across a strip `marqueeWidth` wide, then the bar waits the server's
// interval and checks again. One object of the persistent UI; it publishes itself in
// `instance` while it exists.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

class MarqueeController : public engine::Behaviour {
public:
    static inline engine::Ref<MarqueeController> instance;
    // The seconds before the first check.
    static constexpr float kFirstCheckSeconds = 10;

    engine::Ref<engine::Text> noticeCell;
    engine::Ref<engine::GameObject> bg;
    float marqueeWidth = 400;
    std::vector<std::string> noticeList;

    // Places the marquee for the current scene, its background hidden; nothing when there is
    // no marquee.
    static void UpdatePosition();
    // The bar's height below the top for a screen of that height / width.
    static float PositionY(float heightByWidth, bool gameScene);
    // The notices on one line: ten spaces between two, line breaks removed.
    static std::string JoinNotices(const std::vector<std::string>& notices);
    // Seconds of one run of a cell `cellWidth` wide.
    static float RunSeconds(float cellWidth, float marqueeWidth, float speed);

    void JudgeMarquee();
    engine::Routine StartMarquee();
    engine::Routine ShowMarquee();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("noticeCell", &MarqueeController::noticeCell);
        f.Field("bg", &MarqueeController::bg);
        f.Field("marqueeWidth", &MarqueeController::marqueeWidth);
    }

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

private:
    void JudgeLater();
};
