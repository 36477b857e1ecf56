#pragma once
// Templates set a ticked field as they set the plain one. Included where a field table that
// holds one is made (the component's registration).
#include <nlohmann/json.hpp>
#include <string>

#include "board/BoardClock.h"
#include "engine/TypeRegistry.h"

namespace engine::detail {
template <class T>
struct FieldCodec<Ticked<T>> {
    static bool Read(Ticked<T>& out, const nlohmann::json& v, BindContext& ctx, std::string* error) {
        T value = out;
        if (!FieldCodec<T>::Read(value, v, ctx, error)) return false;
        out = value;
        return true;
    }
    static void Copy(const Ticked<T>& src, Ticked<T>& dst, const CloneMap&) { dst = src; }
    static void Remap(Ticked<T>&, const CloneMap&) {}
};
template <class T>
struct DecodedOnce<Ticked<T>> : DecodedOnce<T> {};
}  // namespace engine::detail
