#pragma once
// dynamic_cast worked out once per dynamic type. No engine or game type inherits virtually,
// so where a base sits inside an object is fixed by the object's own type: the first cast of
// a type finds the offset (or that there is none) and later ones are a look-up. A real cast
// compares type names up the hierarchy, and the kernel casts every component of a tree when
// it is activated, destroyed or handed out by a pool. Main thread only, as the objects are.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine::detail {

template <class To, class From>
To* CachedCast(From* from) {
    static_assert(std::is_polymorphic_v<From>, "a cast by dynamic type needs a polymorphic type");
    static_assert(!std::is_const_v<From>, "cast from a non-const pointer");
    if (!from) return nullptr;
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    auto [it, added] = offsets.try_emplace(&typeid(*from), kNone);
    if (added) {
        if (To* to = dynamic_cast<To*>(from))
            it->second = reinterpret_cast<char*>(to) - reinterpret_cast<char*>(from);
    }
    if (it->second == kNone) return nullptr;
    return reinterpret_cast<To*>(reinterpret_cast<char*>(from) + it->second);
}

}  // namespace engine::detail
