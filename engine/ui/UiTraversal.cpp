#include "engine/ui/UiTraversal.h"

#include <algorithm>
#include <cfloat>

#include "engine/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SortingLayer.h"

namespace engine::detail {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

struct Walk {
    std::vector<UiElement>& out;
    const Canvas* root;
    Camera* camera;
    int order = 0;

    void Visit(Transform* t, const Canvas* sortCanvas, GroupState group, bool clipped, Rect clip) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;

        // Canvas groups of this object.
        GroupState own;
        bool ignoreParents = false;
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            own.alpha *= g->alpha;
            own.interactable = own.interactable && g->interactable;
            own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
            ignoreParents = ignoreParents || g->ignoreParentGroups;
        }
        if (!ignoreParents) {
            own.alpha *= group.alpha;
            own.interactable = own.interactable && group.interactable;
            own.blocksRaycasts = own.blocksRaycasts && group.blocksRaycasts;
        }

        if (t != root->transform()) {
            for (Canvas* c : go->GetComponents<Canvas>())
                if (c->enabled() && c->overrideSorting) sortCanvas = c;
        }

        bool hideOwnGraphic = false;
        bool masks = false;
        for (const auto& comp : go->components()) {
            if (!comp) continue;
            if (auto* m = dynamic_cast<Mask*>(comp.get()); m && m->enabled()) {
                masks = true;
                hideOwnGraphic = hideOwnGraphic || !m->showMaskGraphic;
            } else if (auto* r = dynamic_cast<RectMask2D*>(comp.get()); r && r->enabled()) {
                masks = true;
            }
        }

        for (const auto& comp : go->components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->enabled()) continue;
            UiElement e;
            e.graphic = g;
            e.rootCanvas = root;
            e.sortCanvas = sortCanvas;
            e.camera = camera;
            e.group = own;
            e.clipped = clipped;
            e.clip = clip;
            e.drawGraphic = !hideOwnGraphic;
            e.order = order++;
            out.push_back(e);
        }

        if (masks) {
            if (RectTransform* rt = go->rectTransform()) {
                Rect mine = ScreenBounds(rt, camera);
                clip = clipped ? Intersect(clip, mine) : mine;
                clipped = true;
            }
        }
        // The list may change while walking if a hook reparents: walk a copy.
        std::vector<Transform*> children = t->children();
        for (Transform* c : children) Visit(c, sortCanvas, own, clipped, clip);
    }
};

}  // namespace

CanvasKey KeyOf(const Canvas* sortCanvas, const Camera* camera) {
    CanvasKey k;
    k.cameraDepth = camera ? camera->depth : FLT_MAX;
    k.layer = SortingLayer::GetLayerValueFromName(sortCanvas->sortingLayerName);
    k.sortingOrder = sortCanvas->sortingOrder;
    return k;
}

bool KeyLess(const CanvasKey& a, const CanvasKey& b) {
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.sortingOrder < b.sortingOrder;
}

std::vector<UiElement> CollectUi() {
    std::vector<UiElement> out;
    int order = 0;
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Walk w{out, c, c->renderCamera()};
        w.order = order;
        // Groups above the root canvas count too.
        GroupState above;
        if (Transform* p = c->transform()->parent()) above = GroupStateOf(p->gameObject());
        w.Visit(c->transform(), c, above, false, Rect());
        order = w.order;
    }
    std::stable_sort(out.begin(), out.end(), [](const UiElement& a, const UiElement& b) {
        CanvasKey ka = KeyOf(a.sortCanvas, a.camera), kb = KeyOf(b.sortCanvas, b.camera);
        if (KeyLess(ka, kb)) return true;
        if (KeyLess(kb, ka)) return false;
        return a.order < b.order;
    });
    return out;
}

void ScreenCorners(const RectTransform* rt, const Camera* cam, Vector2 out[4]) {
    Vector3 world[4];
    rt->GetWorldCorners(world);
    for (int i = 0; i < 4; ++i) out[i] = RectTransformUtility::WorldToScreenPoint(cam, world[i]);
}

Rect ScreenBounds(const RectTransform* rt, const Camera* cam) {
    Vector2 c[4];
    ScreenCorners(rt, cam, c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace engine::detail
