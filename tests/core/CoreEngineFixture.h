#pragma once
// The engine tests' clean engine at frame 0 for each test, with a frame of any step and a
// look-up in the error lines the test caused.
#include <string>

#include "tests/engine/EngineFixture.h"

class CoreEngineTest : public EngineTest {
protected:
    static void Frame(double dt = 1.0 / 50.0) { engine::Engine::RunFrame(dt); }
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};
