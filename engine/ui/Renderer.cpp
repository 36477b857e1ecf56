/*
 * Keeps one process-wide, unordered list of the enabled renderers, in which each renderer
 * remembers its own index, so that leaving the list takes one swap with the last entry.
 */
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
Renderer::~Renderer() { Unlist(this); }

// The list's order is of no account: allRenderers sorts by creation.
void Renderer::OnEnable() {
    if (listed_.index >= 0) return;
    auto& r = Renderers();
    listed_.index = static_cast<int>(r.size());
    r.push_back(this);
}

void Renderer::OnDisable() { Unlist(this); }

// Fills the gap with the last entry: dropping index 1 of [a, b, c] leaves [a, c], with c now at 1.
// The -1 is written at the end because gone may itself be that last entry.
void Renderer::Unlist(Renderer* gone) {
    const int i = gone->listed_.index;
    if (i < 0) return;
    auto& r = Renderers();
    Renderer* last = r.back();
    r[static_cast<size_t>(i)] = last;
    last->listed_.index = i;
    r.pop_back();
    gone->listed_.index = -1;
}

int Renderer::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

std::vector<Renderer*> Renderer::allRenderers() {
    std::vector<Renderer*> out = Renderers();
    std::sort(out.begin(), out.end(), [](Renderer* a, Renderer* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

}  // namespace engine
