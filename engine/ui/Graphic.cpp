/*
 * Resolves a template's material name to a shared Material, finds the transform and canvas through
 * the owning object, and tests a screen point against the rect.
 */
#include "engine/ui/Graphic.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

std::shared_ptr<const Material> Material::Named(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const Material>> cache;
    auto it = cache.find(name);
    // One object per name, kept for the whole run, so graphics naming the same material share it.
    if (it != cache.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->name = name;
    m->grayscale = name.find("Gray") != std::string::npos || name.find("Grey") != std::string::npos ||
                   name.find("gray") != std::string::npos || name.find("grey") != std::string::npos;
    cache[name] = m;
    return m;
}

Graphic::Graphic() { detail::EnsureUiRuntime(); }
Graphic::Graphic(const Graphic& other) = default;
Graphic::~Graphic() = default;

void Graphic::Awake() {
    // A material set before Awake wins over the template's name.
    if (!materialName_.empty() && !material) material = Material::Named(materialName_);
}

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>(true) : nullptr; }

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    RectTransform* rt = rectTransform();
    // Only the rectangle counts here, not raycastTarget or the enabled state; without a
    // RectTransform nothing is hit.
    return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

}  // namespace engine
