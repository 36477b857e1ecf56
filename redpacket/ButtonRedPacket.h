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

protected:
    void Awake() override;
    void OnDestroy() override;
};
