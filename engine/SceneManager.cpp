/*
 * Keeps a table of registered scenes and loads or unloads them, either at once or through a queue
 * that a frame hook works off. Direct and queued loads both end in Build, and unload requests in
 * Unload, which raise the loaded and unloaded events. Queued operations run in the order they were
 * made, and not before the frame after their request. The table, the queue and the events share
 * one SceneState, which an engine reset empties.
 */
#include "engine/SceneManager.h"

#include <deque>
#include <exception>
#include <map>

#include "engine/Engine.h"
#include "engine/FrameHooks.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SafeCall.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Name and build index are each unique in the table. The builder may be empty; Build then needs a
// scene file of that name.
struct Registration {
    std::string name;
    int buildIndex = -1;
    SceneManager::Builder builder;
};

struct SceneState {
    std::vector<Registration> scenes;
    std::deque<std::shared_ptr<SceneLoadOperation>> queue;
    Event<Scene*, LoadSceneMode> loaded;
    Event<Scene*> unloaded;
    // The reset hook leaves this set, so the hooks are added once per process.
    bool hooked = false;
    // True while Process works, so that a builder or listener that gets back into it starts no
    // second pass.
    bool processing = false;
};

SceneState& SceneStore() {
    static SceneState s;
    return s;
}

}  // namespace

namespace detail {
struct SceneQueue {
    static void Process();
    static std::shared_ptr<SceneLoadOperation> Add(std::shared_ptr<SceneLoadOperation> op);
};
}  // namespace detail

namespace {

void ProcessQueue() { detail::SceneQueue::Process(); }

// Called by the functions that register, load, queue or hand out an event, so the reset hook is in
// place before there is anything to clear.
void EnsureHooks() {
    auto& s = SceneStore();
    if (s.hooked) return;
    s.hooked = true;
    FrameHooks::Add([] { ProcessQueue(); }, "scene loads");
    Engine::AddResetHook([] {
        auto& st = SceneStore();
        st.scenes.clear();
        // Operations still waiting are dropped here without being marked done.
        st.queue.clear();
        st.loaded.RemoveAll();
        st.unloaded.RemoveAll();
    });
}

// The result points into the scenes vector, so it holds only until a scene is added or the table
// is cleared.
const Registration* FindByName(std::string_view name) {
    for (auto& r : SceneStore().scenes) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

const Registration* FindByIndex(int index) {
    for (auto& r : SceneStore().scenes) {
        if (r.buildIndex == index) return &r;
    }
    return nullptr;
}

// A scene file's parse, reused while the file reads the same: scenes load again and again
// (every bot play loads its scenes anew on a reset engine), and a parse is a function of
// the text alone. Kept across engine resets; a changed file parses anew.
std::shared_ptr<const Template> ParseSceneFile(const std::string& path, const std::string& text, std::string* error) {
    struct Parsed {
        std::string text;
        std::shared_ptr<const Template> scene;
    };
    static std::map<std::string, Parsed> parsed;
    if (auto it = parsed.find(path); it != parsed.end() && it->second.text == text) return it->second.scene;
    auto scene = Template::ParseScene(text, path, error);
    // A failed parse also drops the entry of the earlier text, so failures aren't kept and a
    // broken file is parsed again at each load.
    if (scene) parsed[path] = Parsed{text, scene};
    else parsed.erase(path);
    return scene;
}

// Builds a registered scene; null (error logged) when it fails, with nothing left behind.
Scene* Build(const Registration& reg, LoadSceneMode mode) {
    std::string path = "Scenes/" + reg.name;
    // A scene may have a file, a builder or both; with both, the file's objects are made first and
    // the builder then adds to them.
    bool hasFile = Resources::Exists(path);
    if (!hasFile && !reg.builder) {
        Log::Error("LoadScene: scene \"" + reg.name + "\" has neither a scene file \"" + path +
                   "\" nor a builder");
        return nullptr;
    }
    // Parsed before the scene is created, so an invalid file leaves nothing to undo.
    std::shared_ptr<const Template> file;
    if (hasFile) {
        auto text = Resources::LoadText(path);
        std::string error;
        if (text) file = ParseSceneFile(path, *text, &error);
        if (!file) {
            Log::Error("LoadScene: scene file \"" + path + "\" is not valid: " + error);
            return nullptr;
        }
    }
    Scene* previousActive = Engine::activeScene();
    Scene* scene = Engine::CreateScene(reg.name, reg.buildIndex);
    bool ok = true;
    if (file) ok = InstantiateScene(*file, scene);
    if (ok && reg.builder) {
        // The new scene is active while its builder runs, so what the builder makes in the active
        // scene lands there. SafeCall keeps exceptions in, so the previous scene becomes active
        // again after a failure too, unless the builder unloaded it.
        Engine::SetActiveScene(scene);
        ok = SafeCall("LoadScene: builder of \"" + reg.name + "\" failed", [&] { reg.builder(scene); });
        if (previousActive && previousActive->isLoaded()) Engine::SetActiveScene(previousActive);
    }
    if (!ok) {
        // Goes straight to Engine: Unload would refuse if this were the only loaded scene, and
        // would raise an unloaded event for a scene whose loading was never announced.
        Engine::UnloadScene(scene);
        return nullptr;
    }
    // The old scenes go only once the new one stands, so a failed load leaves them in place. With
    // A and B loaded, loading C this way raises unloaded for A and for B, then loaded for C. In
    // the other mode the previously active scene stays active.
    if (mode == LoadSceneMode::Single) {
        Engine::SetActiveScene(scene);
        for (Scene* other : Engine::loadedScenes()) {
            if (other == scene) continue;
            Engine::UnloadScene(other);
            SceneStore().unloaded.Raise(other);
        }
    }
    SceneStore().loaded.Raise(scene, mode);
    return scene;
}

// The checked way to unload, for direct and queued requests. It refuses null, a scene already
// unloaded, the scene that holds the persistent objects, and the last loaded one. Listeners are
// called after the scene is gone, when its record still exists but isLoaded() is false.
bool Unload(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene == Engine::dontDestroyOnLoadScene()) {
        Log::Error("UnloadScene: the scene is not a loaded scene");
        return false;
    }
    if (Engine::loadedScenes().size() <= 1) {
        Log::Error("UnloadScene: \"" + scene->name() + "\" is the last loaded scene");
        return false;
    }
    Engine::UnloadScene(scene);
    SceneStore().unloaded.Raise(scene);
    return true;
}

}  // namespace

void detail::SceneQueue::Process() {
    auto& s = SceneStore();
    if (s.processing) return;
    s.processing = true;
    // The front is read anew each round, since builders and listeners may queue more operations
    // while one runs.
    while (!s.queue.empty()) {
        // A shared copy, so the operation outlives pop_front and a queue cleared during the build.
        auto op = s.queue.front();
        // An operation queued in frame 12 runs in frame 13 at the earliest. Requests are appended
        // in order, so those behind this one are no older and the loop can stop.
        if (op->requestFrame_ >= Time::frameCount()) break;  // a later frame
        if (!op->unload_ && !op->allowSceneActivation) {
            // Nothing has been built at this point. The operation stays in front and is looked at
            // again on each pass; once activation is allowed, the whole build happens in one go.
            op->SetProgress(0.9f);
            break;  // holds the operations behind it too
        }
        s.queue.pop_front();
        if (op->unload_) {
            // The target may have been unloaded since the request; Unload then refuses it and the
            // operation counts as failed.
            op->failed_ = !Unload(op->unloadTarget_);
        } else if (const Registration* reg = FindByName(op->name_)) {
            op->scene_ = Build(*reg, op->mode_);
            op->failed_ = op->scene_ == nullptr;
        } else {
            Log::Error("LoadSceneAsync: scene \"" + op->name_ + "\" is no longer registered");
            op->failed_ = true;
        }
        // Comes last, so whoever finds the operation done also finds its scene and failure flag
        // set.
        op->MarkDone();
    }
    s.processing = false;
}

std::shared_ptr<SceneLoadOperation> detail::SceneQueue::Add(
    std::shared_ptr<SceneLoadOperation> op) {
    // Needed here because UnloadSceneAsync doesn't install the hooks itself, and without them
    // nothing would work off the queue.
    EnsureHooks();
    op->requestFrame_ = Time::frameCount();
    SceneStore().queue.push_back(op);
    return op;
}

namespace {
std::shared_ptr<SceneLoadOperation> Queue(std::shared_ptr<SceneLoadOperation> op) {
    return detail::SceneQueue::Add(std::move(op));
}
}  // namespace

bool SceneManager::RegisterScene(std::string name, int buildIndex, Builder builder) {
    EnsureHooks();
    if (name.empty() || buildIndex < 0) {
        Log::Error("RegisterScene: a scene needs a name and a build index of 0 or more");
        return false;
    }
    // Either clash is enough: after "Menu" with index 0, both "Menu" with 1 and "Game" with 0 are
    // refused. Whether a file or builder exists is only checked when the scene is built.
    if (FindByName(name) || FindByIndex(buildIndex)) {
        Log::Error("RegisterScene: scene \"" + name + "\" or build index " +
                   std::to_string(buildIndex) + " is already registered");
        return false;
    }
    SceneStore().scenes.push_back({std::move(name), buildIndex, std::move(builder)});
    return true;
}

bool SceneManager::IsRegistered(std::string_view name) { return FindByName(name) != nullptr; }

// Builds within the call, without regard to the queue, so it overtakes operations still waiting
// there. Returns null if the scene is unknown or its build fails.
Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    EnsureHooks();
    const Registration* reg = FindByName(name);
    if (!reg) {
        Log::Error("LoadScene: scene \"" + std::string(name) + "\" is not registered");
        return nullptr;
    }
    Registration copy = *reg;  // the builder may register more scenes
    return Build(copy, mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    EnsureHooks();
    const Registration* reg = FindByIndex(buildIndex);
    if (!reg) {
        Log::Error("LoadScene: no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    Registration copy = *reg;
    return Build(copy, mode);
}

// An unknown name gives null and no operation, so callers must check the result. A build that
// fails later shows on the operation instead.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                                 LoadSceneMode mode) {
    EnsureHooks();
    if (!FindByName(name)) {
        Log::Error("LoadSceneAsync: scene \"" + std::string(name) + "\" is not registered");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    op->mode_ = mode;
    return Queue(op);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex,
                                                                 LoadSceneMode mode) {
    EnsureHooks();
    const Registration* reg = FindByIndex(buildIndex);
    if (!reg) {
        Log::Error("LoadSceneAsync: no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    // The index is turned into a name now; the queued operation is looked up by that name when it
    // runs.
    return LoadSceneAsync(reg->name, mode);
}

bool SceneManager::UnloadScene(Scene* scene) { return Unload(scene); }

bool SceneManager::UnloadScene(std::string_view name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Log::Error("UnloadScene: scene \"" + std::string(name) + "\" is not loaded");
        return false;
    }
    return Unload(s);
}

// Checks only that the scene is loaded now; the other rules are tested when the operation runs.
// With two scenes loaded and both queued for unloading, the first goes and the second fails as the
// last one.
std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->isLoaded()) {
        Log::Error("UnloadSceneAsync: the scene is not a loaded scene");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = scene->name();
    op->unload_ = true;
    op->unloadTarget_ = scene;
    return Queue(op);
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Log::Error("UnloadSceneAsync: scene \"" + std::string(name) + "\" is not loaded");
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

Scene* SceneManager::GetActiveScene() { return Engine::activeScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene == Engine::dontDestroyOnLoadScene()) {
        Log::Error("SetActiveScene: the scene is not a loaded scene");
        return false;
    }
    Engine::SetActiveScene(scene);
    return true;
}

// Searches loaded scenes, not registered ones. If several share the name, the first in the
// engine's order is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* s : Engine::loadedScenes()) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (Scene* s : Engine::loadedScenes()) {
        if (s->buildIndex() == buildIndex) return s;
    }
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::loadedScenes().size()); }

// Positions refer to the scenes loaded at the moment of the call, so an index may mean another
// scene after a load or unload.
Scene* SceneManager::GetSceneAt(int index) {
    auto scenes = Engine::loadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)];
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) { Engine::DontDestroyOnLoad(obj); }

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    // Someone may subscribe before any scene is registered; the reset hook must exist by then to
    // remove that listener.
    EnsureHooks();
    return SceneStore().loaded;
}

Event<Scene*>& SceneManager::sceneUnloaded() {
    EnsureHooks();
    return SceneStore().unloaded;
}

}  // namespace engine
