#pragma once
// Base of every engine object (game objects and components). The engine owns all objects;
// code keeps them through `Ref<T>` handles, which read null once the target is destroyed.
//
// Handles are slot/generation pairs into one registry: destroying an object bumps its
// slot's generation, so a stale handle can never reach freed memory. The memory of a
// destroyed object itself is released at the end of the frame, so a handler that destroys
// its own object (even with DestroyImmediate) may go on using `this` in the same call.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;
class GameObject;
class Component;
template <class T>
class Ref;

namespace detail {
struct RegistrySlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
inline std::vector<RegistrySlot> g_registry;
inline std::vector<uint32_t> g_freeSlots;
struct Kernel;
struct Scheduler;
}  // namespace detail

class Object {
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // Unique and increasing: a later object has a larger id (the engine's creation order).
    int GetInstanceID() const { return instanceId_; }
    // True until the object has been destroyed (its handles then read null).
    bool IsAlive() const { return generation_ != 0; }

    // Deferred to the end of this frame (step 10), or until `seconds` of scaled time passed.
    static void Destroy(Object* obj);
    static void Destroy(Object* obj, float seconds);
    // At once: OnDisable/OnDestroy run inside this call.
    static void DestroyImmediate(Object* obj);
    // Moves the object's root into the kept-across-scenes set.
    static void DontDestroyOnLoad(Object* obj);

    // Components of type T on active objects (or all with includeInactive), creation order.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();
    // True while OnDisable/OnDestroy of its destruction run.
    bool isBeingDestroyed() const { return tearingDown_; }
    // A copy is a new object with an identity of its own.
    Object(const Object&);

private:
    friend struct detail::Kernel;
    friend struct detail::Scheduler;
    template <class T>
    friend class Ref;

    void ReleaseHandle();

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int instanceId_ = 0;
    bool destroyQueued_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
