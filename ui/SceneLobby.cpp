/*
 * Applies the global frame rate when the lobby is shown, then waits one frame.
 */
#include "ui/SceneLobby.h"

#include "core/GlobalSetting.h"
#include "engine/Time.h"

engine::Routine SceneLobby::OnSceneShow() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    co_await engine::NextFrame{};
}
