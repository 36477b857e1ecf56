/*
 * Checks the mapping from platform names to asset bundle folders, where several names may share a
 * folder and an unknown one gives an empty string, and the full name with its version suffix.
 */
#include <gtest/gtest.h>

#include "core/AssetBundlesUtility.h"
#include "engine/platform/Settings.h"

namespace {

TEST(AssetBundlesUtilityTest, EachPlatformHasItsFolder) {
    const struct {
        const char* platform;
        const char* folder;
    } cases[] = {
        {"Android", "Android"}, {"IPhonePlayer", "iOS"}, {"iOS", "iOS"},         {"WebGLPlayer", "WebGL"},
        {"OSXPlayer", "OSX"},   {"macOS", "OSX"},        {"WindowsPlayer", "Windows"}, {"Linux", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AssetBundles::Utility::GetPlatformForAssetBundles(c.platform), c.folder);
}

TEST(AssetBundlesUtilityTest, ThePlatformNameCarriesTheVersionSuffix) {
    engine::Settings::Set("device.platform", "Android");
    EXPECT_EQ(AssetBundles::Utility::GetPlatformName(), "Android_V_5_5");
    engine::Settings::Set("device.platform", "Linux");
    EXPECT_EQ(AssetBundles::Utility::GetPlatformName(), "_V_5_5");
    // Reloads the settings so the platform set here doesn't carry over into later tests.
    engine::Settings::Load();
}

}  // namespace
