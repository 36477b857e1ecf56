#pragma once
// Equality comparers for maps keyed by enumeration values (as ints) or bytes; each one is a
// shared Singleton.
#include <cstddef>
#include <cstdint>

#include "core/Singleton.h"

class IntKeyComparer : public Singleton<IntKeyComparer> {
public:
    bool Equals(int x, int y) const { return x == y; }
    int GetHashCode(int x) const { return x; }
};

class ByteKeyComparer : public Singleton<ByteKeyComparer> {
public:
    bool Equals(uint8_t x, uint8_t y) const { return x == y; }
    int GetHashCode(uint8_t x) const { return x; }
};

// Hash and equality functors of standard maps, forwarding to the shared comparer.
struct IntKeyHash {
    size_t operator()(int x) const { return static_cast<size_t>(IntKeyComparer::Instance().GetHashCode(x)); }
};
struct IntKeyEqual {
    bool operator()(int x, int y) const { return IntKeyComparer::Instance().Equals(x, y); }
};
