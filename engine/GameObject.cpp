/*
 * Creates, activates, updates and destroys game objects and their components, and keeps the
 * kernel's lists of them. NewObject and Attach append to these lists and store the position in the
 * object, so a later removal goes straight to its entry. Destruction runs the hooks, sets those
 * entries to null and moves ownership to the graveyard, so list positions and raw pointers stay
 * valid while hooks are on the stack. Compact later closes the holes and FreeGraveyard frees the
 * memory; both belong outside any pass that walks the lists. Start, delayed and immediate destroy
 * requests wait in queues of handles that RunStarts and RunDestroys drain.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/EngineInternal.h"
#include "engine/TreeEpoch.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/RecentCast.h"
#include "engine/TypeCast.h"
#include "engine/TypeRegistry.h"

namespace engine {

using detail::Kernel;
using detail::Scheduler;

namespace detail {

// A null `where` fails both casts, so the message then has no owner part. A component without a
// game object is named by its type alone.
void LogHookError(const Object* where, const char* hook, const char* what) {
    std::string of;
    if (auto* go = dynamic_cast<const GameObject*>(where)) {
        of = " of '" + go->name() + "'";
    } else if (auto* c = dynamic_cast<const Component*>(where)) {
        of = " of " + TypeRegistry::NameOf(*c) +
             (c->gameObject() ? " on '" + c->gameObject()->name() + "'" : std::string());
    }
    Log::Error(std::string("Exception in ") + hook + of + ": " + what);
}

std::string HookLabel(std::string_view name, const std::source_location& where) {
    if (!name.empty()) return "\"" + std::string(name) + "\"";
    // The file's folder and name are enough to find it ("platform/MainThread.cpp").
    std::string_view file = where.file_name();
    // For "/src/platform/MainThread.cpp" the last slash is at 13 and the one before it at 4, so 5
    // characters go and "platform/MainThread.cpp" is left. A path with fewer than two slashes
    // stays whole. The test for last > 0 keeps last - 1 from wrapping round.
    size_t last = file.rfind('/');
    if (last != std::string_view::npos && last > 0) {
        size_t previous = file.rfind('/', last - 1);
        if (previous != std::string_view::npos) file.remove_prefix(previous + 1);
    }
    return "added at " + std::string(file) + ":" + std::to_string(where.line());
}

// In creation order. Components destroyed since the last Compact are null entries here, so callers
// must test each pointer.
const std::vector<Component*>& AllComponents() { return Kernel::Get().components; }

namespace {
// Visits an object's own components before its children. True means the visitor asked to stop, and
// it is passed up through the recursion so that no sibling branch is visited afterwards.
bool VisitDown(const GameObject* g, bool includeInactive, ComponentVisitor fn, void* ctx) {
    // The whole branch can be dropped here: below an inactive object nothing is active in the
    // hierarchy.
    if (!includeInactive && !g->activeInHierarchy()) return false;
    for (const auto& c : g->components()) {
        if (c && c->IsAlive() && fn(c.get(), ctx)) return true;
    }
    for (Transform* child : g->transform()->children()) {
        if (VisitDown(child->gameObject(), includeInactive, fn, ctx)) return true;
    }
    return false;
}
}  // namespace

void VisitComponents(const GameObject* go, bool includeInactive, bool parents,
                     ComponentVisitor fn, void* ctx) {
    if (!go) return;
    if (!parents) {
        VisitDown(go, includeInactive, fn, ctx);
        return;
    }
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        // Goes on upwards instead of stopping, since an inactive object can still have active
        // ancestors.
        if (!includeInactive && !g->activeInHierarchy()) continue;
        for (const auto& c : g->components()) {
            if (c && c->IsAlive() && fn(c.get(), ctx)) return;
        }
    }
}

Kernel& Kernel::Get() {
    // Never destroyed: objects may still be reached from static destructors at exit.
    static Kernel* k = new Kernel();
    return *k;
}

// Keeps the current active scene while it is loaded, else takes the first loaded one. The search
// passes over `kept`, and when nothing is found a scene is made, so the result is never null.
Scene* Kernel::ActiveSceneOrDefault() {
    Kernel& k = Get();
    if (k.active && k.active->isLoaded()) return k.active;
    for (auto& s : k.scenes) {
        if (s.get() != k.kept && s->isLoaded()) {
            k.active = s.get();
            return k.active;
        }
    }
    k.scenes.push_back(std::make_unique<Scene>("Default", -1));
    k.active = k.scenes.back().get();
    return k.active;
}

// Roots and children share the one slot_ field, which works because a transform is in a root list
// or a child list, not both. Take it out of the old list before adding it to a new one, or the old
// position is lost.
int& Kernel::RootSlot(GameObject* go) { return go->transform_->slot_; }

int& Kernel::ChildSlot(Transform* t) { return t->slot_; }

// A missing or unloaded scene is replaced by the active one. The subtree is walked only when the
// scene really changes.
void Kernel::AddRoot(Scene* s, GameObject* go) {
    if (!s || !s->isLoaded()) s = ActiveSceneOrDefault();
    SlotAppend(s->roots_, s->rootHoles_, go, RootSlot);
    if (go->scene_ != s) SetSceneTree(go, s);
}

void Kernel::RemoveRoot(Scene* s, GameObject* go) {
    if (!s) return;
    SlotRemove(s->roots_, s->rootHoles_, go, RootSlot);
}

// Hands out the list itself, without holes, not a copy. Code that may run hooks while walking
// should use GetRootGameObjects instead.
std::vector<GameObject*>& Kernel::Roots(Scene* s) {
    SlotCompact(s->roots_, s->rootHoles_, RootSlot);
    return s->roots_;
}

void Kernel::AppendChild(Transform* parent, Transform* child) {
    SlotAppend(parent->children_, parent->childHoles_, child, ChildSlot);
}

void Kernel::RemoveChild(Transform* parent, Transform* child) {
    SlotRemove(parent->children_, parent->childHoles_, child, ChildSlot);
}

void Kernel::DestroyRoots(Scene* s) {
    auto pending = [s](GameObject* root) {
        // A hook may have moved it elsewhere (DontDestroyOnLoad) or be destroying it now.
        return root && root->IsAlive() && !root->tearingDown_ && root->scene_ == s;
    };
    // Destroy hooks can create new roots in this scene, so the roots are listed afresh each round
    // until none is pending. Sixteen rounds bound the loop if hooks keep creating them.
    for (int round = 0; round < 16; ++round) {
        bool any = false;
        // Walks a snapshot because DestroyNow changes roots_. A root destroyed by an earlier one's
        // hooks can still be tested, as its memory stays in the graveyard.
        for (GameObject* root : s->GetRootGameObjects()) {
            if (!pending(root)) continue;
            any = true;
            DestroyNow(root);
        }
        if (!any) return;
    }
    if (std::any_of(s->roots_.begin(), s->roots_.end(), pending)) {
        Log::Error("Unloading scene \"" + s->name() +
                   "\": its hooks kept making objects; some are left");
    }
}

void Kernel::SetSceneTree(GameObject* go, Scene* s) {
    go->scene_ = s;
    for (Transform* child : go->transform_->children_) {
        if (child) SetSceneTree(child->gameObject(), s);
    }
}

GameObject* Kernel::NewObject(std::string name, Transform* parent, bool ui) {
    Kernel& k = Get();
    if (!k.kept) ResetAll();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // The size before the push is the position the object is about to get. DestroyObjectTree uses
    // it to find the owning pointer.
    go->objectIndex_ = static_cast<int>(k.objects.size());
    k.objects.push_back(std::move(owned));

    std::unique_ptr<Transform> t;
    {
        // The Component constructor takes its owner from g_constructingFor, so the transform has
        // to be constructed inside this scope.
        ConstructionScope scope(go);
        if (ui) {
            t = std::make_unique<RectTransform>();
        } else {
            t = std::make_unique<Transform>();
        }
    }
    go->transform_ = t.get();
    t->componentIndex_ = static_cast<int>(k.components.size());
    k.components.push_back(t.get());
    go->components_.push_back(std::move(t));

    Scene* s = ActiveSceneOrDefault();
    go->scene_ = s;
    // The object is a complete root before any parent is considered. SetParent then only has to
    // move it, and with a destroyed parent it simply stays a root.
    SlotAppend(s->roots_, s->rootHoles_, go, RootSlot);
    if (parent) {
        if (!parent->IsAlive()) {
            Log::Error("GameObject '" + go->name_ + "': parent is destroyed; created as a root");
        } else {
            go->transform_->SetParent(parent, false);
        }
    }
    return go;
}

// All lists, indices and caches are brought up to date before the activation at the end, because
// Awake and OnEnable may query the object, add more components or destroy this one.
void Kernel::Attach(GameObject* go, std::unique_ptr<Component> c) {
    Kernel& k = Get();
    Component* raw = c.get();
    raw->gameObject_ = go;
    raw->componentIndex_ = static_cast<int>(k.components.size());
    k.components.push_back(raw);
    go->components_.push_back(std::move(c));
    detail::TreeChanged();
    go->queryAnswers_.clear();  // before any hook of the new component asks
    go->kindsKnown_ = false;
    if (auto* b = RecentCast<Behaviour>(raw)) {
        b->behaviourIndex_ = static_cast<int>(k.behaviours.size());
        k.behaviours.push_back(b);
        if (b->callsUpdate_) {
            b->updaterIndex_ = static_cast<int>(k.updaters.size());
            k.updaters.push_back(b);
        }
        if (b->callsLateUpdate_) {
            b->lateUpdaterIndex_ = static_cast<int>(k.lateUpdaters.size());
            k.lateUpdaters.push_back(b);
        }
        // On an inactive object nothing is called yet; Awake then waits until UpdateActiveTree
        // turns the object on.
        if (go->activeInHierarchy_) ActivateBehaviour(b);
    }
}

// A behaviour has at most one entry in the queue, even when it is disabled and enabled again
// before RunStarts. The entry is a handle, so it reads null if the behaviour is destroyed
// meanwhile.
void Kernel::QueueStart(Behaviour* b) {
    if (b->started_ || b->startQueued_) return;
    b->startQueued_ = true;
    Get().startQueue.emplace_back(b);
}

// Awake runs once, the first time the object is active, even if the behaviour itself is disabled.
// For example, one with enabled_ false on an active object gets Awake now and OnEnable only after
// SetEnabled(true).
void Kernel::ActivateBehaviour(Behaviour* b) {
    GameObject* go = b->gameObject_;
    if (!b->awoken_) {
        b->awoken_ = true;
        SafeCall(b, "Awake", [b] { b->Awake(); });
    }
    // Everything is tested again here because Awake may have disabled or destroyed the behaviour
    // or switched its object off.
    if (b->IsAlive() && !b->tearingDown_ && b->enabled_ && go->activeInHierarchy_ &&
        !b->enableCalled_) {
        // enableCalled_ means that OnEnable has been called without its OnDisable yet. It is set
        // before the hook, so a SetEnabled(false) from inside OnEnable still gets its OnDisable.
        b->enableCalled_ = true;
        QueueStart(b);
        SafeCall(b, "OnEnable", [b] { b->OnEnable(); });
    }
}

void Kernel::SetEnabled(Behaviour* b, bool value) {
    if (b->enabled_ == value) return;
    b->enabled_ = value;
    GameObject* go = b->gameObject_;
    // On an inactive object only the flag changes; ActivateBehaviour reads it when the object
    // becomes active.
    if (!go || !b->IsAlive() || b->tearingDown_ || !go->activeInHierarchy_) return;
    if (value) {
        ActivateBehaviour(b);
    } else if (b->enableCalled_) {
        b->enableCalled_ = false;
        SafeCall(b, "OnDisable", [b] { b->OnDisable(); });
    }
}

// Works in two steps: first the new state is written to the whole affected branch, then the hooks
// run. A hook that looks at another object of the branch therefore sees the final state, not a
// half-changed tree.
void Kernel::UpdateActiveTree(GameObject* go) {
    Transform* parent = go->transform_->parent_;
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    bool now = go->activeSelf_ && parentActive;
    if (now == go->activeInHierarchy_) return;
    TreeBuffer buffer;
    std::vector<GameObject*>& changed = buffer.list;
    auto collect = [&](auto& self, GameObject* g) -> void {
        g->activeInHierarchy_ = now;
        changed.push_back(g);
        for (Transform* t : g->transform_->children_) {
            if (!t) continue;
            GameObject* c = t->gameObject();
            // Turning on skips children that are off themselves; turning off skips those already
            // inactive. With A > B > C and B's activeSelf_ false, activating A changes A alone,
            // and C stays inactive with B.
            if (now ? c->activeSelf_ : c->activeInHierarchy_) self(self, c);
        }
    };
    collect(collect, go);
    for (size_t gi = 0; gi < changed.size(); ++gi) {
        GameObject* g = changed[gi];
        // Walks by index with the size read each time, as a hook may add components and so move
        // the vector's storage.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            // A hook may have destroyed the object or switched it back. In the latter case the
            // nested call has handled its components, and going on would call hooks for an
            // outdated state.
            if (!g->IsAlive() || g->tearingDown_ || g->activeInHierarchy_ != now) break;
            auto* b = RecentCast<Behaviour>(g->components_[i].get());
            if (!b || !b->IsAlive() || b->tearingDown_) continue;
            if (now) {
                ActivateBehaviour(b);
            } else if (b->enableCalled_) {
                b->enableCalled_ = false;
                SafeCall(b, "OnDisable", [b] { b->OnDisable(); });
            }
        }
        // Deactivating the object ends its behaviours' routines, whereas SetEnabled(false) makes
        // no such call. Skipped if an OnDisable hook has turned the object on again.
        if (!now && g->IsAlive() && !g->activeInHierarchy_) {
            for (auto& c : g->components_) {
                if (auto* b = RecentCast<Behaviour>(c.get())) Scheduler::StopHost(b);
            }
        }
    }
}

void Kernel::RequestDestroy(Object* obj, double delay) {
    if (!obj || !obj->IsAlive() || obj->tearingDown_) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        Log::Error("Can't destroy the Transform of '" + t->gameObject()->name() +
                   "'; destroy the game object instead");
        return;
    }
    Kernel& k = Get();
    // A delay of zero or less is treated as an immediate request, which is still only queued until
    // RunDestroys.
    if (delay > 0.0) {
        k.delayed.push_back({Time::timeAsDouble() + delay, k.delayedSeq++, Ref<Object>(obj)});
        // The reversed comparison makes the heap's front the earliest entry, with ties in order of
        // request. Entries (2.0, seq 5), (2.0, seq 7) and (1.5, seq 9) come out as 9, 5, 7.
        // RunDestroys has to pop with the same comparison.
        std::push_heap(k.delayed.begin(), k.delayed.end(), [](const Delayed& a, const Delayed& b) {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        });
        return;
    }
    // Repeated immediate requests make one entry. Delayed ones don't set this flag, so an object
    // may be in both queues; whichever comes second finds a null handle.
    if (obj->destroyQueued_) return;
    obj->destroyQueued_ = true;
    k.destroyQueue.emplace_back(obj);
}

void Kernel::DestroyNow(Object* obj) {
    if (!obj || !obj->IsAlive() || obj->tearingDown_) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponent(c);
    }
}

void Kernel::DestroyObjectTree(GameObject* root) {
    if (!root->IsAlive() || root->tearingDown_) return;
    Kernel& k = Get();
    TreeBuffer buffer;
    std::vector<GameObject*>& order = buffer.list;
    auto collect = [&](auto& self, GameObject* g) -> void {
        // The whole tree is marked before the first hook runs, so a hook that asks to destroy any
        // part of it is turned away by the tearingDown_ tests.
        g->tearingDown_ = true;
        for (Transform* t : g->transform_->children_) {
            if (!t) continue;
            GameObject* c = t->gameObject();
            if (c->IsAlive() && !c->tearingDown_) self(self, c);
        }
        // Added after its children, so they are destroyed first: for A with children B and C, and
        // D under B, the order is D, B, C, A.
        order.push_back(g);
    };
    collect(collect, root);
    for (size_t gi = 0; gi < order.size(); ++gi) {
        GameObject* g = order[gi];
        // Hooks first: routines and invocations end, then OnDisable, then OnDestroy.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = RecentCast<Behaviour>(g->components_[i].get());
            if (!b || !b->IsAlive()) continue;
            b->tearingDown_ = true;
            Scheduler::StopHost(b);
            Scheduler::Cancel(b, nullptr);
            if (b->enableCalled_) {
                b->enableCalled_ = false;
                SafeCall(b, "OnDisable", [b] { b->OnDisable(); });
            }
        }
        // A separate loop, so all behaviours of the object have had OnDisable before the first
        // OnDestroy. One that never had Awake gets no OnDestroy either.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = RecentCast<Behaviour>(g->components_[i].get());
            if (!b || !b->IsAlive()) continue;
            if (b->awoken_) SafeCall(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
        for (auto& c : g->components_) {
            if (c && c->IsAlive()) ReleaseComponent(c.get());
        }
        Transform* parent = g->transform_->parent_;
        if (parent) {
            // Only the top of the tree is unlinked from a surviving parent. Links inside the tree
            // stay, as both ends go together and the last walk below still needs the child lists.
            if (!parent->gameObject()->tearingDown_) {
                RemoveChild(parent, g->transform_);
                g->transform_->RectChanged();
                g->transform_->parent_ = nullptr;
                detail::TreeChanged();
            }
        } else {
            RemoveRoot(g->scene_, g);
        }
        g->ReleaseHandle();
        if (g->hasHoles_) {
            // Its memory may go before the next compaction (a cleanup hook destroyed it).
            std::erase(k.holedObjects, g);
            g->hasHoles_ = false;
        }
        // Moving the owner out leaves a null entry for Compact to close. The object itself stays
        // in memory until FreeGraveyard, so pointers held further up the stack can still be
        // tested.
        if (g->objectIndex_ >= 0 && k.objects[g->objectIndex_].get() == g) {
            k.graveyard.push_back(std::move(k.objects[g->objectIndex_]));
            NoteHole(k.objectsHole, g->objectIndex_);
        }
    }
    // Children added to the tree by the hooks above go with it. The hooks of those may
    // reorder siblings under the walk, so walk again until a pass finds none; nothing new
    // can join, as every object of the tree is released by now.
    for (bool found = true; found;) {
        found = false;
        for (size_t gi = 0; gi < order.size(); ++gi) {
            auto& kids = order[gi]->transform_->children_;
            for (size_t ci = 0; ci < kids.size(); ++ci) {
                if (!kids[ci]) continue;
                GameObject* c = kids[ci]->gameObject();
                if (!c->IsAlive() || c->tearingDown_) continue;
                found = true;
                // The parent is already tearing down, so the nested call doesn't unlink the child
                // from this list. Once released, the child no longer passes the test above.
                DestroyObjectTree(c);
            }
        }
    }
}

void Kernel::ReleaseComponent(Component* c) {
    // Its hooks may have started routines or invocations again: those end too.
    Kernel& k = Get();
    if (auto* b = RecentCast<Behaviour>(c)) {
        Scheduler::StopHost(b);
        Scheduler::Cancel(b, nullptr);
        if (b->behaviourIndex_ >= 0) {
            // Set to null, not erased: RunUpdates or Broadcast may be in the middle of this list,
            // and erasing would shift entries and make stored indices wrong.
            k.behaviours[b->behaviourIndex_] = nullptr;
            NoteHole(k.behavioursHole, b->behaviourIndex_);
        }
        if (b->updaterIndex_ >= 0) {
            k.updaters[b->updaterIndex_] = nullptr;
            NoteHole(k.updatersHole, b->updaterIndex_);
        }
        if (b->lateUpdaterIndex_ >= 0) {
            k.lateUpdaters[b->lateUpdaterIndex_] = nullptr;
            NoteHole(k.lateUpdatersHole, b->lateUpdaterIndex_);
        }
    }
    if (c->componentIndex_ >= 0) {
        k.components[c->componentIndex_] = nullptr;
        NoteHole(k.componentsHole, c->componentIndex_);
    }
    // Handles read null from here on.
    c->ReleaseHandle();
}

void Kernel::DestroyComponent(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Can't destroy the Transform of '" + c->gameObject()->name() +
                   "'; destroy the game object instead");
        return;
    }
    if (!c->IsAlive() || c->tearingDown_) return;
    Kernel& k = Get();
    // Set before the hooks, so a request from OnDisable or OnDestroy to destroy the same component
    // does nothing.
    c->tearingDown_ = true;
    if (auto* b = RecentCast<Behaviour>(c)) {
        Scheduler::StopHost(b);
        Scheduler::Cancel(b, nullptr);
        if (b->enableCalled_) {
            b->enableCalled_ = false;
            SafeCall(b, "OnDisable", [b] { b->OnDisable(); });
        }
        if (b->awoken_) SafeCall(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
    ReleaseComponent(c);
    GameObject* go = c->gameObject_;
    if (!go) return;
    // The emptied slot stays in components_ until Compact, so loops by index over the object's
    // components keep their place. hasHoles_ keeps the object from being listed twice.
    for (auto& slot : go->components_) {
        if (slot.get() == c) {
            k.graveyard.push_back(std::move(slot));
            go->queryAnswers_.clear();
            if (!go->hasHoles_) {
                go->hasHoles_ = true;
                k.holedObjects.push_back(go);
            }
            break;
        }
    }
}

void Kernel::RunStarts() {
    Kernel& k = Get();
    k.startScratch.clear();
    // Swapping empties the queue first, so behaviours enabled by a Start hook are queued for the
    // next call, not added to the list being walked.
    std::swap(k.startScratch, k.startQueue);
    auto& list = k.startScratch;
    auto id = [](const Ref<Behaviour>& r) {
        Behaviour* b = r.Get();
        return b ? b->GetInstanceID() : 0;
    };
    // Starts run in ascending instance ID, whatever order the behaviours were enabled in.
    // Destroyed entries count as 0 and gather at the front; the check skips the sort when the
    // order is right already.
    if (!std::is_sorted(list.begin(), list.end(),
                        [&](const auto& a, const auto& b) { return id(a) < id(b); })) {
        std::sort(list.begin(), list.end(),
                  [&](const auto& a, const auto& b) { return id(a) < id(b); });
    }
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i].Get();
        if (!b) continue;
        b->startQueued_ = false;
        // A behaviour disabled before its Start is dropped here. As startQueued_ is already
        // cleared, its next enable queues it again.
        if (b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        SafeCall(b, "Start", [b] { b->Start(); });
    }
    list.clear();
}

void Kernel::RunUpdates(bool late) {
    Kernel& k = Get();
    // Behaviours whose type keeps the empty hooks are not in these lists at all.
    const std::vector<Behaviour*>& list = late ? k.lateUpdaters : k.updaters;
    // The count is fixed up front, so behaviours attached by a hook wait for the next pass. Access
    // is by index because such an attach may move the vector's storage.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Requiring started_ keeps Update from running before Start. enableCalled_ covers both a
        // disabled behaviour and an inactive object.
        if (!b || !b->started_ || !b->enableCalled_) continue;
        if (late) {
            SafeCall(b, "LateUpdate", [b] { b->LateUpdate(); });
        } else {
            SafeCall(b, "Update", [b] { b->Update(); });
        }
    }
}

void Kernel::RunDestroys() {
    Kernel& k = Get();
    // Delayed entries due up to kDueEpsilon after the current time are taken in this pass too.
    const double now = Time::timeAsDouble() + kDueEpsilon;
    auto later = [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    };
    // Hooks may destroy more; those go in the same step, within reason.
    for (int round = 0; round < 64; ++round) {
        k.destroyScratch.clear();
        // Immediate requests go first, then the delayed ones that are due. Requests made by hooks
        // land in destroyQueue and are taken in the next round; what is left after the last round
        // waits for the next call.
        std::swap(k.destroyScratch, k.destroyQueue);
        while (!k.delayed.empty() && k.delayed.front().due <= now) {
            std::pop_heap(k.delayed.begin(), k.delayed.end(), later);
            k.destroyScratch.push_back(k.delayed.back().target);
            k.delayed.pop_back();
        }
        if (k.destroyScratch.empty()) break;
        for (size_t i = 0; i < k.destroyScratch.size(); ++i) {
            Object* o = k.destroyScratch[i].Get();
            if (!o) continue;
            o->destroyQueued_ = false;
            DestroyNow(o);
        }
    }
    k.destroyScratch.clear();
}

namespace {
// Closes the null entries of a creation-ordered list from `hole` on and renumbers the
// entries that moved; the order of the rest is kept.
template <class List, class IndexOf>
void CloseHoles(List& list, size_t& hole, IndexOf indexOf) {
    // With [A, null, B, null, C] and hole 1, the list becomes [A, B, C], B gets index 1 and C gets
    // 2, while A is not touched. A list without holes costs only this test.
    if (hole == Kernel::kNoHole) return;
    if (hole < list.size()) {
        auto from = list.begin() + static_cast<std::ptrdiff_t>(hole);
        list.erase(std::remove_if(from, list.end(), [](const auto& p) { return !p; }), list.end());
        for (size_t i = hole; i < list.size(); ++i) indexOf(list[i]) = static_cast<int>(i);
    }
    hole = Kernel::kNoHole;
}
}  // namespace

// Moves entries and rewrites their indices, so it must not run while a pass or a hook is walking
// one of these lists.
void Kernel::Compact() {
    Kernel& k = Get();
    CloseHoles(k.objects, k.objectsHole, [](auto& p) -> int& { return p->objectIndex_; });
    CloseHoles(k.components, k.componentsHole, [](Component* c) -> int& { return c->componentIndex_; });
    CloseHoles(k.behaviours, k.behavioursHole, [](Behaviour* b) -> int& { return b->behaviourIndex_; });
    CloseHoles(k.updaters, k.updatersHole, [](Behaviour* b) -> int& { return b->updaterIndex_; });
    CloseHoles(k.lateUpdaters, k.lateUpdatersHole,
               [](Behaviour* b) -> int& { return b->lateUpdaterIndex_; });
    for (GameObject* go : k.holedObjects) {
        if (!go->IsAlive()) continue;
        std::erase_if(go->components_, [](const auto& p) { return !p; });
        go->hasHoles_ = false;
    }
    k.holedObjects.clear();
}

void Kernel::FreeGraveyard() {
    Kernel& k = Get();
    // Destructors may destroy further objects; free until nothing is left.
    for (int round = 0; round < 16 && !k.graveyard.empty(); ++round) {
        // The batch is moved to a local list before it is freed, so a destructor that sends more
        // objects to the graveyard doesn't change the vector being cleared. Any left after the
        // last round wait for the next call.
        std::vector<std::unique_ptr<Object>> dead;
        dead.swap(k.graveyard);
        dead.clear();
    }
}

void Kernel::Broadcast(AppEvent ev, bool value) {
    Kernel& k = Get();
    // The size is read again each time, unlike in RunUpdates, so enabled behaviours attached by a
    // hook get the event as well. Start need not have run. `value` has no effect for Quit.
    for (size_t i = 0; i < k.behaviours.size(); ++i) {
        Behaviour* b = k.behaviours[i];
        if (!b || !b->enableCalled_) continue;
        switch (ev) {
            case AppEvent::Pause:
                SafeCall(b, "OnApplicationPause", [b, value] { b->OnApplicationPause(value); });
                break;
            case AppEvent::Focus:
                SafeCall(b, "OnApplicationFocus", [b, value] { b->OnApplicationFocus(value); });
                break;
            case AppEvent::Quit:
                SafeCall(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
                break;
        }
    }
}

}  // namespace detail

// ---- Scene ----

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    // A copy without the holes, so the caller may create, move or destroy roots while walking it.
    std::vector<GameObject*> out;
    out.reserve(roots_.size() - static_cast<size_t>(rootHoles_));
    for (GameObject* go : roots_) {
        if (go) out.push_back(go);
    }
    return out;
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Kernel::NewObject(std::move(name), parent, false);
}

GameObject* GameObject::Create(std::string name, GameObject& parent) {
    return Kernel::NewObject(std::move(name), parent.transform(), false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return Kernel::NewObject(std::move(name), parent, true);
}

GameObject* GameObject::CreateUI(std::string name, GameObject& parent) {
    return Kernel::NewObject(std::move(name), parent.transform(), true);
}

RectTransform* GameObject::rectTransform() const {
    return transform_ && transform_->isRectTransform() ? static_cast<RectTransform*>(transform_) : nullptr;
}

// Also refuses while the object is being torn down, when a new component could miss the cleanup
// loops already run.
bool GameObject::CanAddComponent() const {
    if (IsAlive() && !isBeingDestroyed()) return true;
    Log::Error("AddComponent on destroyed object '" + name_ + "' refused");
    return false;
}

void GameObject::Attach(std::unique_ptr<Component> c) { Kernel::Attach(this, std::move(c)); }

// Under an inactive parent only activeSelf_ changes, as UpdateActiveTree finds the effective state
// the same; the hooks follow when the parent is activated. During destruction the flag is stored
// without hooks.
void GameObject::SetActive(bool value) {
    if (!IsAlive() || activeSelf_ == value) return;
    activeSelf_ = value;
    if (isBeingDestroyed()) return;
    Kernel::UpdateActiveTree(this);
}

GameObject* GameObject::Find(std::string_view path) {
    Kernel& k = Kernel::Get();
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // Leading slashes are gone by now, so "/Menu" searches like "Menu": the first active object of
    // that name in creation order, at any depth.
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& go : k.objects) {
            if (go && go->IsAlive() && go->activeInHierarchy_ && go->name_ == path) return go.get();
        }
        return nullptr;
    }
    // "/Canvas/Panel/Title" gives the root name "Canvas" and the rest "Panel/Title", which is
    // looked up from that root's transform. If it isn't there or is inactive, the search goes on
    // with other roots of the same name.
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = path.substr(slash + 1);
    for (const auto& s : k.scenes) {
        if (!s->isLoaded()) continue;
        for (GameObject* root : Kernel::Roots(s.get())) {
            if (!root->IsAlive() || !root->activeInHierarchy_ || root->name_ != rootName) continue;
            Transform* t = root->transform_->Find(rest);
            if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
        }
    }
    return nullptr;
}

// ---- Component ----

Component::Component() : gameObject_(detail::g_constructingFor) { detail::g_constructingFor = nullptr; }

// The owner comes from the construction slot, not from `other`, so a copy belongs to the object it
// is made for. Clearing the slot keeps a component made later from taking the same owner.
Component::Component(const Component& other) : Object(other), gameObject_(detail::g_constructingFor) {
    detail::g_constructingFor = nullptr;
}

Component::~Component() = default;


const std::string& Component::name() const {
    // The result is a reference, so a component without an object needs a string that outlives the
    // call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->tag() : empty;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

// The base makes no copy and returns null, so callers have to allow for a component that can't be
// cloned.
Component* Component::CloneInto(GameObject&) const { return nullptr; }

}  // namespace engine
