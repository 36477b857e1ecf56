#include "engine/ui/Renderer.h"

#include <algorithm>

#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

std::vector<Renderer*>& Renderers() {
    static std::vector<Renderer*> all;
    return all;
}

}  // namespace

Renderer::Renderer() { detail::EnsureUiRuntime(); }
Renderer::Renderer(const Renderer& other) = default;
Renderer::~Renderer() { std::erase(Renderers(), this); }

void Renderer::OnEnable() {
    auto& r = Renderers();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Renderer::OnDisable() { std::erase(Renderers(), this); }

int Renderer::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

std::vector<Renderer*> Renderer::allRenderers() {
    std::vector<Renderer*> out = Renderers();
    std::sort(out.begin(), out.end(), [](Renderer* a, Renderer* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

}  // namespace engine
