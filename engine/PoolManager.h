#pragma once
// Named object pools ("Blocks", "GameEffect", "GamePlaying", ...). A pool is an ObjectPool
// component: its object is the pool's root, where despawned instances wait, inactive. It
// holds templates by name (a screen template, named by its root, or a live object used as
// one) and hands out instances of them:
//
// - Spawn(pool, name, position, rotation, parent) takes a waiting instance of that template
//   (or makes a new one), puts it under `parent` (the pool's root when null) at the world
//   position and rotation, activates it and then runs OnSpawned of every Poolable component
//   in its tree. An unknown pool or template name logs an error and returns null.
// - Despawn(obj) deactivates it (its OnDisable hooks run), moves it under the pool's root
//   (keeping its local scale) and then runs OnDespawned of every Poolable in its tree, so a
//   hook sees the object as it will wait in the pool. Despawn(obj, seconds) does so after that much scaled time counted from the call; a
//   delayed despawn is dropped when the instance is despawned before it falls due. Despawning
//   an instance twice logs an error; despawning an object of no pool logs an error and
//   destroys it.
// - A pooled instance that was destroyed (for instance with its parent) leaves the pool and
//   is never handed out again; a destroyed pool object takes its pool with it.
// A pool registers under its poolName (the object's name when empty) when it wakes; a second
// pool of a taken name logs an error and stays unregistered.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Template;
class Transform;

// Hooks of pooled objects: a component implements the ones it needs.
class Poolable {
public:
    virtual ~Poolable() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};

class ObjectPool : public Behaviour {
public:
    // Set in a template: the pool's name and its templates.
    std::string poolName;
    std::vector<std::shared_ptr<const Template>> templates;
    std::vector<Ref<GameObject>> templateObjects;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("poolName", &ObjectPool::poolName);
        f.Field("templates", &ObjectPool::templates);
        f.Field("templateObjects", &ObjectPool::templateObjects);
    }

    const std::string& PoolName() const { return registeredName_; }
    bool isRegistered() const { return registered_; }

    // A template under `name` (default: the template's root name or the object's name).
    // Refused with an error line when the name is taken.
    bool AddTemplate(std::shared_ptr<const Template> t, std::string name = {});
    bool AddTemplate(GameObject* original, std::string name = {});
    bool HasTemplate(std::string_view name) const;
    // Makes an existing object an instance of the pool under `name`, spawned or waiting.
    bool AddInstance(GameObject* obj, std::string name, bool spawned);

    GameObject* Spawn(std::string_view name, const Vector3& position = {},
                      const Vector3& rotation = {}, Transform* parent = nullptr);
    bool Despawn(GameObject* obj);
    bool Despawn(GameObject* obj, float seconds);
    void DespawnAll();
    bool IsSpawned(const GameObject* obj) const;
    bool Contains(const GameObject* obj) const;
    // Live instances of one template (all when the name is empty).
    int SpawnedCount(std::string_view name = {}) const;
    int WaitingCount(std::string_view name = {}) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<const Template> source;
        Ref<GameObject> original;
        std::vector<int> waiting;  // instance ids, last one handed out first
    };
    struct Instance {
        Ref<GameObject> obj;
        size_t entry = 0;
        bool spawned = false;
        uint32_t serial = 0;  // bumped by every spawn and despawn
    };

    Entry* FindEntry(std::string_view name);
    const Entry* FindEntry(std::string_view name) const;
    void RunHooks(GameObject* obj, bool spawned);
    void Sweep();
    int Count(std::string_view name, bool spawned) const;

    std::vector<Entry> entries_;
    std::unordered_map<int, Instance> instances_;
    size_t sweptSize_ = 0;  // instances_ after the last sweep
    std::string registeredName_;
    bool registered_ = false;
};

class PoolManager {
public:
    // A new active object named `name` with an ObjectPool, registered under that name.
    static ObjectPool* CreatePool(std::string name, Transform* parent = nullptr);
    static ObjectPool* GetPool(std::string_view name);
    static bool HasPool(std::string_view name);
    static int PoolCount();

    static GameObject* Spawn(std::string_view pool, std::string_view name,
                             const Vector3& position = {}, const Vector3& rotation = {},
                             Transform* parent = nullptr);
    static bool Despawn(GameObject* obj);
    static bool Despawn(GameObject* obj, float seconds);
    static void DespawnAll(std::string_view pool);
    static bool IsSpawned(const GameObject* obj);
    // The pool an object belongs to, or null.
    static ObjectPool* PoolOf(const GameObject* obj);

private:
    friend class ObjectPool;
    static bool Register(ObjectPool* pool, const std::string& name);
    static void Unregister(ObjectPool* pool);
};

}  // namespace engine
