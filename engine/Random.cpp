#include "engine/Random.h"

namespace engine {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(0x5eed1234u);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) { Gen().seed(seed); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Gen());
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    // Draw on a closed grid so that both ends can come out.
    uint32_t r = Gen()();
    double t = static_cast<double>(r) / static_cast<double>(0xffffffffu);
    return static_cast<float>(a + (b - a) * t);
}

float Random::value() { return Range(0.0f, 1.0f); }

std::mt19937& Random::Generator() { return Gen(); }

}  // namespace engine
