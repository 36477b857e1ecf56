// The vertex stream of a UI graphic and the Gradient effect that recolours it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/VertexHelper.h"

using namespace engine;

namespace {

// Two glyph quads, as a two-letter text lays them out.
VertexHelper TwoQuads() {
    VertexHelper vh;
    vh.AddRect(Rect(0, 0, 10, 20), Color32(9, 9, 9, 255));
    vh.AddRect(Rect(12, 0, 10, 20), Color32(9, 9, 9, 255));
    return vh;
}

struct GradientMeshCase {
    float offset;
    Color32 top, bottom;        // the effect's colours
    Color32 topEdge, bottomEdge;  // what the corners become
};

class GradientMeshTest : public UiTest, public ::testing::WithParamInterface<GradientMeshCase> {};

TEST_P(GradientMeshTest, TopCornersOfEveryQuadTakeTheTopBlendAndBottomCornersTheBottomOne) {
    const GradientMeshCase& c = GetParam();
    auto* g = GameObject::CreateUI("Moves")->AddComponent<Gradient>();
    g->ChangeColor(c.top, c.bottom);
    g->Offset = c.offset;
    VertexHelper vh = TwoQuads();
    std::vector<UIVertex> before;
    vh.GetUIVertexStream(before);
    g->ModifyMesh(vh);
    std::vector<UIVertex> after;
    vh.GetUIVertexStream(after);
    ASSERT_EQ(after.size(), 12u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool topCorner = i % 6 == 0 || i % 6 == 1 || i % 6 == 5;
        EXPECT_EQ(after[i].color, topCorner ? c.topEdge : c.bottomEdge) << "vertex " << i;
        // The quad's own top corners are the ones that turn to the top colour.
        EXPECT_EQ(after[i].position.y, topCorner ? 20.0f : 0.0f) << "vertex " << i;
        EXPECT_EQ(after[i].position.x, before[i].position.x);
        EXPECT_EQ(after[i].uv0.y, before[i].uv0.y);
    }
    // The drawer paints the same two colours.
    Color top, bottom;
    g->Colors(top, bottom);
    EXPECT_NEAR(std::lround(top.g * 255), c.topEdge.g, 1);
    EXPECT_NEAR(std::lround(bottom.g * 255), c.bottomEdge.g, 1);
}

const Color32 kYellow(255, 255, 0, 255), kRed(255, 0, 0, 255), kClear(0, 0, 0, 0), kWhite(255, 255, 255, 255);

INSTANTIATE_TEST_SUITE_P(
    Offsets, GradientMeshTest,
    ::testing::Values(GradientMeshCase{0.5f, kYellow, kRed, kYellow, kRed},
                      // 0.25: the top is pulled three quarters of the way (191.25 truncated)
                      GradientMeshCase{0.25f, kYellow, kRed, Color32(255, 191, 0, 255), kRed},
                      GradientMeshCase{0.0f, kYellow, kRed, Color32(255, 127, 0, 255), kRed},
                      GradientMeshCase{0.75f, kYellow, kRed, kYellow, Color32(255, 63, 0, 255)},
                      // far past either end: both clamp, and each edge takes the other's colour
                      GradientMeshCase{-1.0f, kYellow, kRed, kRed, kRed},
                      GradientMeshCase{2.0f, kYellow, kRed, kYellow, kYellow},
                      // alpha blends like the other channels
                      GradientMeshCase{0.0f, kWhite, kClear, Color32(127, 127, 127, 127), kClear}));

class GradientEffectTest : public UiTest {};

TEST_F(GradientEffectTest, AnEffectThatIsOffLeavesTheMeshAsItIs) {
    GameObject* go = GameObject::CreateUI("Moves");
    auto* g = go->AddComponent<Gradient>();
    for (int off = 0; off < 2; ++off) {
        if (off == 0) g->SetEnabled(false);
        else {
            g->SetEnabled(true);
            go->SetActive(false);
        }
        VertexHelper vh = TwoQuads();
        g->ModifyMesh(vh);
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        ASSERT_EQ(stream.size(), 12u);
        for (const UIVertex& v : stream) EXPECT_EQ(v.color, Color32(9, 9, 9, 255));
    }
}

TEST_F(GradientEffectTest, AStreamThatIsNoWholeQuadsKeepsCountingCornersBySix) {
    auto* g = GameObject::CreateUI("Moves")->AddComponent<Gradient>();
    std::vector<UIVertex> stream(9);
    g->ModifyVertices(stream);
    const Color32 top = kWhite, bottom(0, 0, 0, 255);
    const std::vector<Color32> expected{top, top, bottom, bottom, bottom, top, top, top, bottom};
    for (std::size_t i = 0; i < stream.size(); ++i) EXPECT_EQ(stream[i].color, expected[i]) << i;
}

TEST_F(GradientEffectTest, TheVertexHelperWritesTrianglesOutAndRefusesBadOnes) {
    VertexHelper vh;
    vh.AddVert({});
    vh.AddVert({});
    vh.AddTriangle(0, 1, 2);  // no third vertex
    EXPECT_EQ(vh.currentIndexCount(), 0);
    ASSERT_EQ(errors.size(), 1u);
    std::vector<UIVertex> five(5);
    vh.Clear();
    vh.AddUIVertexTriangleStream(five);  // one whole triangle, the tail dropped
    EXPECT_EQ(vh.currentVertCount(), 3);
    EXPECT_EQ(vh.currentIndexCount(), 3);
    vh = TwoQuads();
    EXPECT_EQ(vh.currentVertCount(), 8);
    EXPECT_EQ(vh.currentIndexCount(), 12);
}

}  // namespace
