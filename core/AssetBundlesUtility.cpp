/*
 * Maps the device's platform name to a pack folder by exact, case-sensitive comparison, so
 * "android" gives "", and adds a fixed suffix for the running platform: "IPhonePlayer" becomes
 * "iOS" and then "iOS_V_5_5".
 */
#include "core/AssetBundlesUtility.h"

#include "engine/platform/Device.h"

namespace AssetBundles {

std::string Utility::GetPlatformForAssetBundles(const std::string& platform) {
    if (platform == "Android") return "Android";
    if (platform == "IPhonePlayer" || platform == "iOS") return "iOS";
    if (platform == "WebGLPlayer" || platform == "WebGL") return "WebGL";
    if (platform == "OSXPlayer" || platform == "OSX" || platform == "macOS") return "OSX";
    if (platform == "WindowsPlayer" || platform == "Windows") return "Windows";
    return "";
}

std::string Utility::GetPlatformName() {
    return GetPlatformForAssetBundles(engine::Device::PlatformName()) + "_V_5_5";
}

}  // namespace AssetBundles
