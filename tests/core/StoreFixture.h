#pragma once
// A clean engine, a fresh persistent folder (plain and encrypted stores), a fixed clock in a
// UTC+0 zone, the shipped data folder and the error lines each test causes. DataFolder() can
// switch to a fresh data folder of the test's own files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"

class StoreTest : public ::testing::Test {
protected:
    // 2024-03-07 10:00:00 UTC.
    static constexpr int64_t kStartMs = 1709805600000;

    void SetUp() override {
        engine::Log::SetConsole(false);
        // Lines of other threads (an in-process server) are not the test's own and would race.
        listener_ = engine::Log::AddListener([this, main = std::this_thread::get_id()](
                                                 engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error && std::this_thread::get_id() == main) errors.push_back(line);
        });
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("vex_core_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "home");
        savedData_ = engine::Resources::DataFolder();
        engine::Resources::SetDataFolder(ShippedData());
        engine::DateTime::SetTimeZoneOffset(0);
        engine::DateTime::SetClock(kStartMs);
        engine::PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath(Home());
        engine::Engine::Reset();
    }

    void TearDown() override {
        engine::Engine::Reset();
        engine::PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath("");
        engine::DateTime::ResetClock();
        engine::DateTime::SetTimeZoneOffset(std::nullopt);
        engine::Resources::SetDataFolder(savedData_);
        engine::Log::RemoveListener(listener_);
        engine::Log::SetConsole(true);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static std::string ShippedData() {
        if (const char* dir = std::getenv("VEX_DATA_DIR")) return dir;
        return std::string(VEX_SOURCE_DIR) + "/data";
    }
    std::string Home() const { return (root_ / "home").string(); }

    // Switches to a fresh data folder of the test's own files.
    std::string DataFolder() {
        auto dir = root_ / "data";
        std::filesystem::create_directories(dir);
        engine::Resources::SetDataFolder(dir.string());
        return dir.string();
    }
    void WriteData(const std::string& path, const std::string& text) {
        auto file = std::filesystem::path(engine::Resources::DataFolder()) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // A new run on the same persistent folder: the stores are closed and opened again.
    static void Restart() {
        engine::Engine::Reset();
        engine::PlayerPrefs::Close();
    }

    static void Frame() { engine::Engine::RunFrame(1.0 / 50.0); }

    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> errors;

private:
    std::filesystem::path root_;
    std::string savedData_;
    int listener_ = 0;
};
