#include "engine/ui/UiRuntime.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LentList.h"
#include "engine/Log.h"
#include "engine/TreeEpoch.h"
#include "engine/platform/Device.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"

namespace engine {

namespace detail {
void RunLayout(const std::vector<Canvas*>& roots, bool enabledOnly);
void RenderTextureCameras();
void LinkUiRegistrations();
}  // namespace detail

namespace {

std::function<void()>& Presenter() {
    static std::function<void()> presenter;
    return presenter;
}

template <class F>
void Guarded(const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("UI ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("UI ") + what + ": unknown error");
    }
}

}  // namespace

namespace detail {

void EnsureUiRuntime() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    LinkUiRegistrations();
    Engine::AddPhaseHook(FramePhase::Input, [] { Guarded("input", [] { Input::ApplyFrame(); }); });
    Engine::AddPhaseHook(FramePhase::Render, [] { UiRuntime::RenderPhase(); });
    Engine::AddResetHook([] { Input::Reset(); });
}

Vector2 ScreenPixels() {
    return Vector2(static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight()));
}

void CanvasUpdate() {
    // Placing a root canvas changes rects only, never which canvases are roots.
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->PlaceAsRoot();
        roots.push_back(c);
    }
    RunLayout(roots, false);
}

void FrameCanvasUpdate() {
    // Every frame: the lists keep their room from one frame to the next (a nested call, which
    // nothing makes today, gets lists of its own).
    static std::vector<Canvas*> spareCanvases, spareRoots;
    static bool busy = false;
    std::vector<Canvas*> ownCanvases, ownRoots;
    std::vector<Canvas*>& canvases = busy ? ownCanvases : spareCanvases;
    std::vector<Canvas*>& roots = busy ? ownRoots : spareRoots;
    const bool outer = !busy;
    busy = true;
    struct Release {
        bool outer;
        std::vector<Canvas*>& canvases;
        std::vector<Canvas*>& roots;
        ~Release() {
            canvases.clear();
            roots.clear();
            if (outer) busy = false;
        }
    } release{outer, canvases, roots};
    Canvas::CopyCanvases(canvases);
    // Which canvases are roots changes only with the tree (see TreeEpoch.h): the answers of
    // the last frame stand while the tree and the list of canvases are the same. Placing a
    // root changes rects only.
    static std::vector<Canvas*> knownCanvases;
    static std::vector<signed char> knownRoot;  // -1 not asked yet
    static uint64_t knownEpoch = 0;
    if (knownEpoch != g_treeEpoch || knownCanvases != canvases) {
        knownCanvases = canvases;
        knownRoot.assign(canvases.size(), -1);
        knownEpoch = g_treeEpoch;
    }
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        if (!c->isActiveAndEnabled()) continue;
        if (knownRoot[i] < 0) knownRoot[i] = c->isRootCanvas() ? 1 : 0;
        if (!knownRoot[i]) continue;
        c->PlaceAsRoot();
        roots.push_back(c);
    }
    RunLayout(roots, true);
}

}  // namespace detail

void UiRuntime::SetPresenter(std::function<void()> presenter) {
    detail::EnsureUiRuntime();
    Presenter() = std::move(presenter);
}

void UiRuntime::RenderPhase() {
    Guarded("canvas update", [] { detail::FrameCanvasUpdate(); });
    Guarded("render textures", [] { detail::RenderTextureCameras(); });
    if (Presenter()) Guarded("screen", [] { Presenter()(); });
    // With no handler on any screen camera, raising finds none, and no handler can add one.
    if (!Camera::AnyScreenPostRender()) return;
    // Every frame: the list is lent (a nested pass, which nothing makes today, gets one of
    // its own).
    detail::LentList<Camera*, struct PostRenderSite> cameras;
    Camera::CopyCameras(*cameras);
    for (Camera* cam : *cameras) {
        if (cam->targetTexture) continue;
        Guarded("post-render", [cam] { cam->onPostRender.Raise(); });
    }
}

}  // namespace engine
