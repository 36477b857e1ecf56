// The list of drawn renderers follows every switch on and off, deactivation, copy and
// destruction, however the pieces come and go.
#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "engine/Instantiate.h"
#include "engine/ui/SpriteRenderer.h"

using namespace engine;

namespace {

class RendererListTest : public UiTest {};

std::vector<Renderer*> Sorted(std::vector<Renderer*> v) {
    std::sort(v.begin(), v.end(), [](Renderer* a, Renderer* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return v;
}

TEST_F(RendererListTest, HoldsExactlyTheEnabledRenderersOnActiveObjectsInCreationOrder) {
    std::vector<GameObject*> pieces;
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 6; ++i) {
        pieces.push_back(GameObject::Create("Piece"));
        sprites.push_back(pieces.back()->AddComponent<SpriteRenderer>());
    }
    auto expect = [&](std::vector<Renderer*> want) {
        EXPECT_EQ(Renderer::allRenderers(), Sorted(want));
    };
    expect({sprites[0], sprites[1], sprites[2], sprites[3], sprites[4], sprites[5]});

    // Out of the middle, the end and the front, then back in, in another order.
    sprites[2]->SetEnabled(false);
    pieces[5]->SetActive(false);
    sprites[0]->SetEnabled(false);
    expect({sprites[1], sprites[3], sprites[4]});
    pieces[5]->SetActive(true);
    sprites[0]->SetEnabled(true);
    sprites[0]->SetEnabled(true);  // twice changes nothing
    expect({sprites[0], sprites[1], sprites[3], sprites[4], sprites[5]});

    // A copy is listed on its own; the original's leaving does not take it along.
    GameObject* copy = Instantiate(pieces[1]);
    auto* copied = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(copied, nullptr);
    pieces[1]->SetActive(false);
    expect({sprites[0], sprites[3], sprites[4], sprites[5], copied});

    // Destroyed ones leave, listed or not.
    Object::DestroyImmediate(pieces[4]);
    Object::DestroyImmediate(pieces[2]);
    Object::DestroyImmediate(copy);
    expect({sprites[0], sprites[3], sprites[5]});
    sprites[3]->SetEnabled(false);
    sprites[3]->SetEnabled(true);
    pieces[1]->SetActive(true);
    expect({sprites[0], sprites[1], sprites[3], sprites[5]});
}

}  // namespace
