/*
 * Turns sound effect numbers into clip names and hands those to the engine's sound manager. The
 * calls that take a number go through ClipName, which reads one constant table, and stop with a
 * null handle when it finds nothing; the overload that takes a clip name skips the table. A
 * delayed capped effect waits in a coroutine on a host behaviour and then makes the same PlayCap
 * call as an immediate one. No record of playing effects is kept here.
 */
#include "core/SoundSFX.h"

#include "engine/Routine.h"

// The lambda runs once, during static initialization, so look-ups need no set-up call. Static
// initializers in other source files must not play by index: the order between source files is not
// fixed, and the table may not be built yet.
const DictEnumKeyGenericVal<std::string> SoundSFX::dicString = [] {
    DictEnumKeyGenericVal<std::string> table;
    // Different indices may share a clip, as the eight GameStartGoalTarget rows do, so a clip name
    // can't be mapped back to a single index. An index without a row is silent, not an error.
    const std::pair<SFXIndex, const char*> clips[] = {
        {SFXIndex::Combo_1, "QM_ingame_sfx_combo_01"},
        {SFXIndex::Combo_2, "QM_ingame_sfx_combo_02"},
        {SFXIndex::Combo_3, "QM_ingame_sfx_combo_03"},
        {SFXIndex::Combo_4, "QM_ingame_sfx_combo_04"},
        {SFXIndex::Combo_5, "QM_ingame_sfx_combo_05"},
        {SFXIndex::Combo_6, "QM_ingame_sfx_combo_06"},
        {SFXIndex::Combo_7, "QM_ingame_sfx_combo_07"},
        {SFXIndex::Combo_8, "QM_ingame_sfx_combo_08"},
        {SFXIndex::Combo_9, "QM_ingame_sfx_combo_09"},
        {SFXIndex::Combo_10, "QM_ingame_sfx_combo_10"},
        {SFXIndex::Shuffle, "QM_ingame_sfx_shuffle"},
        {SFXIndex::SlidePopupShow, "QM_ingame_sfx_slide_in"},
        {SFXIndex::SlidePopupHide, "QM_ingame_sfx_slide_out"},
        {SFXIndex::ZoomPopupShow, "QM_ingame_sfx_zoom_in"},
        {SFXIndex::ZoomPopupHide, "QM_ingame_sfx_zoom_out"},
        {SFXIndex::GameClearPopupStar1, "QM_ingame_sfx_Star_1"},
        {SFXIndex::GameClearPopupStar2, "QM_ingame_sfx_Star_2"},
        {SFXIndex::GameClearPopupStar3, "QM_ingame_sfx_Star_3"},
        {SFXIndex::GameClearPopupScoreCountEnd, "QM_ingame_sfx_count_end"},
        {SFXIndex::GameClearPopupScoreCountLoop, "QM_ingame_sfx_count_loop"},
        {SFXIndex::BlockRemove, "QM_ingame_sfx_block_clear"},
        {SFXIndex::BlockDrop, "QM_ingame_sfx_block_move"},
        {SFXIndex::BlockMismatch, "QM_ingame_sfx_block_missmatch"},
        {SFXIndex::SweetFestivalFireworks, "QM_ingame_sfx_SF"},
        {SFXIndex::GameFailPopup, "QM_ingame_bgm_gameover"},
        {SFXIndex::GameItemButtonClickHammer, "QM_ingame_item_mh"},
        {SFXIndex::GameItemButtonClickCandyBomb, "QM_ingame_item_cb"},
        {SFXIndex::GameItemUseHammer, "QM_ingame_item_hammer"},
        {SFXIndex::GameItemUseCandyBomb, "QM_ingame_item_cb_used"},
        {SFXIndex::RescueBlockRemove, "QM_ingame_obj_ginger_S"},
        {SFXIndex::GingerManRemove, "QM_ingame_obj_ginger_L"},
        {SFXIndex::Fusion, "QM_ingame_sfx_fusion"},
        {SFXIndex::HVBombRemoveRand1of2, "QM_ingame_sfx_14_1"},
        {SFXIndex::HVBombRemoveRand2of2, "QM_ingame_sfx_14_2"},
        {SFXIndex::RainbowBombDamagedBlock, "QM_ingame_sfx_15_boom"},
        {SFXIndex::RainbowBombThrowEffect, "QM_ingame_sfx_15_firework"},
        {SFXIndex::RainbowBombEnd, "QM_ingame_sfx_15_end"},
        {SFXIndex::RainbowBombLoop, "QM_ingame_sfx_15_loop"},
        {SFXIndex::RainbowBombStart, "QM_ingame_sfx_15_start"},
        {SFXIndex::CandyBombStart, "QM_ingame_sfx_22_start"},
        {SFXIndex::CandyBombRemove, "QM_ingame_sfx_22_end"},
        {SFXIndex::CandyBombRollingLoop, "QM_ingame_sfx_22_loop"},
        {SFXIndex::CandyBombCandyBombMixRollingEnd, "QM_ingame_sfx_2222_end"},
        {SFXIndex::CandyBombCandyBombMixRollingLoop, "QM_ingame_sfx_2222_loop"},
        {SFXIndex::SimpleBombRemove, "QM_ingame_sfx_33"},
        {SFXIndex::SimpleSimpleBombMix, "QM_ingame_sfx_3333"},
        {SFXIndex::HVBombSimpleBombMix, "QM_ingame_sfx_4133"},
        {SFXIndex::HVBombMix, "QM_ingame_sfx_4141"},
        {SFXIndex::RainbowRainbowBombMix, "QM_ingame_sfx_5151"},
        {SFXIndex::ClickBlock, "QM_ingame_sfx_click"},
        {SFXIndex::BlockSwap, "QM_ingame_sfx_move"},
        {SFXIndex::MakeDailyRewardBuffItem, "QM_ingame_item_dailybuff"},
        {SFXIndex::Collect, "QM_ingame_sfx_collect"},
        {SFXIndex::CollectFly, "QM_ingame_obj_mission_fly"},
        {SFXIndex::CollectGet, "QM_ingame_obj_mission_get"},
        {SFXIndex::ChocolateJailRemove, "QM_ingame_obj_chocolet"},
        {SFXIndex::CrackerRemove, "QM_ingame_obj_cracker"},
        {SFXIndex::JellyMake, "QM_ingame_obj_jelly"},
        {SFXIndex::DigBlock, "QM_ingame_obj_diggingblock_s"},
        {SFXIndex::DigLastBlock, "QM_ingame_obj_diggingblock"},
        {SFXIndex::Dig5Move, "QM_ingame_sfx_5move"},
        {SFXIndex::DigLine, "QM_ingame_sfx_exblock"},
        {SFXIndex::SweetFestivalStart, "QM_ingame_bgm_SF"},
        {SFXIndex::SweetFestivalLoop, "QM_ingame_bgm_SF_loop"},
        {SFXIndex::SweetFestivalEnd, "QM_ingame_bgm_SF_end"},
        {SFXIndex::GameStartGoalTargetNormal, "QM_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetLollimere, "QM_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetBringDown, "QM_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetGingerman, "QM_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetVS, "QM_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetBonus, "QM_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetJelly, "QM_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetDigging, "QM_ingame_bgm_mode_FE"},
        {SFXIndex::HardLevelEnd, "QM_ingame_bgm_hard_end"},
        {SFXIndex::ButtonClick, "QM_lobby_sfx_click"},
        {SFXIndex::PopupHideAfterClick, "QM_lobby_sfx_popup_close"},
        {SFXIndex::GetCoinStart, "QM_ingame_buy_coin_start"},
        {SFXIndex::GetCoinEnd, "QM_ingame_buy_coin_end"},
        {SFXIndex::BuyBooster, "QM_ingame_buy_item"},
        {SFXIndex::IncreaseBooster, "QM_ingame_sfx_5move_Fin"},
        {SFXIndex::PopupOpenEffectHigh, "QM_lobby_sfx_popup_high"},
        {SFXIndex::PopupOpenEffectMid, "QM_lobby_sfx_popup_mid"},
        {SFXIndex::PopupOpenEffectLow, "QM_lobby_sfx_popup_low"},
        {SFXIndex::PopupOpenEffectSlide, "QM_lobby_sfx_popup_slide"},
        {SFXIndex::DailyBonusGet, "QM_Lobby_sfx_dailybonus_get"},
        {SFXIndex::Quit, "UI_Quit"},
        {SFXIndex::GetGold, "GetGold"},
        {SFXIndex::Wheel, "Wheel"},
        {SFXIndex::word_amazing, "word_amazing"},
        {SFXIndex::word_excellent, "word_excellent"},
        {SFXIndex::word_good, "word_good"},
        {SFXIndex::word_unbelievable, "word_unbelievable"},
        {SFXIndex::word_YouWin, "word_youwin"},
    };
    // Keys are the integer values of the enum, so ClipName has to cast in the same way.
    for (const auto& [index, clip] : clips) table.emplace(static_cast<int>(index), clip);
    return table;
}();

// The pointer refers to the string inside the static table, so callers must not delete it.
// Combo_3, for instance, yields "QM_ingame_sfx_combo_03", while an index without a row reaches
// end() and yields null.
const std::string* SoundSFX::ClipName(SFXIndex index) {
    auto it = dicString.find(static_cast<int>(index));
    return it == dicString.end() ? nullptr : &it->second;
}

engine::SoundHandle SoundSFX::Play(SFXIndex index, bool loop, float delay, EndCallBack endCallBack) {
    const std::string* clip = ClipName(index);
    // Returns before the callback is handed on, so endCallBack never runs for an index without a
    // clip; a caller that waits for it has to test the handle.
    if (!clip) return nullptr;
    return engine::SoundManager::PlaySFX(*clip, loop, delay, std::move(endCallBack));
}

// The name is passed on unchecked, so an unknown or empty one is left to the sound manager.
engine::SoundHandle SoundSFX::Play(const std::string& clipName, bool loop, float delay, EndCallBack endCallBack) {
    return engine::SoundManager::PlaySFX(clipName, loop, delay, std::move(endCallBack));
}

engine::SoundHandle SoundSFX::PlayPitch(SFXIndex index, bool loop, float delay, float pitch,
                                        EndCallBack endCallBack) {
    const std::string* clip = ClipName(index);
    if (!clip) return nullptr;
    // Pitch comes second here but fourth in this method's own parameters. bool and float convert
    // to each other implicitly, so mixed-up arguments can compile unnoticed.
    return engine::SoundManager::PlaySFXPitched(*clip, pitch, loop, delay, std::move(endCallBack));
}

engine::SoundHandle SoundSFX::PlayCap(SFXIndex index, const std::string& cappedId) {
    const std::string* clip = ClipName(index);
    if (!clip) return nullptr;
    // A non-empty id lets the caller put different clips under one id; the fallback is worked out
    // from the clip name.
    return engine::SoundManager::PlayCappedSFX(*clip, cappedId.empty() ? engine::SoundManager::GroupName(*clip)
                                                                       : cappedId);
}

namespace {
// Takes the id by value because the coroutine outlives the call that starts it: a reference to
// PlayCapDelay's argument, possibly the temporary of its default value, would dangle after the
// wait.
engine::Routine ProcessPlayCapDelay(float delay, SFXIndex index, std::string cappedId) {
    co_await engine::WaitSeconds{delay};
    // The clip look-up and the cap apply when the wait is over, not when the delay was requested.
    // The handle is dropped, so callers get nothing to stop the effect with.
    SoundSFX::PlayCap(index, cappedId);
}
}  // namespace

void SoundSFX::PlayCapDelay(engine::Behaviour* host, float delay, SFXIndex index, const std::string& cappedId) {
    // Without a host nothing can run the wait, so the effect is skipped, not played at once.
    if (!host) return;
    host->StartCoroutine(ProcessPlayCapDelay(delay, index, cappedId));
}
