/*
 * Generates setter and adder functions for five vector properties of a transform from one macro.
 * Whole-vector calls build or add up a vector and write it back; single-axis calls go through
 * Change, which reads the property, alters one component and writes the full vector. Both kinds
 * work in the shared static pos, so it holds the last vector written and the functions must not
 * run on two threads at once.
 */
#pragma once
// Setters of one or all components of a transform's position, local position, local scale,
// Euler angles and local Euler angles: SetPositionX(t, 5) keeps y and z, AddLocalScale adds
// to all three. A null transform is left alone.
#include "engine/Math.h"
#include "engine/Transform.h"

namespace vantrel {

// Each use defines eight functions, four Set and four Add, named after Name; GetFn and SetFn are
// the transform's reader and writer for that property. The axis functions pass 0, 1 or 2 for x, y
// or z. A // comment placed inside would swallow the rest of the macro, because the backslashes
// join its lines first.
#define VANTREL_TRANSFORM_SETTERS(Name, GetFn, SetFn)                                               \
    static void Set##Name(engine::Transform* t, float x, float y, float z) {                     \
        if (!t) return;                                                                          \
        pos = engine::Vector3(x, y, z);                                                          \
        t->SetFn(pos);                                                                             \
    }                                                                                            \
    static void Set##Name##X(engine::Transform* t, float v) { Change(t, &engine::Transform::GetFn, \
        &engine::Transform::SetFn, 0, v, false); }                                                 \
    static void Set##Name##Y(engine::Transform* t, float v) { Change(t, &engine::Transform::GetFn, \
        &engine::Transform::SetFn, 1, v, false); }                                                 \
    static void Set##Name##Z(engine::Transform* t, float v) { Change(t, &engine::Transform::GetFn, \
        &engine::Transform::SetFn, 2, v, false); }                                                 \
    static void Add##Name(engine::Transform* t, float x, float y, float z) {                     \
        if (!t) return;                                                                          \
        pos = t->GetFn();                                                                          \
        pos += engine::Vector3(x, y, z);                                                         \
        t->SetFn(pos);                                                                             \
    }                                                                                            \
    static void Add##Name##X(engine::Transform* t, float v) { Change(t, &engine::Transform::GetFn, \
        &engine::Transform::SetFn, 0, v, true); }                                                  \
    static void Add##Name##Y(engine::Transform* t, float v) { Change(t, &engine::Transform::GetFn, \
        &engine::Transform::SetFn, 1, v, true); }                                                  \
    static void Add##Name##Z(engine::Transform* t, float v) { Change(t, &engine::Transform::GetFn, \
        &engine::Transform::SetFn, 2, v, true); }

class TransformExtension {
public:
    // Scratch vector of the setters (main thread only).
    static inline engine::Vector3 pos{};

    // The uses have to stand inside the class, since the generated bodies name pos and the private
    // Change without qualification.
    VANTREL_TRANSFORM_SETTERS(Position, position, SetPosition)
    VANTREL_TRANSFORM_SETTERS(LocalPosition, localPosition, SetLocalPosition)
    VANTREL_TRANSFORM_SETTERS(LocalScale, localScale, SetLocalScale)
    VANTREL_TRANSFORM_SETTERS(EulerAngles, eulerAngles, SetEulerAngles)
    VANTREL_TRANSFORM_SETTERS(LocalEulerAngles, localEulerAngles, SetLocalEulerAngles)

private:
    // Getter and Setter are deduced from the member pointers, so one body serves all five
    // properties. With add true, v is an offset: AddLocalScaleX(t, 0.5) turns a scale of (1, 1, 1)
    // into (1.5, 1, 1).
    template <class Getter, class Setter>
    static void Change(engine::Transform* t, Getter get, Setter set, int axis, float v, bool add) {
        if (!t) return;
        pos = (t->*get)();
        // A reference into pos, so the assignment below changes the vector that is then written
        // back. An axis other than 0 or 1 means z.
        float& c = axis == 0 ? pos.x : axis == 1 ? pos.y : pos.z;
        c = add ? c + v : v;
        (t->*set)(pos);
    }
};

#undef VANTREL_TRANSFORM_SETTERS

}  // namespace vantrel
