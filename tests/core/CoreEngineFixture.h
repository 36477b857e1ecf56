#pragma once
// A clean engine at frame 0 for each test, with the error lines the test causes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

class CoreEngineTest : public ::testing::Test {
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
    static void Frame(double dt = 1.0 / 50.0) { engine::Engine::RunFrame(dt); }
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> errors;

private:
    int listener_ = 0;
};
