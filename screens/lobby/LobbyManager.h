#pragma once
// The lobby's level map and its play button. The map is a recycling list of segments of six
// level balls, anchored at the bottom (segment 0, levels 1 to 6, lowest), as long as the
// current 30-level block plus one segment above it. Segments come from the lobby's
// "GameLoading" pool and go back to it when they leave the list.
#include "core/MonoSingleton.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/ui/LoopVerticalScrollRect.h"

class LobbyManager : public MonoSingleton<LobbyManager> {
public:
    static constexpr const char* kPoolName = "GameLoading";
    static constexpr const char* kCellName = "LevelCellView";

    engine::Ref<engine::RectTransform> panelMenu;
    engine::Ref<engine::LoopVerticalScrollRect> levelList;
    bool isInitialised = false;

    // Level data arrived from the game server; the lobby has nothing to redo for it.
    void OnEventRecvLevelData() {}
    void OnPressStartLevel();

    // Sizes the list for the current level and gives every live segment its data again: the
    // player's progress may have moved since the list was filled. Fills it the first time.
    void RefreshMap();
    // Moves the map towards list position `position` (0 the top), see LoopVerticalScrollRect.
    bool ScrollToPosition(int position, float speed, float factor);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("panelMenu", &LobbyManager::panelMenu);
        f.Field("levelList", &LobbyManager::levelList);
        f.Method("OnPressStartLevel", &LobbyManager::OnPressStartLevel);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Keeps the play bar above a shown banner.
    void LateUpdate() override;

private:
    // Room kept between the current ball and the hub's top rows, and above the map's bottom.
    static constexpr float kHubClearance = 12.0f;
    void KeepCurrentClearOfHub();
    engine::RectTransform* MapArea() const;
    void WireList();
    engine::Routine MarkInitialised();
    bool filled_ = false;
    float menuBaseY_ = 0;
    float mapBaseY_ = 0;
    float menuLift_ = 0;
    bool keepCurrentClear_ = false;
};
