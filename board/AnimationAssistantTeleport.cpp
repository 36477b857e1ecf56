// The teleport pass: the chip shrinks away, a lightning joins the two cells, and it grows back
// in the target cell.
#include <algorithm>
#include <array>

#include "board/AnimationAssistant.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "board/mix/Lightning.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/LineRenderer.h"

namespace {
// The chips' tint colours by colour id.
const std::array<engine::Color, 6> kChipColors = {{{0.75f, 0.3f, 0.3f, 1},
                                                    {0.3f, 0.75f, 0.3f, 1},
                                                    {0.3f, 0.5f, 0.75f, 1},
                                                    {0.75f, 0.75f, 0.3f, 1},
                                                    {0.75f, 0.3f, 0.75f, 1},
                                                    {0.75f, 0.6f, 0.3f, 1}}};
}  // namespace

// The coroutine takes both arguments as handles, because chip or cell may be destroyed while it
// waits for a frame; the routine tests them again after its waits.
void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    if (!chip || !target) return;
    engine::Ref<Chip> c = chip;
    engine::Ref<Slot> t = target;
    StartCoroutine([this, c, t]() { return TeleportChipRoutine(c, t); });
}

engine::Routine AnimationAssistant::TeleportChipRoutine(engine::Ref<Chip> chip, engine::Ref<Slot> target) {
    if (!chip) co_return;
    engine::Ref<engine::TrailRenderer> trail = chip->GetComponentInChildren<engine::TrailRenderer>(true);
    float trailTime = 0;
    // A zero trail time keeps the jump from drawing a streak across the board. The old value is
    // put back only after the chip has moved.
    if (engine::TrailRenderer* tr = trail.Get()) {
        trailTime = tr->time;
        tr->time = 0;
    }
    const float scale = chip->transform()->localScale().x;
    // The scale falls by 10 a second: from 1, at 0.016 s a frame, it loses 0.16 a step and reaches
    // 0 on the seventh.
    for (float s = scale; s > 0;) {
        s = std::max(0.0f, s - 10.0f * engine::Time::deltaTime());
        if (!chip) co_return;
        chip->transform()->SetLocalScale({s, s, s});
        if (s <= 0) break;
        co_await engine::NextFrame{};
    }
    Slot* to = target.Get();
    Chip* c = chip.Get();
    if (!c) co_return;
    // If the target is gone or already holds a chip, nothing moves and the chip grows back where
    // it stands.
    if (to && !to->GetChip()) {
        // The old cell is read before SetChip, since the lightning starts from it.
        Slot* from = c->GetSlot();
        const engine::Color color =
            c->id >= 0 && c->id < 6 ? kChipColors[static_cast<size_t>(c->id)] : engine::Color::white();
        engine::Ref<Lightning> bolt =
            from ? Lightning::CreateLightning(5, from->transform(), to->transform(), color) : nullptr;
        to->SetChip(c);
        c->transform()->SetPosition(to->transform()->position());
        co_await engine::NextFrame{};
        if (Lightning* l = bolt.Get()) l->Remove();
    }
    co_await engine::NextFrame{};
    if (engine::TrailRenderer* tr = trail.Get()) tr->time = trailTime;
    // Growth starts at 0.2 and is capped at the scale read on entry, so a smaller chip is restored
    // at once.
    for (float s = 0.2f; chip;) {
        s = std::min(scale, s + 10.0f * engine::Time::deltaTime());
        chip->transform()->SetLocalScale({s, s, s});
        if (s >= scale) break;
        co_await engine::NextFrame{};
    }
}
