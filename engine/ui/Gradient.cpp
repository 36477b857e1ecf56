/*
 * Recolours a graphic's vertices: ModifyMesh takes the triangle stream out, ModifyVertices paints
 * it, and the result replaces the old mesh.
 */
#include "engine/ui/Gradient.h"

namespace engine {

void Gradient::ModifyMesh(VertexHelper& vh) const {
    if (!isActiveAndEnabled()) return;
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ModifyVertices(stream);
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

void Gradient::ModifyVertices(std::vector<UIVertex>& vertices) const {
    if (!isActiveAndEnabled()) return;
    const Color32 top = Color32::From(topColor);
    const Color32 bottom = Color32::From(bottomColor);
    // At Offset 0.2 the top edge lies 0.7 of the way from bottom to top, while the bottom edge's
    // 1.3 is past full bottom.
    const Color32 topEdge = Color32::Lerp(bottom, top, Offset + 0.5f);
    const Color32 bottomEdge = Color32::Lerp(top, bottom, 1.5f - Offset);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::size_t r = i % 6;
        vertices[i].color = (r == 0 || r == 1 || r == 5) ? topEdge : bottomEdge;
    }
}

}  // namespace engine
