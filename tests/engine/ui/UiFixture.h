#pragma once
// A clean engine with a 640 x 1136 screen, an event system, and helpers to build canvases,
// widgets and pointer gestures. Screen points are pixels from the bottom-left corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::Engine::Reset();
        engine::Device::SetScreenSize(640, 1136);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            (level == engine::LogLevel::Error ? errors : infos).push_back(line);
        });
        eventSystemObject = engine::GameObject::Create("EventSystem");
        eventSystem = eventSystemObject->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Log::RemoveListener(listener_);
        engine::Log::SetConsole(true);
    }

    static void Frame(int n = 1) { engine::Engine::RunFrames(n, 1.0 / 50.0); }

    // A root overlay canvas covering the screen, without a scaler (1 unit = 1 pixel).
    static engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::CreateUI(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return go;
    }

    // A UI object centred at `center` (parent's rect centre as origin) of `size`.
    static engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vector2 center,
                                        engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::CreateUI(name, parent->transform());
        auto* rt = go->rectTransform();
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchoredPosition(center);
        rt->SetSizeDelta(size);
        return go;
    }

    static engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, engine::Vector2 center,
                                    engine::Vector2 size, engine::Color color = engine::Color::white()) {
        auto* img = MakeRect(name, parent, center, size)->AddComponent<engine::Image>();
        img->color = color;
        return img;
    }

    // A masked view of the given size on a new canvas, with an empty content object anchored
    // along its top edge (pivot on that edge) or, with `atBottom`, along its bottom edge.
    struct MaskedView {
        engine::Image* view;
        engine::RectTransform* content;
    };
    static MaskedView MakeMaskedView(engine::Vector2 size, bool atBottom = false) {
        engine::GameObject* canvas = MakeCanvas("Canvas");
        engine::Image* view = MakeImage("View", canvas, {0, 0}, size);
        view->gameObject()->AddComponent<engine::RectMask2D>();
        engine::RectTransform* content = engine::GameObject::CreateUI("Content", view->transform())->rectTransform();
        const float edge = atBottom ? 0.0f : 1.0f;
        content->SetAnchorMin({0, edge});
        content->SetAnchorMax({1, edge});
        if (!atBottom) content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        return {view, content};
    }

    // A button that counts its clicks in `counter`.
    static engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 center,
                                      engine::Vector2 size, int* counter) {
        engine::Image* img = MakeImage(name, parent, center, size);
        auto* b = img->gameObject()->AddComponent<engine::Button>();
        b->onClick.AddListener([counter] { ++*counter; });
        return b;
    }

    // Screen point of a canvas-centred position on the unscaled 640 x 1136 canvas.
    static engine::Vector2 At(engine::Vector2 fromCenter) { return {320 + fromCenter.x, 568 + fromCenter.y}; }

    static void Click(engine::Vector2 screen) {
        engine::Input::QueuePointerDown(screen);
        Frame();
        engine::Input::QueuePointerUp(screen);
        Frame();
    }

    engine::GameObject* eventSystemObject = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> infos;

private:
    int listener_ = 0;
};
