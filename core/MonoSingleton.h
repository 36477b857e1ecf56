#pragma once
// Base of the scene-component managers. The instance is the component of type T that
// registered itself last (in Awake, its creation hook); when that one is gone, an active T
// found in the loaded scenes; failing that, a new T on a new hidden host object kept across
// scenes. A second T created later replaces the first as the instance (the first stays
// alive). Subclasses that override Awake call MonoSingleton<T>::Awake(). Main thread only.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    static inline engine::Ref<T> instance;

    // Never null.
    static T* Instance() {
        if (T* t = instance.Get()) return t;
        if (T* found = engine::Object::FindObjectOfType<T>()) {
            instance = found;
            return found;
        }
        engine::GameObject* host = engine::GameObject::Create("New Game Object");
        engine::Object::DontDestroyOnLoad(host);
        T* made = host->AddComponent<T>();
        instance = made;
        return made;
    }

protected:
    void Awake() override { instance = static_cast<T*>(this); }
};
