/*
 * Listens for loaded scenes, reads each scene's file a second time as a template and hands it to
 * the sprite art, which draws at the scale of the current screen. The one listener handle is
 * shared by installing and removing, so at most one listener of this kind is registered.
 */
#include "app/ScenePrerender.h"

#include <algorithm>
#include <string>

#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/platform/Device.h"
#include "engine/ui/SpriteArt.h"

namespace {

engine::EventHandle g_listener;

// Layout units to screen pixels: the canvases keep the 640-unit-wide reference across.
float PixelScale() {
    // A screen 1280 pixels wide gives 1280 / 640 = 2 pixels to the unit. The floor of 0.1 keeps
    // the scale above zero when the width is reported as 0.
    const float w = static_cast<float>(engine::Device::ScreenWidth());
    return std::max(0.1f, w / 640.0f);
}

void PrerenderScene(engine::Scene* scene) {
    if (!scene) return;
    const std::string path = "Scenes/" + scene->name();
    // A scene with no file of its name under Scenes/ is passed over without a log line.
    if (!engine::Resources::Exists(path)) return;
    auto text = engine::Resources::LoadText(path);
    if (!text) return;
    // The scene itself has loaded from this file; a parse failure was reported there.
    auto file = engine::Template::ParseScene(*text, path, nullptr);
    if (!file) return;
    const int made = engine::SpriteArt::Prerender(*file, PixelScale());
    if (made > 0) engine::Log::Info("Scene " + scene->name() + ": " + std::to_string(made) + " sprites drawn ahead");
}

}  // namespace

void InstallScenePrerender() {
    auto& loaded = engine::SceneManager::sceneLoaded();
    // Without this removal a second install would draw each scene's sprites twice.
    if (g_listener) loaded.Remove(g_listener);
    g_listener = loaded.Add([](engine::Scene* scene, engine::LoadSceneMode) { PrerenderScene(scene); });
}

void RemoveScenePrerender() {
    if (g_listener) engine::SceneManager::sceneLoaded().Remove(g_listener);
    // The emptied handle makes a second removal do nothing.
    g_listener = {};
}
