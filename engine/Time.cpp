/*
 * Keeps the frame clock in one shared TimeState that the getters read and Advance moves on once
 * per call. Scaled and unscaled time grow side by side from the same delta. Real time is a stored
 * base that either grows with the frames or, in wall clock mode, has the steady clock's elapsed
 * time added when it is read.
 */
#include "engine/Time.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

// Totals are summed as doubles, so small frame deltas aren't lost in a long run; the float getters
// narrow only the result.
struct TimeState {
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    int frameCount = 0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;
    bool wallClock = false;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
};

TimeState& TimeStore() {
    static TimeState s;
    return s;
}

}  // namespace

float Time::deltaTime() { return static_cast<float>(TimeStore().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(TimeStore().unscaledDeltaTime); }
float Time::time() { return static_cast<float>(TimeStore().time); }
float Time::unscaledTime() { return static_cast<float>(TimeStore().unscaledTime); }
double Time::timeAsDouble() { return TimeStore().time; }
double Time::unscaledTimeAsDouble() { return TimeStore().unscaledTime; }
int Time::frameCount() { return TimeStore().frameCount; }

float Time::timeScale() { return TimeStore().timeScale; }

void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(scale >= 0.0f)) {
        Log::Error("Time scale " + std::to_string(scale) + " refused: it must be 0 or more");
        return;
    }
    TimeStore().timeScale = scale;
}

float Time::maximumDeltaTime() { return TimeStore().maximumDeltaTime; }

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Error("Maximum delta time " + std::to_string(seconds) + " refused: it must be above 0");
        return;
    }
    TimeStore().maximumDeltaTime = seconds;
}

int Time::targetFrameRate() { return TimeStore().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { TimeStore().targetFrameRate = fps; }

double Time::realtimeSinceStartup() {
    TimeState& s = TimeStore();
    if (s.wallClock) {
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - s.wallStart;
        return s.realtime + d.count();
    }
    return s.realtime;
}

void Time::SetRealtimeSinceStartup(double seconds) {
    TimeState& s = TimeStore();
    s.realtime = seconds;
    s.wallStart = std::chrono::steady_clock::now();
}

void Time::UseWallClock(bool on) {
    TimeState& s = TimeStore();
    if (s.wallClock == on) return;
    // Read under the old mode and stored again as the new base after the switch, so real time
    // doesn't jump.
    double now = realtimeSinceStartup();
    s.wallClock = on;
    SetRealtimeSinceStartup(now);
}

void Time::Advance(double unscaledDelta) {
    TimeState& s = TimeStore();
    // Negative and NaN deltas become 0; the frame is still counted.
    if (!(unscaledDelta > 0.0)) unscaledDelta = 0.0;
    s.unscaledDeltaTime = unscaledDelta;
    // The cap comes before the scale: a delta of 0.5 with a maximum of 1/3 and a scale of 2 gives
    // about 0.667, while unscaledTime grows by 0.5.
    s.deltaTime = std::min(unscaledDelta, static_cast<double>(s.maximumDeltaTime)) * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += unscaledDelta;
    // On the wall clock, adding the delta too would count the same time twice.
    if (!s.wallClock) s.realtime += unscaledDelta;
    ++s.frameCount;
}

void Time::Reset() {
    TimeState& s = TimeStore();
    bool wall = s.wallClock;
    s = TimeState();
    // The clock mode outlives the reset; real time starts again from 0 with a fresh wallStart.
    s.wallClock = wall;
}

}  // namespace engine
