#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Texture.h"

using namespace engine;

namespace {

class CameraTest : public UiTest {
protected:
    Camera* MakeCamera(Vector3 position, float size, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        return cam;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, OrthographicConversionsOnTheScreen) {
    Camera* cam = MakeCamera({10, 20, -10}, 568);
    // One world unit is one pixel at size 568 on a 1136-pixel-high screen.
    ExpectNear(cam->WorldToScreenPoint({10, 20, 0}), {320, 568, 10});
    ExpectNear(cam->WorldToScreenPoint({10 - 320, 20 + 568, 5}), {0, 1136, 15});
    ExpectNear(cam->WorldToViewportPoint({10 + 160, 20 - 284, 0}), {0.75f, 0.25f, 10});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-310, -548, 0});
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 3}), {10, 588, -7});
    ExpectNear(cam->ScreenToViewportPoint({640, 568, 0}), {1, 0.5f, 0});
    ExpectNear(cam->ViewportToScreenPoint({0.25f, 0.5f, 2}), {160, 568, 2});

    Ray ray = cam->ScreenPointToRay({320, 568, 0});
    ExpectNear(ray.origin, {10, 20, -10 + cam->nearClipPlane});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, RoundTripsThroughAViewportRectAndATurnedCamera) {
    Camera* cam = MakeCamera({3, -4, -10}, 5);
    cam->rect = Rect(0.5f, 0, 0.5f, 1);  // the right half of the screen
    cam->transform()->SetEulerAngles({0, 0, 90});
    EXPECT_EQ(cam->pixelWidth(), 320);
    EXPECT_NEAR(cam->aspect(), 320.0f / 1136.0f, 1e-5f);
    const Vector3 points[] = {{3, -4, 0}, {4.5f, -2, 7}, {-1, 1, 2}};
    for (const Vector3& p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(s), p);
        Vector3 v = cam->WorldToViewportPoint(p);
        ExpectNear(cam->ViewportToWorldPoint(v), p);
    }
    // Turned a quarter turn: the camera's up is the world's -x.
    Vector3 top = cam->ViewportToWorldPoint({0.5f, 1, 10});
    EXPECT_NEAR(top.x, 3 - 5, 1e-3f);
    EXPECT_NEAR(top.y, -4, 1e-3f);
    // Its centre is the middle of the right half.
    ExpectNear(cam->WorldToScreenPoint({3, -4, 0}), {480, 568, 10});
}

TEST_F(CameraTest, RenderTextureSetsTheCameraPixels) {
    Camera* cam = MakeCamera({0, 0, -10}, 2);
    cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_EQ(cam->pixelHeight(), 100);
    ExpectNear(cam->WorldToScreenPoint({4, 2, 0}), {200, 100, 10});
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera({0, 0, -10}, 5);
    Camera* a = MakeCamera({0, 0, -10}, 5, "MainCamera");
    Camera* b = MakeCamera({0, 0, -10}, 5, "MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
}

TEST_F(CameraTest, AllCamerasAreSortedByDepth) {
    Camera* a = MakeCamera({0, 0, -10}, 5);
    Camera* b = MakeCamera({0, 0, -10}, 5);
    Camera* c = MakeCamera({0, 0, -10}, 5);
    a->depth = 3;
    b->depth = -1;
    c->depth = 3;
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
    EXPECT_EQ(all[2], c);
}

// After the frame's drawing, each screen camera's onPostRender is raised once, by depth; a
// switched-off camera and one that draws into a texture are left out of that pass, and a
// handler added by an earlier camera's handler is raised in the same pass.
TEST_F(CameraTest, ScreenCamerasRaisePostRenderByDepthEachFrame) {
    Camera* front = MakeCamera({0, 0, -10}, 5);
    Camera* back = MakeCamera({0, 0, -10}, 5);
    Camera* off = MakeCamera({0, 0, -10}, 5);
    Camera* textured = MakeCamera({0, 0, -10}, 5);
    front->depth = 2;
    back->depth = 1;
    textured->targetTexture = std::make_shared<RenderTexture>(8, 8);
    std::vector<std::string> raised;
    Frame();
    EXPECT_TRUE(raised.empty());

    back->onPostRender.Add([&] {
        raised.push_back("back");
        if (raised.size() == 1) front->onPostRender.Add([&] { raised.push_back("front"); });
    });
    off->onPostRender.Add([&] { raised.push_back("off"); });
    off->SetEnabled(false);
    int texturedScreenPasses = 0;
    textured->onPostRender.Add([&] { ++texturedScreenPasses; });
    Frame();
    EXPECT_EQ(raised, (std::vector<std::string>{"back", "front"}));
    Frame();
    EXPECT_EQ(raised, (std::vector<std::string>{"back", "front", "back", "front"}));
    // Its texture pass raises it once a frame; the screen pass does not again.
    EXPECT_EQ(texturedScreenPasses, 2);
}

}  // namespace
