#pragma once
// The platform folder of the content packs.
#include <string>

namespace AssetBundles {

class Utility {
public:
    static constexpr const char* AssetBundlesOutputPath = "AssetBundles";

    // The folder name of a platform as the device names it: "Android"; "IPhonePlayer" or "iOS"
    // -> "iOS"; "WebGLPlayer" or "WebGL" -> "WebGL"; "OSXPlayer", "OSX" or "macOS" -> "OSX";
    // "WindowsPlayer" or "Windows" -> "Windows"; "" for any other.
    static std::string GetPlatformForAssetBundles(const std::string& platform);
    // The running platform's folder followed by "_V_5_5" ("_V_5_5" alone elsewhere).
    static std::string GetPlatformName();
};

}  // namespace AssetBundles
