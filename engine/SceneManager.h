#pragma once
// Scenes by name and build index, loaded from a scene file and/or built by code.
//
// A registered scene is built from its scene file "Scenes/<name>" under the data folder
// (Template.h: {"roots": [...]}) when one exists, then by its code builder, which runs with
// the new scene active so that the objects it creates land in it. One of the two is needed.
//
// - LoadScene(name, Single) builds the new scene, makes it active, then unloads every other
//   loaded scene (their objects are destroyed at once; objects kept with DontDestroyOnLoad
//   live on). Because the new scene is built first, a scene that fails to build changes
//   nothing. Additive keeps the loaded scenes and the active scene. Awake runs during the
//   load, Start in the next frame. sceneLoaded is raised after the load, sceneUnloaded for
//   each scene unloaded.
// - LoadSceneAsync and UnloadSceneAsync queue the work for frame step 2 of a later frame
//   (never the frame of the request), in request order. While a load's allowSceneActivation
//   is false it holds at progress 0.9 and the operations behind it wait; once allowed it
//   completes in the next step 2 and a routine awaiting it resumes in step 5 of that frame.
// - The last loaded scene can't be unloaded.
// Engine::Reset drops the registrations, queued operations and event handlers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

namespace detail {
struct SceneQueue;
}

class SceneLoadOperation : public AsyncOperation {
public:
    // While false a finished load holds at progress 0.9 and is not activated.
    bool allowSceneActivation = true;

    const std::string& sceneName() const { return name_; }
    // The loaded scene once done (null when the load failed or for an unload).
    Scene* scene() const { return scene_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    friend struct detail::SceneQueue;
    std::string name_;
    Scene* scene_ = nullptr;
    Scene* unloadTarget_ = nullptr;
    bool unload_ = false;
    bool failed_ = false;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    int requestFrame_ = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene* scene)>;

    // Names and build indices are unique; refused with an error line otherwise.
    static bool RegisterScene(std::string name, int buildIndex, Builder builder = {});
    static bool IsRegistered(std::string_view name);

    static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (with an error line) for a scene that is not registered.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(
        int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    static bool UnloadScene(Scene* scene);
    static bool UnloadScene(std::string_view name);
    static std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(Scene* scene);
    static std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // Loaded scenes only (the first of that name or index), else null.
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // Keeps the object's root across single loads.
    static void DontDestroyOnLoad(GameObject* obj);

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

}  // namespace engine
