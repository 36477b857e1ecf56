#pragma once
// The intro-text scene of a first start: once the switch into the scene has ended it marks
// the intro as seen ("IsDoneMessage" in the encrypted store) and asks for the lobby.
#include "engine/Behaviour.h"
#include "engine/Routine.h"

class MessageManager : public engine::Behaviour {
protected:
    void Start() override;

private:
    engine::Routine ShowMessages();
};
