/*
 * Names the booster kinds, reads the player's stock, checks whether play may take a booster, and
 * books its use. Spend marks the running session, then lowers the stock and saves it; CountUse
 * sends the reports in a separate call.
 */
#include "board/BoosterRules.h"

#include <algorithm>
#include <cstddef>

#include "activities/AchievementMgr.h"
#include "board/GameMain.h"
#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "engine/Time.h"

namespace booster_rules {

namespace {
// Kinds numbered 0 to kSlots - 1 index BoosterCount; Max and any number outside that range have no
// stock.
constexpr int kSlots = static_cast<int>(BoosterType::Max);
}  // namespace

const char* MemberName(BoosterType type) {
    switch (type) {
        case BoosterType::Hammer: return "Hammer";
        case BoosterType::CandyPack: return "CandyPack";
        case BoosterType::Shuffle: return "Shuffle";
        case BoosterType::HBomb: return "HBomb";
        case BoosterType::VBomb: return "VBomb";
        case BoosterType::Max: return "Max";
        case BoosterType::Move5: return "Move5";
        case BoosterType::Move1: return "Move1";
        default: return "NONE";
    }
}

int Stock(BoosterType type) {
    const int i = static_cast<int>(type);
    // Read only: a look during a teardown never makes a profile.
    PlayerDataManager* player = PlayerDataManager::instance.Get();
    if (i < 0 || i >= kSlots || !player) return 0;
    return player->BoosterCount[static_cast<std::size_t>(i)];
}

bool PlayAllows() {
    GameMain* g = GameMain::main.Get();
    return g && g->isPlaying && GameMain::CanIWait() && !g->isGameResult && g->currentTurn != VSTurn::CPU &&
           !g->isConnectedLollimere;
}

int Spend(BoosterType type) {
    // The marks come before the range check, so a kind without a stock still flags the session;
    // CountUsedBooster ignores a number outside its own array.
    if (GameMain* g = GameMain::main.Get()) {
        g->IsGettingItem = true;
        g->IsUseBooster = true;
        g->CountUsedBooster(type);
    }
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kSlots) return 0;
    int& stock = player->BoosterCount[static_cast<std::size_t>(i)];
    // A stock of 3 becomes 2. A stock of 0 stays 0 while the marks and the save still happen, so a
    // returned 0 does not tell whether there was one to spend.
    stock = std::max(0, stock - 1);
    player->SaveBoosterData();
    return stock;
}

void CountUse() {
    if (GameMain* g = GameMain::main.Get()) g->EventCounter();
    AchievementMgr::UpdateAchieveProgress(AchievementEnum::UseItems, 1, true);
    // One player event per booster actually used (a cancel or a refused press sends none).
    if (sendPlayerEvent) sendPlayerEvent(100, 2000, 0, 1);
    else RedPacketData::SendPlayerEvent(100, 2000, 0, 1);
}

}  // namespace booster_rules
