#pragma once
// The editor's top bar: the episode and level lists, the level's mode, moves and star
// scores, its goal summary, the message lines, and the buttons that save the level, make a
// new episode and play the level. Saving and the new episode are chains of one editor request
// at a time (MapToolTopMenuSave.cpp); while one runs, or until the level tables have loaded,
// the buttons and lists do nothing (MapToolManager::IsBusy).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/level/LevelCodes.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

struct ResPacketLoadGameData;
struct ResPacketLoadMapData;
struct ResPacketSaveGameData;
struct ResPacketSaveMapData;

namespace vantrel::qm::maptool {

class MapToolTopMenu : public engine::Behaviour {
public:
    static constexpr int LevelListSize = 45;
    static constexpr int ModeCount = 12;  // NotAssign (-1) to CollectCracker (10)
    static constexpr int MoveListSize = 50;

    engine::Ref<engine::Dropdown> DropDownEpisode;
    engine::Ref<engine::Dropdown> DropDownLevel;
    engine::Ref<engine::Dropdown> DropDownGameMode;
    engine::Ref<engine::Dropdown> DropDownMoveCount;
    std::vector<engine::Ref<engine::InputField>> InputTextScore;  // the three star scores
    engine::Ref<engine::GameObject> ObjScorePanel;
    engine::Ref<engine::GameObject> ObjCollectInfos;
    std::vector<engine::Ref<engine::Image>> ImageCollectBlock;  // one per goal
    std::vector<engine::Ref<engine::Text>> TextCollectCount;
    engine::Ref<engine::Text> TextEditorLogPrev;
    engine::Ref<engine::Text> TextEditorLogLast;
    engine::Ref<engine::Button> ButtonSaveMobile;
    engine::Ref<engine::Button> ButtonPlay;
    engine::Ref<engine::Button> ButtonNewEpisode;
    engine::Ref<engine::Button> ButtonPrevLevel;
    engine::Ref<engine::Button> ButtonNextLevel;
    std::map<GoalTarget, engine::Ref<engine::GameObject>> dicModeSubMenu;

    // Save chain state.
    bool clearAllMap = false;
    int reqSaveMapIndex = 0;
    // New episode chain state.
    int newEpisodeSubLevelIndex = 0;
    int newEpisodeSubMapIndex = 0;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("DropDownEpisode", &MapToolTopMenu::DropDownEpisode);
        f.Field("DropDownLevel", &MapToolTopMenu::DropDownLevel);
        f.Field("DropDownGameMode", &MapToolTopMenu::DropDownGameMode);
        f.Field("DropDownMoveCount", &MapToolTopMenu::DropDownMoveCount);
        f.Field("InputTextScore", &MapToolTopMenu::InputTextScore);
        f.Field("ObjScorePanel", &MapToolTopMenu::ObjScorePanel);
        f.Field("ObjCollectInfos", &MapToolTopMenu::ObjCollectInfos);
        f.Field("ImageCollectBlock", &MapToolTopMenu::ImageCollectBlock);
        f.Field("TextCollectCount", &MapToolTopMenu::TextCollectCount);
        f.Field("TextEditorLogPrev", &MapToolTopMenu::TextEditorLogPrev);
        f.Field("TextEditorLogLast", &MapToolTopMenu::TextEditorLogLast);
        f.Field("ButtonSaveMobile", &MapToolTopMenu::ButtonSaveMobile);
        f.Field("ButtonPlay", &MapToolTopMenu::ButtonPlay);
        f.Field("ButtonNewEpisode", &MapToolTopMenu::ButtonNewEpisode);
        f.Field("ButtonPrevLevel", &MapToolTopMenu::ButtonPrevLevel);
        f.Field("ButtonNextLevel", &MapToolTopMenu::ButtonNextLevel);
    }

    // Builds level gid from the level tables as MapData::main and rebuilds the editor from it.
    // A level that does not build keeps the current one and says so in the message log; a gid
    // the loaded tables do not hold opens as a new empty level of that gid.
    void ChangeLevel(int gid);
    // The level switch alone, without a menu object (the level model's editor hook).
    static void OpenLevel(int gid);

    void InitUI();
    void ResetEpisodeList(int maxSize);
    void ResetLevelList(int episode, int startLevel);
    void OnSelectDropDownEpisode(int index);
    void OnSelectDropDownLevel(int index);
    void OnPressButtonPrevLevel();
    void OnPressButtonNextLevel();
    void OnSelectDropDownGameMode(int index);
    void OnSelectDropDownMoveCount(int index);
    void OnValueChangedInputScore(int index);
    void ToggleScoreDetailPanel(bool changed);
    void Reset();
    void RefreshCollect();
    void RefreshSaveAndPlayButtonInteractive();
    // The two message lines: the last one moves up when a new one comes.
    void AddEditorLog(const std::string& text);

    // ---- save ----
    void OnPressButtonSaveMobile();
    void OnPopupSaveYes() { OnPressButtonSave(); }
    void OnPressButtonSave();

    // ---- new episode ----
    void OnPressButtonNewEpisode();
    void OnPressNewEpisodeYes();

    // ---- test play ----
    void OnPressButtonGamePlay();
    // False (with the alarm popup) for a level that cannot be played as it stands.
    bool CheckTestPlay();

protected:
    void Start() override;

private:
    void WireControls();
    void RecvSaveGameData(int chain, std::shared_ptr<ResPacketSaveGameData> res);
    void RecvClearAllMapData(int chain, std::shared_ptr<ResPacketSaveMapData> res);
    void RequestSaveMapData(int chain);
    void RecvSaveMapData(int chain, std::shared_ptr<ResPacketSaveMapData> res);
    void RecvReloadCurrentGameData(int chain, std::shared_ptr<ResPacketLoadGameData> res);
    void RecvReloadCurrentMapData(int chain, std::shared_ptr<ResPacketLoadMapData> res);
    void SendNewEpisode(int chain);
    void WaitNetworkNewEpisode(int chain, bool ok);
    void WaitNetworkNewEpisodeSendMap(int chain, bool ok);
    // Ends a chain with the error popup.
    void FailChain(int chain, const std::string& message);

    bool uiReady_ = false;
    int savingGid_ = 0;
};

}  // namespace vantrel::qm::maptool
