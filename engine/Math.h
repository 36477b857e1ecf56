/*
 * Plain value types with public float fields, plus the scalar functions they build on: the clamped
 * Lerp of vectors and colours limits t through Mathf and hands over to LerpUnclamped. Vector2 and
 * Vector3 convert into each other implicitly, which fixes the order of the definitions below.
 * Equality differs by type: vectors compare by distance, colours by channel, rectangles exactly.
 * Nothing here allocates or keeps state.
 */
#pragma once
// Small math set shared by the whole game: vectors, colours, rectangles and scalar helpers.
// Equality of vectors and colours is approximate (within 1e-5), as game code compares
// positions that went through float arithmetic.
#include <algorithm>
#include <cmath>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = INFINITY;

    // Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // t is held to [0, 1], so the result does not run past either end: Lerp(10, 20, 0.25) is 12.5
    // and Lerp(10, 20, 3) is 20.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Works for a falling range too: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. An empty range
    // gives 0 instead of dividing by zero.
    static float InverseLerp(float a, float b, float v) {
        return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
    }
    // Lands on the target exactly once it is within reach, so repeated steps end: from 0 to 10 by
    // 3 gives 3, 6, 9, 10. A negative maxDelta moves away from the target.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // The tolerance grows with the larger value, about 0.001 near 1000. The tiny second term keeps
    // it above zero, so that 0 equals 0; near zero the test is therefore very strict, and 0 and
    // 1e-6 are different.
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) <
               std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
    }
    // t wrapped into [0, length).
    static float Repeat(float t, float length) {
        // Rounding the quotient down also wraps negative input upwards: -30 over 360 has floor -1
        // and gives 330. The clamp trims float error at the ends. length must be positive.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Shortest signed difference between two angles in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the 340 is past half a turn and
        // becomes -20. Exactly half a turn gives +180.
        float d = Repeat(target - current, 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    }
    // Zero counts as positive, so the result can be used as a direction factor without a zero
    // case.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    // Halves round to the even neighbour, as the game's original arithmetic does.
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    // Rounds down where a plain cast would cut towards zero: -1.5 gives -2, not -1. The result
    // must fit an int, as with the other two conversions.
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

// Declared ahead because a Vector2 constructor takes one; that constructor's body has to wait
// until Vector3 is complete.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2(const Vector3& v);  // drops z

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    [[gnu::always_inline]] float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector no longer than 1e-5 has no reliable direction and gives the zero vector, so callers
    // cannot count on a length of 1.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }

    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Divides without a check: a zero s gives infinities or NaN.
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // t outside [0, 1] extrapolates along the line through a and b.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static float Distance(const Vector2& a, const Vector2& b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    // Moves along the straight line, not per axis: from (0, 0) to (3, 4) by 1 the distance is 5
    // and the result (0.6, 0.8).
    static Vector2 MoveTowards(const Vector2& cur, const Vector2& target, float maxDelta) {
        float dx = target.x - cur.x, dy = target.y - cur.y;
        float d = std::sqrt(dx * dx + dy * dy);
        // The zero test matters for a negative maxDelta, which the first comparison lets through:
        // dividing by d would then give NaN.
        if (d <= maxDelta || d == 0.0f) return target;
        return {cur.x + dx / d * maxDelta, cur.y + dy / d * maxDelta};
    }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Implicit, with z set to 0; a trip through Vector2 therefore loses z. Since the conversion
    // also runs the other way, adding a Vector2 to a Vector3 fits both operators equally and does
    // not compile: convert one side first.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    [[gnu::always_inline]] float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Same cut-off as in Vector2: at 1e-5 or shorter the result is zero.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }

    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, as swapping a and b flips the sign: right() with up() gives (0, 0, 1),
    // which is forward().
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    // z counts towards the distance, so points that look close in x and y can still take many
    // steps to meet.
    static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
        float dx = target.x - cur.x, dy = target.y - cur.y, dz = target.z - cur.z;
        float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d <= maxDelta || d == 0.0f) return target;
        return {cur.x + dx / d * maxDelta, cur.y + dy / d * maxDelta, cur.z + dz / d * maxDelta};
    }
};

// Placed after Vector3 because it reads that type's members.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Inlined even in the unoptimised test build: every piece on the board compares and moves
// positions each frame, and a call per operator there costs more than the arithmetic.
[[gnu::always_inline]] inline Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
[[gnu::always_inline]] inline Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
[[gnu::always_inline]] inline Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
[[gnu::always_inline]] inline Vector2 operator*(const Vector2& a, float s) { return {a.x * s, a.y * s}; }
[[gnu::always_inline]] inline Vector2 operator*(float s, const Vector2& a) { return {a.x * s, a.y * s}; }
[[gnu::always_inline]] inline Vector2 operator/(const Vector2& a, float s) { return {a.x / s, a.y / s}; }
// Compares the squared distance with 1e-5 squared, which saves the root. A gap of 0.000005 in x is
// equal, 0.00002 is not. Being approximate, it is not transitive: a == b and b == c do not prove a
// == c, so it does not suit hashing or sorted keys.
[[gnu::always_inline]] inline bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 1e-10f; }
[[gnu::always_inline]] inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

[[gnu::always_inline]] inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
[[gnu::always_inline]] inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
[[gnu::always_inline]] inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
[[gnu::always_inline]] inline Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
[[gnu::always_inline]] inline Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
[[gnu::always_inline]] inline Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
// z takes part too: points that match in x and y but sit at different depths are unequal. Convert
// both to Vector2 to ignore depth.
[[gnu::always_inline]] inline bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
[[gnu::always_inline]] inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// Channels are nominally 0 to 1 but are not clamped here, so sums and products can leave that
// range. A default Color is fully transparent, while the constructor with three values gives an
// opaque one.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not the pure (1, 1, 0): green is 235/255 and blue 4/255.
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    static Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
};

// Channel by channel, as for a tint: white leaves the other colour unchanged, and alphas multiply,
// so 0.5 with 0.5 gives 0.25.
inline Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Alpha is scaled as well: halving an opaque colour also makes it half transparent.
inline Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
inline Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
// Alpha is subtracted too, so the difference of two opaque colours has alpha 0.
inline Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Each channel has its own tolerance, unlike the vectors' combined distance: two channels each off
// by 0.000009 still pass here, but the same gaps in a Vector2 do not.
inline bool operator==(const Color& x, const Color& y) {
    return std::fabs(x.r - y.r) < 1e-5f && std::fabs(x.g - y.g) < 1e-5f &&
           std::fabs(x.b - y.b) < 1e-5f && std::fabs(x.a - y.a) < 1e-5f;
}
inline bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& pos, const Vector2& size)
        : x(pos.x), y(pos.y), width(size.x), height(size.y) {}
    // Turns corners into a size: (2, 3, 5, 7) becomes x 2, y 3, width 3, height 4. Swapped corners
    // are not reordered and give a negative size.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    // Computed from the corner and the size, so changing x shifts this edge as well and keeps the
    // width.
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Minimum edges inclusive, maximum edges exclusive.
    bool Contains(const Vector2& p) const {
        // Of two rectangles side by side, a point on the shared edge belongs to the one that
        // starts there. A zero or negative size contains nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// Exact, unlike the vectors: rectangles that went through different arithmetic may differ in the
// last bit.
inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

}  // namespace engine
