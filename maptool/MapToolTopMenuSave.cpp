// The top bar's request chains: save the level and its sub-boards, make a new episode; and
// the test play. Each step is sent by the reply to the one before; a chain that meets an
// error or no reply ends with the error popup and frees the editor.
#include <memory>
#include <string>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/NetRequest.h"
#include "core/ReqPacket.h"
#include "core/ResPacketLoadGameData.h"
#include "core/SceneControlManager.h"
#include "core/SoundSFX.h"
#include "engine/Log.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolTopMenu.h"
#include "ui/PopupManager.h"

namespace vantrel::qm::maptool {

namespace {

// Fetched anew in each reply, since the manager may have gone while the request was out; the reply
// is then dropped.
MapToolManager* TopMenuSaveManager() { return MapToolManager::instance.Get(); }

// Only these modes play several sub-boards; the others keep the one being edited.
bool TopMenuSaveKeepsSubBoards(GoalTarget mode) { return mode == GoalTarget::Lollimere || mode == GoalTarget::Digging; }

}  // namespace

void MapToolTopMenu::FailChain(int chain, const std::string& message) {
    // The chain ends before the popup opens, so the editor is already free when the message shows.
    // The popup opens even when there is no manager.
    if (MapToolManager* m = TopMenuSaveManager()) m->EndChain(chain);
    PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", message);
}

// ---- save ----

void MapToolTopMenu::OnPressButtonSaveMobile() {
    MapToolManager* m = TopMenuSaveManager();
    // The popup is answered later, so OnPressButtonSave checks again that the editor is free and a
    // level is loaded.
    if (!m || m->IsBusy() || !MapData::main || MapData::main->target == GoalTarget::NotAssign) return;
    PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonYesNo, "Save", "[Mobile] Save ?", nullptr,
                                              [this] { OnPopupSaveYes(); }, nullptr, true, false, true);
}

void MapToolTopMenu::OnPressButtonSave() {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || m->IsBusy() || !MapData::main) return;
    MapData& level = *MapData::main;
    // True when the level has several sub-boards but its mode plays one, so that all but the
    // current board will be dropped.
    const bool cut = level.SubMapCount() > 1 && !TopMenuSaveKeepsSubBoards(level.target);

    // Every record goes through the writer first: a level it refuses sends nothing.
    auto record = PacketGameLevelData::FromMapData(level);
    std::string refusal = record ? "" : record.error();
    for (int i = 0; refusal.empty() && i < level.SubMapCount(); ++i) {
        // Boards that the cut will drop are not checked, so a fault in one of them cannot block
        // the save.
        if (cut && i != level.currentBoardDataIndex) continue;
        auto map = PacketGameMapData::FromBoard(level.gid, i + 1, level.target, *level.listBoardData[static_cast<size_t>(i)]);
        if (!map) refusal = map.error();
    }
    if (!refusal.empty()) {
        engine::Log::Error("Level editor: level " + std::to_string(level.gid) + " not saved: " + refusal);
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", refusal);
        return;
    }

    // Begun after the checks, so a refused level leaves no chain open; 0 means that none was
    // started.
    const int chain = m->BeginChain(MapToolManager::ChainKind::Save);
    if (!chain) return;
    // The other sub-boards are dropped once the chain has begun, so a save that does not start
    // loses nothing. It must come before the comparison below, which needs the count after the
    // cut.
    if (cut) level.SetCurrentOneMap();
    clearAllMap = false;
    // Replacing boards one by one cannot remove surplus ones. With 3 boards in the store and 2 in
    // the level, the store is cleared and both are added again.
    if (level.SubMapCount() < level.receivedServerMapCount) {
        clearAllMap = true;
        for (auto& board : level.listBoardData) board->isNewMap = true;
    }
    // Kept for the whole chain: the later requests and replies use this gid rather than that of
    // whatever level is loaded by then.
    savingGid_ = level.gid;
    auto req = std::make_shared<ReqPacketSaveGameData>(level);
    req->type = level.isNewLevel ? "IN" : "UP";
    reqSaveMapIndex = 0;
    // The captured chain number lets the reply be matched with IsChain, so one that belongs to an
    // ended chain is ignored.
    NetRequestSaveGameData::Request(req, [this, chain](std::shared_ptr<ResPacketSaveGameData> res) {
        RecvSaveGameData(chain, res);
    });
}

void MapToolTopMenu::RecvSaveGameData(int chain, std::shared_ptr<ResPacketSaveGameData> res) {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || !m->IsChain(chain)) return;
    if (!res) return FailChain(chain, "Save error (Network)");
    m->ChainStepSent(chain);
    if (clearAllMap) {
        // The boards wait for the reply to this request; sent alongside it, they could be wiped by
        // the clear.
        NetRequestSaveMapData::RequestClearAllMap(std::make_shared<ReqPacketClearAllMapData>(savingGid_),
                                                  [this, chain](std::shared_ptr<ResPacketSaveMapData> cleared) {
                                                      RecvClearAllMapData(chain, cleared);
                                                  });
        return;
    }
    RequestSaveMapData(chain);
}

void MapToolTopMenu::RecvClearAllMapData(int chain, std::shared_ptr<ResPacketSaveMapData> res) {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || !m->IsChain(chain)) return;
    if (!res) return FailChain(chain, "Save error (Network)");
    m->ChainStepSent(chain);
    RequestSaveMapData(chain);
}

void MapToolTopMenu::RequestSaveMapData(int chain) {
    // Also catches a level that was unloaded or has fewer boards than the index by now, before the
    // list is read.
    if (!MapData::main || reqSaveMapIndex >= MapData::main->SubMapCount())
        return FailChain(chain, "Save error (Network)");
    const MapBoardData& board = *MapData::main->listBoardData[static_cast<size_t>(reqSaveMapIndex)];
    // A place the store holds is replaced, any other added. (A cut down to a new sub-board
    // replaces the one place the store holds rather than adding a second.)
    const bool add = clearAllMap || reqSaveMapIndex >= MapData::main->receivedServerMapCount;
    // The number sent is one-based, and 0 asks for an addition. If the store holds 2 boards and
    // the level 3, indexes 0 and 1 go as 1 and 2 and index 2 goes as 0.
    const int mid = add ? 0 : reqSaveMapIndex + 1;
    auto req = std::make_shared<ReqPacketSaveMapData>(savingGid_, mid, MapData::main->target, board);
    NetRequestSaveMapData::Request(req, [this, chain](std::shared_ptr<ResPacketSaveMapData> res) {
        RecvSaveMapData(chain, res);
    });
}

void MapToolTopMenu::RecvSaveMapData(int chain, std::shared_ptr<ResPacketSaveMapData> res) {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || !m->IsChain(chain)) return;
    if (!res || !MapData::main) return FailChain(chain, "Save error (Network)");
    m->ChainStepSent(chain);
    // Moves on after a good reply only, so the boards go out one at a time and in order.
    ++reqSaveMapIndex;
    if (reqSaveMapIndex < MapData::main->SubMapCount()) {
        RequestSaveMapData(chain);
        return;
    }
    // Every sub-board has landed: none is new any more. (Marks kept until here let a chain cut
    // short be saved again as it stood.)
    for (auto& board : MapData::main->listBoardData) board->isNewMap = false;
    // The level is read back so that the editor's tables take what the store now holds.
    NetRequestLoadGameData::Request(savingGid_, [this, chain](std::shared_ptr<ResPacketLoadGameData> reloaded) {
        RecvReloadCurrentGameData(chain, reloaded);
    });
}

void MapToolTopMenu::RecvReloadCurrentGameData(int chain, std::shared_ptr<ResPacketLoadGameData> res) {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || !m->IsChain(chain)) return;
    // Done before the reply is checked: the store accepted the level's record earlier in this
    // chain, so even if the reload fails the next save must go as "UP". The gid test leaves
    // another level alone if one has been opened meanwhile.
    if (MapData::main && MapData::main->gid == savingGid_) MapData::main->isNewLevel = false;
    if (!res || res->game.empty() || !res->game[0]) return FailChain(chain, "Reload game data error (Network)");
    // A level saved for the first time joins the table.
    if (!MapData::UpdateServerGameData(savingGid_, res->game)) MapData::dicServerGameData[savingGid_] = res->game[0];
    // The next save compares against this count to choose between clearing, replacing and adding.
    if (MapData::main && MapData::main->gid == savingGid_) MapData::main->receivedServerMapCount = res->game[0]->map_count;
    m->ChainStepSent(chain);
    NetRequestLoadMapData::Request(savingGid_, [this, chain](std::shared_ptr<ResPacketLoadMapData> maps) {
        RecvReloadCurrentMapData(chain, maps);
    });
}

void MapToolTopMenu::RecvReloadCurrentMapData(int chain, std::shared_ptr<ResPacketLoadMapData> res) {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || !m->IsChain(chain)) return;
    if (!res || res->map.empty()) return FailChain(chain, "Reload map data error (Network)");
    MapData::UpdateServerMapData(savingGid_, res->map);
    m->EndChain(chain);
    if (engine::Dropdown* d = DropDownLevel.Get(); d && d->value() >= 0 && d->value() < static_cast<int>(d->options.size())) {
        std::string& name = d->options[static_cast<size_t>(d->value())].text;
        // Drops the " X" that ResetLevelList gives to levels without a mode: "LEVEL 46 X" becomes
        // "LEVEL 46". An unmarked name ends in a digit and is left alone.
        if (name.size() >= 2 && name.back() == 'X') name.erase(name.size() - 2);
        d->RefreshShownValue();
    }
    AddEditorLog("MapData Saved");
}

// ---- new episode ----

void MapToolTopMenu::OnPressButtonNewEpisode() {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || m->IsBusy()) return;
    PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonYesNo, "Really?", "Makes 45Level. Proces ?",
                                              nullptr, [this] { OnPressNewEpisodeYes(); });
}

void MapToolTopMenu::OnPressNewEpisodeYes() {
    MapToolManager* m = TopMenuSaveManager();
    // Checked again because another chain may have begun while the popup was open.
    if (!m || m->IsBusy()) return;
    const int chain = m->BeginChain(MapToolManager::ChainKind::NewEpisode);
    if (!chain) return;
    newEpisodeSubLevelIndex = 0;
    newEpisodeSubMapIndex = 0;
    // Replaces what was being edited. The first board of the reset level is the one sent for all
    // the new levels, so this must come before any request.
    m->MapDataReset();
    SendNewEpisode(chain);
}

void MapToolTopMenu::SendNewEpisode(int chain) {
    MapData fresh;
    fresh.target = GoalTarget::NotAssign;
    // The new gids follow the existing episodes: with MaxEpisode at 3 they run from 136 to 180.
    // The board requests use the same formula, so MaxEpisode must not change while the chain runs.
    fresh.gid = newEpisodeSubLevelIndex + MapData::MaxEpisode * LevelListSize + 1;
    auto req = std::make_shared<ReqPacketSaveGameData>(fresh);
    req->type = "IN";
    NetRequestSaveGameData::Request(req, [this, chain](std::shared_ptr<ResPacketSaveGameData> res) {
        WaitNetworkNewEpisode(chain, res != nullptr);
    });
}

void MapToolTopMenu::WaitNetworkNewEpisode(int chain, bool ok) {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || !m->IsChain(chain)) return;
    if (!ok) {
        FailChain(chain, "New episode error (Network)");
        // Called after a failure too, since the store may already hold some of the new levels.
        m->WaitLoadData();
        return;
    }
    m->ChainStepSent(chain);
    // The 45 level records go first, one per reply; the boards follow once the last record is
    // accepted.
    if (++newEpisodeSubLevelIndex < LevelListSize) {
        SendNewEpisode(chain);
        return;
    }
    // No board has been sent yet; passing true starts the second half, in which the same method
    // receives each reply and sends the next board.
    WaitNetworkNewEpisodeSendMap(chain, true);
}

void MapToolTopMenu::WaitNetworkNewEpisodeSendMap(int chain, bool ok) {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || !m->IsChain(chain)) return;
    if (!ok) {
        FailChain(chain, "New episode error (Network)");
        m->WaitLoadData();
        return;
    }
    m->ChainStepSent(chain);
    // The index is advanced before each request, so it reaches 45 when the last board is sent and
    // the reply to that board ends the chain.
    if (newEpisodeSubMapIndex >= LevelListSize || !MapData::main) {
        m->EndChain(chain);
        m->WaitLoadData();
        return;
    }
    const int gid = newEpisodeSubMapIndex + MapData::MaxEpisode * LevelListSize + 1;
    ++newEpisodeSubMapIndex;
    // The 0 asks for an addition, as in RequestSaveMapData, because a new level has no board to
    // replace.
    auto req = std::make_shared<ReqPacketSaveMapData>(gid, 0, GoalTarget::NotAssign, *MapData::main->listBoardData[0]);
    NetRequestSaveMapData::Request(req, [this, chain](std::shared_ptr<ResPacketSaveMapData> res) {
        WaitNetworkNewEpisodeSendMap(chain, res != nullptr);
    });
}

// ---- test play ----

bool MapToolTopMenu::CheckTestPlay() {
    // Lollimere is the one mode tested: each sub-board needs at least one rock candy tile above 0,
    // and a single board without any refuses the whole level.
    if (!MapData::main || MapData::main->target != GoalTarget::Lollimere) return true;
    for (const auto& board : MapData::main->listBoardData) {
        bool backTile = false;
        // Both loops stop at the first tile found.
        for (int x = 0; x < board->rockCandyTile.Width() && !backTile; ++x)
            for (int y = 0; y < board->rockCandyTile.Height() && !backTile; ++y) backTile = board->rockCandyTile(x, y) > 0;
        if (!backTile) {
            PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", "0 BackTile");
            return false;
        }
    }
    return true;
}

void MapToolTopMenu::OnPressButtonGamePlay() {
    MapToolManager* m = TopMenuSaveManager();
    if (!m || m->IsBusy() || !MapData::main || MapData::main->target == GoalTarget::NotAssign) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (!CheckTestPlay()) return;
    // The scene changes last, so a level that is refused here or by CheckTestPlay leaves the user
    // in the editor.
    if (!m->InitTestGamePlay()) return;
    SceneControlManager::Instance()->LoadScene(SceneType::Game, SceneChangeEffect::Color);
}

}  // namespace vantrel::qm::maptool
