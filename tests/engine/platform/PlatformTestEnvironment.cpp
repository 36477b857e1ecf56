// Every platform test runs with a persistent folder of its own (never the user's) and the
// shipped data folder, with the console log off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PlatformTestSupport.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"

namespace {

class PlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::Log::SetConsole(false);
        home_ = std::make_unique<platform_test::TempFolder>();
        engine::Paths::SetPersistentDataPath(home_->path());
        if (!std::getenv("VEX_DATA_DIR"))
            engine::Resources::SetDataFolder(std::string(VEX_SOURCE_DIR) + "/data");
        engine::Settings::Load();
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        home_.reset();
    }

private:
    std::unique_ptr<platform_test::TempFolder> home_;
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new PlatformEnvironment);

}  // namespace
