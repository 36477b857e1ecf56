/*
 * Flattens the active UI into one list in drawing order. CollectUi sends a Walk down from each
 * active root canvas; Visit passes group state, sorting canvas and clip rectangle from parent to
 * child and appends the enabled graphics it meets. The list is then reordered by canvas key, but
 * only if the walk did not already produce that order. UiKindOf tells the walk what a component
 * is, through two shared caches keyed by type record, so the casts after it can be static.
 */
#include "engine/ui/UiTraversal.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"

namespace engine::detail {

namespace {

// Rectangles that don't overlap give an empty one, not a negative size: for x ranges 0..10 and
// 20..30, x0 is 20 and x1 is 10, so the right edge is raised to 20 and the width is 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The walk of one root canvas. The running order is handed from one Walk to the next by CollectUi,
// so that numbers stay unique over the whole list.
struct Walk {
    std::vector<UiElement>& out;
    const Canvas* root;
    Camera* camera;
    int order = 0;

    // Parents come before children, so children are drawn over them. The state is passed by value:
    // what an object changes reaches its own subtree and not its siblings.
    void Visit(Transform* t, const Canvas* sortCanvas, GroupState group, bool clipped, Rect clip) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;

        // One pass over the components: canvas groups, an overriding canvas, masks.
        GroupState own;
        bool ignoreParents = false;
        bool hideOwnGraphic = false;
        bool masks = false;
        bool graphics = false;
        // The root is already the sorting canvas the walk starts with, so its own Canvas component
        // is not considered as an override.
        const bool isRoot = t == root->transform();
        for (const auto& comp : go->components()) {
            const uint32_t kind = UiKindOf(comp.get());
            if (!kind) continue;
            if (kind & kUiCanvasGroup) {
                auto* g = static_cast<CanvasGroup*>(comp.get());
                if (g->enabled()) {
                    own.alpha *= g->alpha;
                    own.interactable = own.interactable && g->interactable;
                    own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts;
                    ignoreParents = ignoreParents || g->ignoreParentGroups;
                }
            }
            if ((kind & kUiCanvas) && !isRoot) {
                auto* c = static_cast<Canvas*>(comp.get());
                // From here down the subtree sorts by this canvas, until a deeper override
                // replaces it.
                if (c->enabled() && c->overrideSorting) sortCanvas = c;
            }
            if ((kind & kUiMask) && static_cast<Mask*>(comp.get())->enabled()) {
                masks = true;
                // One enabled mask that hides its graphic is enough. The object's graphics still
                // enter the list, with drawGraphic false.
                hideOwnGraphic = hideOwnGraphic || !static_cast<Mask*>(comp.get())->showMaskGraphic;
            } else if ((kind & kUiRectMask) && static_cast<RectMask2D*>(comp.get())->enabled()) {
                masks = true;
            }
            graphics = graphics || (kind & kUiGraphic);
        }
        // Alphas multiply and flags combine with "and": an own alpha of 0.5 under a parent's 0.5
        // gives 0.25. A group that ignores its parents skips this, and its children then inherit
        // from it alone.
        if (!ignoreParents) {
            own.alpha *= group.alpha;
            own.interactable = own.interactable && group.interactable;
            own.blocksRaycasts = own.blocksRaycasts && group.blocksRaycasts;
        }

        // This runs before the object's own mask is applied below, so a mask clips its children
        // and not its own graphic.
        for (const auto& comp : go->components()) {
            if (!graphics) break;
            if (!(UiKindOf(comp.get()) & kUiGraphic)) continue;
            auto* g = static_cast<Graphic*>(comp.get());
            if (!g->enabled()) continue;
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
                // Nested masks narrow the clip. It is the mask's axis-aligned screen bounds, so a
                // rotated mask clips to the box around it.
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

// sortCanvas must not be null; a null camera means overlay, and FLT_MAX puts it after the cameras,
// in front.
CanvasKey KeyOf(const Canvas* sortCanvas, const Camera* camera) {
    CanvasKey k;
    k.cameraDepth = camera ? camera->depth : FLT_MAX;
    k.layer = SortingLayer::GetLayerValueFromName(sortCanvas->sortingLayerName);
    k.sortingOrder = sortCanvas->sortingOrder;
    return k;
}

// Compares field by field, the first difference deciding. Two keys are equal when neither is less,
// which the sort in CollectUi relies on.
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
        // The root starts unclipped: masks above it are not looked at, unlike the canvas groups.
        w.Visit(c->transform(), c, above, false, Rect());
        order = w.order;
    }
    // Each element's key once (a layer is looked up by name), and no sort when the walk's
    // order already is the drawing order, as with one canvas.
    std::vector<std::pair<CanvasKey, size_t>> keys;
    keys.reserve(out.size());
    const Canvas* lastCanvas = nullptr;
    const Camera* lastCamera = nullptr;
    CanvasKey last;
    bool sorted = true;
    for (size_t i = 0; i < out.size(); ++i) {
        // Neighbours mostly share canvas and camera, so the key is worked out again only where one
        // of them changes.
        if (i == 0 || out[i].sortCanvas != lastCanvas || out[i].camera != lastCamera) {
            CanvasKey k = KeyOf(out[i].sortCanvas, out[i].camera);
            // One step down is enough to need the sort. With sorting orders 0, 5, 0 the third
            // element is below the second; sorting then draws them as first, third, second.
            if (i > 0 && KeyLess(k, last)) sorted = false;
            last = k;
            lastCanvas = out[i].sortCanvas;
            lastCamera = out[i].camera;
        }
        keys.emplace_back(last, i);
    }
    if (sorted) return out;
    std::stable_sort(keys.begin(), keys.end(), [&out](const auto& a, const auto& b) {
        if (KeyLess(a.first, b.first)) return true;
        if (KeyLess(b.first, a.first)) return false;
        return out[a.second].order < out[b.second].order;
    });
    std::vector<UiElement> drawn;
    drawn.reserve(out.size());
    for (const auto& [key, i] : keys) drawn.push_back(out[i]);
    return drawn;
}

namespace {

// The kind of a type not seen in the small table: by the map, or worked out once.
uint32_t UiKindSlow(const Component* c, const std::type_info* type) {
    // By the dynamic type's own type_info: two records of one type (across shared libraries)
    // only mean one more entry.
    static std::unordered_map<const std::type_info*, uint32_t> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    // A type can have several bits, since a cast also succeeds for base classes. A result of 0 is
    // cached too, so components of no UI kind are not cast again.
    uint32_t k = 0;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kUiCanvasGroup;
    if (dynamic_cast<const Canvas*>(c)) k |= kUiCanvas;
    if (dynamic_cast<const Mask*>(c)) k |= kUiMask;
    if (dynamic_cast<const RectMask2D*>(c)) k |= kUiRectMask;
    if (dynamic_cast<const Graphic*>(c)) k |= kUiGraphic;
    if (dynamic_cast<const Text*>(c)) k |= kUiText;
    if (dynamic_cast<const Image*>(c)) k |= kUiImage;
    if (dynamic_cast<const RawImage*>(c)) k |= kUiRawImage;
    if (dynamic_cast<const Shadow*>(c)) k |= kUiShadow;
    if (dynamic_cast<const Outline*>(c)) k |= kUiOutline;
    if (dynamic_cast<const Gradient*>(c)) k |= kUiGradient;
    if (dynamic_cast<const LayoutGroup*>(c)) k |= kUiLayoutGroup;
    if (dynamic_cast<const ContentSizeFitter*>(c)) k |= kUiSizeFitter;
    if (dynamic_cast<const LayoutElement*>(c)) k |= kUiLayoutElement;
    cache.emplace(type, k);
    return k;
}

// A small table by the record's address in front of the map: the layout and drawing walks
// ask millions of times a level, nearly always about the same few dozen types. Plain
// zero-initialised storage, so the hit path has no guard to pass.
struct RecentKind {
    // Null marks an empty slot; it never equals the address of a real type record.
    const std::type_info* type = nullptr;
    uint32_t kind = 0;
};
RecentKind g_recentKinds[256];

}  // namespace

uint32_t UiKindOf(const Component* c) {
    if (!c) return 0;
    // The null check has to come first: typeid on a dereferenced null pointer throws.
    const std::type_info* type = &typeid(*c);
    // The low four address bits are dropped and the next eight pick the slot: 0x1230 gives 0x23,
    // slot 35. 0x2230 lands there too, so the full address is compared and a newcomer simply
    // replaces the old entry.
    RecentKind& slot = g_recentKinds[(reinterpret_cast<uintptr_t>(type) >> 4) & 255];
    if (slot.type == type) return slot.kind;
    const uint32_t k = UiKindSlow(c, type);
    slot = {type, k};
    return k;
}

uint32_t UiKindsOn(const GameObject* go) {
    if (go->componentKindsKnown()) return go->componentKinds();
    uint32_t kinds = 0;
    for (const auto& c : go->components()) kinds |= UiKindOf(c.get());
    go->SetComponentKinds(kinds);
    return kinds;
}

void ScreenCorners(const RectTransform* rt, const Camera* cam, Vector2 out[4]) {
    Vector3 world[4];
    rt->GetWorldCorners(world);
    for (int i = 0; i < 4; ++i) out[i] = RectTransformUtility::WorldToScreenPoint(cam, world[i]);
}

Rect ScreenBounds(const RectTransform* rt, const Camera* cam) {
    Vector2 c[4];
    ScreenCorners(rt, cam, c);
    // Any corner can be the extreme one once the rect is rotated, so all four are compared,
    // starting from the first.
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
