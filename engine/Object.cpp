/*
 * Gives an object its identity: a registry slot, the slot's generation and an instance id, taken
 * in the constructor. ReleaseHandle gives the slot back for reuse, so a slot number means
 * something just together with its generation. Destruction requests pass on to the kernel.
 */
#include "engine/Object.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"
#include "engine/TreeEpoch.h"

namespace engine {
namespace {
int g_nextInstanceId = 0;
}

Object::Object() {
    uint32_t slot;
    if (!detail::g_freeSlots.empty()) {
        slot = detail::g_freeSlots.back();
        detail::g_freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(detail::g_registry.size());
        detail::g_registry.push_back({});
    }
    detail::RegistrySlot& s = detail::g_registry[slot];
    s.object = this;
    slot_ = slot;
    generation_ = s.generation;
    instanceId_ = ++g_nextInstanceId;
}

// A copy is a new object with its own slot and id; nothing is taken from the source.
Object::Object(const Object&) : Object() {}

Object::~Object() {
    if (generation_ != 0) ReleaseHandle();
}

uint64_t detail::g_treeEpoch = 1;

void Object::ReleaseHandle() {
    if (generation_ == 0) return;
    detail::TreeChanged();
    detail::RegistrySlot& s = detail::g_registry[slot_];
    s.object = nullptr;
    // Zero marks a handle already released, so a counter that wraps skips to 1.
    if (++s.generation == 0) s.generation = 1;
    detail::g_freeSlots.push_back(slot_);
    generation_ = 0;
}

void Object::Destroy(Object* obj) { detail::Kernel::RequestDestroy(obj, 0.0); }

void Object::Destroy(Object* obj, float seconds) {
    detail::Kernel::RequestDestroy(obj, seconds);
}

void Object::DestroyImmediate(Object* obj) { detail::Kernel::DestroyNow(obj); }

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        Engine::DontDestroyOnLoad(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        Engine::DontDestroyOnLoad(c->gameObject());
    }
}

}  // namespace engine
