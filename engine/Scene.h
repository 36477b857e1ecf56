#pragma once
// A scene record: name, build index, loaded flag and its root objects in order. Scenes are
// made and unloaded through Engine (CreateScene, SetActiveScene, UnloadScene); the records
// stay valid until Engine::Reset, an unloaded one with isLoaded() false.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
namespace detail {
struct Kernel;
}

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()) - rootHoles_; }
    // A copy: safe to destroy or move objects while walking it.
    std::vector<GameObject*> GetRootGameObjects() const;

    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

private:
    friend struct detail::Kernel;

    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;  // in order; null where a root left (see Kernel::Roots)
    int rootHoles_ = 0;
};

}  // namespace engine
