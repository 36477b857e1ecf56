#include <cmath>
#include <functional>

#include "UiFixture.h"
#include "engine/ui/Camera.h"

using namespace engine;

namespace {

class CanvasScalerTest : public UiTest {
protected:
    // A canvas drawn by its own orthographic camera, 20 units in front of it.
    static GameObject* MakeCameraCanvas(Camera*& cam) {
        GameObject* camObj = GameObject::Create("UICamera");
        cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 5;
        GameObject* go = MakeCanvas("Canvas");
        auto* canvas = go->GetComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvas->planeDistance = 20;
        return go;
    }
};

struct ScalerCase {
    int w, h;
    float match;
    float scale;
    float canvasW, canvasH;
};

TEST_F(CanvasScalerTest, MatchKeepsTheReferenceWidthOrHeight) {
    const ScalerCase cases[] = {
        {720, 1280, 0, 1.125f, 640, 1137.78f},      // narrower than the reference: width kept
        {1080, 1920, 0, 1.6875f, 640, 1137.78f},
        {768, 1024, 1, 0.901408f, 852.0f, 1136},     // a tablet: height kept
        {640, 1136, 0.5f, 1, 640, 1136},             // the reference itself, any match
        {1136, 640, 0.5f, 1, 1136, 640},             // landscape: the blend of both logs
        {1280, 1280, 0.5f, 1.5015f, 852.5f, 852.5f}, // sqrt(2 x 1.1268)
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        Device::SetScreenSize(c.w, c.h);
        GameObject* go = MakeCanvas("Canvas");
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->matchWidthOrHeight = c.match;
        Canvas::ForceUpdateCanvases();
        Canvas* canvas = go->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 2e-3f);
        Rect r = go->rectTransform()->rect();
        EXPECT_NEAR(r.width, c.canvasW, 0.5f);
        EXPECT_NEAR(r.height, c.canvasH, 0.5f);
        Object::DestroyImmediate(go);
    }
}

TEST_F(CanvasScalerTest, AnchoredChildrenFollowTheScaledCanvas) {
    Device::SetScreenSize(720, 1280);
    GameObject* go = MakeCanvas("Canvas");
    go->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0;
    // A bar stuck to the top edge, 100 units high, across the whole width.
    GameObject* bar = GameObject::CreateUI("Bar", go->transform());
    RectTransform* rt = bar->rectTransform();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 100});
    rt->SetAnchoredPosition({0, 0});
    Canvas::ForceUpdateCanvases();
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Overlay canvases put world positions in screen pixels: 100 units are 112.5 pixels.
    EXPECT_NEAR(corners[1].y, 1280, 0.01f);
    EXPECT_NEAR(corners[0].y, 1280 - 112.5f, 0.01f);
    EXPECT_NEAR(corners[0].x, 0, 0.01f);
    EXPECT_NEAR(corners[3].x, 720, 0.01f);
}

TEST_F(CanvasScalerTest, CameraCanvasFillsTheCameraView) {
    Camera* cam = nullptr;
    GameObject* go = MakeCameraCanvas(cam);
    cam->transform()->SetPosition({100, 50, -10});
    go->AddComponent<CanvasScaler>();
    Canvas::ForceUpdateCanvases();
    Vector3 corners[4];
    go->rectTransform()->GetWorldCorners(corners);
    // The view is 10 units high and 10 x 640 / 1136 wide, 20 units in front of the camera.
    EXPECT_NEAR(corners[0].x, 100 - 5 * 640.0f / 1136.0f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 45, 1e-3f);
    EXPECT_NEAR(corners[2].y, 55, 1e-3f);
    EXPECT_NEAR(corners[0].z, 10, 1e-3f);
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, corners[2]);
    EXPECT_NEAR(screen.x, 640, 0.01f);
    EXPECT_NEAR(screen.y, 1136, 0.01f);
}

// The placement is worked out anew each frame from the camera, the screen and the scaler as
// they stand: a camera that moves and turns, a screen that changes size and comes back.
TEST_F(CanvasScalerTest, CameraCanvasFollowsItsCameraAndTheScreenFrameByFrame) {
    struct Step {
        Vector3 position;
        float angle;
        int w, h;
        float match;
    };
    const Step steps[] = {
        {{100, 50, -10}, 0, 640, 1136, 0},
        {{100, 50, -10}, 30, 640, 1136, 0},    // turned: the centre still in front of it
        {{-20, 7, -10}, 30, 720, 1280, 0},     // moved, another screen
        {{-20, 7, -10}, 0, 720, 1280, 1},      // same screen, another match
        {{-20, 7, -10}, 0, 640, 1136, 1},      // back to the first screen
        {{0, 0, -10}, 270, 640, 1136, 0},
    };
    Camera* cam = nullptr;
    GameObject* go = MakeCameraCanvas(cam);
    auto* scaler = go->AddComponent<CanvasScaler>();
    auto* canvas = go->GetComponent<Canvas>();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " angle " + std::to_string(s.angle));
        Device::SetScreenSize(s.w, s.h);
        cam->transform()->SetPosition(s.position);
        cam->transform()->SetEulerAngles({0, 0, s.angle});
        scaler->matchWidthOrHeight = s.match;
        Frame();
        const float sx = s.w / 640.0f, sy = s.h / 1136.0f;
        const float expected = std::pow(2.0f, std::log2(sx) + (std::log2(sy) - std::log2(sx)) * s.match);
        EXPECT_EQ(canvas->scaleFactor(), expected);
        const Vector3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, 20});
        const Vector3 at = go->transform()->position();
        EXPECT_NEAR(at.x, centre.x, 1e-4f);
        EXPECT_NEAR(at.y, centre.y, 1e-4f);
        EXPECT_NEAR(at.z, centre.z, 1e-4f);
        EXPECT_NEAR(go->transform()->eulerAngles().z, cam->transform()->eulerAngles().z, 1e-3f);
    }
}

}  // namespace

namespace {

// Which canvas a nested one belongs to: the nearest canvas up the tree, through objects
// without one and through inactive ones; a canvas destroyed at once no longer counts.
TEST_F(CanvasScalerTest, ANestedCanvasBelongsToTheNearestCanvasAboveIt) {
    GameObject* root = MakeCanvas("Root");
    GameObject* plain = GameObject::CreateUI("Plain", root->transform());
    GameObject* mid = GameObject::CreateUI("Mid", plain->transform());
    mid->AddComponent<Image>();  // other components before the canvas
    auto* midCanvas = mid->AddComponent<Canvas>();
    GameObject* hidden = GameObject::CreateUI("Hidden", mid->transform());
    hidden->SetActive(false);
    GameObject* leaf = GameObject::CreateUI("Leaf", hidden->transform());
    auto* leafCanvas = leaf->AddComponent<Canvas>();  // its object is inactive: no OnEnable
    auto* rootCanvas = root->GetComponent<Canvas>();

    struct Expect {
        const char* name;
        Canvas* canvas;
        bool isRoot;
        Canvas* rootOf;
    };
    const Expect before[] = {
        {"root", rootCanvas, true, rootCanvas},
        {"mid", midCanvas, false, rootCanvas},
        {"leaf", leafCanvas, false, rootCanvas},
    };
    for (const Expect& e : before) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.canvas->isRootCanvas(), e.isRoot);
        EXPECT_EQ(e.canvas->rootCanvas(), e.rootOf);
    }
    // The root canvas goes: mid is a root now and leaf belongs to it.
    Object::DestroyImmediate(rootCanvas);
    EXPECT_TRUE(midCanvas->isRootCanvas());
    EXPECT_EQ(leafCanvas->rootCanvas(), midCanvas);
    // Moved out from under every canvas, leaf is its own root.
    leaf->transform()->SetParent(nullptr, false);
    EXPECT_TRUE(leafCanvas->isRootCanvas());
    EXPECT_EQ(leafCanvas->rootCanvas(), leafCanvas);
    EXPECT_TRUE(errors.empty());
}

// The frame's pass places the canvases that are roots at that frame, however the tree changed
// since the last one: a root covers the screen, a nested canvas keeps its own size.
TEST_F(CanvasScalerTest, EachFramePlacesTheCanvasesThatAreRootsThen) {
    Device::SetScreenSize(640, 1136);
    GameObject* holder = GameObject::CreateUI("Holder");
    GameObject* other = MakeCanvas("Other");
    GameObject* go = MakeCanvas("Canvas");
    go->transform()->SetParent(holder->transform(), false);
    GameObject* spare = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool root;
    };
    const Change changes[] = {
        {"under a plain object", [] {}, true},
        {"its holder gets a canvas", [&] { holder->AddComponent<Canvas>(); }, false},
        {"that canvas goes", [&] { Object::DestroyImmediate(holder->GetComponent<Canvas>()); }, true},
        {"moved under another canvas", [&] { go->transform()->SetParent(other->transform(), false); }, false},
        {"moved out to the top", [&] { go->transform()->SetParent(nullptr, false); }, true},
        {"under an object made at run time, below the other canvas",
         [&] {
             spare = GameObject::CreateUI("Spare", other->transform());
             go->transform()->SetParent(spare->transform(), false);
         },
         false},
        {"that object moves out from below the other canvas",
         [&] { spare->transform()->SetParent(holder->transform(), false); }, true},
        {"back below the other canvas for a frame, then out, the other destroyed",
         [&] {
             go->transform()->SetParent(other->transform(), false);
             Frame();
             go->transform()->SetParent(nullptr, false);
             Object::Destroy(other);
         },
         true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        go->rectTransform()->SetSizeDelta({100, 100});
        Frame();
        const Vector2 size = go->rectTransform()->sizeDelta();
        EXPECT_EQ(size.x, c.root ? 640.0f : 100.0f);
        EXPECT_EQ(size.y, c.root ? 1136.0f : 100.0f);
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
