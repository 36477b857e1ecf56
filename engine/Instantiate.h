#pragma once
// Copies of screen templates and of live objects.
//
// Instantiate(template, parent, worldPositionStays) builds the template's tree (Template.h):
// objects, placements, components and their template values; references by path are bound
// once every object exists; then the root takes its active flag, so Awake and OnEnable run
// inside the call (parents before children) and Start runs in the next frame. With a parent
// the template's placement is local to it, or world when worldPositionStays. The copy goes
// to the parent's scene, else the active scene. A bad template gives one error line, builds
// nothing and returns null.
//
// Instantiate(original, parent, worldPositionStays) clones a live object tree: names, tags,
// layers, active flags, placements and every component, copied through the component's
// clone hook or its field table; references to objects inside the copied tree point to the
// copies, others stay. Without a parent the copy is a root at the original's world placement;
// with one it keeps the original's local placement under it, or its world placement when
// worldPositionStays. A component that can be copied neither way is left out with an error;
// a component constructor that throws (template or copy) gives one error line and no object.
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class Template;
class Transform;

GameObject* Instantiate(const Template& t, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const std::shared_ptr<const Template>& t, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// Clones the component's object; returns the copy's counterpart of the component.
Component* InstantiateComponent(const Component* original, Transform* parent = nullptr,
                                bool worldPositionStays = false);
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return dynamic_cast<T*>(InstantiateComponent(original, parent, worldPositionStays));
}

// Builds the root objects of a scene file into `scene` (all or nothing). The roots are put
// into `roots` when given. Awake runs for the active ones as each root is activated.
bool InstantiateScene(const Template& sceneFile, Scene* scene,
                      std::vector<GameObject*>* roots = nullptr);

}  // namespace engine
