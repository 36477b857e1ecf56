// The landscape layout on a small fixture: a level of one goal shows its widget at 1.5 times
// the size there, and only there.
#include <gtest/gtest.h>

#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "tests/ui/UiFixture.h"
#include "screens/hud/InGameUIOrientation.h"

namespace {

class HudLandscapeTest : public UiTest {
protected:
    template <class Layout>
    Layout* Make() {
        engine::GameObject* root = engine::GameObject::CreateUI("Layout", nullptr);
        Layout* layout = root->AddComponent<Layout>();
        engine::GameObject* parent = engine::GameObject::CreateUI("ObjCollectParent", root->transform());
        engine::GameObject* prefab =
            engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/HUD/CollectBlock"), parent->transform(), false);
        prefab->SetActive(false);
        layout->ObjCollectParent = parent;
        layout->PrefabCollect = prefab;
        Frame();  // the layout starts
        return layout;
    }
};

TEST_F(HudLandscapeTest, SingleGoalGrowsInTheLandscapeLayoutOnly) {
    auto* wide = Make<InGameUIOrientationLandscape>();
    EXPECT_EQ(wide->orientationType, OrientationType::Landscape);
    wide->Reset({{"N3", 10}}, {100, 200, 300}, 4);
    EXPECT_FLOAT_EQ(wide->ObjCollectParent->transform()->localScale().x, 1.5f);
    auto* two = Make<InGameUIOrientationLandscape>();
    two->Reset({{"N3", 10}, {"N4", 5}}, {100, 200, 300}, 4);
    EXPECT_FLOAT_EQ(two->ObjCollectParent->transform()->localScale().x, 1.0f);
    auto* tall = Make<InGameUIOrientationPortrait>();
    tall->Reset({{"N3", 10}}, {100, 200, 300}, 4);
    EXPECT_FLOAT_EQ(tall->ObjCollectParent->transform()->localScale().x, 1.0f);
    // Without cameras and anchors the board stands at the origin.
    EXPECT_FLOAT_EQ(wide->GetBoardPosition().x, 0);
    EXPECT_FLOAT_EQ(tall->GetBoardPosition().y, 0);
}

}  // namespace
