/*
 * Hands out instances of named templates and takes them back, so that repeated spawns reuse
 * objects instead of building new ones. PoolManager's Spawn and Despawn find the pool, by name or
 * by asking the registered pools who holds the object, and pass the work to that ObjectPool. A
 * pool's records, keyed by instance id, decide what is spawned; the waiting lists only hold ids to
 * try, checked against the records when popped. Hooks run inside Spawn and Despawn and may call
 * back into the pool, so records are updated before the hooks run and not relied on afterwards
 * without a new lookup.
 */
#include "engine/PoolManager.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/LentList.h"
#include "engine/Log.h"
#include "engine/RecentCast.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TypeCast.h"
#include "engine/TypeRegistry.h"

namespace engine {

VEX_REGISTER_COMPONENT(ObjectPool);

namespace {

// Holds handles, not pointers: the registry keeps no pool alive, and the entry of a destroyed pool
// reads null until it is removed. std::less<> lets find take a string_view without building a
// string.
struct PoolRegistry {
    std::map<std::string, Ref<ObjectPool>, std::less<>> pools;
};

// A local static is built on first use, so this works whatever the order in which globals are
// initialised.
PoolRegistry& Registry() {
    static PoolRegistry r;
    return r;
}

std::string NameOf(const GameObject* obj) { return obj ? "'" + obj->name() + "'" : "null"; }

}  // namespace

// ---- ObjectPool ---------------------------------------------------------------------------

void ObjectPool::Awake() {
    // Empty slots are skipped. Templates are in place before the pool registers, so whoever finds
    // it by name can spawn from it. When two different templates share a name, the first keeps it.
    for (auto& t : templates) {
        if (t) AddTemplate(t);
    }
    for (auto& o : templateObjects) {
        if (o) AddTemplate(o.Get());
    }
    // Kept even if Register refuses the name, since Spawn and Despawn print it in their errors;
    // registered_ alone tells whether the pool holds the name.
    registeredName_ = poolName.empty() ? gameObject()->name() : poolName;
    registered_ = PoolManager::Register(this, registeredName_);
}

void ObjectPool::OnDestroy() {
    if (registered_) PoolManager::Unregister(this);
    registered_ = false;
}

// Linear search by exact name. The pointer is good only until the next push_back on entries_;
// entries are never removed, so an index stays valid for the pool's life.
ObjectPool::Entry* ObjectPool::FindEntry(std::string_view name) {
    for (auto& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const ObjectPool::Entry* ObjectPool::FindEntry(std::string_view name) const {
    for (auto& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

bool ObjectPool::AddTemplate(std::shared_ptr<const Template> t, std::string name) {
    if (!t || t->isScene() || t->roots().empty()) {
        Log::Error("ObjectPool " + NameOf(gameObject()) + ": AddTemplate needs a template");
        return false;
    }
    if (name.empty()) name = t->root().name;
    if (Entry* e = FindEntry(name)) {
        // Sameness is pointer identity: another Template object with equal content is refused
        // under this name.
        if (e->source == t) return true;  // the same template again
        Log::Error("ObjectPool " + NameOf(gameObject()) + ": template name \"" + name +
                   "\" is already taken");
        return false;
    }
    entries_.push_back(Entry{std::move(name), std::move(t), {}, {}});
    return true;
}

// Uses a live object as the template, held by handle only. If it is destroyed its name stays
// taken, and Spawn can then serve nothing but instances already waiting.
bool ObjectPool::AddTemplate(GameObject* original, std::string name) {
    if (!original || !original->IsAlive()) {
        Log::Error("ObjectPool " + NameOf(gameObject()) + ": AddTemplate needs a live object");
        return false;
    }
    if (name.empty()) name = original->name();
    if (Entry* e = FindEntry(name)) {
        if (e->original.Get() == original) return true;
        Log::Error("ObjectPool " + NameOf(gameObject()) + ": template name \"" + name +
                   "\" is already taken");
        return false;
    }
    entries_.push_back(Entry{std::move(name), nullptr, Ref<GameObject>(original), {}});
    return true;
}

bool ObjectPool::HasTemplate(std::string_view name) const { return FindEntry(name) != nullptr; }

bool ObjectPool::AddInstance(GameObject* obj, std::string name, bool spawned) {
    if (!obj || !obj->IsAlive() || name.empty()) {
        Log::Error("ObjectPool " + NameOf(gameObject()) + ": AddInstance needs a live object and a name");
        return false;
    }
    // PoolOf asks registered pools only; Contains covers this pool when it is unregistered. An
    // object in two pools would have two records that could disagree on whether it is spawned.
    if (PoolManager::PoolOf(obj) || Contains(obj)) {
        Log::Error("ObjectPool " + NameOf(gameObject()) + ": " + NameOf(obj) +
                   " is already in a pool");
        return false;
    }
    Entry* e = FindEntry(name);
    if (!e) {
        // An unknown name gets an entry with no template behind it: Spawn can reuse its waiting
        // instances but fails when none is left, and AddTemplate finds the name taken.
        entries_.push_back(Entry{name, nullptr, {}, {}});
        e = &entries_.back();
    }
    Instance inst;
    inst.obj = obj;
    // Stored as an index because a later push_back may move the entries.
    inst.entry = static_cast<size_t>(e - entries_.data());
    inst.spawned = spawned;
    int id = obj->GetInstanceID();
    instances_[id] = inst;
    // A waiting object is put away as Despawn would leave it, but OnDespawned is not run; a
    // spawned one stays where it is.
    if (!spawned) {
        obj->SetActive(false);
        obj->transform()->SetParent(transform(), false);
        e->waiting.push_back(id);
    }
    return true;
}

// Collects the hooks first and calls them afterwards, since a hook may change the very tree being
// visited. Stops early once the object itself is destroyed.
void ObjectPool::RunHooks(GameObject* obj, bool spawned) {
    // Every spawn and despawn visits the whole piece: the cross-cast to the hook interface is
    // remembered per component type. The list is lent (a hook that spawns or despawns in turn
    // gets one of its own).
    using Found = std::pair<Poolable*, Component*>;
    detail::LentList<Found, struct PoolHookSite> lent;
    std::vector<Found>& found = *lent;
    detail::VisitComponents(obj, true, false, [](Component* c, void* ctx) {
        if (auto* p = detail::RecentCast<Poolable>(c)) static_cast<std::vector<Found>*>(ctx)->emplace_back(p, c);
        return false;
    }, &found);
    for (const auto& [p, owner] : found) {
        // An earlier hook may have destroyed this component. The raw pointer can still be read
        // because a destroyed object keeps its memory until the end of the frame.
        if (!owner->IsAlive()) continue;
        // A hook's exception is logged and the next hook still runs; if it escaped, Despawn would
        // end before the instance joined its waiting list.
        try {
            if (spawned) p->OnSpawned();
            else p->OnDespawned();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + (spawned ? "OnSpawned" : "OnDespawned") +
                       " of " + NameOf(obj) + ": " + e.what());
        }
        if (!obj->IsAlive()) return;
    }
}

void ObjectPool::Sweep() {
    // Ids are never given twice, so an entry of a destroyed instance answers nothing and
    // only takes room: swept once the list has doubled since the last sweep, not on every
    // new instance.
    if (instances_.size() < 2 * sweptSize_ + 16) return;
    for (auto it = instances_.begin(); it != instances_.end();) {
        if (!it->second.obj) {
            it = instances_.erase(it);
        } else {
            ++it;
        }
    }
    // Sets the next threshold: the first sweep comes at 16 records, and if 10 survive it the next
    // comes at 2 * 10 + 16 = 36.
    sweptSize_ = instances_.size();
}

// Reuse and build both end with an inactive object in go and its record in inst, so the steps
// after them treat the two alike.
GameObject* ObjectPool::Spawn(std::string_view name, const Vector3& position,
                              const Vector3& rotation, Transform* parent) {
    Entry* e = FindEntry(name);
    if (!e) {
        Log::Error("Spawn: pool \"" + registeredName_ + "\" has no template \"" +
                   std::string(name) + "\"");
        return nullptr;
    }
    // Kept because e would dangle if a template were added while a new instance is being built.
    size_t entryIndex = static_cast<size_t>(e - entries_.data());
    GameObject* go = nullptr;
    Instance* inst = nullptr;
    // Ids can outlive their object or record, so unusable ones are thrown away until a good one
    // turns up. With [3, 7, 9] and 9 destroyed, 9 is popped and its record erased, then 7 is
    // handed out and [3] remains.
    while (!e->waiting.empty()) {
        int id = e->waiting.back();
        e->waiting.pop_back();
        auto it = instances_.find(id);
        if (it == instances_.end()) continue;
        if (!it->second.obj || it->second.spawned) {
            if (!it->second.obj) instances_.erase(it);
            continue;
        }
        go = it->second.obj.Get();
        inst = &it->second;
        break;
    }
    if (!go) {
        // A record is about to be added, so dead ones are cleared here; inst is still null, so the
        // erasing cannot invalidate it.
        Sweep();
        if (!e->source && !e->original) {
            Log::Error("Spawn: template \"" + e->name + "\" of pool \"" + registeredName_ +
                       "\" is gone");
            return nullptr;
        }
        // Built under an inactive holder, so that a new instance wakes placed and known to
        // the pool, as a reused one does.
        GameObject* holder = GameObject::Create("PoolSpawn", transform());
        holder->SetActive(false);
        go = e->source ? Instantiate(*e->source, holder->transform())
                       : Instantiate(e->original.Get(), holder->transform());
        if (go && go->IsAlive()) {
            // Switched off itself before it leaves the inactive holder; under an active pool it
            // would otherwise wake here, before it is placed and recorded.
            go->SetActive(false);
            go->transform()->SetParent(transform(), false);
        }
        // Must follow the move, since destroying the holder takes its children along.
        Object::DestroyImmediate(holder);
        if (!go || !go->IsAlive()) return nullptr;  // the reason is logged
        e = &entries_[entryIndex];
        Instance fresh;
        fresh.obj = go;
        fresh.entry = entryIndex;
        // References into an unordered_map survive rehashing, so inst stays valid when other
        // records are inserted; only erasing this record would end it.
        inst = &(instances_[go->GetInstanceID()] = fresh);
    }
    Transform* t = go->transform();
    // A null or destroyed parent falls back to the pool's root. Re-parenting comes first because
    // position and rotation are world values that must hold under the final parent.
    Transform* target = parent && parent->IsAlive() ? parent : transform();
    if (t->parent() != target) t->SetParent(target, false);
    t->SetPosition(position);
    t->SetEulerAngles(rotation);
    // Marked before activation, so that code woken by it already finds the object spawned and may
    // despawn it. The new serial voids delayed despawns left from an earlier use.
    inst->spawned = true;
    ++inst->serial;
    go->SetActive(true);
    RunHooks(go, true);
    // A hook that destroys the object turns the result into null; one that merely despawns it does
    // not.
    return go->IsAlive() ? go : nullptr;
}

bool ObjectPool::Despawn(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return false;
    auto it = instances_.find(obj->GetInstanceID());
    if (it == instances_.end() || it->second.obj.Get() != obj) {
        Log::Error("Despawn: " + NameOf(obj) + " is not an instance of pool \"" +
                   registeredName_ + "\"");
        return false;
    }
    Instance& inst = it->second;
    if (!inst.spawned) {
        Log::Error("Despawn: " + NameOf(obj) + " is already despawned");
        return false;
    }
    // Changed before SetActive, so that OnDisable code despawning the object again gets the error
    // instead of a second pass, and pending delayed despawns stop matching.
    inst.spawned = false;
    ++inst.serial;
    // Copied out because hooks may rehash the map or erase the record, which would invalidate the
    // iterator; the record is looked up by id again below.
    int id = it->first;
    size_t entry = inst.entry;
    obj->SetActive(false);
    if (obj->transform()->parent() != transform()) obj->transform()->SetParent(transform(), false);
    // It joins the waiting list only after its hooks, so that a hook spawning the same
    // template gets another instance; a hook may also have spawned this one again.
    RunHooks(obj, false);
    if (!obj->IsAlive()) return true;
    auto again = instances_.find(id);
    if (again != instances_.end() && !again->second.spawned) entries_[entry].waiting.push_back(id);
    return true;
}

// The serial ties the timer to one use of the instance. Set at serial 1, it finds 3 after an early
// despawn (2) and a new spawn (3), and so leaves the second use alone. A delay of zero or less
// acts at once.
bool ObjectPool::Despawn(GameObject* obj, float seconds) {
    if (seconds <= 0.0f) return Despawn(obj);
    if (!obj || !obj->IsAlive()) return false;
    auto it = instances_.find(obj->GetInstanceID());
    if (it == instances_.end() || !it->second.spawned) {
        Log::Error("Despawn: " + NameOf(obj) + " is not a spawned instance of pool \"" +
                   registeredName_ + "\"");
        return false;
    }
    int id = it->first;
    uint32_t serial = it->second.serial;
    Ref<GameObject> target(obj);
    Invoke("Despawn", seconds, [this, id, serial, target] {
        auto found = instances_.find(id);
        if (found == instances_.end() || !found->second.spawned || found->second.serial != serial) {
            return;  // despawned (and maybe spawned again) since
        }
        if (GameObject* go = target.Get()) Despawn(go);
    });
    return true;
}

void ObjectPool::DespawnAll() {
    // Hooks run by Despawn may insert into or erase from instances_, so the loop works on a
    // snapshot of handles.
    std::vector<Ref<GameObject>> spawned;
    for (auto& [id, inst] : instances_) {
        if (inst.spawned && inst.obj) spawned.push_back(inst.obj);
    }
    // Oldest first, so the order does not depend on the hash map.
    std::sort(spawned.begin(), spawned.end(), [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (auto& r : spawned) {
        // A hook of an earlier instance may have destroyed or despawned this one; despawning it
        // again would log an error.
        if (GameObject* go = r.Get(); go && IsSpawned(go)) Despawn(go);
    }
    Sweep();
}

bool ObjectPool::IsSpawned(const GameObject* obj) const {
    if (!obj || !obj->IsAlive()) return false;
    auto it = instances_.find(obj->GetInstanceID());
    return it != instances_.end() && it->second.spawned && it->second.obj.Get() == obj;
}

bool ObjectPool::Contains(const GameObject* obj) const {
    if (!obj || !obj->IsAlive()) return false;
    auto it = instances_.find(obj->GetInstanceID());
    return it != instances_.end() && it->second.obj.Get() == obj;
}

// Goes by the records, not the waiting lists, so an instance whose OnDespawned is still running
// counts as waiting. Destroyed instances not yet swept are skipped.
int ObjectPool::Count(std::string_view name, bool spawned) const {
    int n = 0;
    for (auto& [id, inst] : instances_) {
        if (!inst.obj || inst.spawned != spawned) continue;
        if (!name.empty() && entries_[inst.entry].name != name) continue;
        ++n;
    }
    return n;
}

int ObjectPool::SpawnedCount(std::string_view name) const { return Count(name, true); }
int ObjectPool::WaitingCount(std::string_view name) const { return Count(name, false); }

// ---- PoolManager --------------------------------------------------------------------------

bool PoolManager::Register(ObjectPool* pool, const std::string& name) {
    // A name whose pool was destroyed is free again: its null handle is overwritten. Registering
    // the same pool again under its name succeeds.
    auto& r = Registry();
    auto it = r.pools.find(name);
    if (it != r.pools.end() && it->second && it->second.Get() != pool) {
        Log::Error("PoolManager: a pool named \"" + name + "\" exists already");
        return false;
    }
    r.pools[name] = pool;
    return true;
}

// Matches by pool, not by name, and drops the entries of destroyed pools on the way.
void PoolManager::Unregister(ObjectPool* pool) {
    auto& r = Registry();
    for (auto it = r.pools.begin(); it != r.pools.end();) {
        if (!it->second || it->second.Get() == pool) {
            it = r.pools.erase(it);
        } else {
            ++it;
        }
    }
}

ObjectPool* PoolManager::CreatePool(std::string name, Transform* parent) {
    if (name.empty()) {
        Log::Error("PoolManager: a pool needs a name");
        return nullptr;
    }
    if (GetPool(name)) {
        Log::Error("PoolManager: a pool named \"" + name + "\" exists already");
        return nullptr;
    }
    GameObject* go = GameObject::Create(name, parent);
    // On an active object the pool wakes here, and Awake registers it under the object's name
    // because poolName is empty. Under an inactive parent that has not happened, so the caller
    // gets a pool that GetPool cannot find.
    auto* pool = go->AddComponent<ObjectPool>();
    if (pool && !pool->isRegistered()) {
        Log::Error("PoolManager: pool \"" + name + "\" is not registered (its object is inactive)");
    }
    return pool;
}

ObjectPool* PoolManager::GetPool(std::string_view name) {
    auto& r = Registry();
    auto it = r.pools.find(name);
    if (it == r.pools.end()) return nullptr;
    // Entries of destroyed pools are removed when looked up, so even HasPool may change the
    // registry.
    if (!it->second) {
        r.pools.erase(it);
        return nullptr;
    }
    return it->second.Get();
}

bool PoolManager::HasPool(std::string_view name) { return GetPool(name) != nullptr; }

int PoolManager::PoolCount() {
    int n = 0;
    for (auto& [name, pool] : Registry().pools) n += pool ? 1 : 0;
    return n;
}

GameObject* PoolManager::Spawn(std::string_view pool, std::string_view name,
                               const Vector3& position, const Vector3& rotation,
                               Transform* parent) {
    ObjectPool* p = GetPool(pool);
    if (!p) {
        Log::Error("Spawn: no pool named \"" + std::string(pool) + "\" (asked for \"" +
                   std::string(name) + "\")");
        return nullptr;
    }
    return p->Spawn(name, position, rotation, parent);
}

// Asks the registered pools in name order, at one hash lookup each. Instances of an unregistered
// pool are not found.
ObjectPool* PoolManager::PoolOf(const GameObject* obj) {
    if (!obj || !obj->IsAlive()) return nullptr;
    for (auto& [name, pool] : Registry().pools) {
        if (pool && pool->Contains(obj)) return pool.Get();
    }
    return nullptr;
}

// False means either that nothing was done, for a null or destroyed object, or that an object of
// no pool was queued for destruction.
bool PoolManager::Despawn(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return false;
    if (ObjectPool* p = PoolOf(obj)) return p->Despawn(obj);
    Log::Error("Despawn: " + NameOf(obj) + " belongs to no pool; it is destroyed instead");
    Object::Destroy(obj);
    return false;
}

bool PoolManager::Despawn(GameObject* obj, float seconds) {
    if (!obj || !obj->IsAlive()) return false;
    if (ObjectPool* p = PoolOf(obj)) return p->Despawn(obj, seconds);
    Log::Error("Despawn: " + NameOf(obj) + " belongs to no pool; it is destroyed instead");
    Object::Destroy(obj, seconds);
    return false;
}

void PoolManager::DespawnAll(std::string_view pool) {
    if (ObjectPool* p = GetPool(pool)) {
        p->DespawnAll();
    } else {
        Log::Error("DespawnAll: no pool named \"" + std::string(pool) + "\"");
    }
}

bool PoolManager::IsSpawned(const GameObject* obj) {
    ObjectPool* p = PoolOf(obj);
    return p && p->IsSpawned(obj);
}

}  // namespace engine
