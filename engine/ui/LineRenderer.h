#pragma once
// Lines in the world. LineRenderer draws a strip through its positions (world space, or
// the object's local space when useWorldSpace is off), its width and colour blending from
// the start to the end. TrailRenderer records where its object has been (a point when it
// has moved minVertexDistance) and draws them, dropping points older than `time` seconds.
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;
    VEX_COMPONENT_CLONE(LineRenderer)

    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1, endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }
    // The positions in world space.
    std::vector<Vector3> WorldPositions() const;

    template <class F>
    static void DescribeFields(F& f) {
        Renderer::DescribeFields(f);
        f.Field("positions", &LineRenderer::positions);
        f.Field("useWorldSpace", &LineRenderer::useWorldSpace);
        f.Field("loop", &LineRenderer::loop);
        f.Field("startWidth", &LineRenderer::startWidth);
        f.Field("endWidth", &LineRenderer::endWidth);
        f.Field("widthMultiplier", &LineRenderer::widthMultiplier);
        f.Field("startColor", &LineRenderer::startColor);
        f.Field("endColor", &LineRenderer::endColor);
    }
};

class TrailRenderer : public Renderer {
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& o)
        : Renderer(o), time(o.time), minVertexDistance(o.minVertexDistance), emitting(o.emitting),
          startWidth(o.startWidth), endWidth(o.endWidth), startColor(o.startColor), endColor(o.endColor) {}
    VEX_COMPONENT_CLONE(TrailRenderer)

    float time = 5;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1, endWidth = 0;
    Color startColor = Color::white(), endColor = Color(1, 1, 1, 0);

    struct Point {
        Vector3 position;
        float born = 0;
    };
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void Clear() { points_.clear(); }

    template <class F>
    static void DescribeFields(F& f) {
        Renderer::DescribeFields(f);
        f.Field("time", &TrailRenderer::time);
        f.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
        f.Field("emitting", &TrailRenderer::emitting);
        f.Field("startWidth", &TrailRenderer::startWidth);
        f.Field("endWidth", &TrailRenderer::endWidth);
        f.Field("startColor", &TrailRenderer::startColor);
        f.Field("endColor", &TrailRenderer::endColor);
    }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::vector<Point> points_;
};

}  // namespace engine
