#pragma once
// A map keyed by enumeration values (taken as ints), compared by the shared IntKeyComparer.
// Tables of texts and names keyed by an enum use it: dict.Get(SFXIndex::Click).
#include <string>
#include <type_traits>
#include <unordered_map>

#include "core/IntKeyComparer.h"
#include "engine/Log.h"

template <class T>
class DictEnumKeyGenericVal : public std::unordered_map<int, T, IntKeyHash, IntKeyEqual> {
public:
    using Base = std::unordered_map<int, T, IntKeyHash, IntKeyEqual>;
    using Base::Base;

    // The value under the key. A missing key is the caller's error: logged once per call,
    // answered with a default value.
    const T& Get(int keyValue) const {
        auto it = this->find(keyValue);
        if (it != this->end()) return it->second;
        engine::Log::Error("DictEnumKeyGenericVal: no value for key " + std::to_string(keyValue));
        static const T fallback{};
        return fallback;
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    const T& Get(E key) const {
        return Get(static_cast<int>(key));
    }
};
