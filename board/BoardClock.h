#pragma once
// The board's write clock. Every write of a field the per-frame passes read ticks it (which
// chip a cell holds, a chip's canMove and colour, a cell's place, gravity, pause, drop
// direction, drop lock and neighbours, the board's cells), so a pass that ended without doing
// anything may skip its next run while the clock stands still. The fields are wrapped so that
// no write can forget the tick.
#include <cstdint>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Ref.h"

struct BoardClock {
    static uint64_t Now() { return now_; }
    static void Tick() { ++now_; }

private:
    // Starts past 0, so that a stamp of 0 never matches.
    static inline uint64_t now_ = 1;
};

// A plain value whose every change ticks the board clock (writing the same value again does not).
template <class T>
class Ticked {
public:
    Ticked() = default;
    explicit Ticked(T v) : v_(v) {}
    Ticked(const Ticked& o) : v_(o.v_) {}
    Ticked& operator=(const Ticked& o) { return *this = o.v_; }
    Ticked& operator=(T v) {
        if (!(v_ == v)) BoardClock::Tick();
        v_ = v;
        return *this;
    }
    Ticked& operator++() { return *this = static_cast<T>(v_ + 1); }
    Ticked& operator--() { return *this = static_cast<T>(v_ - 1); }
    operator T() const { return v_; }
    T Value() const { return v_; }

private:
    T v_{};
};

// A handle whose every assignment ticks the board clock. The target reading null once it is
// destroyed ticks nothing: a pass that relies on a target being there checks it itself.
template <class T>
class TickedRef {
public:
    TickedRef() = default;
    TickedRef(std::nullptr_t) {}
    TickedRef(const TickedRef&) = default;
    TickedRef& operator=(const TickedRef& o) { return *this = o.r_; }
    TickedRef& operator=(T* p) {
        BoardClock::Tick();
        r_ = p;
        return *this;
    }
    TickedRef& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }
    TickedRef& operator=(const engine::Ref<T>& r) {
        BoardClock::Tick();
        r_ = r;
        return *this;
    }

    [[gnu::always_inline]] T* Get() const { return r_.Get(); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    const engine::Ref<T>& AsRef() const { return r_; }

private:
    engine::Ref<T> r_;
};

// Templates set a ticked field as they set the plain one. Declared against the field table's
// own templates, which the registration of a component brings in.
namespace engine::detail {
class BindContext;
class CloneMap;
template <class M>
struct FieldCodec;
template <class M>
struct DecodedOnce;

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
