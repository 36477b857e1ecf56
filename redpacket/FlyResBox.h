#pragma once
// The flying reward box of the lobby: started with the view layer's bottom container, so a
// box in flight stays above the screens across scenes. Leaving the lobby deactivates the
// box in flight; the game scene shows it again. The box itself (its timed flights, the tap
// and its reward) comes with the timed buffs it waits on; until then no box is made.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class FlyResBox : public engine::Behaviour {
public:
    // Where boxes are created.
    static inline engine::Ref<engine::Transform> container;
    // The box now flying, or none.
    static inline engine::Ref<engine::GameObject> flyResBox;
    // The lobby has started the box cycle.
    static inline bool isWorkInit = false;

    // The lobby's start: the cycle begins with this container.
    static void InitWork(engine::Transform* parent);
    // Deactivates the box in flight (the lobby is hidden).
    static void DestoryBox();
    // Activates it again (the game scene is shown).
    static void ShowBox();

protected:
    void Awake() override;
    void OnDestroy() override;
};
