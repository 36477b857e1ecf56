/*
 * Checks how the device orientation picks the camera's orthographic size. The rule is first tried
 * as a pure function of the current size and orientation, then through live frames in which a
 * checker object changes the main camera. The orientation is a static value that the tests set by
 * hand, so it must be put back after each test.
 */
#include "core/components/RotationCheckGameCamera.h"

#include "engine/ui/Camera.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class RotationCheckGameCameraTest : public ComponentTest {
protected:
    void TearDown() override {
        // The orientation is static and outlives the objects of a test; left at its last value it
        // would carry over into the next one.
        RotationCheckGameCamera::deviceOrientation = DeviceOrientation::Unknown;
        ComponentTest::TearDown();
    }
};

TEST_F(RotationCheckGameCameraTest, GameCameraFollowsHowTheDeviceIsHeld) {
    struct Case {
        float size;
        DeviceOrientation orientation;
        float after;
    };
    // Portrait, upside down and face up give 5.7 from whatever size is listed. Landscape gives 3.4
    // only when the size is 5.7, and face down or unknown keep the size as it is.
    const Case cases[] = {
        {550.0f, DeviceOrientation::Portrait, 5.7f},
        {3.4f, DeviceOrientation::PortraitUpsideDown, 5.7f},
        {3.4f, DeviceOrientation::FaceUp, 5.7f},
        {5.7f, DeviceOrientation::Portrait, 5.7f},
        {5.7f, DeviceOrientation::LandscapeLeft, 3.4f},
        {5.7f, DeviceOrientation::LandscapeRight, 3.4f},
        {550.0f, DeviceOrientation::LandscapeLeft, 550.0f},  // only from exactly 5.7
        {5.7f, DeviceOrientation::FaceDown, 5.7f},
        {550.0f, DeviceOrientation::FaceDown, 550.0f},
        {550.0f, DeviceOrientation::Unknown, 550.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotationCheckGameCamera::SizeFor(c.size, c.orientation), c.after)
            << c.size << " " << static_cast<int>(c.orientation);

    // The checker's template names no camera, and the two are separate objects; the camera carries
    // the MainCamera tag.
    engine::GameObject* cam = Build(R"({"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "orthographicSize": 550}]})");
    engine::GameObject* checker = Build(R"({"name": "Check", "components": [{"type": "RotationCheckGameCamera"}]})");
    ASSERT_TRUE(cam && checker);
    auto* camera = cam->GetComponent<engine::Camera>();
    Frame();
    EXPECT_EQ(camera->orthographicSize, 550.0f);  // the desktop knows no orientation
    // Portrait must come before landscape here: from the starting 550 a landscape frame would
    // change nothing, but from 5.7 it leads to 3.4.
    RotationCheckGameCamera::deviceOrientation = DeviceOrientation::Portrait;
    Frame();
    EXPECT_EQ(camera->orthographicSize, 5.7f);
    RotationCheckGameCamera::deviceOrientation = DeviceOrientation::LandscapeRight;
    Frame();
    EXPECT_EQ(camera->orthographicSize, 3.4f);
    Frame();  // 3.4 is not 5.7: a landscape frame changes nothing more
    EXPECT_EQ(camera->orthographicSize, 3.4f);
    RotationCheckGameCamera::deviceOrientation = DeviceOrientation::FaceDown;
    Frame();
    EXPECT_EQ(camera->orthographicSize, 3.4f);
}

}  // namespace
