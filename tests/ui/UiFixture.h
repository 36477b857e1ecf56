#pragma once
// The first-load scene's UI part on a clean engine at 720x1280: the event system, the UI
// manager with its coin bar, the popup manager on its canvas and the overlay effects, built
// from the shipped scene file, with fresh stores and the shipped data. A scene manager
// without a scene change; the driver clicks at an object's screen point and presses the
// back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/SceneControlManager.h"
#include "core/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/platform/Device.h"
#include "engine/platform/Json.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "tests/core/StoreFixture.h"
#include "gallery/PopupGallery.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

class UiTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        savedStorePage_ = engine::Settings::Get("version.storePageUrl");
        // The store version check must not leave the machine.
        engine::Settings::Set("version.storePageUrl", "http://127.0.0.1:9/");
        engine::Device::SetScreenSize(screenWidth, screenHeight);
        UIManager::holdOnUpdateCoin = false;
        scenes = SceneControlManager::Instance();
        scenes->CurrentSceneType = SceneType::Lobby;
        ASSERT_TRUE(ServerDataTable::Instance()->LoadLangTableFromLocalFile());
        BuildUiRoots();
        popups = PopupManager::instance.Get();
        ui = UIManager::instance.Get();
        ASSERT_NE(popups, nullptr);
        ASSERT_NE(ui, nullptr);
        Frame();
    }
    void TearDown() override {
        UIManager::holdOnUpdateCoin = false;
        if (savedStorePage_) engine::Settings::Set("version.storePageUrl", *savedStorePage_);
        engine::Device::SetScreenSize(640, 1136);
        StoreTest::TearDown();
    }

    void BuildUiRoots() { ASSERT_TRUE(popupgallery::EnsureUiLayer()) << Errors(); }

    static void Frame(double dt = 1.0 / 50.0) { engine::Engine::RunFrame(dt); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void RunFor(double seconds) { engine::Engine::RunFor(seconds, 50.0); }

    // The screen pixel of an object's centre, as its canvas camera shows it.
    static engine::Vector2 ScreenPoint(engine::GameObject* go) {
        engine::Canvas::ForceUpdateCanvases();
        engine::RectTransform* rt = go->rectTransform();
        engine::Rect r = rt->rect();
        engine::Vector3 world = rt->TransformPoint(engine::Vector3(r.x + r.width / 2, r.y + r.height / 2, 0));
        engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>(true);
        engine::Camera* cam = canvas ? canvas->rootCanvas()->renderCamera() : nullptr;
        return engine::RectTransformUtility::WorldToScreenPoint(cam, world);
    }
    static void ClickAt(engine::Vector2 p) {
        engine::Input::QueuePointerDown(p);
        Frame();
        engine::Input::QueuePointerUp(p);
        Frame();
    }
    static void Click(engine::GameObject* go) { ClickAt(ScreenPoint(go)); }
    static void BackKey() {
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        Frame();
    }
    static engine::GameObject* Child(engine::Component* c, const char* path) {
        engine::Transform* t = c->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    engine::GameObject* Blocker() const { return popups->ObjBackBlocking.Get(); }

    // Effect calls of a clip since the record was cleared.
    static int Played(const std::string& clip) {
        int n = 0;
        for (const auto& c : engine::SoundManager::Calls())
            if (c.kind == engine::SoundCall::Kind::Effect && c.name == clip) ++n;
        return n;
    }
    std::string Errors() const {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }

    // The device screen the UI is built for.
    int screenWidth = 720;
    int screenHeight = 1280;
    SceneControlManager* scenes = nullptr;
    PopupManager* popups = nullptr;
    UIManager* ui = nullptr;

private:
    std::optional<engine::Json> savedStorePage_;
};
