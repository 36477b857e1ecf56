#pragma once
// A named object in a scene: active flag, tag, layer, one Transform (a RectTransform for UI
// objects, chosen at creation) and its components. Created with GameObject::Create; owned
// by the engine; keep it through Ref<GameObject>.
//
// A new object is a root of the active scene, or a child of `parent` (placed at the
// parent's origin) and then belongs to the parent's scene. SetActive(true) runs Awake and
// OnEnable of every component that becomes active (parent before children); SetActive(false)
// runs OnDisable and stops the routines of every behaviour that becomes inactive.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/TypeCast.h"

namespace engine {

class Transform;
class RectTransform;
class Scene;
class Behaviour;

namespace detail {
// Tells a new behaviour which frame hooks its type leaves empty (Behaviour.h).
template <class T>
void NoteBehaviourHooks(T* behaviour);
// Which object the next Component constructor belongs to (set by AddComponent).
inline GameObject* g_constructingFor = nullptr;
struct ConstructionScope {
    GameObject* saved;
    explicit ConstructionScope(GameObject* go) : saved(g_constructingFor) { g_constructingFor = go; }
    ~ConstructionScope() { g_constructingFor = saved; }
};
// Visits components depth-first in document order (the object first); stops when `fn`
// returns true. `parents` walks the object and its ancestors instead.
using ComponentVisitor = bool (*)(Component*, void*);
void VisitComponents(const GameObject* go, bool includeInactive, bool parents,
                     ComponentVisitor fn, void* ctx);
// Every live component in creation order (null entries are destroyed ones).
const std::vector<Component*>& AllComponents();
// One address per queried type: the key of an object's remembered GetComponent answers.
template <class T>
inline char g_componentQueryKey = 0;
}  // namespace detail

class GameObject final : public Object {
public:
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    static GameObject* Create(std::string name, GameObject& parent);
    // An object with a RectTransform.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);
    static GameObject* CreateUI(std::string name, GameObject& parent);

    // First active object with this name (creation order), or by path from a root
    // ("Canvas/Panel/Button", a leading "/" allowed). Null when none.
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    // The transform as a RectTransform; null for plain objects.
    RectTransform* rectTransform() const;
    Scene* scene() const { return scene_; }

    // Components in attach order, the transform first. Entries may be null for components
    // destroyed in this frame.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        static_assert(!std::is_base_of_v<Transform, T>, "the transform is chosen at creation");
        if (!CanAddComponent()) return nullptr;
        std::unique_ptr<T> c;
        {
            detail::ConstructionScope scope(this);
            c = std::make_unique<T>(std::forward<Args>(args)...);
        }
        T* raw = c.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) detail::NoteBehaviourHooks(raw);
        Attach(std::move(c));
        return raw;
    }

    // Bits a layer above keeps about the kinds of this object's components (the UI keeps
    // which widgets are here): known until a component is added. A removed component may
    // still count, so the bits are a superset of what is here.
    bool componentKindsKnown() const { return kindsKnown_; }
    uint32_t componentKinds() const { return kinds_; }
    void SetComponentKinds(uint32_t kinds) const {
        kinds_ = kinds;
        kindsKnown_ = true;
    }

    // The answer per type is remembered (misses too) until a component is added to or
    // removed from this object: the game asks the same few objects for the same few types
    // every frame, and a cast per component was the cost.
    template <class T>
    T* GetComponent() const {
        const void* key = &detail::g_componentQueryKey<std::remove_cv_t<T>>;
        for (const QueryAnswer& a : queryAnswers_)
            if (a.key == key) return static_cast<T*>(a.found);
        T* found = nullptr;
        for (const auto& c : components_) {
            if (!c) continue;
            if ((found = detail::CachedCast<T>(c.get()))) break;
        }
        queryAnswers_.push_back({key, const_cast<std::remove_cv_t<T>*>(found)});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (!c) continue;
            if (T* t = detail::CachedCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Self first, then children depth-first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        detail::VisitComponents(this, includeInactive, false, &FindFirst<T>, &found);
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        detail::VisitComponents(this, includeInactive, false, &CollectAll<T>, &out);
        return out;
    }
    // Self first, then the ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        T* found = nullptr;
        detail::VisitComponents(this, includeInactive, true, &FindFirst<T>, &found);
        return found;
    }

private:
    friend struct detail::Kernel;
    friend class Transform;

    explicit GameObject(std::string name);
    bool CanAddComponent() const;
    void Attach(std::unique_ptr<Component> c);

    template <class T>
    static bool FindFirst(Component* c, void* ctx) {
        if (T* t = detail::CachedCast<T>(c)) {
            *static_cast<T**>(ctx) = t;
            return true;
        }
        return false;
    }
    template <class T>
    static bool CollectAll(Component* c, void* ctx) {
        if (T* t = detail::CachedCast<T>(c)) static_cast<std::vector<T*>*>(ctx)->push_back(t);
        return false;
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool hasHoles_ = false;  // destroyed components left null entries
    mutable bool kindsKnown_ = false;
    mutable uint32_t kinds_ = 0;
    Transform* transform_ = nullptr;
    struct QueryAnswer {
        const void* key;
        void* found;  // the T* of the query's type, or null
    };
    // Cleared whenever components_ changes; declared first so that it outlives the
    // components' destructors.
    mutable std::vector<QueryAnswer> queryAnswers_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    int objectIndex_ = -1;  // in the engine's creation-ordered list
};

// ---- Component shortcuts ----
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive)
                       : std::vector<T*>{};
}
inline Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

// ---- scene-wide queries ----
template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    for (Component* c : detail::AllComponents()) {
        if (!c || !c->IsAlive()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (T* t = detail::CachedCast<T>(c)) return t;
    }
    return nullptr;
}
template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : detail::AllComponents()) {
        if (!c || !c->IsAlive()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (T* t = detail::CachedCast<T>(c)) out.push_back(t);
    }
    return out;
}

}  // namespace engine

#include "engine/Transform.h"
