#include "core/Utils.h"
#include "engine/Transform.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"

namespace {

bool Present(engine::GameObject* obj) { return obj && obj->IsAlive(); }

}  // namespace

void Utils::EnableAllSpriteRenderer(engine::GameObject* obj) {
    if (!Present(obj)) return;
    for (engine::SpriteRenderer* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(true);
}

void Utils::DisableAllSpriteRenderer(engine::GameObject* obj) {
    if (!Present(obj)) return;
    for (engine::SpriteRenderer* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(false)) r->SetEnabled(false);
}

void Utils::SetLayers(engine::GameObject* obj, int layer) {
    if (!Present(obj)) return;
    for (engine::Transform* t : obj->GetComponentsInChildren<engine::Transform>(false)) t->gameObject()->SetLayer(layer);
}

void Utils::PlayChildrenParticleSystem(engine::GameObject* obj) {
    if (!Present(obj)) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(false)) p->Play();
}

void Utils::RestartChildrenParticleSystem(engine::GameObject* obj) {
    if (!Present(obj)) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        p->Clear();
        p->Simulate(0.0f, true, true);
        p->Play();
    }
}

bool Utils::IsUGUIHit(engine::Vector2 screenPosition) {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return false;
    hitRayCastResult = engine::EventSystem::RaycastScreen(screenPosition);
    bool hit = hitRayCastResult.size() > 1;
    hitRayCastResult.clear();
    return hit;
}
