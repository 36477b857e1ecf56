/*
 * Builds a canvas tree from JSON, runs one frame and checks that the notch components leave the
 * layout as it stood on a screen without a notch. The components carry values that differ from the
 * layout's own, so a wrongly applied one would show.
 */
#include "ui/components/SupportNotchScreenCanvasScaler.h"

#include "core/components/AndroidRotationLockUtil.h"
#include "core/components/XPanelAdapter.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "tests/core/components/ComponentFixture.h"
#include "ui/components/SupportNotchScreenAnchoredPosition.h"

namespace {

class SupportNotchScreenCanvasScalerTest : public ComponentTest {};

TEST_F(SupportNotchScreenCanvasScalerTest, NotchComponentsRememberAndChangeNothingWithoutANotch) {
    // The scaler starts at 0.25 and the notch component asks for 1; the panel starts at y -40 and
    // its notch position is -90. Equal values would let the test pass even if they were applied.
    engine::GameObject* go = Build(R"({"name": "Canvas", "rect": {}, "components": [
        {"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.25},
        {"type": "SupportNotchScreenCanvasScaler", "matchWidthOrHeight": 1, "SupportOrientation": true}],
      "children": [{"name": "Top", "rect": {"anchoredPosition": [10, -40]}, "components": [
        {"type": "SupportNotchScreenAnchoredPosition", "yPosition": -90},
        {"type": "XPanelAdapter", "top": "Top"}]}]})");
    ASSERT_NE(go, nullptr);
    Frame();
    auto* scaler = go->GetComponent<SupportNotchScreenCanvasScaler>();
    // The remembered value is the CanvasScaler's 0.25, not the component's own 1.
    EXPECT_EQ(scaler->orgMathWidthOrHeight, 0.25f);
    EXPECT_EQ(go->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0.25f);
    EXPECT_FALSE(scaler->isNotchScreen);
    engine::GameObject* top = go->transform()->Find("Top")->gameObject();
    auto* panel = top->GetComponent<SupportNotchScreenAnchoredPosition>();
    EXPECT_EQ(panel->orgAnchoredPosition.y, -40.0f);
    EXPECT_EQ(top->rectTransform()->anchoredPosition().y, -40.0f);
    EXPECT_FALSE(panel->isNotchScreen);
    EXPECT_FALSE(panel->isPortraitView);
    EXPECT_FALSE(XPanelAdapter::IsiPhoneX());
    EXPECT_FALSE(AndroidRotationLockUtil::AllowAutorotation());
    // Building the tree and running the frame must log no error either.
    EXPECT_TRUE(errors.empty());
}

}  // namespace
