#pragma once
// Each frame fits the main camera to the way the device is held: held upright (or lying face
// up) the orthographic size becomes 5.7 from any other size; turned on its side while the
// size is 5.7 it becomes 3.4. Face down, an unknown pose or an already fitted size change
// nothing.
#include "engine/Behaviour.h"

// How the device is held, from its motion sensor. The desktop has none: Unknown.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

class RotationCheckGameCamera : public engine::Behaviour {
public:
    // Set by the front end that has a sensor (and by tests).
    static inline DeviceOrientation deviceOrientation = DeviceOrientation::Unknown;

    // The size after one check.
    static float SizeFor(float size, DeviceOrientation orientation);

protected:
    void Update() override;
};
