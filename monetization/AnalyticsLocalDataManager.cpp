/*
 * Loads the stored win streak once on waking and writes it back from LateUpdate when marked dirty,
 * so several saves in one frame cost one write.
 */
#include "monetization/AnalyticsLocalDataManager.h"

#include "engine/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"

void AnalyticsLocalDataManager::Awake() {
    MonoSingleton<AnalyticsLocalDataManager>::Awake();
    Load();
}

void AnalyticsLocalDataManager::Load() {
    const std::string text = engine::PlayerPrefs::GetString(PrefsKey);
    // Nothing stored yet: the count keeps its start value of 0.
    if (text.empty()) return;
    engine::Json doc = engine::ParseJsonQuiet(text);
    // A record that does not read keeps the start value rather than half of one.
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("AnalyticsLocalDataManager: the stored record does not read");
        return;
    }
    auto it = doc.find("successiveWinCount");
    // A missing or non-integer value is passed over, leaving the default in place.
    if (it != doc.end() && it->is_number_integer()) Data.successiveWinCount = it->get<int>();
}

void AnalyticsLocalDataManager::LateUpdate() {
    if (!dirtyValue) return;
    engine::Json doc = engine::Json::object();
    doc["successiveWinCount"] = Data.successiveWinCount;
    engine::PlayerPrefs::SetString(PrefsKey, doc.dump());
    dirtyValue = false;
}
