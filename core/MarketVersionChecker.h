#pragma once
// Reads the version the store shows on the app's page and, when it is newer than the running
// version, opens the update banner. The page address is the setting "version.storePageUrl"
// (ending in "id=") followed by the app id ("device.appId").
//
// The pattern is matched only in a window after each occurrence of its literal start (the
// text before its first special character), so that a long page never drives the regular
// expression engine into deep recursion; a pattern without a literal start is tried on the
// first window of the page. A failed fetch counts as an empty page. Each pattern is compiled
// once per process.
#include <functional>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

// What the checker shows; the game installs it at start-up (unset: nothing shows).
struct MarketVersionCheckerHooks {
    // BannerManager.Open(BannerType::BannerUpdate): the store has a newer release.
    std::function<void()> openUpdateBanner;
};

class MarketVersionChecker : public engine::Behaviour {
public:
    static inline MarketVersionCheckerHooks hooks;
    enum class VersionState { None = 0, OldVersion = 1, EqualMarketVersion = 2 };

    // Bytes of page text the pattern may span.
    static constexpr size_t MatchWindow = 4096;

    // Whether Initialize asks the store at all: a run without a store (a headless bot play)
    // turns it off, and nothing then leaves the machine for it.
    static inline bool storePageCheck = true;

    static inline std::string appBundleId;
    static inline std::string currentVersion;

    std::string AndroidUrl;
    std::string AndroidRegex = "Current Version</div><span[^>]*?><div><span[^>]*?>(.*?)</span></div>";
    std::string storeVersion;
    bool storeVersionReady = false;
    VersionState CurrentVersionState = VersionState::None;

    MarketVersionChecker();

    // Takes the app id and the running version, then starts the store check (when
    // storePageCheck is on).
    void Initialize();
    // A store version from elsewhere: kept and compared.
    void versionReady(const std::string& version);
    std::optional<std::string> GetStoreVersion() const;
    // Compares the running and the store version as three numbers.
    void UpdateVersionState();

    // The first group of the pattern's first match in the page; nullopt when it doesn't
    // match (or the pattern doesn't read, which is logged).
    static std::optional<std::string> MatchFirstGroup(const std::string& page, const std::string& pattern);

private:
    engine::Routine CheckStoreVersion();
};
