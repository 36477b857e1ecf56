/*
 * Runs value tweens, shakes, punches and sequences by moving each one along its play time once per
 * update. A handle shares its core with the engine: a new core waits in the pending list, the next
 * update moves it to the active list, and each step then counts down the delay, reads the start
 * value, turns play time into a loop and a position, writes the value and runs the callbacks. A
 * sequence drives its nested tweens by the same time mapping, so they leave the engine's lists.
 * Killing only marks a core; the end of an update drops marked cores and releases what they hold.
 * Getters, setters and callbacks may create or kill tweens at nearly every step, which is why the
 * killed flag is tested again after each call out.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SafeCall.h"
#include "engine/Time.h"
#include "engine/TweenCore.h"

namespace engine {

using detail::SequenceItem;
using detail::TweenCore;
using detail::TweenKind;
using detail::ToValue;
using detail::TweenValue;

namespace {

// Two lists, so that a tween created by a callback during an update lands in `pending` and
// `active` doesn't grow while it is being walked.
struct TweenEngine {
    std::vector<std::shared_ptr<TweenCore>> active;
    std::vector<std::shared_ptr<TweenCore>> pending;
    // Set while Update runs; a nested call to Update from a callback returns at once.
    bool updating = false;
    // Set when the first core is made, so the phase and reset hooks are added once.
    bool hooked = false;
};

void Release(TweenCore& c);

// A function-local static is built at first use, so tweens made during static initialization
// elsewhere find it ready.
TweenEngine& State() {
    static TweenEngine e;
    return e;
}

// Frame deltas summed in floats fall a little short; an end, a delay or a sequence position
// this close counts as reached, so each falls due on the same frame as a routine wait of the
// same length (the routines' margin).
constexpr float kEndEpsilon = 1e-4f;

// Calls a callback so that the callback may replace or clear itself.
void Invoke(std::function<void()>& slot) {
    if (!slot) return;
    // The slot is empty while the callback runs, so a call that comes back to the same slot does
    // nothing, and assigning a new callback can't destroy the one that is running.
    std::function<void()> fn = std::move(slot);
    SafeCall("Exception in a tween callback", fn);
    // A callback assigned meanwhile stays; otherwise the old one goes back, since onUpdate and
    // onStepComplete fire many times.
    if (!slot) slot = std::move(fn);
}

// -1 means endless, which only a top-level tween can be: inside a sequence an endless tween counts
// as one loop, as the sequence needs a finite length. 0 loops count as 1.
int EffectiveLoops(const TweenCore& c) {
    if (c.loops < 0) return c.nested ? 1 : -1;
    return std::max(1, c.loops);
}

// Infinity for an endless tween makes the "reached the end" test in Goto fail for every finite
// time.
float TotalTime(const TweenCore& c) {
    int loops = EffectiveLoops(c);
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return c.duration * static_cast<float>(loops);
}

// Length of a tween inside a sequence: its delay and all its loops.
float SpanOf(const TweenCore& c) {
    // Takes endless as one loop without asking `nested`, because Prepend calls this before the
    // tween is marked nested. Delay 0.5, duration 2 and 3 loops give 6.5.
    int loops = c.loops < 0 ? 1 : std::max(1, c.loops);
    return c.delay + c.duration * static_cast<float>(loops);
}

// `overshoot` also carries the amplitude given to the three-argument SetEase.
float Eased(const TweenCore& c, float t) {
    if (c.ease == Ease::Curve && c.curve) return c.curve->EvaluateNormalized(t);
    return EaseValue(c.ease, t, c.overshoot, c.period);
}

// The flag tells a tween that never had an object target from one whose target has been destroyed;
// the reference yields null for both.
bool TargetGone(const TweenCore& c) { return c.hasTargetObject && !c.targetRef.Get(); }

// The one way to the setter. A gone target is not written to. Rounding comes before the axis
// merge, so axes the tween doesn't drive are not rounded.
void Write(TweenCore& c, TweenValue value) {
    if (!c.set || TargetGone(c)) return;
    if (c.snapping) {
        for (int i = 0; i < c.dims; ++i) value.v[i] = std::round(value.v[i]);
    }
    // One bit per component: 3 dims give binary 111. With a mask of 001 only x is replaced and y
    // and z are read back at this moment, so other code may move them while the tween runs.
    uint8_t full = static_cast<uint8_t>((1u << c.dims) - 1u);
    if ((c.axisMask & full) != full && c.get) {
        TweenValue current = c.get();
        for (int i = 0; i < c.dims; ++i) {
            if (c.axisMask & (1u << i)) current.v[i] = value.v[i];
        }
        c.set(current);
        return;
    }
    c.set(value);
}

// Offset along a path of waypoints (first and last are zero) at eased time e.
TweenValue PathOffset(const TweenCore& c, float e) {
    TweenValue out;
    // Needs a non-empty list, or the unsigned subtraction wraps. Capture builds at least three
    // waypoints for shakes and punches before ApplyValue gets here.
    size_t segments = c.waypoints.size() - 1;
    if (segments == 0) return out;
    float f = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    // With 4 segments, e = 0.6 gives f = 2.4: segment 2, 0.4 of the way. At e = 1, f is 4, and the
    // limit keeps segment 3 with frac 1, which is the last waypoint and not a read past it.
    size_t i = std::min(static_cast<size_t>(f), segments - 1);
    float frac = f - static_cast<float>(i);
    const TweenValue& a = c.waypoints[i];
    const TweenValue& b = c.waypoints[i + 1];
    for (int k = 0; k < 4; ++k) out.v[k] = a.v[k] + (b.v[k] - a.v[k]) * frac;
    return out;
}

void ApplyValue(TweenCore& c, int loopIndex, float pos) {
    // A zero duration shows the end value and avoids dividing by zero.
    float t = c.duration > 0.0f ? pos / c.duration : 1.0f;
    // Time is mirrored before easing, so an odd yoyo loop retraces the way out exactly instead of
    // easing afresh.
    if (c.loopType == LoopType::Yoyo && (loopIndex & 1)) t = 1.0f - t;
    float e = Eased(c, t);
    TweenValue out;
    if (c.kind == TweenKind::Value) {
        // Incremental loops add one whole change per finished loop: start 10, change 5, loop index
        // 2 and e = 0.5 give 10 + 5 * 2.5 = 22.5.
        float k = c.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;
        for (int i = 0; i < c.dims; ++i) out.v[i] = c.start.v[i] + c.change.v[i] * (e + k);
    } else {
        // Paths end on a zero offset, so each loop finishes at the start value and Incremental has
        // nothing to add.
        TweenValue off = PathOffset(c, e);
        for (int i = 0; i < c.dims; ++i) out.v[i] = c.start.v[i] + off.v[i];
    }
    Write(c, out);
}

void BuildShake(TweenCore& c) {
    // `vibrato` counts segments per second: 10 over 0.5 s gives 5 segments and 6 waypoints. At
    // least 2 segments leave one inner point that moves.
    int n = std::max(2, static_cast<int>(static_cast<float>(c.vibrato) * c.duration));
    c.waypoints.assign(static_cast<size_t>(n) + 1, TweenValue{});
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 1; i < n; ++i) {
        // The fade falls evenly towards the end: with 5 segments the inner points get 0.8, 0.6,
        // 0.4 and 0.2.
        float fade = c.fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
        // Half a turn plus a random deviation in degrees: each swing goes roughly to the opposite
        // side, and with randomness 0 exactly so.
        if (i > 1) angle += 180.0f + Random::Range(-c.randomness, c.randomness);
        float rad = angle * Mathf::Deg2Rad;
        TweenValue& w = c.waypoints[static_cast<size_t>(i)];
        w.v[0] = std::cos(rad) * c.strength.x * fade;
        w.v[1] = std::sin(rad) * c.strength.y * fade;
        w.v[2] = Random::Range(-1.0f, 1.0f) * c.strength.z * fade;
    }
}

void BuildPunch(TweenCore& c) {
    // Same segment count as in BuildShake; the first and last waypoints keep their zeros because
    // the loop fills only 1 to n - 1.
    int n = std::max(2, static_cast<int>(static_cast<float>(c.vibrato) * c.duration));
    c.waypoints.assign(static_cast<size_t>(n) + 1, TweenValue{});
    float elasticity = std::clamp(c.elasticity, 0.0f, 1.0f);
    for (int i = 1; i < n; ++i) {
        // The first swing has full strength: with 5 segments the inner points get 1.0, 0.8, 0.6
        // and 0.4.
        float decay = static_cast<float>(n - i + 1) / static_cast<float>(n);
        // Odd points go along the punch, even ones swing back past the start by `elasticity`; at 0
        // they only return to the start.
        float sign = (i & 1) ? 1.0f : -elasticity;
        TweenValue& w = c.waypoints[static_cast<size_t>(i)];
        w.v[0] = c.strength.x * decay * sign;
        w.v[1] = c.strength.y * decay * sign;
        w.v[2] = c.strength.z * decay * sign;
    }
}

// Reads the start value and works out the change.
void Capture(TweenCore& c) {
    c.valuesReady = true;
    // A sequence has no value of its own; NestedGoto captures each nested tween when its turn
    // comes.
    if (c.kind == TweenKind::Sequence) return;
    // Without a getter, or with the target gone, the start is all zeros.
    TweenValue current = c.get && !TargetGone(c) ? c.get() : TweenValue{};
    if (c.kind == TweenKind::Shake || c.kind == TweenKind::Punch) {
        c.start = current;
        if (c.kind == TweenKind::Shake) BuildShake(c);
        else BuildPunch(c);
        return;
    }
    TweenValue from, to;
    if (c.isFrom) {
        // From() without a value swaps the ends: with x at 100 and a given end of 300, the tween
        // runs from 300 to 100, or from 400 to 100 when relative.
        from = c.hasFromValue ? c.fromValue : c.given;
        if (c.fromRelative) {
            for (int i = 0; i < c.dims; ++i) from.v[i] += current.v[i];
        }
        to = current;
    } else {
        from = current;
        to = c.given;
        if (c.relative) {
            for (int i = 0; i < c.dims; ++i) to.v[i] += current.v[i];
        }
    }
    for (int i = 0; i < c.dims; ++i) {
        // An axis outside the mask gets equal ends and so no change.
        if (!(c.axisMask & (1u << i))) {
            from.v[i] = to.v[i] = current.v[i];
        }
        c.start.v[i] = from.v[i];
        float d = to.v[i] - from.v[i];
        if (c.rotation && c.rotateMode == RotateMode::Fast && !c.relative) {
            // Takes the short way round: from 350 to 10 degrees the change is +20, not -340.
            // Relative turns keep their full size, so a turn by 720 stays two rounds.
            d = Mathf::DeltaAngle(from.v[i], to.v[i]);
        }
        c.change.v[i] = d;
    }
    // A From tween shows its start value as soon as it is captured, before any delay has run.
    if (c.isFrom) Write(c, c.start);
}

void KillCore(TweenCore& c, bool callbacks) {
    if (c.killed) return;
    // Set before the callback, so an onKill that kills the same tween again returns at the top.
    // The core stays in its list until Update compacts it.
    c.killed = true;
    if (callbacks) Invoke(c.onKill);
    // Routines waiting for this tween go on even though it never reached its end.
    if (c.waitOp) c.waitOp->MarkDone();
}

// Declared ahead because the calls form a ring: Goto renders a sequence through RenderSequence and
// ApplyItems, which reach nested tweens through NestedGoto, which calls Goto again. That lets
// sequences hold sequences.
void Goto(TweenCore& c, float full, bool callbacks);

void ApplyItems(TweenCore& s, float from, float to, bool callbacks);

// `local` is the time since the item's start and includes the nested tween's delay. A nested tween
// whose target is gone is dropped silently and the rest of the sequence plays on.
void NestedGoto(TweenCore& n, float local, bool callbacks) {
    if (n.killed) return;
    if (TargetGone(n)) {
        KillCore(n, false);
        return;
    }
    float full = local - n.delay;
    // With a delay of 1, a local time of 0.4 gives -0.6, so the tween is still waiting.
    if (full + kEndEpsilon < 0.0f) {
        // Before its start: back to the start values if it has played.
        if (n.valuesReady && (n.full > 0.0f || n.complete)) Goto(n, 0.0f, false);
        return;
    }
    full = std::max(full, 0.0f);
    // Captured only when its turn comes, so a tween that follows another on the same property
    // starts from where that one ended.
    if (!n.valuesReady) Capture(n);
    if (!n.started) {
        n.started = true;
        if (callbacks) Invoke(n.onStart);
        if (n.killed) return;
    }
    Goto(n, full, callbacks);
}

void ApplyItems(TweenCore& s, float from, float to, bool callbacks) {
    // Each step covers (from, to] shifted by the margin, so steps that follow one another
    // reach every position once.
    if (to >= from) {
        // Items are sorted by start. The killed flag is part of the loop condition because an
        // item's callback may kill the whole sequence.
        for (size_t i = 0; i < s.items.size() && !s.killed; ++i) {
            SequenceItem& item = s.items[i];
            if (!item.tween) {
                // Both bounds carry the margin: a step from 0.5 to 1.0 fires a callback at
                // 1.00005, and the next step, from 1.0, leaves it out. Right after a rewind the
                // starting position itself counts too, or a callback at 0 would be missed.
                bool hit = (item.start > from + kEndEpsilon ||
                            (s.justRewound && item.start >= from - kEndEpsilon)) &&
                           item.start <= to + kEndEpsilon;
                if (hit && callbacks) Invoke(item.callback);
                continue;
            }
            if (to + kEndEpsilon < item.start) continue;
            TweenCore& n = *item.tween;
            // A tween that finished before this step is left alone, so it doesn't write its end
            // value over a later tween of the same property. One that is not complete still gets a
            // step to its end.
            if (from > item.start + item.span && n.valuesReady && n.complete) continue;
            // The limit lands a step that overshoots exactly on the tween's end.
            NestedGoto(n, std::min(to - item.start, item.span), callbacks);
        }
    } else {
        // Walks from last to first, so where several tweens share a property the earliest one
        // writes last and its start value wins.
        for (size_t i = s.items.size(); i-- > 0 && !s.killed;) {
            SequenceItem& item = s.items[i];
            if (!item.tween) {
                // Going back, the position left is excluded and the one reached is included, so a
                // callback at the turning point of a yoyo fires once, on the way out.
                bool hit = item.start < from - kEndEpsilon && item.start >= to - kEndEpsilon;
                if (hit && callbacks) Invoke(item.callback);
                continue;
            }
            TweenCore& n = *item.tween;
            // Never played, so there is nothing to take back.
            if (!n.valuesReady) continue;
            if (to > item.start + item.span) continue;
            NestedGoto(n, std::max(0.0f, to - item.start), callbacks);
        }
    }
    // The inclusive start holds for a single step; leaving it set would fire callbacks at a step's
    // start twice.
    s.justRewound = false;
}

// Maps a position in a loop to a position on the sequence's timeline. An odd yoyo loop runs
// backwards: with duration 3, position 1 is timeline position 2.
float LocalTime(const TweenCore& s, int loopIndex, float pos) {
    return (s.loopType == LoopType::Yoyo && (loopIndex & 1)) ? s.duration - pos : pos;
}

// Forgets the captured values without writing any, so each nested tween reads its start afresh.
// Incremental loops use this to go on from where the last loop ended.
void ResetNested(TweenCore& s) {
    for (auto& item : s.items) {
        if (!item.tween) continue;
        TweenCore& n = *item.tween;
        n.valuesReady = n.started = n.complete = false;
        n.full = n.pos = 0.0f;
        n.loopIndex = n.completedLoops = 0;
        n.justRewound = true;
        if (n.kind == TweenKind::Sequence) ResetNested(n);
    }
}

void RewindItems(TweenCore& s, float fromLocal) {
    ApplyItems(s, fromLocal, 0.0f, false);
    // Must follow ApplyItems, which clears the flag.
    s.justRewound = true;
}

void RenderSequence(TweenCore& s, int prevIdx, float prevPos, int idx, float pos, bool callbacks) {
    if (idx < prevIdx) {
        // Going to an earlier loop undoes the current one silently, then plays forward again from
        // loop 0.
        RewindItems(s, LocalTime(s, prevIdx, prevPos));
        prevIdx = 0;
        prevPos = 0.0f;
        if (idx == 0 && pos == 0.0f) return;
    }
    if (idx == prevIdx) {
        // In an odd yoyo loop the mapped `from` is larger than `to`, so ApplyItems takes its
        // backward branch.
        ApplyItems(s, LocalTime(s, prevIdx, prevPos), LocalTime(s, idx, pos), callbacks);
        return;
    }
    // Plays out the loop being left, so tweens reach their ends and callbacks near its end still
    // fire.
    ApplyItems(s, LocalTime(s, prevIdx, prevPos), LocalTime(s, prevIdx, s.duration), callbacks);
    // A step that crosses many loops renders only the last two in full.
    int first = std::max(prevIdx + 1, idx - 1);
    for (int k = first; k <= idx && !s.killed; ++k) {
        if (s.loopType == LoopType::Restart) {
            // Puts the nested targets back to their start values before the loop plays. Yoyo needs
            // no such step, as its next loop begins where the last one ended.
            RewindItems(s, s.duration);
        } else if (s.loopType == LoopType::Incremental) {
            ResetNested(s);
            s.justRewound = true;
        }
        float end = k == idx ? pos : s.duration;
        ApplyItems(s, LocalTime(s, k, 0.0f), LocalTime(s, k, end), callbacks);
    }
}

// `full` is the play time over all loops, without the delay. This works out the loop and the
// position in it, renders from the old state to the new one, stores the new state and then runs
// the callbacks.
void Goto(TweenCore& c, float full, bool callbacks) {
    int loops = EffectiveLoops(c);
    float total = TotalTime(c);
    // Written as a negated test so that NaN becomes 0 as well as negative times.
    if (!(full > 0.0f)) full = 0.0f;
    bool complete = false;
    int idx = 0;
    float pos = 0.0f;
    int done = 0;
    if (c.duration <= 0.0f) {
        // A tween without length completes at its first step; an endless one too, counted as one
        // loop. This also keeps the division below away from zero.
        complete = true;
        full = 0.0f;
        idx = loops < 0 ? 0 : loops - 1;
        done = loops < 0 ? 1 : loops;
    } else if (full >= total - kEndEpsilon) {
        complete = true;
        full = total;
        idx = loops - 1;
        // The end belongs to the last loop at its full position, not to position 0 of a loop that
        // doesn't exist.
        pos = c.duration;
        done = loops;
    } else {
        // With duration 2, a time of 4.5 gives 2 finished loops and position 0.5. The margin lets
        // 1.99995 count as one finished loop, and the limit below turns the slightly negative rest
        // into 0.
        done = static_cast<int>(std::floor((full + kEndEpsilon) / c.duration));
        idx = done;
        pos = std::max(0.0f, full - static_cast<float>(done) * c.duration);
    }

    int prevIdx = c.loopIndex;
    float prevPos = c.pos;
    int prevDone = c.completedLoops;
    bool wasComplete = c.complete;

    if (c.kind == TweenKind::Sequence) {
        RenderSequence(c, prevIdx, prevPos, idx, pos, callbacks);
    } else {
        ApplyValue(c, idx, pos);
    }
    // Stored after rendering, which needs the old state, and before this tween's callbacks, which
    // may read it or rewind the tween.
    c.loopIndex = idx;
    c.pos = pos;
    c.full = full;
    c.completedLoops = done;
    c.complete = complete;
    if (c.killed) return;

    if (callbacks) {
        // A long step may finish several loops; each gets its own call.
        for (int k = prevDone; k < done && !c.killed; ++k) Invoke(c.onStepComplete);
        if (!c.killed) Invoke(c.onUpdate);
        if (complete && !wasComplete && !c.killed) Invoke(c.onComplete);
    }
    if (complete && !wasComplete && c.waitOp) c.waitOp->MarkDone();
    // `complete` is tested again because onComplete may have restarted the tween. Nested tweens
    // are kept, since their sequence may rewind or loop them.
    if (callbacks && complete && !wasComplete && !c.nested && c.autoKill && c.complete) {
        KillCore(c, true);
    }
}

void Advance(TweenCore& c, float dt) {
    if (c.killed || c.nested) return;
    // Paused and finished tweens too: one whose target is gone must not linger.
    if (TargetGone(c)) {
        KillCore(c, false);
        return;
    }
    if (c.paused || c.complete) return;
    if (c.delayElapsed < c.delay) {
        c.delayElapsed += dt;
        if (c.delayElapsed + kEndEpsilon < c.delay) return;
        // Time left over from the delay goes into playing: delay 0.5, elapsed 0.45 and a step of
        // 0.1 leave 0.05 to play in this frame.
        dt = std::max(0.0f, c.delayElapsed - c.delay);
        c.delayElapsed = c.delay;
    }
    if (!c.valuesReady) Capture(c);
    if (!c.started) {
        c.started = true;
        Invoke(c.onStart);
        // If onStart pauses the tween, no value is written yet; `started` stays set, so onStart
        // isn't called again on resuming.
        if (c.killed || c.paused) return;
    }
    Goto(c, c.full + dt, true);
}

// Drops what a dead tween holds, so that callbacks holding handles to it do not keep it alive.
void Release(TweenCore& c) {
    c.onStart = c.onUpdate = c.onStepComplete = c.onComplete = c.onKill = nullptr;
    c.get = nullptr;
    c.set = nullptr;
    for (auto& item : c.items) {
        item.callback = nullptr;
        if (item.tween) {
            // Nested tweens are no longer in the engine's lists, so they end here with their
            // sequence, without their onKill.
            item.tween->killed = true;
            // A routine may wait for a tween inside the sequence.
            if (item.tween->waitOp) item.tween->waitOp->MarkDone();
            Release(*item.tween);
        }
    }
    c.items.clear();
}

// Keeps the captured values and the `started` flag: a replay runs between the same ends and
// doesn't call onStart again.
void RewindCore(TweenCore& c) {
    if (c.valuesReady) {
        if (c.kind == TweenKind::Sequence) {
            RewindItems(c, LocalTime(c, c.loopIndex, c.pos));
        } else {
            Write(c, c.start);
        }
    }
    c.complete = false;
    c.full = c.pos = 0.0f;
    c.loopIndex = c.completedLoops = 0;
}

void CompleteCore(TweenCore& c, bool withCallbacks) {
    if (c.killed) return;
    if (c.nested) {
        Log::Error("Tween: a tween inside a sequence is completed by its sequence");
        return;
    }
    if (c.complete) return;
    if (TargetGone(c)) {
        KillCore(c, false);
        return;
    }
    // Completing skips whatever is left of the delay.
    c.delayElapsed = c.delay;
    if (!c.valuesReady) Capture(c);
    if (!c.started) {
        c.started = true;
        if (withCallbacks) Invoke(c.onStart);
        if (c.killed) return;
    }
    float target = EffectiveLoops(c) < 0
                       ? static_cast<float>(c.loopIndex + 1) * c.duration
                       : TotalTime(c);
    if (EffectiveLoops(c) < 0) {
        // Endless: end the current loop and stop there.
        c.loops = c.loopIndex + 1;
    }
    Goto(c, target, withCallbacks);
    if (c.killed) return;
    // Silent completion mutes onStart, onStepComplete, onUpdate and the sequence's item callbacks,
    // but onComplete still runs, and onKill too when the tween kills itself. Goto left both out
    // because it was told to run no callbacks.
    if (!withCallbacks) {
        c.complete = true;
        Invoke(c.onComplete);
        if (c.waitOp) c.waitOp->MarkDone();
        if (c.autoKill) KillCore(c, true);
    }
}

// Gives a copy of the pointer, which keeps the core alive for the rest of the calling method, or
// null for an empty or dead handle, which turns the setters into no-ops.
std::shared_ptr<TweenCore> Checked(const std::shared_ptr<TweenCore>& core) {
    return core && !core->killed ? core : nullptr;
}

// Searches pending tweens too, so one can be found before its first update. The result counts the
// tweens matched, including paused ones and finished ones that were kept.
template <class Pred, class Action>
int ForEachTopLevel(Pred pred, Action action) {
    auto& e = State();
    // Copy first: an action may run callbacks that create or kill tweens.
    std::vector<std::shared_ptr<TweenCore>> hits;
    for (auto* list : {&e.active, &e.pending}) {
        for (auto& c : *list) {
            if (!c->killed && !c->nested && pred(*c)) hits.push_back(c);
        }
    }
    for (auto& c : hits) action(*c);
    return static_cast<int>(hits.size());
}

// Matches by instance id against the tween's target or its owner. An id of 0 stands for none and
// doesn't match.
bool MatchesObject(const TweenCore& c, const Object* target) {
    if (!target) return false;
    int id = target->GetInstanceID();
    return (c.targetId == id && c.targetId != 0) || (c.ownerId == id && c.ownerId != 0);
}


void SetFromValue(const std::shared_ptr<TweenCore>& c, const TweenValue& value, uint8_t dims,
                  bool relative) {
    if (!c || c->killed) return;
    // The component count must fit: a Vector3 start on a float tween is refused.
    if (c->kind != TweenKind::Value || c->dims != dims) {
        Log::Error("Tween: From value of the wrong kind ignored");
        return;
    }
    if (c->started || c->nested) {
        Log::Error("Tween: From on a tween that has started or is in a sequence ignored");
        return;
    }
    c->isFrom = true;
    c->hasFromValue = true;
    c->fromValue = value;
    c->fromRelative = relative;
    // Captured now and not at the first step, so the object jumps to the start value right away.
    Capture(*c);
}

}  // namespace

namespace detail {

// The only place that makes cores. Everything the caller sets afterwards is in time, because
// values are captured later, at the first step or by From.
std::shared_ptr<TweenCore> NewCore(TweenKind kind, uint8_t dims) {
    auto& e = State();
    if (!e.hooked) {
        // Frame step 6; a reset drops every tween without running its callbacks.
        e.hooked = true;
        Engine::AddPhaseHook(FramePhase::Tweens, [] {
            Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
        }, "tweens");
        Engine::AddResetHook([] {
            auto& st = State();
            for (auto* list : {&st.active, &st.pending}) {
                for (auto& core : *list) {
                    core->killed = true;
                    Release(*core);
                }
                list->clear();
            }
        }, "tweens");
    }
    auto c = std::make_shared<TweenCore>();
    c->kind = kind;
    c->dims = dims;
    // Shakes, punches and sequences run evenly through time unless told otherwise; the default
    // ease is for value tweens.
    c->ease = kind == TweenKind::Value ? Tweens::defaultEase : Ease::Linear;
    if (c->ease == Ease::Unset) c->ease = Ease::OutQuad;
    // A tween made by a callback during an update gets its first step in the next update.
    State().pending.push_back(c);
    return c;
}

// A null target clears the flag, so the tween no longer ends with an object. The ids are kept
// beside the reference for matching by Tweens::Kill and its siblings.
void SetObjectTarget(TweenCore& core, Object* target, Object* owner) {
    core.hasTargetObject = target != nullptr;
    core.targetRef = Ref<Object>(target);
    core.targetId = target ? target->GetInstanceID() : 0;
    core.ownerId = owner ? owner->GetInstanceID() : 0;
}

}  // namespace detail

// ---- Tween ----------------------------------------------------------------------------

bool Tween::IsActive() const { return core_ && !core_->killed; }
// True during the delay as well.
bool Tween::IsPlaying() const {
    return core_ && !core_->killed && !core_->paused && !core_->complete;
}
// Still answers after the tween was killed, as long as the handle holds the core.
bool Tween::IsComplete() const { return core_ && core_->complete; }

// Leaves out the delay, and gives -1 for an endless tween.
float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0.0f;
    if (!includeLoops) return core_->duration;
    int loops = EffectiveLoops(*core_);
    return loops < 0 ? -1.0f : core_->duration * static_cast<float>(loops);
}

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0.0f;
    return includeLoops ? core_->full : core_->pos;
}

int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
float Tween::Delay() const { return core_ ? core_->delay : 0.0f; }

Tween& Tween::SetDelay(float seconds) {
    if (auto c = Checked(core_)) {
        if (c->started) {
            Log::Error("Tween: SetDelay on a tween that has started ignored");
        } else {
            // Negative delays become 0.
            c->delay = std::max(0.0f, seconds);
        }
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Checked(core_)) {
        c->ease = ease == Ease::Unset ? Tweens::defaultEase : ease;
        // Resets both shape numbers so that those of an earlier ease don't carry over; the
        // overloads below set theirs after this call for that reason.
        c->overshoot = kDefaultOvershoot;
        c->period = 0.0f;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    SetEase(ease);
    if (auto c = Checked(core_)) c->overshoot = overshoot;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    SetEase(ease);
    if (auto c = Checked(core_)) {
        c->overshoot = amplitude;
        c->period = period;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (auto c = Checked(core_)) {
        c->ease = Ease::Curve;
        // Keeps a copy, so the caller's curve may change or go away.
        c->curve = std::make_shared<AnimationCurve>(curve);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = Checked(core_)) {
        if (c->nested) {
            // Refused because the sequence took the tween's length when it joined.
            Log::Error("Tween: SetLoops on a tween inside a sequence ignored");
        } else {
            // Any negative count means endless, and 0 becomes 1.
            c->loops = loops < 0 ? -1 : std::max(1, loops);
            c->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto c = Checked(core_)) c->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto c = Checked(core_)) {
        if (c->valuesReady) {
            // Capture has already used the flag to work out the change, so setting it now would
            // have no effect.
            Log::Error("Tween: SetRelative after the start value was read ignored");
        } else {
            c->relative = relative;
        }
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (auto c = Checked(core_)) c->snapping = snapping;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto c = Checked(core_)) c->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    // Replaces the owner as well: the tween is then found by this object alone.
    if (auto c = Checked(core_)) detail::SetObjectTarget(*c, target, nullptr);
    return *this;
}

// The key is only compared by address.
Tween& Tween::SetTarget(const void* key) {
    if (auto c = Checked(core_)) c->targetKey = key;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto c = Checked(core_)) {
        c->idText = std::move(id);
        // Text and number ids are separate and a tween may carry both; the flags tell "no id" from
        // an id of 0.
        c->hasIdText = true;
    }
    return *this;
}

Tween& Tween::SetId(int64_t id) {
    if (auto c = Checked(core_)) {
        c->idNumber = id;
        c->hasIdNumber = true;
    }
    return *this;
}

Tween& Tween::From(bool relative) {
    auto c = Checked(core_);
    if (!c) return *this;
    if (c->kind != TweenKind::Value || c->started || c->nested) {
        Log::Error("Tween: From on this tween ignored");
        return *this;
    }
    c->isFrom = true;
    // Makes Capture use the given end value as the start and the current value as the end.
    c->hasFromValue = false;
    c->fromRelative = relative;
    Capture(*c);
    return *this;
}

Tween& Tween::From(float value, bool relative) {
    SetFromValue(core_, ToValue(value), 1, relative);
    return *this;
}
Tween& Tween::From(const Vector2& value, bool relative) {
    SetFromValue(core_, ToValue(value), 2, relative);
    return *this;
}
Tween& Tween::From(const Vector3& value, bool relative) {
    SetFromValue(core_, ToValue(value), 3, relative);
    return *this;
}
Tween& Tween::From(const Color& value, bool relative) {
    SetFromValue(core_, ToValue(value), 4, relative);
    return *this;
}

// Each of these setters replaces the callback set before; there is one per event.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto c = Checked(core_)) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto c = Checked(core_)) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto c = Checked(core_)) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto c = Checked(core_)) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto c = Checked(core_)) c->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    auto c = Checked(core_);
    if (!c) return;
    // Completing may already have killed the tween through autoKill, and the kill below then
    // returns at once. A nested tween is only killed, and its sequence passes over it from then
    // on.
    if (complete && !c->nested) CompleteCore(*c, false);
    KillCore(*c, true);
}

void Tween::Complete(bool withCallbacks) {
    if (auto c = Checked(core_)) CompleteCore(*c, withCallbacks);
}

void Tween::Pause() {
    if (auto c = Checked(core_)) c->paused = true;
}

void Tween::Play() {
    if (auto c = Checked(core_)) c->paused = false;
}

void Tween::TogglePause() {
    if (auto c = Checked(core_)) c->paused = !c->paused;
}

// Works on a finished tween only if it was kept by SetAutoKill(false) or if called from
// onComplete, since a killed handle is ignored.
void Tween::Restart(bool includeDelay) {
    auto c = Checked(core_);
    if (!c || c->nested) return;
    RewindCore(*c);
    // Counting the delay as elapsed makes Advance skip it.
    c->delayElapsed = includeDelay ? 0.0f : c->delay;
    c->paused = false;
}

void Tween::Rewind() {
    auto c = Checked(core_);
    if (!c || c->nested) return;
    RewindCore(*c);
    c->delayElapsed = 0.0f;
    // Stays at the start value until Play is called.
    c->paused = true;
}

std::shared_ptr<AsyncOperation> Tween::WaitForCompletion() {
    auto op = std::make_shared<AsyncOperation>();
    if (!core_ || core_->killed || core_->complete) {
        op->MarkDone();
        return op;
    }
    // Callers share one operation, which completion or killing marks done. A tween that has
    // already ended gives one that is done from the start.
    if (core_->waitOp) return core_->waitOp;
    core_->waitOp = op;
    return op;
}

// ---- Sequence -------------------------------------------------------------------------

namespace {

// Must pass before AddTween, which relies on a live tween core. A tween belongs to one sequence at
// most and a sequence can't hold itself.
bool Adoptable(const std::shared_ptr<TweenCore>& seq, const Tween& t) {
    if (!seq || seq->killed) return false;
    if (seq->started || seq->nested) {
        Log::Error("Tween: a sequence that has started takes no more items");
        return false;
    }
    auto c = t.core();
    if (!c || c->killed) {
        Log::Error("Tween: a killed tween cannot join a sequence");
        return false;
    }
    if (c == seq || c->nested || c->started) {
        Log::Error("Tween: a tween that is in a sequence or has started cannot join one");
        return false;
    }
    return true;
}

void AddItem(TweenCore& s, SequenceItem item) {
    // Inserts after items with the same start, so equal positions keep the order in which they
    // were added.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                               [](float t, const SequenceItem& i) { return t < i.start; });
    // Read before the item is moved away.
    float end = item.start + item.span;
    s.items.insert(at, std::move(item));
    s.duration = std::max(s.duration, end);
}

void AddTween(TweenCore& s, const Tween& t, float start) {
    auto c = t.core();
    // From here on the sequence steps it; the next update removes it from the engine's lists.
    c->nested = true;
    c->paused = false;
    SequenceItem item;
    item.start = std::max(0.0f, start);
    item.span = SpanOf(*c);
    item.tween = c;
    AddItem(s, std::move(item));
}

// Moves the last append position along with the items, so a later Join still meets the same tween.
void ShiftItems(TweenCore& s, float by) {
    for (auto& item : s.items) item.start += by;
    s.duration += by;
    s.lastAppendStart += by;
}

}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    if (!Adoptable(core_, t)) return *this;
    // Noted before the duration grows: after tweens of 2 s and 1 s the second starts at 2, and a
    // Join then starts at 2 as well.
    core_->lastAppendStart = core_->duration;
    AddTween(*core_, t, core_->duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (!Adoptable(core_, t)) return *this;
    AddTween(*core_, t, core_->lastAppendStart);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& t) {
    if (!Adoptable(core_, t)) return *this;
    ShiftItems(*core_, SpanOf(*t.core()));
    // Set after the shift, which moves it too, so that a Join now runs beside the prepended tween.
    core_->lastAppendStart = 0.0f;
    AddTween(*core_, t, 0.0f);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& t) {
    if (!Adoptable(core_, t)) return *this;
    // Leaves the last append position alone: Join still refers to the last appended or prepended
    // tween.
    AddTween(*core_, t, atPosition);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!core_ || core_->killed || core_->started) return *this;
    // An interval is only extra length, with no item; the next Append starts after it.
    core_->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!core_ || core_->killed || core_->started) return *this;
    ShiftItems(*core_, std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Placed at the present end, which doesn't grow, so a tween appended next starts at the same
    // position.
    return InsertCallback(core_ ? core_->duration : 0.0f, std::move(fn));
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> fn) {
    if (!core_ || core_->killed || core_->started) return *this;
    SequenceItem item;
    item.start = std::max(0.0f, atPosition);
    item.callback = std::move(fn);
    AddItem(*core_, std::move(item));
    return *this;
}

// ---- Tweens ---------------------------------------------------------------------------

namespace {

// Wraps typed accessors in ones that work on the common four-component value. An empty getter
// reads as zeros and an empty setter writes nothing.
template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                     float duration, uint8_t dims) {
    auto c = detail::NewCore(TweenKind::Value, dims);
    c->duration = std::max(0.0f, duration);
    c->given = ToValue(end);
    c->get = [g = std::move(getter)]() { return g ? ToValue(g()) : TweenValue{}; };
    c->set = [s = std::move(setter)](const TweenValue& v) {
        if (!s) return;
        if constexpr (std::is_same_v<T, float>) s(v.v[0]);
        else if constexpr (std::is_same_v<T, Vector2>) s(Vector2(v.v[0], v.v[1]));
        else if constexpr (std::is_same_v<T, Vector3>) s(Vector3(v.v[0], v.v[1], v.v[2]));
        else s(Color(v.v[0], v.v[1], v.v[2], v.v[3]));
    };
    return Tween(c);
}

// Holds the accessors and length of a shake or punch; the callers add strength and the rest, and
// Capture builds the waypoints from them later.
std::shared_ptr<TweenCore> MakePathCore(TweenKind kind, std::function<Vector3()> getter,
                                        std::function<void(Vector3)> setter, float duration) {
    auto c = detail::NewCore(kind, 3);
    c->duration = std::max(0.0f, duration);
    c->get = [g = std::move(getter)]() { return g ? ToValue(g()) : TweenValue{}; };
    c->set = [s = std::move(setter)](const TweenValue& v) {
        if (s) s(Vector3(v.v[0], v.v[1], v.v[2]));
    };
    return c;
}

}  // namespace

// The getter isn't called here but at the first step after any delay, so the tween starts from the
// value at that time.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), end, duration, 1);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                 const Vector2& end, float duration) {
    return MakeValueTween<Vector2>(std::move(getter), std::move(setter), end, duration, 2);
}

Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                 const Vector3& end, float duration) {
    return MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration, 3);
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter,
                 const Color& end, float duration) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration, 4);
}

Tween Tweens::ToAngles(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       const Vector3& end, float duration, RotateMode mode) {
    Tween t = MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration, 3);
    // Set after creation, yet before Capture reads them to choose the way round.
    t.core()->rotation = true;
    t.core()->rotateMode = mode;
    return t;
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    auto c = MakePathCore(TweenKind::Shake, std::move(getter), std::move(setter), duration);
    c->strength = strength;
    c->vibrato = std::max(1, vibrato);
    // Up to half a turn either way; 180 allows any direction for the next swing.
    c->randomness = std::clamp(randomness, 0.0f, 180.0f);
    c->fadeOut = fadeOut;
    return Tween(c);
}

Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    const Vector3& punch, float duration, int vibrato, float elasticity) {
    auto c = MakePathCore(TweenKind::Punch, std::move(getter), std::move(setter), duration);
    c->strength = punch;
    c->vibrato = std::max(1, vibrato);
    c->elasticity = elasticity;
    return Tween(c);
}

Sequence Tweens::NewSequence() {
    // Has no components and no accessors: a sequence moves only its items, on plain time, so the
    // ease plays no part.
    auto c = detail::NewCore(TweenKind::Sequence, 0);
    c->ease = Ease::Linear;
    return Sequence(c);
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    auto& e = State();
    if (e.updating) return;
    e.updating = true;
    for (auto& c : e.pending) {
        // Tweens that joined a sequence since they were made are dropped here; the sequence holds
        // them.
        if (!c->nested && !c->killed) e.active.push_back(std::move(c));
    }
    e.pending.clear();
    size_t count = e.active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& c = *e.active[i];
        try {
            Advance(c, c.unscaled ? unscaledDeltaTime : deltaTime);
        } catch (const std::exception& ex) {
            // A getter or setter that throws ends its tween, not the frame.
            Log::Error(std::string("Exception in a tween; it is killed: ") + ex.what());
            // Killed without callbacks; the other tweens still get their step.
            KillCore(c, false);
        } catch (...) {
            Log::Error("Exception in a tween; it is killed");
            KillCore(c, false);
        }
    }
    // Compact without allocating; order is kept so that tweens advance in creation order.
    size_t out = 0;
    for (size_t i = 0; i < e.active.size(); ++i) {
        // A nested core can sit here too, when a tween had already been taken up but not started
        // before it joined a sequence. It is let go without Release, because the sequence still
        // needs its accessors.
        if (e.active[i]->killed || e.active[i]->nested) {
            if (e.active[i]->killed) Release(*e.active[i]);
            e.active[i].reset();
            continue;
        }
        // Skips the move onto itself, which could leave the pointer empty.
        if (out != i) e.active[out] = std::move(e.active[i]);
        ++out;
    }
    e.active.resize(out);
    e.updating = false;
}

// Completing comes first so that the end value is written. The count is of tweens matched, as for
// the other calls that go through ForEachTopLevel.
int Tweens::Kill(const Object* target, bool complete) {
    return ForEachTopLevel([&](const TweenCore& c) { return MatchesObject(c, target); },
                           [&](TweenCore& c) {
                               if (complete) CompleteCore(c, false);
                               KillCore(c, true);
                           });
}

int Tweens::Kill(const void* key, bool complete) {
    // A null key would otherwise match tweens whose key is null.
    if (!key) return 0;
    return ForEachTopLevel([&](const TweenCore& c) { return c.targetKey == key; },
                           [&](TweenCore& c) {
                               if (complete) CompleteCore(c, false);
                               KillCore(c, true);
                           });
}

int Tweens::KillById(const std::string& id, bool complete) {
    // The flag keeps tweens without a text id from matching an empty one.
    return ForEachTopLevel([&](const TweenCore& c) { return c.hasIdText && c.idText == id; },
                           [&](TweenCore& c) {
                               if (complete) CompleteCore(c, false);
                               KillCore(c, true);
                           });
}

int Tweens::KillById(int64_t id, bool complete) {
    return ForEachTopLevel([&](const TweenCore& c) { return c.hasIdNumber && c.idNumber == id; },
                           [&](TweenCore& c) {
                               if (complete) CompleteCore(c, false);
                               KillCore(c, true);
                           });
}

int Tweens::KillAll(bool complete) {
    return ForEachTopLevel([](const TweenCore&) { return true; },
                           [&](TweenCore& c) {
                               if (complete) CompleteCore(c, false);
                               KillCore(c, true);
                           });
}

int Tweens::Complete(const Object* target, bool withCallbacks) {
    return ForEachTopLevel(
        [&](const TweenCore& c) { return !c.complete && MatchesObject(c, target); },
        [&](TweenCore& c) { CompleteCore(c, withCallbacks); });
}

int Tweens::Complete(const void* key, bool withCallbacks) {
    if (!key) return 0;
    return ForEachTopLevel([&](const TweenCore& c) { return !c.complete && c.targetKey == key; },
                           [&](TweenCore& c) { CompleteCore(c, withCallbacks); });
}

int Tweens::Pause(const Object* target) {
    return ForEachTopLevel([&](const TweenCore& c) { return MatchesObject(c, target); },
                           [](TweenCore& c) { c.paused = true; });
}

// Only lifts the pause; a finished tween stays finished until it is restarted.
int Tweens::Play(const Object* target) {
    return ForEachTopLevel([&](const TweenCore& c) { return MatchesObject(c, target); },
                           [](TweenCore& c) { c.paused = false; });
}

// Paused tweens and those still in their delay count; tweens inside a sequence don't, even when
// they move this object.
bool Tweens::IsTweening(const Object* target) {
    return ForEachTopLevel(
               [&](const TweenCore& c) { return !c.complete && MatchesObject(c, target); },
               [](TweenCore&) {}) > 0;
}

bool Tweens::IsTweening(const void* key) {
    if (!key) return false;
    return ForEachTopLevel([&](const TweenCore& c) { return !c.complete && c.targetKey == key; },
                           [](TweenCore&) {}) > 0;
}

// Counts a sequence as one, and includes paused and finished tweens that haven't been killed.
int Tweens::ActiveCount() {
    return ForEachTopLevel([](const TweenCore&) { return true; }, [](TweenCore&) {});
}

}  // namespace engine
