// The UI components are registered from several files: every one must still be known to
// screen templates by its class name, once the UI runtime is in use.
#include <gtest/gtest.h>

#include <string>

#include "engine/TypeRegistry.h"
#include "engine/ui/UiRuntime.h"

namespace {

const char* const kUiComponentNames[] = {
    "Camera", "Canvas", "CanvasScaler", "CanvasGroup", "EventSystem",
    "Image", "RawImage", "Text", "Mask", "RectMask2D", "Shadow", "Outline", "Gradient",
    "Selectable", "Button", "Toggle", "ToggleGroup", "Slider",
    "InputField", "Dropdown", "ScrollRect", "Scrollbar", "LoopVerticalScrollRect",
    "LayoutElement", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup",
    "ContentSizeFitter",
    "SpriteRenderer", "Animator", "ParticleSystem", "ParticleSystemRenderer", "LineRenderer",
    "TrailRenderer", "BoxCollider2D", "CircleCollider2D", "Rigidbody2D", "BoxCollider",
};

}  // namespace

TEST(UiRegistrationTest, EveryUiComponentIsKnownToTemplatesByItsName) {
    engine::detail::EnsureUiRuntime();
    for (const char* name : kUiComponentNames) {
        SCOPED_TRACE(name);
        const engine::TypeInfo* info = engine::TypeRegistry::Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, name);
        EXPECT_TRUE(info->create);
    }
}
