#pragma once
// Frame time, advanced in step 1 of every frame:
//   deltaTime = min(unscaled delta, maximumDeltaTime) * timeScale
//   time += deltaTime; unscaledTime += unscaled delta (not capped); frameCount += 1
// realtimeSinceStartup follows the frames (it grows by the unscaled delta) unless the window
// front end switches it to the wall clock; tests may also set it. targetFrameRate is only a
// pacing hint for the window front end. Engine::Reset restores all values.
namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static int frameCount();

    static float timeScale();
    // Negative scales are refused with an error line.
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static double realtimeSinceStartup();
    static void SetRealtimeSinceStartup(double seconds);
    static void UseWallClock(bool on);

    // Frame loop and reset only.
    static void Advance(double unscaledDelta);
    static void Reset();
};

}  // namespace engine
