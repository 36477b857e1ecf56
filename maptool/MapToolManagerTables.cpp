// The editor's level tables (the load chain), the request chains' timer and the test play.
#include <memory>
#include <string>

#include "board/level/MapBoardData.h"
#include "board/level/MapData.h"
#include "board/level/PacketGameLevelData.h"
#include "board/level/PacketGameMapData.h"
#include "core/NetRequest.h"
#include "core/ResPacketLoadGameData.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "maptool/MapToolManager.h"
#include "maptool/MapToolTopMenu.h"
#include "ui/PopupManager.h"

namespace vantrel::qm::maptool {

namespace {

// Serves the timeout only, as a null reply brings its own text. None never gets here, because
// CheckChainTimeout returns first when no chain runs.
std::string ManagerTablesChainError(MapToolManager::ChainKind kind) {
    switch (kind) {
        case MapToolManager::ChainKind::Load: return "Load error (Network)";
        case MapToolManager::ChainKind::NewEpisode: return "New episode error (Network)";
        default: return "Save error (Network)";
    }
}

}  // namespace

// ---- chains ----

int MapToolManager::BeginChain(ChainKind kind) {
    if (chain_ != ChainKind::None) return 0;
    chain_ = kind;
    // Callbacks carry this number, so a reply that belongs to an ended chain can be told from one
    // for the chain now running.
    chainId_ = ++lastChainId_;
    chainDeadline_ = engine::Time::unscaledTimeAsDouble() + chainTimeout;
    return chainId_;
}

void MapToolManager::ChainStepSent(int id) {
    // The timeout covers one step, not the whole chain: with chainTimeout at 10, a step sent at
    // second 8 moves the deadline to 18. A stale id leaves the running chain's deadline alone.
    if (IsChain(id)) chainDeadline_ = engine::Time::unscaledTimeAsDouble() + chainTimeout;
}

void MapToolManager::EndChain(int id) {
    if (!IsChain(id)) return;
    chain_ = ChainKind::None;
    chainId_ = 0;
}

void MapToolManager::CheckChainTimeout() {
    if (chain_ == ChainKind::None || engine::Time::unscaledTimeAsDouble() < chainDeadline_) return;
    // Read before EndChain, which sets chain_ to None; read afterwards, a timed-out load would be
    // reported as a save error.
    const ChainKind kind = chain_;
    engine::Log::Error("Level editor: a request got no reply in " + std::to_string(chainTimeout) + " s; the chain ends");
    EndChain(chainId_);
    PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", ManagerTablesChainError(kind));
}

// ---- load ----

void MapToolManager::WaitLoadData() {
    const int chain = BeginChain(ChainKind::Load);
    if (!chain) return;
    // A reload comes back to the episode and level on show.
    if (MapToolTopMenu* menu = topMenu.Get(); loaded_ && menu) {
        // The dropdowns are read only after a finished load. On the first load, or after a failed
        // one, the indexes already held are kept for RecvMapData.
        if (engine::Dropdown* d = menu->DropDownEpisode.Get()) CurrentSelectEpisodeIndex = d->value();
        if (engine::Dropdown* d = menu->DropDownLevel.Get()) CurrentSelectLevelIndex = d->value();
    }
    loaded_ = false;
    NetRequestLoadGameData::Request([this, chain](std::shared_ptr<ResPacketLoadGameData> res) { RecvGameData(chain, res); });
}

void MapToolManager::RecvGameData(int chain, std::shared_ptr<ResPacketLoadGameData> res) {
    // A reply that arrives after the timeout ended its chain stops here, before it can replace the
    // tables.
    if (!IsChain(chain)) return;
    if (!res) {
        EndChain(chain);
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", "Load error (Network)");
        return;
    }
    MapData::ReceiveServerGameData(res->game);
    ChainStepSent(chain);
    NetRequestLoadMapData::Request([this, chain](std::shared_ptr<ResPacketLoadMapData> maps) { RecvMapData(chain, maps); });
}

void MapToolManager::RecvMapData(int chain, std::shared_ptr<ResPacketLoadMapData> res) {
    if (!IsChain(chain)) return;
    // Ended before the result is looked at, so a null reply or a missing menu also leaves the
    // manager free for the next chain.
    EndChain(chain);
    if (!res) {
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", "Load error (Network)");
        return;
    }
    MapData::ReceiveServerMapData(res->map);
    loaded_ = true;
    MapToolTopMenu* menu = topMenu.Get();
    if (!menu) return;
    menu->ResetEpisodeList(MapData::MaxEpisode);
    // Indexes count from 0: with MaxEpisode at 20 the last good one is 19, and 20 falls back to 0.
    if (CurrentSelectEpisodeIndex >= MapData::MaxEpisode) {
        PopupManager::Instance()->OpenCommonPopup(PopupType::PopupCommonInfo, "Error",
                                                  "No such episode: moving to episode 1.", nullptr, nullptr, nullptr,
                                                  true, false, true);
        if (engine::Dropdown* d = menu->DropDownEpisode.Get()) d->SetValueWithoutNotify(0);
        CurrentSelectEpisodeIndex = 0;
    }
    const int level = CurrentSelectLevelIndex;
    // Set silently, then the handler is called by hand, so it runs even when the dropdown already
    // shows this index.
    if (engine::Dropdown* d = menu->DropDownEpisode.Get()) d->SetValueWithoutNotify(CurrentSelectEpisodeIndex);
    menu->OnSelectDropDownEpisode(CurrentSelectEpisodeIndex);
    if (engine::Dropdown* d = menu->DropDownLevel.Get(); d && level > 0) d->SetValue(level);
}

// ---- test play ----

bool MapToolManager::InitTestGamePlay() {
    if (!MapData::main) return false;
    MapData& level = *MapData::main;
    // What the game would read: the level and map records a save would write, built again.
    auto record = PacketGameLevelData::FromMapData(level);
    // A failure here or in the steps up to the copy returns with main, orgGrids and editedLevel
    // untouched, so the editor carries on with the level it had.
    if (!record) {
        SetMessageLog(record.error());
        return false;
    }
    std::vector<std::shared_ptr<PacketGameMapData>> maps;
    for (int i = 0; i < level.SubMapCount(); ++i) {
        // Map numbers start at 1 and the board list at 0, so board 0 is written as map 1.
        auto map = PacketGameMapData::FromBoard(level.gid, i + 1, level.target, *level.listBoardData[static_cast<size_t>(i)]);
        if (!map) {
            SetMessageLog(map.error());
            return false;
        }
        maps.push_back(std::make_shared<PacketGameMapData>(map.take()));
    }
    auto copy = MapData::FromRecords(record.value(), maps);
    if (!copy) {
        SetMessageLog(copy.error());
        return false;
    }
    orgGrids.clear();
    for (const auto& board : level.listBoardData)
        orgGrids.push_back(TestPlayGrids{board->slots, board->chips, board->blocks, board->tunnel, board->rescueGinerManSize});
    // Keeps the edited level alive once main is replaced, so the reference level can still be read
    // for its gid. A set editedLevel also tells EndTestGamePlay that there is a test play to end.
    editedLevel = MapData::main;
    MapData::main = std::make_shared<MapData>(copy.take());
    MapData::main->gid = level.gid;
    return true;
}

void MapToolManager::EndTestGamePlay() {
    if (!editedLevel) return;
    MapData::main = std::move(editedLevel);
    editedLevel.reset();
    for (size_t i = 0; i < orgGrids.size() && i < MapData::main->listBoardData.size(); ++i) {
        MapBoardData& board = *MapData::main->listBoardData[i];
        board.slots = orgGrids[i].orgSlots;
        board.chips = orgGrids[i].orgChips;
        board.blocks = orgGrids[i].orgBlocks;
        board.tunnel = orgGrids[i].orgTunnel;
        board.rescueGinerManSize = orgGrids[i].orgRescueGingerManSize;
    }
    orgGrids.clear();
    // Runs last, when main is the edited level again and its grids are back.
    ResetCurrentBoardData();
}

}  // namespace vantrel::qm::maptool
