/*
 * Stores the points of lines and trails. Line points are set by index and converted to world space
 * on request. Trail points are world positions, expired and then added in LateUpdate.
 */
#include "engine/ui/LineRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(transform()->TransformPoint(p));
    return out;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Otherwise a re-enabled trail could join its old points to its new place.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    float now = Time::time();
    // Done before the emitting check, so a stopped trail still runs out.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    Vector3 here = transform()->position();
    // Measured from the last kept point, so slow moves add up: at 0.1, straight steps of 0.04 add
    // a point on the third.
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

}  // namespace engine
