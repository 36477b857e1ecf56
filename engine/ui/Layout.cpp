#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

namespace {

float Component2(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
void SetComponent(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// The first enabled component of a kind, by the kind known per type (no cast per call).
template <class T>
T* FirstEnabled(const GameObject* go, uint32_t kind) {
    if (!(detail::UiKindsOn(go) & kind)) return nullptr;
    for (const auto& c : go->components()) {
        if (!(detail::UiKindOf(c.get()) & kind)) continue;
        auto* t = static_cast<T*>(c.get());
        if (t->enabled()) return t;
    }
    return nullptr;
}

LayoutElement* ElementOf(const GameObject* go) { return FirstEnabled<LayoutElement>(go, detail::kUiLayoutElement); }

LayoutGroup* GroupOf(const GameObject* go) { return FirstEnabled<LayoutGroup>(go, detail::kUiLayoutGroup); }

enum class Size { Min, Preferred, Flexible };

float Query(const RectTransform* rect, int axis, Size which) {
    if (!rect) return 0;
    const GameObject* go = rect->gameObject();
    if (LayoutElement* e = ElementOf(go)) {
        float v = which == Size::Min ? (axis == 0 ? e->minWidth : e->minHeight)
                  : which == Size::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                             : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
        if (v >= 0) return v;
    }
    float best = 0;
    if (LayoutGroup* g = GroupOf(go)) {
        best = which == Size::Min ? g->minSize(axis) : which == Size::Preferred ? g->preferredSize(axis) : g->flexibleSize(axis);
    }
    if (which == Size::Preferred) {
        for (const auto& c : go->components()) {
            if (!(detail::UiKindOf(c.get()) & detail::kUiGraphic)) continue;
            auto* gr = static_cast<Graphic*>(c.get());
            if (!gr->enabled()) continue;
            best = std::max(best, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
        }
    }
    return std::max(0.0f, best);
}

// Min, preferred and flexible size along an axis at once, as the three LayoutUtility
// questions would answer them (preferred at least min): one pass over the components.
void QuerySizes(const RectTransform* rect, int axis, float& min, float& pref, float& flex) {
    min = pref = flex = 0;
    if (!rect) return;
    LayoutElement* e = nullptr;
    LayoutGroup* g = nullptr;
    bool graphics = false;
    const uint32_t sizing = detail::kUiLayoutElement | detail::kUiLayoutGroup | detail::kUiGraphic;
    const bool sized = detail::UiKindsOn(rect->gameObject()) & sizing;
    for (const auto& c : rect->gameObject()->components()) {
        if (!sized) break;
        const uint32_t kind = detail::UiKindOf(c.get());
        if (!kind) continue;
        if (!e && (kind & detail::kUiLayoutElement) && static_cast<LayoutElement*>(c.get())->enabled())
            e = static_cast<LayoutElement*>(c.get());
        if (!g && (kind & detail::kUiLayoutGroup) && static_cast<LayoutGroup*>(c.get())->enabled())
            g = static_cast<LayoutGroup*>(c.get());
        graphics = graphics || (kind & detail::kUiGraphic);
    }
    const float eMin = e ? (axis == 0 ? e->minWidth : e->minHeight) : -1;
    const float ePref = e ? (axis == 0 ? e->preferredWidth : e->preferredHeight) : -1;
    const float eFlex = e ? (axis == 0 ? e->flexibleWidth : e->flexibleHeight) : -1;
    min = eMin >= 0 ? eMin : std::max(0.0f, g ? g->minSize(axis) : 0.0f);
    flex = eFlex >= 0 ? eFlex : std::max(0.0f, g ? g->flexibleSize(axis) : 0.0f);
    float preferred = ePref;
    if (preferred < 0) {
        float best = g ? g->preferredSize(axis) : 0;
        if (graphics) {
            for (const auto& c : rect->gameObject()->components()) {
                if (!(detail::UiKindOf(c.get()) & detail::kUiGraphic)) continue;
                auto* gr = static_cast<Graphic*>(c.get());
                if (!gr->enabled()) continue;
                best = std::max(best, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
            }
        }
        preferred = std::max(0.0f, best);
    }
    pref = std::max(min, preferred);
}

bool HasLayoutKind(const GameObject* go) {
    if (!(detail::UiKindsOn(go) & (detail::kUiLayoutGroup | detail::kUiSizeFitter))) return false;
    for (const auto& c : go->components())
        if (detail::UiKindOf(c.get()) & (detail::kUiLayoutGroup | detail::kUiSizeFitter)) return true;
    return false;
}

// The active objects under `t` that carry a layout group or a size fitter, parents before
// their children. The kind of a component is known per type, so the walk casts nothing.
void CollectLayouts(Transform* t, std::vector<GameObject*>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (HasLayoutKind(go)) out.push_back(go);
    for (Transform* c : t->children()) CollectLayouts(c, out);
}

// A vector lent from a spare kept between calls, so the pass of every frame allocates
// nothing once warmed up; a nested use just gets an empty one of its own.
template <class T>
struct LayoutScratch {
    std::vector<T>& spare;
    std::vector<T> v;
    explicit LayoutScratch(std::vector<T>& s) : spare(s) { v.swap(spare); }
    ~LayoutScratch() {
        v.clear();
        v.swap(spare);
    }
};

// Bits of the values a pass reads, for comparing two passes' reads exactly.
void ReadFloat(std::vector<uint32_t>& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    out.push_back(u);
}

}  // namespace

// Lays out `nodes`, given parents before their children (document order). Laying out only
// sizes and places rects: it runs no game code and changes no tree, component or flag, so
// which group and fitters each node has and which children each group arranges are found
// once for both axes.
void LayoutPass::LayOut(const std::vector<GameObject*>& nodes) {
    struct Node {
        LayoutGroup* group;
        size_t firstFitter, endFitter;
    };
    static std::vector<Node> spareList;
    static std::vector<ContentSizeFitter*> spareFitters;
    // Unpins on the way out, a throw included: a pin left behind would go stale.
    struct Pass {
        LayoutScratch<Node> list{spareList};
        LayoutScratch<ContentSizeFitter*> fitters{spareFitters};
        ~Pass() {
            for (const Node& n : list.v)
                if (n.group) n.group->UnpinChildren();
        }
    } pass;
    auto& list = pass.list.v;
    auto& fitters = pass.fitters.v;
    list.reserve(nodes.size());
    for (GameObject* go : nodes) {
        Node n{nullptr, fitters.size(), 0};
        for (const auto& c : go->components()) {
            const uint32_t kind = detail::UiKindOf(c.get());
            if ((kind & detail::kUiSizeFitter) && static_cast<ContentSizeFitter*>(c.get())->enabled())
                fitters.push_back(static_cast<ContentSizeFitter*>(c.get()));
            if (!n.group && (kind & detail::kUiLayoutGroup) && static_cast<LayoutGroup*>(c.get())->enabled())
                n.group = static_cast<LayoutGroup*>(c.get());
        }
        n.endFitter = fitters.size();
        list.push_back(n);
        if (n.group) n.group->PinChildren();
    }
    for (int axis = 0; axis < 2; ++axis) {
        // Children before parents: the parents-first list backwards.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->group) it->group->CalculateLayoutInput(axis);
        for (const Node& n : list) {
            for (size_t i = n.firstFitter; i < n.endFitter; ++i) fitters[i]->SetLayout(axis);
            if (n.group) n.group->SetLayout(axis);
        }
    }
}

uint64_t LayoutPass::AppendReads(const std::vector<GameObject*>& nodes, std::vector<uint32_t>& out) {
    uint64_t stamp = 0;
    for (GameObject* go : nodes) {
        // Its own rect and its parent's (a fitter's anchors) hang on the whole chain.
        for (const Transform* t = go->transform(); t; t = t->parent()) stamp = std::max(stamp, t->rectStamp());
        // The group and fitters LayOut finds, in its order.
        LayoutGroup* group = nullptr;
        for (const auto& c : go->components()) {
            const uint32_t kind = detail::UiKindOf(c.get());
            if ((kind & detail::kUiSizeFitter) && static_cast<ContentSizeFitter*>(c.get())->enabled()) {
                auto* f = static_cast<ContentSizeFitter*>(c.get());
                out.push_back(1);
                out.push_back(static_cast<uint32_t>(f->horizontalFit));
                out.push_back(static_cast<uint32_t>(f->verticalFit));
                // What the fitter sizes its rect to (a group's sizes as its last pass left them:
                // while nothing the group reads changed, its pass would find them again).
                const RectTransform* rt = go->rectTransform();
                for (int axis = 0; axis < 2 && rt; ++axis) {
                    const ContentSizeFitter::FitMode mode = axis == 0 ? f->horizontalFit : f->verticalFit;
                    if (mode == ContentSizeFitter::FitMode::Unconstrained) continue;
                    ReadFloat(out, mode == ContentSizeFitter::FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                                              : LayoutUtility::GetPreferredSize(rt, axis));
                }
            }
            if (!group && (kind & detail::kUiLayoutGroup) && static_cast<LayoutGroup*>(c.get())->enabled())
                group = static_cast<LayoutGroup*>(c.get());
        }
        if (!group) {
            out.push_back(2);
            continue;
        }
        out.push_back(3);
        struct Pin {
            LayoutGroup* g;
            ~Pin() { g->UnpinChildren(); }
        } pin{group};
        group->PinChildren();
        group->AppendLayoutReads(out);
        for (const RectTransform* child : group->children_) stamp = std::max(stamp, child->rectStamp());
    }
    return stamp;
}

namespace {

void Rebuild(Transform* root) {
    // Laying out sizes and places rects and never changes the tree: walked once.
    std::vector<GameObject*> nodes;
    CollectLayouts(root, nodes);
    LayoutPass::LayOut(nodes);
}

// Every live layout group and size fitter, in no particular order. Most canvases carry
// none, so the pass of every frame starts from this list instead of walking every object.
std::vector<Behaviour*>& LayoutNodes() {
    static std::vector<Behaviour*> nodes;
    return nodes;
}

// The listed ones between their OnEnable and OnDisable. Pools keep many groups on inactive
// objects; they lay out nothing, and the pass of every frame skips them by this list. Not
// for a pass called from inside an activation: the kernel marks a whole subtree active
// before it runs the OnEnable of each of its components, so a group there may be active
// and not listed yet.
std::vector<Behaviour*>& EnabledLayoutNodes() {
    static std::vector<Behaviour*> nodes;
    return nodes;
}

void Unlist(std::vector<Behaviour*>& v, Behaviour* b) {
    auto it = std::find(v.begin(), v.end(), b);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

void AddLayoutNode(Behaviour* b) { LayoutNodes().push_back(b); }

void RemoveLayoutNode(Behaviour* b) {
    Unlist(LayoutNodes(), b);
    Unlist(EnabledLayoutNodes(), b);
}

void ListEnabled(Behaviour* b) {
    auto& v = EnabledLayoutNodes();
    if (std::find(v.begin(), v.end(), b) == v.end()) v.push_back(b);
}

int DepthOf(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

// Whether the depth-first walk meets `a` before `b` (an ancestor comes before its
// descendants, siblings in sibling order).
bool DocumentBefore(Transform* a, Transform* b) {
    if (a == b) return false;
    int da = DepthOf(a), db = DepthOf(b);
    Transform* x = a;
    Transform* y = b;
    for (; da > db; --da) x = x->parent();
    for (; db > da; --db) y = y->parent();
    if (x == y) return x == a;  // one holds the other: the holder comes first
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    return x->GetSiblingIndex() < y->GetSiblingIndex();
}

}  // namespace

// ---------------------------------------------------------------- helpers

void SetInsetAndSizeFromParentEdge(RectTransform* rect, RectEdge edge, float inset, float size) {
    if (!rect) return;
    int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 amin = rect->anchorMin(), amax = rect->anchorMax();
    SetComponent(amin, axis, anchor);
    SetComponent(amax, axis, anchor);
    rect->SetAnchorMin(amin);
    rect->SetAnchorMax(amax);
    Vector2 sd = rect->sizeDelta();
    SetComponent(sd, axis, size);
    rect->SetSizeDelta(sd);
    Vector2 ap = rect->anchoredPosition();
    float pivot = Component2(rect->pivot(), axis);
    SetComponent(ap, axis, end ? -inset - size * (1 - pivot) : inset + size * pivot);
    rect->SetAnchoredPosition(ap);
}

float LayoutUtility::GetMinSize(const RectTransform* r, int axis) { return Query(r, axis, Size::Min); }
float LayoutUtility::GetPreferredSize(const RectTransform* r, int axis) {
    return std::max(Query(r, axis, Size::Min), Query(r, axis, Size::Preferred));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* r, int axis) { return Query(r, axis, Size::Flexible); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) Rebuild(rect);
}

namespace detail {

namespace {

// A pass that changed nothing changes nothing again while the objects it lays out, what it
// reads of them and every rect it reads stand: then it is left out. A pass that changed
// something runs again the next frame, as it may not have settled.
void LayOutUnlessSettled(LayoutMemo& memo, const std::vector<GameObject*>& nodes) {
    if (memo.settled && memo.nodes == nodes) {
        static std::vector<uint32_t> spareReads;
        LayoutScratch<uint32_t> readScratch(spareReads);
        const uint64_t stamp = LayoutPass::AppendReads(nodes, readScratch.v);
        if (stamp <= memo.at && readScratch.v == memo.reads) return;
    }
    memo.settled = false;
    const uint64_t before = Transform::placementClock();
    LayoutPass::LayOut(nodes);
    if (Transform::placementClock() != before) return;
    memo.nodes = nodes;
    memo.reads.clear();
    LayoutPass::AppendReads(nodes, memo.reads);
    memo.at = before;
    memo.settled = true;
}

}  // namespace

void RunLayout(const std::vector<Canvas*>& roots, bool enabledOnly) {
    if (roots.empty()) return;
    // A group or fitter that is not enabled and active does nothing in LayOut, so leaving
    // it out changes nothing, as long as the enabled list is complete: so the frame's pass
    // only (see EnabledLayoutNodes).
    // The same nodes, in the same order, as a walk of each root canvas would find: an object
    // with a group or fitter whose every ancestor up to the root canvas is active. Root
    // canvases never nest, so an object belongs to at most one.
    static std::vector<Transform*> spareRoots;
    static std::vector<std::pair<size_t, GameObject*>> spareFound;
    static std::vector<GameObject*> spareNodes;
    LayoutScratch<Transform*> rootScratch(spareRoots);
    LayoutScratch<std::pair<size_t, GameObject*>> foundScratch(spareFound);
    LayoutScratch<GameObject*> nodeScratch(spareNodes);
    std::vector<Transform*>& rootTransforms = rootScratch.v;
    for (Canvas* c : roots) rootTransforms.push_back(c->transform());
    std::vector<std::pair<size_t, GameObject*>>& found = foundScratch.v;
    for (Behaviour* b : enabledOnly ? EnabledLayoutNodes() : LayoutNodes()) {
        GameObject* go = b->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        for (Transform* t = go->transform(); t && t->gameObject()->activeInHierarchy(); t = t->parent()) {
            // Only an object with a canvas can hold a root canvas (kinds are known per type).
            if (!(detail::UiKindsOn(t->gameObject()) & detail::kUiCanvas)) continue;
            auto hit = std::find(rootTransforms.begin(), rootTransforms.end(), t);
            if (hit == rootTransforms.end()) continue;
            found.emplace_back(static_cast<size_t>(hit - rootTransforms.begin()), go);
            break;
        }
    }
    if (found.empty()) return;
    // Canvas by canvas as they are listed; inside one, in the walk's order.
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first < y.first;
        return DocumentBefore(x.second->transform(), y.second->transform());
    });
    std::vector<GameObject*>& nodes = nodeScratch.v;
    for (size_t i = 0; i < found.size(); ++i) {
        GameObject* go = found[i].second;
        // A group and a fitter on one object list it twice.
        if (nodes.empty() || nodes.back() != go) {
            if (HasLayoutKind(go)) nodes.push_back(go);
        }
        if (i + 1 == found.size() || found[i + 1].first != found[i].first) {
            if (enabledOnly) {
                LayOutUnlessSettled(roots[found[i].first]->layoutMemo_, nodes);
            } else {
                LayoutPass::LayOut(nodes);
            }
            nodes.clear();
        }
    }
}

}  // namespace detail

// ---------------------------------------------------------------- registration

LayoutGroup::LayoutGroup() { AddLayoutNode(this); }

LayoutGroup::LayoutGroup(const LayoutGroup& other)
    : Behaviour(other), padding(other.padding), childAlignment(other.childAlignment) {
    for (int axis = 0; axis < 2; ++axis) {
        totalMin_[axis] = other.totalMin_[axis];
        totalPreferred_[axis] = other.totalPreferred_[axis];
        totalFlexible_[axis] = other.totalFlexible_[axis];
    }
    AddLayoutNode(this);
}

LayoutGroup::~LayoutGroup() { RemoveLayoutNode(this); }

void LayoutGroup::OnEnable() { ListEnabled(this); }

void LayoutGroup::OnDisable() { Unlist(EnabledLayoutNodes(), this); }

ContentSizeFitter::ContentSizeFitter() { AddLayoutNode(this); }

ContentSizeFitter::ContentSizeFitter(const ContentSizeFitter& other)
    : Behaviour(other), horizontalFit(other.horizontalFit), verticalFit(other.verticalFit) {
    AddLayoutNode(this);
}

ContentSizeFitter::~ContentSizeFitter() { RemoveLayoutNode(this); }

void ContentSizeFitter::OnEnable() { ListEnabled(this); }

void ContentSizeFitter::OnDisable() { Unlist(EnabledLayoutNodes(), this); }

// ---------------------------------------------------------------- LayoutGroup

Rect LayoutGroup::OwnRect() const {
    RectTransform* rt = gameObject()->rectTransform();
    return rt ? rt->rect() : Rect();
}

const std::vector<RectTransform*>& LayoutGroup::RectChildren() const {
    if (childrenPinned_) return children_;
    children_.clear();
    for (Transform* t : transform()->children()) {
        if (!t->isRectTransform()) continue;
        auto* rt = static_cast<RectTransform*>(t);
        if (!rt->gameObject()->activeInHierarchy()) continue;
        if (LayoutElement* e = ElementOf(rt->gameObject()); e && e->ignoreLayout) continue;
        children_.push_back(rt);
    }
    return children_;
}

void LayoutGroup::PinChildren() {
    childrenPinned_ = false;
    RectChildren();
    childrenPinned_ = true;
}

void LayoutGroup::UnpinChildren() { childrenPinned_ = false; }

void LayoutGroup::AppendGroupReads(std::vector<uint32_t>& out, uint32_t tag) const {
    const std::vector<RectTransform*>& children = RectChildren();
    // Sized once and written in place: the frame's settled check reads every child.
    const size_t at = out.size();
    out.resize(at + 7 + 2 * children.size());
    uint32_t* w = out.data() + at;
    *w++ = tag;
    *w++ = static_cast<uint32_t>(padding.left);
    *w++ = static_cast<uint32_t>(padding.right);
    *w++ = static_cast<uint32_t>(padding.top);
    *w++ = static_cast<uint32_t>(padding.bottom);
    *w++ = static_cast<uint32_t>(childAlignment);
    *w++ = static_cast<uint32_t>(children.size());
    for (const RectTransform* c : children) {
        const auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c));
        *w++ = static_cast<uint32_t>(v);
        *w++ = static_cast<uint32_t>(v >> 32);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    return GetStartOffset(axis, requiredSpaceWithoutPadding, axis == 0 ? OwnRect().width : OwnRect().height);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    SetInsetAndSizeFromParentEdge(child, axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    SetInsetAndSizeFromParentEdge(child, axis == 0 ? RectEdge::Left : RectEdge::Top, pos,
                                  Component2(child->sizeDelta(), axis));
}

// ---------------------------------------------------------------- horizontal / vertical

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& pref, float& flex) const {
    if (controlSize) {
        QuerySizes(child, axis, min, pref, flex);
    } else {
        min = Component2(child->sizeDelta(), axis);
        pref = min;
        flex = 0;
    }
    if (forceExpand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::AppendAlongReads(std::vector<uint32_t>& out, uint32_t tag) const {
    AppendGroupReads(out, tag);
    ReadFloat(out, spacing);
    out.push_back((childForceExpandWidth ? 1u : 0u) | (childForceExpandHeight ? 2u : 0u) | (childControlWidth ? 4u : 0u) |
                  (childControlHeight ? 8u : 0u));
    // A child whose size is not controlled gives its size delta: a transform value.
    for (int axis = 0; axis < 2; ++axis) {
        const bool control = axis == 0 ? childControlWidth : childControlHeight;
        if (!control) continue;
        const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        for (RectTransform* c : RectChildren()) {
            float mn, pf, fx;
            GetChildSizes(c, axis, true, expand, mn, pf, fx);
            ReadFloat(out, mn);
            ReadFloat(out, pf);
            ReadFloat(out, fx);
        }
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPref = combinedPadding, totalFlex = 0;
    bool alongOther = isVertical ^ (axis == 1);
    const std::vector<RectTransform*>& children = RectChildren();
    for (RectTransform* c : children) {
        float mn, pf, fx;
        GetChildSizes(c, axis, control, expand, mn, pf, fx);
        if (alongOther) {
            totalMin = std::max(mn + combinedPadding, totalMin);
            totalPref = std::max(pf + combinedPadding, totalPref);
            totalFlex = std::max(fx, totalFlex);
        } else {
            totalMin += mn + spacing;
            totalPref += pf + spacing;
            totalFlex += fx;
        }
    }
    if (!alongOther && !children.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    totalPref = std::max(totalMin, totalPref);
    SetLayoutInputForAxis(totalMin, totalPref, totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    Rect own = OwnRect();
    float size = axis == 0 ? own.width : own.height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOther = isVertical ^ (axis == 1);
    const std::vector<RectTransform*>& children = RectChildren();
    if (alongOther) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* c : children) {
            float mn, pf, fx;
            GetChildSizes(c, axis, control, expand, mn, pf, fx);
            float required = Mathf::Clamp(inner, mn, fx > 0 ? size : pf);
            // Placing children never changes this group's own rect.
            float start = GetStartOffset(axis, required, size);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                float offsetInCell = (required - Component2(c->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    float surplus = size - preferredSize(axis);
    if (surplus > 0) {
        if (flexibleSize(axis) == 0)
            pos = GetStartOffset(axis, preferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()), size);
        else
            flexMultiplier = surplus / flexibleSize(axis);
    }
    float lerp = 0;
    if (minSize(axis) != preferredSize(axis))
        lerp = Mathf::Clamp01((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)));
    for (RectTransform* c : children) {
        float mn, pf, fx;
        GetChildSizes(c, axis, control, expand, mn, pf, fx);
        float childSize = Mathf::Lerp(mn, pf, lerp) + fx * flexMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - Component2(c->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(c, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::AppendLayoutReads(std::vector<uint32_t>& out) const {
    AppendGroupReads(out, 3);
    out.push_back(static_cast<uint32_t>(startCorner));
    out.push_back(static_cast<uint32_t>(startAxis));
    ReadFloat(out, cellSize.x);
    ReadFloat(out, cellSize.y);
    ReadFloat(out, spacing.x);
    ReadFloat(out, spacing.y);
    out.push_back(static_cast<uint32_t>(constraint));
    out.push_back(static_cast<uint32_t>(constraintCount));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    int count = static_cast<int>(RectChildren().size());
    if (axis == 0) {
        int minColumns, prefColumns;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = prefColumns = std::max(1, constraintCount);
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = prefColumns = static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
        } else {
            minColumns = 1;
            prefColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                              padding.horizontal() + (cellSize.x + spacing.x) * prefColumns - spacing.x, -1, 0);
        return;
    }
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = std::max(1, constraintCount);
    } else {
        float width = OwnRect().width;
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                 std::max(1e-3f, cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    const std::vector<RectTransform*>& children = RectChildren();
    int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Widths first; positions are set with the heights.
        for (RectTransform* c : children) {
            Vector2 sd = c->sizeDelta();
            c->SetSizeDelta({cellSize.x, sd.y});
        }
        return;
    }
    if (count == 0) return;
    Rect own = OwnRect();
    int cellCountX = 1, cellCountY = 1;
    int cc = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = cc;
        cellCountY = count > cellCountX ? count / cellCountX + (count % cellCountX > 0 ? 1 : 0) : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = cc;
        cellCountX = count > cellCountY ? count / cellCountY + (count % cellCountY > 0 ? 1 : 0) : 1;
    } else {
        cellCountX = cellSize.x + spacing.x <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((own.width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((own.height - padding.vertical() + spacing.y + 0.001f) /
                                                                   (cellSize.y + spacing.y))));
    }
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMain, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMain = cellCountX;
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(count / static_cast<float>(perMain))));
    } else {
        perMain = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(count / static_cast<float>(perMain))));
    }
    Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    // The group's own input must be current before it is read.
    if (LayoutGroup* g = GroupOf(gameObject())) g->CalculateLayoutInput(axis);
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
