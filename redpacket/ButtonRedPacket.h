#pragma once
// The lobby's red-packet hub. It publishes itself in `instance` while it exists.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class ButtonRedPacket : public engine::Behaviour {
public:
    static engine::Ref<ButtonRedPacket> instance;

    // Shown once today's seven-day sign-in is done.
    engine::Ref<engine::GameObject> signTip;

    void UpdateSignState();

    // Logs the flag; with a hub, true shows its entry buttons and false deactivates the hub.
    static void SetActiveButton(bool flag);
    // Shows the hub's entry buttons.
    void ShowButton();
    // Refreshes the small-cash button from the withdrawal options.
    void UpdatePointThreeBtn();

protected:
    void Awake() override;
    void OnDestroy() override;
};
