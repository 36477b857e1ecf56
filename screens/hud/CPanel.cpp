#include "screens/hud/CPanel.h"

#include <algorithm>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(CPanel);

engine::Animation* CPanel::ClipPlayer() const { return gameObject()->GetComponent<engine::Animation>(); }

void CPanel::SetActive(bool a) {
    if (gameObject()->activeSelf() == a) return;
    currentClip.clear();
    if (a) {
        gameObject()->SetActive(true);
        if (show.empty()) return;
    } else if (hide.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    const std::string& clip = a ? show : hide;
    engine::Animation* anim = ClipPlayer();
    if (!anim) {
        engine::Log::Error("CPanel '" + gameObject()->name() + "': no Animation plays its clip '" + clip + "'");
    }
    if (!anim || !anim->Play(clip)) {
        if (!a) gameObject()->SetActive(false);
        return;
    }
    // The panel advances the clip by hand; the player itself must not move it on.
    if (engine::AnimationState* state = anim->GetState(clip)) {
        state->time = 0;
        state->enabled = false;
    }
    currentClip = clip;
    uiAnimation += 1;
    // A show clip is rewound before its first step, so a clip that ran to its end in an
    // earlier showing starts over instead of ending at once.
    if (a) PanelUpdate();
}

void CPanel::PanelUpdate() {
    if (currentClip.empty()) return;
    engine::Animation* anim = ClipPlayer();
    engine::AnimationState* state = anim ? anim->GetState(currentClip) : nullptr;
    if (!state) {
        EndClip();
        return;
    }
    state->time += std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
    state->enabled = true;
    anim->Sample();
    state->enabled = false;
    if (state->time >= state->length) EndClip();
}

void CPanel::EndClip() {
    const bool hiding = currentClip == hide;
    currentClip.clear();
    uiAnimation -= 1;
    if (hiding) gameObject()->SetActive(false);
}

void CPanel::OnDisable() {
    // Switched off from outside mid-clip: the clip will never step again, and a count left
    // standing would hold the page system forever.
    if (!currentClip.empty()) {
        currentClip.clear();
        uiAnimation -= 1;
    }
}
