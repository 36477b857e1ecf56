#pragma once
// The declaration a header needs to say that the table entries of a field kind are made once,
// in its type's library, not in every file that registers a class with such a field (see
// MakeFieldOf in TypeRegistry.h):
//
//   namespace engine::detail {
//   extern template FieldInfo MakeFieldOf<Ref<Text>>(std::string, FieldAccess);
//   }
//
// after the type in its header, and the same without `extern` in one .cpp of its library.
#include <string>

namespace engine {

struct FieldInfo;

namespace detail {

struct FieldAccess;

template <class M>
FieldInfo MakeFieldOf(std::string name, FieldAccess access);

}  // namespace detail
}  // namespace engine
