#pragma once
// The flying reward box of the lobby: started with the view layer's bottom container, so a
// box in flight stays above the screens across scenes. A FlyBox buff counts the wait (2-4 s
// at the first start, 60 s after a flight or a claimed reward); its end makes a box while
// boxes are left today (BeastMgr). The box crosses the container and comes back; a tap opens
// the rain reward view with points, coins or a booster and uses one of the day's boxes, and
// the next wait starts when that view hands back its rate. A view that is destroyed without
// its callback starts no wait, so the boxes rest until the lobby is created again.
//
// Leaving the lobby deactivates the box in flight; the game scene shows it again.
#include "core/RedPacketData.h"
#include "core/ServerItemIndex.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

class FlyResBox : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Prefabs/EffectBox";
    static constexpr int kFlyBoxTarget = RedPacketData::FLY_BOX;
    static constexpr int kRestSeconds = 60;

    // Flight speed, units per second.
    float speedX = 100;
    float parentWidth = 0;
    float parentHeight = 0;

    // Where boxes are created.
    static inline engine::Ref<engine::Transform> container;
    // The box now flying, or none.
    static inline engine::Ref<engine::GameObject> flyResBox;
    // The lobby has started the box cycle.
    static inline bool isWorkInit = false;

    // The lobby's start: the cycle begins with this container (a running wait is kept).
    static void InitWork(engine::Transform* parent);
    // The wait ended.
    static void WorkAgain();
    // Makes a box when none flies.
    static void Create();
    // Deactivates the box in flight (the lobby is hidden).
    static void DestoryBox();
    // Activates it again (the game scene is shown).
    static void ShowBox();

    // The tap.
    void ButtonClick();
    // Draws the reward and opens its view.
    static void ShowResult();
    // The points a box of the fly-box task's prize gives for a draw r in [0.5, 1.5].
    static int ScoreFor(int taskPrize, float r);

    // Seconds one leg takes.
    float LegSeconds() const { return parentWidth * 2 / speedX; }
    // 1 or 2 while flying.
    int Leg() const { return leg_; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("speedX", &FlyResBox::speedX);
        f.Method("ButtonClick", &FlyResBox::ButtonClick);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUpFlight();
    void StartLeg(int leg);
    void EndFlight();

    int leg_ = 0;
    float legTime_ = 0;
    engine::Vector2 from_, to_;
};
