#pragma once
// CachedCast with a small table of the types seen last in front of its map: the kernel casts
// every component of a tree each time a pool hands it out or takes it back, or it is switched
// on or off, and a look-up in the table is a few instructions where the map hashes.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/TypeCast.h"

namespace engine::detail {

template <class To, class From>
To* RecentCast(From* from) {
    if (!from) return nullptr;
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = kNone;
    };
    static Entry recent[64];
    const std::type_info* type = &typeid(*from);
    Entry& e = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (e.type != type) {
        To* to = CachedCast<To>(from);
        e.type = type;
        e.offset = to ? reinterpret_cast<char*>(to) - reinterpret_cast<char*>(from) : kNone;
    }
    if (e.offset == kNone) return nullptr;
    return reinterpret_cast<To*>(reinterpret_cast<char*>(from) + e.offset);
}

}  // namespace engine::detail
