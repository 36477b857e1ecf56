#pragma once
// Engine state shared by the kernel's own source files. Not for game code.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SafeCall.h"
#include "engine/Scene.h"

namespace engine::detail {

// A due time counts as reached within this margin (fixed steps rarely sum exactly).
constexpr double kDueEpsilon = 1e-4;

// Ordered lists whose members know their own index (sibling lists, scene roots). Removal
// clears the member's slot, so taking any number of members out costs one pass; reading the
// list in order first closes the gaps.
template <class T, class SlotOf>
void SlotCompact(std::vector<T*>& list, int& holes, SlotOf slotOf) {
    if (holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        slotOf(list[r]) = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
    holes = 0;
}

template <class T, class SlotOf>
void SlotAppend(std::vector<T*>& list, int& holes, T* item, SlotOf slotOf) {
    if (holes > 16 && holes * 2 > static_cast<int>(list.size())) SlotCompact(list, holes, slotOf);
    slotOf(item) = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T, class SlotOf>
bool SlotRemove(std::vector<T*>& list, int& holes, T* item, SlotOf slotOf) {
    int& slot = slotOf(item);
    size_t i = static_cast<size_t>(slot);
    if (slot < 0 || i >= list.size() || list[i] != item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return false;
        i = static_cast<size_t>(it - list.begin());
    }
    slot = -1;
    if (i + 1 == list.size()) {
        list.pop_back();
        while (!list.empty() && !list.back()) {
            list.pop_back();
            --holes;
        }
    } else {
        list[i] = nullptr;
        ++holes;
    }
    return true;
}

// `where` null: `hook` says all there is to say.
void LogHookError(const Object* where, const char* hook, const char* what);
// How an error line names a hook: its given name, else where it was added.
std::string HookLabel(std::string_view name, const std::source_location& where);

// The kernel calls its hooks through the public SafeCall.
using engine::SafeCall;

struct Kernel {
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order; null when destroyed
    std::vector<Component*> components;                // creation order; null when destroyed
    std::vector<Behaviour*> behaviours;                // creation order; null when destroyed
    // The behaviours whose type may have an Update / LateUpdate: the frame walks only these.
    std::vector<Behaviour*> updaters, lateUpdaters;    // creation order; null when destroyed
    // Index of the first entry a destroy nulled in each list above (kNoHole when none): the
    // end-of-frame compaction only shifts and renumbers what lies behind it.
    static constexpr size_t kNoHole = static_cast<size_t>(-1);
    size_t objectsHole = kNoHole;
    size_t componentsHole = kNoHole;
    size_t behavioursHole = kNoHole, updatersHole = kNoHole, lateUpdatersHole = kNoHole;
    static void NoteHole(size_t& hole, int index) {
        hole = std::min(hole, static_cast<size_t>(index));
    }
    std::vector<GameObject*> holedObjects;

    // Scratch lists for tree walks, one per nesting level, reused so that activating and
    // destroying objects doesn't allocate in steady play.
    std::deque<std::vector<GameObject*>> treeBuffers;  // a deque: taken lists stay in place
    size_t treeDepth = 0;
    struct TreeBuffer {
        std::vector<GameObject*>& list;
        TreeBuffer() : list(Take()) {}
        ~TreeBuffer() {
            list.clear();
            --Get().treeDepth;
        }
        TreeBuffer(const TreeBuffer&) = delete;
        static std::vector<GameObject*>& Take() {
            Kernel& k = Get();
            while (k.treeBuffers.size() <= k.treeDepth) k.treeBuffers.emplace_back();
            std::vector<GameObject*>& v = k.treeBuffers[k.treeDepth++];
            v.clear();
            return v;
        }
    };

    std::vector<Ref<Behaviour>> startQueue;
    std::vector<Ref<Behaviour>> startScratch;

    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Object>> destroyScratch;
    struct Delayed {
        double due;
        uint64_t seq;
        Ref<Object> target;
    };
    std::vector<Delayed> delayed;  // min-heap by (due, seq)
    uint64_t delayedSeq = 0;
    std::vector<std::unique_ptr<Object>> graveyard;

    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    Scene* kept = nullptr;

    bool inFrame = false;
    int step = 0;

    struct Hook {
        int id;
        FramePhase phase;
        std::shared_ptr<std::function<void()>> fn;
        // For error lines; shared so that a pass over the hooks copies no text.
        std::shared_ptr<const std::string> label;
    };
    std::vector<Hook> phaseHooks;
    std::vector<Hook> resetHooks;
    int hookDepth = 0;
    bool hooksDirty = false;
    int nextHookId = 1;

    static Kernel& Get();

    // objects
    static GameObject* NewObject(std::string name, Transform* parent, bool ui);
    static void Attach(GameObject* go, std::unique_ptr<Component> c);
    static void UpdateActiveTree(GameObject* go);
    static void ActivateBehaviour(Behaviour* b);
    static void QueueStart(Behaviour* b);
    static void SetEnabled(Behaviour* b, bool value);
    static void RequestDestroy(Object* obj, double delay);
    static void DestroyNow(Object* obj);
    static void DestroyObjectTree(GameObject* root);
    static void DestroyComponent(Component* c);
    // Takes a component out of the frame lists once its hooks have run.
    static void ReleaseComponent(Component* c);

    // scenes
    static Scene* ActiveSceneOrDefault();
    static void AddRoot(Scene* s, GameObject* go);
    static void RemoveRoot(Scene* s, GameObject* go);
    static void SetSceneTree(GameObject* go, Scene* s);
    // The scene's roots in order, gaps closed.
    static std::vector<GameObject*>& Roots(Scene* s);
    static void AppendChild(Transform* parent, Transform* child);
    static int& RootSlot(GameObject* go);
    static int& ChildSlot(Transform* t);
    static void RemoveChild(Transform* parent, Transform* child);
    static void MarkUnloaded(Scene* s) { s->loaded_ = false; }
    // Destroys the scene's roots at once, and the roots their hooks add to it meanwhile.
    static void DestroyRoots(Scene* s);

    // frame steps
    static void RunStarts();
    static void RunUpdates(bool late);
    static void RunDestroys();
    static void Compact();
    static void FreeGraveyard();
    static void RunPhaseHooks(FramePhase phase);
    enum class AppEvent { Pause, Focus, Quit };
    static void Broadcast(AppEvent ev, bool value);
    static void ResetAll();
};

struct RoutineTask {
    enum class Wait : uint8_t { None, NextFrame, Seconds, Realtime, Predicate, Operation, EndOfFrame };
    Routine root;
    std::coroutine_handle<> leaf;
    std::unique_ptr<std::function<Routine()>> factory;
    Ref<Behaviour> host;
    std::string name;
    uint64_t seq = 0;
    uint32_t slot = 0;
    uint32_t generation = 1;
    uint32_t ticket = 0;
    Wait wait = Wait::None;
    std::function<bool()> predicate;
    bool whileTrue = false;
    std::shared_ptr<AsyncOperation> opKeep;
    AsyncOperation* op = nullptr;
    bool inUse = false;
    bool running = false;
    bool stopped = false;
};

struct Scheduler {
    struct Entry {
        uint64_t seq;
        uint32_t slot;
        uint32_t ticket;
        int64_t frame;
    };
    struct Timed {
        double due;
        Entry e;
    };
    std::vector<std::unique_ptr<RoutineTask>> tasks;
    std::vector<uint32_t> freeTasks;
    std::vector<Entry> nextFrame, polled, endOfFrame, scratch, endScratch;
    std::vector<Timed> timeHeap, realHeap, deferred;
    size_t staleTimed = 0;
    uint64_t nextSeq = 1;

    struct InvokeRecord {
        Ref<Behaviour> host;
        std::string name;
        std::function<void()> fn;
        double due = 0;
        double rate = 0;
        uint64_t seq = 0;
        int64_t frame = 0;
        uint32_t generation = 1;
        bool inUse = false;
    };
    struct InvokeEntry {
        double due;
        uint32_t slot;
        uint32_t generation;
    };
    std::vector<InvokeRecord> invokes;
    std::vector<uint32_t> freeInvokes;
    std::vector<InvokeEntry> invokeHeap, invokeDeferred, invokeScratch;
    size_t staleInvokes = 0;
    uint64_t nextInvokeSeq = 1;

    static Scheduler& Get();

    // routines
    static Coroutine Start(Behaviour* host, std::string name, Routine r,
                           std::unique_ptr<std::function<Routine()>> factory);
    static void Stop(Coroutine c);
    static void StopHost(Behaviour* host);
    static void StopNamed(Behaviour* host, std::string_view name);
    static bool IsRunning(Coroutine c);
    static void RunDue();
    static void RunEndOfFrame();
    static void Resume(RoutineTask& t);
    static void Finish(RoutineTask& t);
    static RoutineTask* Lookup(const Entry& e);
    static bool Register(RoutineTask* t, std::coroutine_handle<> h, RoutineTask::Wait w);

    // named invocations
    static void Schedule(Behaviour* host, std::string name, double delay, double rate,
                         std::function<void()> fn);
    static void Cancel(Behaviour* host, const std::string_view* name);
    static bool IsInvoking(const Behaviour* host, const std::string_view* name);
    static void RunDueInvocations();
    static void FreeInvoke(uint32_t slot);

    static void ResetAll();
};

}  // namespace engine::detail
