#pragma once
// Each test starts from a clean engine at frame 0 and collects the error lines it causes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::Engine::Reset();
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Log::RemoveListener(listener_);
        engine::Log::SetConsole(true);
    }
    // One frame of the 50 fps fixed step.
    static void Frame() { engine::Engine::RunFrame(1.0 / 50.0); }

    std::vector<std::string> errors;

private:
    int listener_ = 0;
};
