#pragma once
// The engine tests' clean engine at frame 0 for each test, with a frame of any step and a
// look-up in the error lines the test caused.
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/TempFolder.h"

class CoreEngineTest : public EngineTest {
protected:
    // A fresh persistent folder: nothing a test stores reaches the machine's own home or
    // another test.
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath(home_.Path().string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath("");
    }
    static void Frame(double dt = 1.0 / 50.0) { engine::Engine::RunFrame(dt); }
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

private:
    testsupport::TempFolder home_{"vex-core"};
};
