/*
 * Update passes the main camera's size and the shared device orientation through SizeFor and
 * writes the answer back, so one frame's result is the next frame's input.
 */
#include "core/components/RotationCheckGameCamera.h"

#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"

VEX_REGISTER_COMPONENT(RotationCheckGameCamera);

float RotationCheckGameCamera::SizeFor(float size, DeviceOrientation orientation) {
    constexpr float kPortrait = 5.7f;
    constexpr float kLandscape = 3.4f;
    bool upright = orientation == DeviceOrientation::Portrait ||
                   orientation == DeviceOrientation::PortraitUpsideDown || orientation == DeviceOrientation::FaceUp;
    bool sideways = orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight;
    // Exact comparison works because the size was assigned from this same constant. A size of 4
    // held sideways stays 4.
    if (size != kPortrait && upright) return kPortrait;
    if (size == kPortrait && sideways) return kLandscape;
    return size;
}

void RotationCheckGameCamera::Update() {
    if (engine::Camera* cam = engine::Camera::main())
        cam->orthographicSize = SizeFor(cam->orthographicSize, deviceOrientation);
}
