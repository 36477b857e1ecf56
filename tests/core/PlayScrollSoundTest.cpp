/*
 * Checks the routine behind the scroll sound: a drag starts a coroutine, the next drag replaces
 * it, and it keeps running after the view has stopped.
 */
#include "core/PlayScrollSound.h"

#include "engine/GameObject.h"
#include "tests/core/StoreFixture.h"

namespace {

class PlayScrollSoundTest : public StoreTest {};

TEST_F(PlayScrollSoundTest, EachDragRestartsTheOneTickRoutine) {
    engine::GameObject* go = engine::GameObject::CreateUI("Scroll");
    auto* view = go->AddComponent<engine::ScrollRect>();
    auto* sound = go->AddComponent<PlayScrollSound>();
    // A frame has to pass before the component holds its ScrollRect.
    Frame();
    EXPECT_EQ(sound->scrollRect.Get(), view);
    engine::PointerEventData e;
    sound->OnBeginDrag(e);
    // Kept because the next drag overwrites curCoroutine, and the old routine must be shown to
    // have ended.
    engine::Coroutine first = sound->curCoroutine;
    ASSERT_TRUE(first);
    view->SetVelocity({0, 250});
    Frame();
    sound->OnBeginDrag(e);
    EXPECT_FALSE(sound->IsCoroutineRunning(first));
    EXPECT_TRUE(sound->IsCoroutineRunning(sound->curCoroutine));
    // It keeps polling after the view has come to rest.
    view->SetVelocity({0, 0.9f});
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_TRUE(sound->IsCoroutineRunning(sound->curCoroutine));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
