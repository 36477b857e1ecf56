/*
 * Turns pointer movement into brush marks that a dedicated camera draws into a mask texture.
 * Update passes the input to Stroke, which bends a curve through the latest points and has
 * InstanceBrush place a brush at each of them. The brushes stay active until the mask camera has
 * rendered, when its post-render event calls InitBrushes to hide and pool them. Prepare has to run
 * before marks can reach the mask, because it builds the texture, the camera and that event link;
 * Start calls it if there is no mask yet.
 */
#include "screens/views/DrawMask.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiRuntime.h"
#include "screens/views/ScratchCardView.h"

VEX_REGISTER_COMPONENT(DrawMask);

using engine::Vector2;
using engine::Vector3;

namespace {

// The quadratic point at t of the curve that leaves mid, ends at end and is pulled to start.
Vector2 DrawMaskCurve(Vector2 start, Vector2 mid, Vector2 end, float t) {
    const float a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
    return {a * mid.x + b * start.x + c * end.x, a * mid.y + b * start.y + c * end.y};
}

// Both ends are pushed as given, so with one segment the loop is skipped and out holds just mid
// and end.
void DrawMaskBezierInto(std::vector<Vector2>& out, Vector2 start, Vector2 mid, Vector2 end, int segments) {
    out.clear();
    out.push_back(mid);
    for (int k = 1; k < segments; ++k)
        out.push_back(DrawMaskCurve(start, mid, end, static_cast<float>(k) / static_cast<float>(segments)));
    out.push_back(end);
}

}  // namespace

int DrawMask::ShapeIndex(float ratio) {
    // The higher limit is tested first, or 1.7 would take those ratios too: 2340/1080 is about
    // 2.17 and gives 1, 1920/1080 is about 1.78 and gives 0, 4/3 gives 2.
    if (ratio >= 2.0f) return 1;
    if (ratio >= 1.7f) return 0;
    return 2;
}

engine::Camera* DrawMask::ScreenCamera() const {
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true))
        if (engine::Canvas* root = canvas->rootCanvas())
            if (engine::Camera* cam = root->renderCamera()) return cam;
    return engine::Camera::main();
}

void DrawMask::Prepare() {
    // The camera stands outside the view's layout, at the scene's root, and holds the brushes.
    engine::Camera* cam = camera_.Get();
    if (!cam) {
        engine::GameObject* host = engine::GameObject::Create("ScratchMaskCamera");
        cam = host->AddComponent<engine::Camera>();
        camera_ = cam;
    }
    const Vector2 screen = engine::detail::ScreenPixels();
    const int w = std::max(1, static_cast<int>(std::lround(screen.x * MaskScale)));
    const int h = std::max(1, static_cast<int>(std::lround(screen.y * MaskScale)));
    // A mask of the same size is kept with its marks. A new size starts a new texture, and whoever
    // holds the old pointer has to call MaskTexture again.
    if (!mask_ || mask_->width() != w || mask_->height() != h) mask_ = std::make_shared<engine::RenderTexture>(w, h);
    cam->targetTexture = mask_;
    // The marks live only in the texture: it keeps what it drew before.
    cam->clearFlags = engine::CameraClearFlags::Nothing;
    cam->cullingMask = 1 << BrushLayer;
    cam->orthographic = true;
    if (engine::Camera* view = ScreenCamera()) {
        cam->transform()->SetPosition(view->transform()->position());
        cam->orthographicSize = view->orthographicSize;
    } else {
        // No camera: world points are screen pixels.
        cam->transform()->SetPosition({screen.x / 2, screen.y / 2, -10});
        // The orthographic size is half the visible height, so one world unit covers one pixel.
        cam->orthographicSize = screen.y / 2;
    }
    if (engine::GameObject* b = brush.Get()) {
        b->SetActive(false);
        // The brush's world size: brushUnits of the 640-wide layout at scale 1.
        const Vector2 p0 = VectorTransfer({0, 0}), p1 = VectorTransfer({1, 0});
        const float worldPerPixel = std::fabs(p1.x - p0.x);
        // With brushUnits 110 on a 1080-wide screen this is about 185.6 pixels; InstanceBrush then
        // scales the brush by radius, so 0.5 leaves about 92.8.
        const float pixels = brushUnits * screen.x / 640.0f;
        if (auto* sr = b->GetComponent<engine::SpriteRenderer>()) sr->size = {pixels * worldPerPixel, pixels * worldPerPixel};
    }
    // Removing the old handler first keeps a repeated Prepare from running InitBrushes twice per
    // render.
    camera_->onPostRender.Remove(postRender_);
    postRender_ = camera_->onPostRender.Add([this] { InitBrushes(); });
}

void DrawMask::Start() {
    if (!mask_) Prepare();
}

void DrawMask::OnDestroy() {
    ClearBrush();
    if (engine::Camera* cam = camera_.Get()) {
        // The handler captures this, so it must not outlive the object.
        cam->onPostRender.Remove(postRender_);
        engine::Object::Destroy(cam->gameObject());
    }
}

void DrawMask::Update() { GetInput(); }

void DrawMask::GetInput() {
    const Vector3 mouse = engine::Input::mousePosition();
    Stroke(engine::Input::GetMouseButtonDown(0), engine::Input::GetMouseButton(0), engine::Input::GetMouseButtonUp(0),
           {mouse.x, mouse.y});
}

void DrawMask::Stroke(bool pressed, bool held, bool released, Vector2 p) {
    if (pressed) {
        startDraw = true;
        onStartDraw.Raise(VectorTransfer(p));
        penultPos = p;
        return;
    }
    if (held && startDraw) {
        const float moved = Vector2::Distance(lastPos, p);
        // The first held frame only records lastPos, as a curve needs the press point, this one
        // and a later one. A move of half a pixel or less lays no marks.
        if (!twoPoints || moved <= 0.5f) {
            twoPoints = true;
            lastPos = p;
            return;
        }
        // A move of 10 pixels with radius 0.5 gives 20 segments and so 21 points.
        const int n = std::max(1, static_cast<int>(moved / radius));
        DrawMaskBezierInto(points_, penultPos, lastPos, p, n);
        ScratchCardView* view = ScratchCardView::instance.Get();
        for (const Vector2& q : points_) {
            const Vector2 w = VectorTransfer(q);
            InstanceBrush({w.x, w.y, -2});
            if (view) view->CheckPosition(q);
        }
        drawing.Raise(VectorTransfer(p));
        lastPos = p;
        // points_ holds at least two points here, so the index is valid; the point just before p
        // becomes the pull of the next curve.
        penultPos = points_[points_.size() - 2];
        return;
    }
    if (released) {
        onEndDraw.Raise(VectorTransfer(p));
        startDraw = false;
        // Otherwise the next stroke would join on from this one's lastPos.
        twoPoints = false;
    }
}

std::vector<Vector2> DrawMask::Beizier(Vector2 start, Vector2 mid, Vector2 end, int segments) {
    std::vector<Vector2> out;
    DrawMaskBezierInto(out, start, mid, end, std::max(1, segments));
    return out;
}

Vector2 DrawMask::VectorTransfer(Vector2 point) const {
    engine::Camera* view = ScreenCamera();
    if (!view) return point;
    const Vector3 w = view->ScreenToWorldPoint({point.x, point.y, 0});
    return {w.x, w.y};
}

void DrawMask::InstanceBrush(Vector3 pos) {
    engine::GameObject* b = nullptr;
    // Pooled brushes that were destroyed meanwhile give null and are dropped until a live one
    // turns up.
    while (!brushesPool.empty() && !b) {
        b = brushesPool.back().Get();
        brushesPool.pop_back();
    }
    if (!b) {
        engine::GameObject* model = brush.Get();
        if (!model) return;
        b = engine::Instantiate(model, camera_ ? camera_->transform() : nullptr, true);
        b->SetLayer(BrushLayer);
    }
    b->transform()->SetPosition(pos);
    b->transform()->SetLocalScale({radius, radius, radius});
    b->SetActive(true);
    activeBrushes.push_back(b);
}

void DrawMask::InitBrushes() {
    for (engine::Ref<engine::GameObject>& ref : activeBrushes)
        if (engine::GameObject* b = ref.Get()) {
            b->SetActive(false);
            brushesPool.push_back(b);
        }
    activeBrushes.clear();
}

void DrawMask::ClearBrush() {
    // The methods here keep a brush in one list at a time, so none is destroyed twice.
    for (auto* list : {&activeBrushes, &brushesPool}) {
        for (engine::Ref<engine::GameObject>& ref : *list)
            if (engine::GameObject* b = ref.Get()) engine::Object::Destroy(b);
        list->clear();
    }
}
