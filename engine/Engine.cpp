/*
 * Drives the frame loop and implements the public calls for hooks, scenes and resets, which work
 * on the shared Kernel state. A frame walks numbered steps in a fixed order, and the memory of
 * destroyed objects is released only at its end. A null kept scene means the state isn't set up
 * yet; frames and several scene calls then build it through the same path as a full reset. Neither
 * a frame nor a reset may start inside a frame. Phase hooks may change their own list during a
 * pass, so removal then only blanks an entry.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/EngineInternal.h"
#include "engine/FrameHooks.h"
#include "engine/Time.h"

namespace engine {

using detail::Kernel;
using detail::Scheduler;

namespace detail {

void Kernel::RunPhaseHooks(FramePhase phase) {
    Kernel& k = Get();
    // While this is above 0, RemovePhaseHook leaves entries in place, which keeps the indices of
    // this pass valid.
    ++k.hookDepth;
    // The count is taken once, so a hook added during the pass isn't reached until a later one.
    const size_t n = k.phaseHooks.size();
    for (size_t i = 0; i < n; ++i) {
        if (k.phaseHooks[i].phase != phase || !k.phaseHooks[i].fn) continue;
        // Kept alive here: the hook may remove itself. Its label stays put (the list may
        // grow, but an entry is dropped only after the pass).
        std::shared_ptr<std::function<void()>> fn = k.phaseHooks[i].fn;
        const std::string* label = k.phaseHooks[i].label.get();
        SafeCall(nullptr, label->c_str(), [&fn] { (*fn)(); });
    }
    // Only the outermost pass erases blanked entries; an inner one would shift the list under the
    // pass around it.
    if (--k.hookDepth == 0 && k.hooksDirty) {
        std::erase_if(k.phaseHooks, [](const Hook& h) { return !h.fn; });
        k.hooksDirty = false;
    }
}

// Serves both as the first set-up and as the full reset. Phase and reset hooks are left
// registered.
void Kernel::ResetAll() {
    Kernel& k = Get();
    // Everything goes with its hooks, the kept set too.
    // Hooks may make more scenes or objects while this runs: walk by index.
    for (size_t i = 0; i < k.scenes.size(); ++i) {
        for (GameObject* root : k.scenes[i]->GetRootGameObjects()) DestroyNow(root);
    }
    // Catches live objects that the walk over the scenes didn't take, including ones made by
    // hooks. Children are skipped because they go with their root.
    for (size_t i = 0; i < k.objects.size(); ++i) {
        GameObject* go = k.objects[i].get();
        if (go && go->IsAlive() && !go->transform()->parent()) DestroyNow(go);
    }
    // The queues are emptied after the destroys, so work that the destroy hooks queued goes too.
    Scheduler::ResetAll();
    k.startQueue.clear();
    k.startScratch.clear();
    k.destroyQueue.clear();
    k.destroyScratch.clear();
    k.delayed.clear();
    Compact();
    FreeGraveyard();
    k.objects.clear();
    k.components.clear();
    k.behaviours.clear();
    k.updaters.clear();
    k.lateUpdaters.clear();
    k.holedObjects.clear();
    k.scenes.clear();
    // The kept set is made first and becomes scenes[0]. Setting k.kept is what marks the state as
    // set up.
    k.scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    k.kept = k.scenes.back().get();
    // The old pointer refers to a scene just freed, so it is cleared before the default scene is
    // looked up.
    k.active = nullptr;
    ActiveSceneOrDefault();
    Time::Reset();
    Application::Reset();
}

}  // namespace detail

void Engine::RunFrame(double unscaledDelta) {
    Kernel& k = Kernel::Get();
    if (k.inFrame) {
        Log::Error("Engine::RunFrame called inside a frame; ignored");
        return;
    }
    // The first frame sets up the state, before inFrame is raised.
    if (!k.kept) Kernel::ResetAll();
    k.inFrame = true;
    k.step = 1;
    Time::Advance(unscaledDelta);
    k.step = 2;
    Kernel::RunPhaseHooks(FramePhase::Input);
    FrameHooks::Run();
    k.step = 3;
    Kernel::RunStarts();
    k.step = 4;
    Kernel::RunUpdates(false);
    k.step = 5;
    Scheduler::RunDue();
    Scheduler::RunDueInvocations();
    k.step = 6;
    Kernel::RunPhaseHooks(FramePhase::Tweens);
    k.step = 7;
    Kernel::RunUpdates(true);
    k.step = 8;
    Kernel::RunPhaseHooks(FramePhase::Render);
    k.step = 9;
    Scheduler::RunEndOfFrame();
    k.step = 10;
    Kernel::RunDestroys();
    Kernel::Compact();
    // Runs between the destroys and the release, so the memory of objects destroyed this frame
    // still exists while the Cleanup hooks run.
    Kernel::RunPhaseHooks(FramePhase::Cleanup);
    Kernel::FreeGraveyard();
    k.step = 0;
    // Nothing else lowers this flag, so no step may let an exception through: later frames and
    // resets would all be refused.
    k.inFrame = false;
}

void Engine::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) RunFrame(dt);
}

void Engine::RunFor(double seconds, double fps) {
    // Written as a negation so that NaN is turned away along with zero and negative rates.
    if (!(fps > 0.0)) return;
    // Halves round up: 0.25 s at 50 fps is 12.5, so 13 frames run and time advances by 0.26 s.
    long long frames = std::llround(seconds * fps);
    for (long long i = 0; i < frames; ++i) RunFrame(1.0 / fps);
}

bool Engine::RunUntil(const std::function<bool()>& pred, double limitSeconds, double fps) {
    // Tested before the rate, so a condition that already holds succeeds without a frame, whatever
    // fps is.
    if (pred()) return true;
    if (!(fps > 0.0)) return false;
    // Part frames round up, but the small margin absorbs floating-point noise: 0.07 * 100 comes
    // out just above 7 and must give 7 frames, not 8.
    long long frames = static_cast<long long>(std::ceil(limitSeconds * fps - 1e-9));
    for (long long i = 0; i < frames; ++i) {
        RunFrame(1.0 / fps);
        if (pred()) return true;
    }
    return false;
}

void Engine::Reset() {
    Kernel& k = Kernel::Get();
    if (k.inFrame) {
        Log::Error("Engine::Reset called inside a frame; ignored");
        return;
    }
    Kernel::ResetAll();
    // Works on a copy because a hook may add or remove reset hooks. One removed during the pass
    // still runs this time; one added waits for the next reset. They run after the state is
    // rebuilt, so they find a fresh default scene.
    std::vector<Kernel::Hook> hooks = k.resetHooks;
    for (auto& h : hooks) detail::SafeCall(nullptr, h.label->c_str(), [&h] { (*h.fn)(); });
}

int Engine::currentStep() { return Kernel::Get().step; }

namespace {
const char* PhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: return "Input";
        case FramePhase::Tweens: return "Tweens";
        case FramePhase::Render: return "Render";
        case FramePhase::Cleanup: return "Cleanup";
    }
    return "unknown";
}
}  // namespace

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook, std::string_view name,
                         std::source_location where) {
    Kernel& k = Kernel::Get();
    // Phase and reset hooks draw from one counter, so an id passed to the wrong remove function
    // matches nothing.
    int id = k.nextHookId++;
    // Built once at registration, so a pass over the hooks only reads it.
    auto label = std::make_shared<const std::string>(std::string("the ") + PhaseName(phase) +
                                                     " phase hook " +
                                                     detail::HookLabel(name, where));
    k.phaseHooks.push_back(
        {id, phase, std::make_shared<std::function<void()>>(std::move(hook)), std::move(label)});
    return id;
}

void Engine::RemovePhaseHook(int id) {
    Kernel& k = Kernel::Get();
    for (auto& h : k.phaseHooks) {
        if (h.id != id) continue;
        if (k.hookDepth > 0) {
            // Drops just the list's reference. A hook removing itself stays alive through the copy
            // held in RunPhaseHooks.
            h.fn.reset();
            k.hooksDirty = true;
        } else {
            // The erase invalidates h and the loop's iterators, so the return must follow at once.
            std::erase_if(k.phaseHooks, [id](const Kernel::Hook& x) { return x.id == id; });
        }
        return;
    }
}

int Engine::AddResetHook(std::function<void()> hook, std::string_view name,
                         std::source_location where) {
    Kernel& k = Kernel::Get();
    int id = k.nextHookId++;
    // The phase is only a filler here: Reset runs these hooks without looking at it.
    k.resetHooks.push_back({id, FramePhase::Cleanup,
                            std::make_shared<std::function<void()>>(std::move(hook)),
                            std::make_shared<const std::string>(
                                "the reset hook " + detail::HookLabel(name, where))});
    return id;
}

void Engine::RemoveResetHook(int id) {
    // Can erase directly even from inside a reset hook, since Reset walks its own copy.
    std::erase_if(Kernel::Get().resetHooks, [id](const Kernel::Hook& h) { return h.id == id; });
}

// ---- scenes ----

Scene* Engine::CreateScene(std::string name, int buildIndex) {
    Kernel& k = Kernel::Get();
    // Must come before the scene is added: a later first set-up would clear the list and free the
    // new scene.
    if (!k.kept) Kernel::ResetAll();
    k.scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    // Scenes are held by unique_ptr, so this pointer survives growth of the list; a reset frees
    // the scene.
    return k.scenes.back().get();
}

void Engine::SetActiveScene(Scene* scene) {
    Kernel& k = Kernel::Get();
    if (!scene || !scene->isLoaded() || scene == k.kept) {
        Log::Error("SetActiveScene refused: the scene is not a loaded scene");
        return;
    }
    k.active = scene;
}

Scene* Engine::activeScene() {
    if (!Kernel::Get().kept) Kernel::ResetAll();
    return Kernel::ActiveSceneOrDefault();
}

void Engine::UnloadScene(Scene* scene) {
    Kernel& k = Kernel::Get();
    if (!scene || !scene->isLoaded()) return;
    if (scene == k.kept) {
        Log::Error("The kept-across-scenes set can't be unloaded");
        return;
    }
    // Picks the first loaded scene in creation order, leaving out the kept set and the scene being
    // unloaded; null if there is none.
    auto nextActive = [&k, scene] {
        for (auto& s : k.scenes) {
            if (s.get() != k.kept && s.get() != scene && s->isLoaded()) return s.get();
        }
        return static_cast<Scene*>(nullptr);
    };
    // Objects that hooks make while the scene goes land in the next active scene; when
    // there is none they land here and go with it.
    if (k.active == scene) {
        if (Scene* next = nextActive()) k.active = next;
    }
    Kernel::DestroyRoots(scene);
    // Only clears the loaded flag; the Scene object stays in k.scenes.
    Kernel::MarkUnloaded(scene);
    // Still true if there was no other scene before or a hook made this one active again. A scene
    // that the hooks created meanwhile can be picked now.
    if (k.active == scene) k.active = nextActive();
}

std::vector<Scene*> Engine::loadedScenes() {
    Kernel& k = Kernel::Get();
    std::vector<Scene*> out;
    for (auto& s : k.scenes) {
        if (s.get() != k.kept && s->isLoaded()) out.push_back(s.get());
    }
    return out;
}

Scene* Engine::dontDestroyOnLoadScene() {
    if (!Kernel::Get().kept) Kernel::ResetAll();
    return Kernel::Get().kept;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    // Going through the root means that MoveToScene never refuses a child passed in here.
    MoveToScene(obj->transform()->root()->gameObject(), dontDestroyOnLoadScene());
}

void Engine::MoveToScene(GameObject* root, Scene* scene) {
    if (!root || !root->IsAlive() || !scene || !scene->isLoaded()) return;
    if (root->transform()->parent()) {
        Log::Error("MoveToScene of '" + root->name() + "' refused: only root objects move");
        return;
    }
    if (root->scene() == scene) return;
    // RootSlot gives one index per object, which can serve only one scene's list at a time, so the
    // root leaves the old list before it joins the new one.
    Kernel::RemoveRoot(root->scene(), root);
    Kernel::AddRoot(scene, root);
}

}  // namespace engine
