#pragma once
// The scratch card's brush: the player's finger (or the left mouse button) lays brush marks
// along a smooth curve through its latest points. A camera on this object draws the marks of
// a frame into the mask texture once (keeping what it drew before), and the brushes go back
// to a pool after that render. The card's surface uses the mask as its cutout, so the marks
// open holes in it. Every mark is also reported, in screen pixels, to the open scratch view,
// which counts marks per cell.
//
// The mask texture has the screen's own size; the camera copies the
// view of the camera that shows the card, so a mark lands under the finger. Brushes live on
// a layer of their own that only this camera draws.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace engine

class DrawMask : public engine::Behaviour {
public:
    static constexpr int BrushLayer = 30;
    // The mask's pixels per screen pixel.
    static constexpr float MaskScale = 1.0f;

    using DrawHandler = std::function<void(engine::Vector2)>;

    // Brush scale in world units and stroke spacing in screen pixels.
    float radius = 0.5f;
    // The diameter of a brush mark at scale 1, in canvas units of the 640-wide layout.
    float brushUnits = 110;
    engine::Ref<engine::GameObject> brush;
    bool startDraw = false;
    bool twoPoints = false;
    engine::Vector2 lastPos;
    engine::Vector2 penultPos;
    std::vector<engine::Ref<engine::GameObject>> brushesPool;
    std::vector<engine::Ref<engine::GameObject>> activeBrushes;
    engine::Event<engine::Vector2> onStartDraw, onEndDraw, drawing;

    // The index of the screen shape (height / width): 1 from 2.0, 0 from 1.7, else 2.
    static int ShapeIndex(float ratio);
    // Makes the mask texture and its camera (once the view is placed); again after a resize.
    void Prepare();
    std::shared_ptr<engine::RenderTexture> MaskTexture() const { return mask_; }

    // One frame of the primary pointer: pressed this frame, held, released this frame, and
    // where it is in screen pixels. Update feeds it from the input.
    void Stroke(bool pressed, bool held, bool released, engine::Vector2 p);
    void GetInput();
    // Back to the pool: every brush placed this frame (after the camera drew them).
    void InitBrushes();
    void InstanceBrush(engine::Vector3 pos);
    // segments + 1 points: mid, the quadratic curve from mid to end pulled towards start at
    // k / segments, end.
    static std::vector<engine::Vector2> Beizier(engine::Vector2 start, engine::Vector2 mid, engine::Vector2 end,
                                                int segments);
    engine::Vector2 VectorTransfer(engine::Vector2 point) const;
    void ClearBrush();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("radius", &DrawMask::radius);
        f.Field("brushUnits", &DrawMask::brushUnits);
        f.Field("brush", &DrawMask::brush);
    }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The camera that shows the card: the canvas camera above this object, or the main one.
    engine::Camera* ScreenCamera() const;

    std::shared_ptr<engine::RenderTexture> mask_;
    engine::Ref<engine::Camera> camera_;
    engine::EventHandle postRender_;
    // The stroke's points, kept between frames so a stroke allocates nothing once warm.
    std::vector<engine::Vector2> points_;
};
