// The table entries of the engine's common widget field kinds, made once for every class that
// has such a field (the headers declare them extern).
#include "engine/TypeRegistry.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace engine::detail {

template FieldInfo MakeFieldOf<Ref<Text>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<Ref<Text>>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<Image>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<std::vector<Ref<Image>>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<SpriteRenderer>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<Camera>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<Animator>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<Button>>(std::string, FieldAccess);
template FieldInfo MakeFieldOf<Ref<Graphic>>(std::string, FieldAccess);

}  // namespace engine::detail
