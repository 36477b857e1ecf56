#pragma once
// The generator's own random numbers: a 64-bit splitmix sequence in integers only, so that the
// same seed gives the same levels on every machine and compiler.
#include <cstdint>

namespace levelgen {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1; 0 when n is 0 or less.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // lo .. hi, both included.
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }
    bool Percent(int p) { return Below(100) < p; }

private:
    uint64_t state_;
};

}  // namespace levelgen
