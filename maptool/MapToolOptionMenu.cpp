/*
 * Wires the panel's toggle and its copy and paste buttons, then starts the table load through
 * MapToolManager. Start does the wiring and skips the step of a widget that is missing. Copy
 * stores only a level's gid in clipBoardCopyLevel; paste hands that gid and the current level's to
 * MapData and reports the outcome through the manager or its top menu.
 */
#include "maptool/MapToolOptionMenu.h"

#include <string>

#include "board/level/MapData.h"
#include "core/BuildNumber.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolTopMenu.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolOptionMenu, "MapToolOptionMenu");

namespace vantrel::qm::maptool {

namespace {

void OptionMenuPlaceX(engine::GameObject* panel, float x) {
    if (!panel) return;
    engine::Vector3 p = panel->transform()->localPosition();
    p.x = x;
    panel->transform()->SetLocalPosition(p);
}

}  // namespace

void MapToolOptionMenu::Start() {
    // The panel starts put away, whatever the screen: out, it lies over the lower part of the
    // right column, so the designer slides it out when wanted.
    if (auto* toggle = ToggleShowButton.Get()) {
        // Set silently and ahead of the listener, so the start does not play the slide;
        // OptionMenuPlaceX puts the panel in place at once.
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.AddListener([this](bool on) { OnPressShowButton(on); });
    }
    OptionMenuPlaceX(ViewPanel.Get(), HiddenX);
    if (auto* t = TextBuildNumber.Get()) t->SetText("Build " + BuildNumber::GetSVNRevision());
    if (auto* b = ButtonLevelCopy.Get()) b->onClick.AddListener([this] { OnPressLevelCopy(); });
    if (auto* b = ButtonLevelPaste.Get()) {
        b->onClick.AddListener([this] { OnPressLevelPaste(); });
        // Off until something is copied; OnPressLevelCopy turns it on.
        b->interactable = clipBoardCopyLevel > 0;
    }
    // Cleared before the load is asked for, so the episode count reads 0 while the request is on
    // its way.
    MapData::MaxEpisode = 0;
    MapToolManager::Instance()->WaitLoadData();
}

void MapToolOptionMenu::OnPressShowButton(bool changed) {
    engine::GameObject* panel = ViewPanel.Get();
    if (!panel) return;
    engine::Tweens::LocalMoveX(panel->transform(), changed ? ShownX : HiddenX, 0.5f);
}

void MapToolOptionMenu::OnPressLevelCopy() {
    if (!MapData::main || MapData::main->gid <= 0) return;
    clipBoardCopyLevel = MapData::main->gid;
    if (auto* b = ButtonLevelPaste.Get()) b->interactable = true;
    if (MapToolManager* m = MapToolManager::instance.Get(); m && m->topMenu.Get())
        m->topMenu->AddEditorLog("Level " + std::to_string(clipBoardCopyLevel) + " copied to the clipboard.");
}

void MapToolOptionMenu::OnPressLevelPaste() {
    MapToolManager* m = MapToolManager::instance.Get();
    // Refused while the manager is busy, with no level open or with nothing copied, which is what
    // a gid of 0 means.
    if (!m || m->IsBusy() || !MapData::main || clipBoardCopyLevel <= 0) return;
    if (!MapData::CopyAndPasteGameData(MapData::main->gid, clipBoardCopyLevel)) {
        m->SetMessageLog("Level " + std::to_string(clipBoardCopyLevel) + " cannot be pasted here");
        return;
    }
    if (m->topMenu.Get())
        m->topMenu->AddEditorLog("Map of level " + std::to_string(clipBoardCopyLevel) + " pasted onto this level.");
}

}  // namespace vantrel::qm::maptool
