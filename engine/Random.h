#pragma once
// The one random source of the engine. Seedable, so that tests are repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [a, b): b is excluded; returns a when b <= a.
    static int Range(int a, int b);
    // Float in [a, b]: both ends included.
    static float Range(float a, float b);
    // Float in [0, 1], both ends included.
    static float value();
    // The generator itself, for algorithms that take one (shuffles).
    static std::mt19937& Generator();
};

}  // namespace engine
