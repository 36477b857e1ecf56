/*
 * Plays a tick sound whose rate follows the vertical speed of a scroll view; a drag start replaces
 * the running loop.
 */
#include "core/PlayScrollSound.h"

#include <cmath>

#include "core/SoundSFX.h"

VEX_REGISTER_COMPONENT(PlayScrollSound);
VEX_REGISTER_COMPONENT(CheckMissingAudio);

void PlayScrollSound::Start() { scrollRect = GetComponent<engine::ScrollRect>(); }

void PlayScrollSound::OnBeginDrag(engine::PointerEventData& /*e*/) {
    // Without this stop, each drag would add another loop and the ticks would overlap.
    if (curCoroutine) StopCoroutine(curCoroutine);
    curCoroutine = StartCoroutine([this] { return Tick(); });
}

engine::Routine PlayScrollSound::Tick() {
    for (;;) {
        engine::ScrollRect* view = scrollRect.Get();
        float velocity = view ? view->velocity().y : 0.0f;
        float speedAbs = std::fabs(velocity);
        // Speeds below 1 wait a frame, which also keeps zero out of the division below.
        if (std::fabs(std::trunc(velocity)) < 1.0f) {
            co_await engine::NextFrame{};
        } else {
            SoundSFX::Play(SFXIndex::Scroll);
            // With speed 100 and 400 units per second, the next tick comes after 0.25 seconds.
            co_await engine::WaitSeconds{static_cast<float>(speed) / speedAbs};
        }
    }
}
