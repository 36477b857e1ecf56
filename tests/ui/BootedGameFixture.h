#pragma once
// The game booted as the front end boots it for a screen (the first-load managers, canvases and
// coin bar with the shipped tables, no network start-up) on a 720 x 1280 screen, over a fresh
// persistent folder: the fixture of the tests that play through scenes and popups.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LeanBoot.h"
#include "core/SceneControlManager.h"
#include "engine/Engine.h"
#include "engine/platform/Device.h"
#include "engine/ui/UiRuntime.h"
#include "tests/core/StoreFixture.h"
#include "ui/PopupManager.h"

class BootedGameTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::detail::EnsureUiRuntime();
        engine::Device::SetScreenSize(720, 1280);
        std::string error;
        ASSERT_TRUE(app::BootLean(error)) << error;
    }
    void TearDown() override {
        engine::Device::SetScreenSize(640, 1136);
        StoreTest::TearDown();
    }
    static SceneControlManager* Scenes() { return SceneControlManager::Instance(); }
    static PopupManager* Popups() { return PopupManager::instance.Get(); }
    // Runs frames until the condition holds; false after `seconds` of play.
    static bool RunUntil(const std::function<bool()>& done, double seconds) {
        engine::Engine::RunUntil(done, seconds, 50.0);
        return done();
    }
};
