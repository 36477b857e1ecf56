#pragma once
// Base of everything drawn in the world by cameras: sprite, particle, line and trail
// renderers. Renderers are drawn by sorting layer (SortingLayer.h), then sorting order, then
// depth (larger z further back), then creation order, by every camera whose culling mask
// holds the object's layer.
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace engine {

class Renderer : public Behaviour {
public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int sortingLayerValue() const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("sortingLayerName", &Renderer::sortingLayerName);
        f.Field("sortingOrder", &Renderer::sortingOrder);
    }

    // Enabled renderers on active objects, creation order.
    static std::vector<Renderer*> allRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Where it stands in the list of enabled renderers (-1: not in it), so that pieces
    // switched on and off by the hundred leave and join it without a search. A copy starts
    // unlisted.
    struct ListSlot {
        int index = -1;
        ListSlot() = default;
        ListSlot(const ListSlot&) {}
        ListSlot& operator=(const ListSlot&) { return *this; }
    };
    ListSlot listed_;
    static void Unlist(Renderer* r);
};

}  // namespace engine
