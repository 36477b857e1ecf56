/*
 * Pairs each fireworks run with one count: StartEffect raises it and switches the object on, the
 * coroutine waits, destroys what it built and calls EndEffect, which switches the object off when
 * the last run ends.
 */
#include "ui/UIOverlayEffectManager.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"

void UIOverlayEffectManager::Start() {
    // An effect asked for before the first frame keeps playing.
    if (showObjCount == 0) Reset();
}

void UIOverlayEffectManager::Reset() {
    StopAllCoroutines();
    showObjCount = 0;
    gameObject()->SetActive(false);
}

void UIOverlayEffectManager::StartEffect() {
    ++showObjCount;
    gameObject()->SetActive(true);
}

void UIOverlayEffectManager::EndEffect() {
    // The count is tested before it drops, so 1 means the last effect: going from 2 to 1 leaves
    // the object on. At 0 an extra call lowers nothing.
    if (showObjCount == 1) gameObject()->SetActive(false);
    if (showObjCount > 0) --showObjCount;
}

void UIOverlayEffectManager::ShowEffectRibbonFireworks() {
    StartEffect();
    StartCoroutine([this] { return RibbonFireworks(); });
}

engine::Routine UIOverlayEffectManager::RibbonFireworks() {
    engine::Ref<engine::GameObject> effect;
    engine::Transform* parent = posParent.Get() ? posParent.Get() : transform();
    if (PrefabEffectRibbonFireworks) {
        if (engine::GameObject* go = engine::Instantiate(PrefabEffectRibbonFireworks, parent, false)) {
            go->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
            effect = go;
        }
    }
    co_await engine::WaitSeconds{3.2f};
    if (engine::GameObject* go = effect.Get()) engine::Object::Destroy(go);
    EndEffect();
}

VEX_REGISTER_COMPONENT(UIOverlayEffectManager);
