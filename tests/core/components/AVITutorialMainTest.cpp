// The components that only screen templates carry: each is made from a template and does
// nothing of its own.
#include "core/components/AVITutorialMain.h"

#include "core/components/AVVideoTest.h"
#include "core/components/CameraDepthSetting.h"
#include "core/components/CheckPoolData.h"
#include "core/components/CroppedSprite.h"
#include "core/components/EffTranslate.h"
#include "core/components/NativeReviewRequest.h"
#include "engine/Transform.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

class AVITutorialMainTest : public ComponentTest {};

TEST_F(AVITutorialMainTest, PlaceholdersAreMadeFromTemplatesAndChangeNothing) {
    engine::GameObject* go = Build(R"({"name": "Tutorial", "components": [
        {"type": "AVITutorialMain"}, {"type": "AVVideoTest"}, {"type": "CheckPoolData"},
        {"type": "CroppedSprite"}, {"type": "CameraDepthSetting"},
        {"type": "SpriteRenderer", "sprite": "Effect/txt_great"},
        {"type": "EffTranslate", "textObject": ".", "cnSprite": "Effect/txt_great_cn"}]})");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(AVITutorialMain::Instance(), go->GetComponent<AVITutorialMain>());
    Frames(3);
    EXPECT_EQ(go->transform()->localPosition().x, 0.0f);
    // Not the Chinese channel: the text sprite stays.
    EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->sprite->name, "txt_great");
    NativeReviewRequest::RequestReview();
    EXPECT_TRUE(errors.empty());
}

}  // namespace
