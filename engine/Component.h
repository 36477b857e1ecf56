#pragma once
// Base of everything attached to a GameObject. Components are created only through
// GameObject::AddComponent<T>(args...) (or with the object, for its Transform) and are owned
// by their object; the object is already known inside the component's constructor.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Shortcuts to the same queries on gameObject().
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Clone hook of Instantiate: adds a copy of this component to `target` and returns it,
    // or returns nullptr when the type can't be copied this way (the default), in which case
    // the copy is built from the type's serialized field table. The copy is made by the
    // type's copy constructor: engine state (identity, hooks run, routines, invocations,
    // event handlers) is never copied, and Ref fields still name the source's targets until
    // the caller remaps them. Call it on a target object that is inactive, so that Awake of
    // the copies runs only once the whole tree is built. VEX_COMPONENT_CLONE(Type) declares
    // the override for a copyable type.
    virtual Component* CloneInto(GameObject& target) const;

protected:
    Component();
    Component(const Component& other);

private:
    friend class GameObject;
    friend struct detail::Kernel;

    GameObject* gameObject_ = nullptr;
    int componentIndex_ = -1;  // in the engine's creation-ordered list
};

}  // namespace engine

#define VEX_COMPONENT_CLONE(Type)                                                    \
    ::engine::Component* CloneInto(::engine::GameObject& target) const override {     \
        return target.AddComponent<Type>(*this);                                      \
    }

#include "engine/GameObject.h"
