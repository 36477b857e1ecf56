#pragma once
// Handle to an engine object: reads null once its target is destroyed.
//   Ref<GameObject> panel = GameObject::Create("Panel");
//   if (panel) panel->SetActive(false);   // false once destroyed
// Converts to T* for calls (never keep that pointer across a frame), compares with
// nullptr, raw pointers and other handles by target.
#include <cstddef>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : target_(p) {
        if (p) {
            const Object* o = static_cast<const Object*>(p);
            slot_ = o->slot_;
            generation_ = o->generation_;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The target is kept as taken: a live slot of the same generation still holds it, so the
    // hot path needs no downcast of the registry's pointer.
    [[gnu::always_inline]] T* Get() const {
        if (generation_ == 0) return nullptr;
        return detail::g_registry[slot_].generation == generation_ ? target_ : nullptr;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // The same target viewed as another type (null when it is not one).
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() {
        target_ = nullptr;
        slot_ = generation_ = 0;
    }

    // Identity of the target as it was taken (stable even after it is destroyed).
    uint64_t Key() const { return (uint64_t(slot_) << 32) | generation_; }

private:
    T* target_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
