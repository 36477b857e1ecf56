#pragma once
// The analytics local record, kept as JSON under the plain key "Analytics". It is read when
// the manager is created; a record marked dirty (Save) is written once at the end of the
// frame. Main thread only.
#include "core/MonoSingleton.h"

struct AnalyticsLocalData {
    int successiveWinCount = 0;
};

class AnalyticsLocalDataManager : public MonoSingleton<AnalyticsLocalDataManager> {
public:
    static constexpr const char* PrefsKey = "Analytics";

    AnalyticsLocalData Data;
    bool dirtyValue = false;

    void Save() { dirtyValue = true; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Load();
};
