#pragma once
// The flying red packet: while a level-up prize waits, a packet weaves across its container on
// a sine path, turning when it passes half the container's width + 80 and leaving at the
// first turn after 15 s; a FlyPackRest buff counts the wait before the next one (5 s at the
// start, 120 s after a flight). A tap stops it where it is. Nothing in the game starts its
// cycle.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class FlyRedpack : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Prefabs/FlyRedpack";
    static constexpr float SHOW_TIME = 15;
    static constexpr int REST_INTERVAL = 120;
    static constexpr int FIRST_APPEAR_TIME = 5;

    // Angle speed, radians per second.
    float speedX = 4;
    // Sine amplitude, redrawn once per half wave.
    float speedY = 40;
    // Units of x per radian.
    float multiX = 18;
    float beginX = 0;
    // The centre line; its sign is drawn again at each turn.
    float beginY = 100;
    float dir = 1;
    float parentWidth = 0;
    int topValue = 0;
    float nowTime = 0;
    bool isInit = false;
    bool isPause = false;

    static inline engine::Ref<engine::Transform> container;
    static inline bool isWorkInit = false;

    // Starts the cycle once: a first flight after 5 s unless a rest runs.
    static void InitWork(engine::Transform* parent);
    static void GuideFinshWork();
    // The rest ended: a flight while a level-up prize waits and the red-packet feature is open.
    static void WorkAgain();
    static void Create();

    void ButtonClick();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("speedX", &FlyRedpack::speedX);
        f.Field("speedY", &FlyRedpack::speedY);
        f.Field("multiX", &FlyRedpack::multiX);
        f.Field("beginY", &FlyRedpack::beginY);
        f.Method("ButtonClick", &FlyRedpack::ButtonClick);
    }

    // Set up in the container (Create does it).
    void SetUp();

protected:
    void Update() override;

private:
    void Place();
};
