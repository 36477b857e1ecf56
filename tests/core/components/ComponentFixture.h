#pragma once
// A clean engine with the 640 by 1136 reference screen for each test, templates built from
// JSON text, and the error lines the test causes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "engine/platform/Device.h"
#include "tests/core/CoreEngineFixture.h"

// A device screen in pixels.
struct Screen {
    int w, h;
};
inline std::string Name(Screen s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class ComponentTest : public CoreEngineTest {
protected:
    void SetUp() override {
        CoreEngineTest::SetUp();
        engine::Device::SetScreenSize(640, 1136);
    }
    void TearDown() override {
        engine::Device::SetScreenSize(640, 1136);
        CoreEngineTest::TearDown();
    }

    // The live copy of a template given as JSON text; null (and a failed check) when it
    // does not build.
    engine::GameObject* Build(const std::string& json) {
        std::string error;
        std::shared_ptr<engine::Template> t = engine::Template::Parse(json, "Prefabs/Test", &error);
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        engine::GameObject* go = engine::Instantiate(*t);
        EXPECT_NE(go, nullptr) << (errors.empty() ? std::string() : errors.back());
        return go;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};
