// The win: the result is set, then the moves left are fired as specials across the board (the
// festival) before the clear popup opens.
#include <vector>

#include "board/BoardManager.h"
#include "board/GameMain.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/spawn/SpawnString.h"
#include "core/GlobalSetting.h"
#include "core/NetRequest.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "core/Utils.h"
#include "engine/Time.h"
#include "engine/platform/SoundManager.h"

void GameMain::ResultGameWin() {
    if (isGameResult) return;
    if (IsFromMapTool()) {
        // A test play ends at its result: no festival, no clear popup, nothing stored.
        isPlaying = false;
        isGameResult = true;
        failReason = GameFailResultReason::Clear;
        BackToMapTool();
        return;
    }
    if (MapData::main) NetRequestLevelClearRateLog::RequestLevelClear(MapData::main->gid);
    // A booster being aimed would act on the festival's board.
    Tell(sessionOutlet.hud.cancelBooster);
    engine::SoundManager::StopMusic();
    isPlaying = false;
    isGameResult = true;
    Tell(sessionOutlet.hud.hideUI);
    failReason = GameFailResultReason::Clear;
    if (IsCurrentLevel()) PlayerDataManager::instance->lastLevelStreakFailCount = 0;
    SoundSFX::Play(SFXIndex::SweetFestivalFireworks);
    StartCoroutine("ProcessSweetFestival", [this] { return ProcessSweetFestival(); });
}

engine::Routine GameMain::ProcessSweetFestival() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    isBonusTime = true;
    Tell(sessionOutlet.popups.closeAll);
    remainMoveCount = moveCount;
    static constexpr Powerup order[3] = {Powerup::ColorHBomb, Powerup::ColorVBomb, Powerup::SimpleBomb};
    int createIndex = 0;
    BoardManager* board = BoardManager::main.Get();
    auto isSpecial = [](ChipType t) {
        return t == ChipType::SimpleBomb || t == ChipType::RainbowBomb || t == ChipType::HBomb ||
               t == ChipType::VBomb || t == ChipType::CandyChip;
    };
    // Held by reference: the festival waits between its steps, and a board that moves on to
    // its next part in the meantime destroys the cells gathered before.
    std::vector<engine::Ref<Slot>> fire, target;
    auto gather = [&] {
        fire.clear();
        target.clear();
        if (!BoardManager::main) return;
        for (Slot* s : BoardManager::main->AllSlots()) {
            Chip* c = s->GetChip();
            if (!c || c->destroing || !s->canBeCrush) continue;
            if (isSpecial(c->chipType)) fire.push_back(s);
            else if (c->chipType == ChipType::SimpleChip) target.push_back(s);
        }
    };
    gather();
    if (!board || (fire.empty() && target.empty())) {
        engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
        PopupOpenWin();
        co_return;
    }
    // Nothing to fire and no move to spend: no party, no loop.
    engine::SoundHandle loopSound;
    bool party = false;
    if (!fire.empty() || moveCount > 0) {
        co_await ShowTextEffect(SpawnStringEffectType::TextEffectSweetParty);
        loopSound = SoundSFX::Play(SFXIndex::SweetFestivalLoop, true);
        party = true;
    }
    // Party or not, the board's drops take in a colour they lacked: the refill between the
    // waves brings chips the level never dropped.
    if (BoardManager* now = BoardManager::main.Get(); now && now->boardData)
        now->boardData->AddChipTypeInRandomList(&now->dicGeneratorSpecialDrop);
    for (int stepCount = 0;; ++stepCount) {
        while (!CanIWait()) co_await engine::NextFrame{};
        gather();
        Utils::Shuffle(target);
        for (const engine::Ref<Slot>& ref : target) {
            if (moveCount <= 0) break;
            if (!BoardManager::main) co_return;
            Slot* s = ref.Get();
            if (!s) continue;
            --moveCount;
            Tell(sessionOutlet.hud.moveCountChanged, moveCount);
            AddScore(ScoreManager::GetScoreUnit(ScoreType::RemainMove));
            SoundSFX::PlayCap(SFXIndex::Fusion);
            BoardManager::main->AddPowerup(s->x, s->y, order[createIndex], -1);
            fire.push_back(ref);
            createIndex = (createIndex + 1) % 3;
            co_await engine::WaitSeconds{0.16f};
        }
        bool fired = false;
        for (const engine::Ref<Slot>& slot : fire) {
            Slot* s = slot.Get();
            if (!s) continue;
            Chip* c = s->GetChip();
            if (!c || c->chipType == ChipType::SimpleChip || c->destroing) continue;
            engine::Ref<Chip> ref = c;
            c->DestroyChip(-1, Side::Null, false);
            // A special that refuses the crush (not destroyable) counts as nothing fired.
            Chip* after = ref.Get();
            if (!after || after->destroing || after->GetSlot() != s) fired = true;
            if (stepCount == 0) co_await engine::WaitSeconds{0.1f};
        }
        // A wave that places and fires nothing ends the festival: a special no crush can set
        // off would otherwise keep it going for ever.
        if (!fired || (fire.empty() && moveCount <= 0)) break;
        co_await engine::WaitSeconds{0.4f};
    }
    if (party) {
        if (loopSound) loopSound->Stop();
        const bool hard = MapData::main && MapData::IsHardLevel(MapData::main->gid);
        endSound = SoundSFX::Play(hard ? SFXIndex::HardLevelEnd : SFXIndex::SweetFestivalEnd);
    }
    while (!CanIWait()) co_await engine::NextFrame{};
    co_await engine::WaitSeconds{0.4f};
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    PopupOpenWin();
}
