#pragma once
// The frame loop. Engine is one global instance behind static functions: game code and tests
// call Engine::RunFrame and friends from anywhere. One frame, in this order:
//   1. Time advances (Time.h).
//   2. Input: the FramePhase::Input hooks (input layer), then FrameHooks::Run() (finished
//      transfers, scene loads, hand-offs from other threads).
//   3. Pending Start calls, in creation order.
//   4. Update of every enabled behaviour on an active object.
//   5. Due routines, in start order; then due named invocations, in scheduling order.
//   6. FramePhase::Tweens hooks.
//   7. LateUpdate.
//   8. FramePhase::Render hooks (window front end).
//   9. Routines waiting for EndOfFrame.
//  10. Deferred and due delayed destroys (children first); then FramePhase::Cleanup hooks;
//      then the memory of this frame's destroyed objects is released.
// Phase and reset hooks are service registrations: they survive Engine::Reset and run in
// registration order; a hook may add or remove hooks. No exception leaves a frame.
// The engine runs on the main thread only; other threads hand work over through FrameHooks.
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

enum class FramePhase { Input, Tweens, Render, Cleanup };

class Engine {
public:
    // One frame of `unscaledDelta` seconds (negative counts as 0). A call made from inside
    // a frame is refused with an error line.
    static void RunFrame(double unscaledDelta);

    // Test and headless drivers: fixed steps.
    static void RunFrames(int frames, double dt = 1.0 / 50.0);
    // round(seconds * fps) frames of 1/fps.
    static void RunFor(double seconds, double fps = 50.0);
    // Frames of 1/fps until `pred` holds (tested before the first frame and after each) or
    // `limitSeconds` have run; returns whether it came true.
    static bool RunUntil(const std::function<bool()>& pred, double limitSeconds,
                         double fps = 50.0);

    // Destroys every object (with their OnDisable/OnDestroy), routines and invocations, drops
    // all scenes but a fresh default one, resets Time and Application, then runs the reset
    // hooks, so each test starts clean.
    static void Reset();

    // The step (1 to 10) the current frame is in; 0 between frames.
    static int currentStep();

    // A hook that throws is named in the error line by `name`, else by the file and line
    // that added it; the other hooks still run.
    static int AddPhaseHook(FramePhase phase, std::function<void()> hook,
                            std::string_view name = {},
                            std::source_location where = std::source_location::current());
    static void RemovePhaseHook(int id);
    static int AddResetHook(std::function<void()> hook, std::string_view name = {},
                            std::source_location where = std::source_location::current());
    static void RemoveResetHook(int id);

    // ---- scenes ----
    // A new loaded scene (it doesn't become active by itself).
    static Scene* CreateScene(std::string name, int buildIndex);
    // New root objects go to the active scene. Refused for unloaded scenes.
    static void SetActiveScene(Scene* scene);
    static Scene* activeScene();
    // Destroys the scene's roots at once (OnDisable/OnDestroy run) and marks it unloaded;
    // the active scene then falls to the first loaded scene left. That happens first, so
    // objects the hooks create land there; a root a hook moves out of the scene lives on.
    static void UnloadScene(Scene* scene);
    // Loaded scenes in the order they were made (the kept-across-scenes set not included).
    static std::vector<Scene*> loadedScenes();
    // The kept-across-scenes set ("DontDestroyOnLoad", build index -1).
    static Scene* dontDestroyOnLoadScene();
    // Moves the object's root (a child takes its root with it) into the kept set.
    static void DontDestroyOnLoad(GameObject* obj);
    // Moves a root object to another loaded scene; children move with their root.
    static void MoveToScene(GameObject* root, Scene* scene);
};

}  // namespace engine
