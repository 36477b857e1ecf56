// The goal row on a small fixture: a level of one goal shows its widget at 1.5 times the size
// in the landscape layout, and only there; four goals fit the portrait row by shrinking it.
#include <gtest/gtest.h>

#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ui/Layout.h"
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
        // The goal row of the HUD's template: four goals are wider than it.
        parent->rectTransform()->SetSizeDelta({420, 100});
        parent->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 24;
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

// A fourth goal would run off the screen: the portrait row shrinks to its width, and a reset
// to fewer goals brings it back to its size.
TEST_F(HudLandscapeTest, FourGoalsShrinkThePortraitRowToItsWidth) {
    auto* four = Make<InGameUIOrientationPortrait>();
    four->Reset({{"N1", 10}, {"N2", 10}, {"N3", 10}, {"N4", 10}}, {100, 200, 300}, 4);
    engine::RectTransform* row = four->ObjCollectParent->rectTransform();
    const float needed = 4 * 104 + 3 * 24;
    EXPECT_FLOAT_EQ(row->localScale().x, 420.0f / needed);
    EXPECT_FLOAT_EQ(row->sizeDelta().x, needed) << "the widgets fill the row, centred in it";
    EXPECT_EQ(four->dicCollectObjs.size(), 4u);
    four->Reset({{"N1", 10}, {"N2", 10}, {"N3", 10}, {"N4", 10}}, {100, 200, 300}, 4);
    EXPECT_FLOAT_EQ(row->localScale().x, 420.0f / needed) << "a second reset fits the same";
    four->Reset({{"N1", 10}, {"N2", 10}, {"N3", 10}}, {100, 200, 300}, 4);
    EXPECT_FLOAT_EQ(row->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(row->sizeDelta().x, 420.0f);
}

}  // namespace
