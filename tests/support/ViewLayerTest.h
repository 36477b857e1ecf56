#pragma once
// The red-packet view layer as the view tests drive it: built on a 720 x 1280 screen with the
// language table loaded, views opened through the layer, a frame of 1/50 s.
#include "core/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "gallery/ViewGallery.h"
#include "monetization/OrvikAdManager.h"
#include "ui/ENUM_VIEWS.h"
#include "ui/ViewContoller.h"

namespace testsupport {

// A fresh layer; null when the language table or the layer's template is missing.
inline ViewContoller* BuildViewLayer() {
    engine::Device::SetScreenSize(720, 1280);
    if (!ServerDataTable::Instance()->LoadLangTableFromLocalFile()) return nullptr;
    ViewContoller::_instance = nullptr;
    return viewgallery::EnsureViewLayer();
}

// Forgets the layer and the video listener, and puts the default screen back.
inline void DropViewLayer() {
    OrvikAdManager::adsFinishListerner = nullptr;
    ViewContoller::_instance = nullptr;
    engine::Device::SetScreenSize(640, 1136);
}

// The app starts again on the same home folder, after the caller destroyed its client: the
// stored preferences closed, a fresh engine with a bare view layer. The caller logs in again.
inline void RestartOnSameHome() {
    engine::PlayerPrefs::Close();
    engine::Engine::Reset();
    engine::GameObject* layer = engine::GameObject::Create("ViewLayer");
    ViewContoller::_instance = layer->AddComponent<ViewContoller>();
}

inline void ViewFrame() { engine::Engine::RunFrame(1.0 / 50.0); }

template <class T>
T* OpenView(ENUM_VIEWS id) {
    return dynamic_cast<T*>(ViewContoller::FindView(id));
}

// Asks the layer for the view and runs a frame, so that it is laid out.
template <class T>
T* ShowView(ENUM_VIEWS id) {
    ViewContoller::_instance.Get()->CreateView(id);
    ViewFrame();
    return OpenView<T>(id);
}

}  // namespace testsupport
