#pragma once
// Automatic layout of UI children, run by the canvas update every frame (and at once by
// LayoutRebuilder::ForceRebuildLayoutImmediate or Canvas::ForceUpdateCanvases):
// - every element has a minimum, preferred and flexible size per axis: a LayoutElement's
//   values where set (>= 0), otherwise the largest of what its layout group and its graphic
//   (a Text's text, an Image's sprite) ask for;
// - horizontal and vertical layout groups place their active children (not those whose
//   LayoutElement ignores layout) in a row or column with padding, spacing and alignment,
//   sizing them when they control the child size and spreading spare room over flexible
//   children; a grid places cells of a fixed size in rows or columns;
// - a content size fitter sizes its own rect to its minimum or preferred size.
// Widths are settled first (all groups, top down), then heights, so a wrapped text's height
// follows the width its group gave it.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class GameObject;

// The layout of a list of objects (the pass of every frame and the forced rebuilds).
struct LayoutPass {
    static void LayOut(const std::vector<GameObject*>& nodes);
    // Appends, as bits, what LayOut(nodes) reads apart from transforms: which groups and
    // fitters lay out, their settings, the children each group arranges and the sizes it
    // asks of them. Returns the highest rect stamp of the transforms it reads (the nodes
    // and their ancestors, the children of their groups). While all of these stand, a pass
    // that changed nothing would change nothing again.
    static uint64_t AppendReads(const std::vector<GameObject*>& nodes, std::vector<uint32_t>& out);
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("left", &RectOffset::left);
        f.Field("right", &RectOffset::right);
        f.Field("top", &RectOffset::top);
        f.Field("bottom", &RectOffset::bottom);
    }
};

class LayoutElement : public Behaviour {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;
    VEX_COMPONENT_CLONE(LayoutElement)

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ignoreLayout", &LayoutElement::ignoreLayout);
        f.Field("minWidth", &LayoutElement::minWidth);
        f.Field("minHeight", &LayoutElement::minHeight);
        f.Field("preferredWidth", &LayoutElement::preferredWidth);
        f.Field("preferredHeight", &LayoutElement::preferredHeight);
        f.Field("flexibleWidth", &LayoutElement::flexibleWidth);
        f.Field("flexibleHeight", &LayoutElement::flexibleHeight);
    }
};

class LayoutGroup : public Behaviour {
public:
    // Every live group (and fitter) is listed, so the pass of every frame visits only them.
    LayoutGroup();
    LayoutGroup(const LayoutGroup& other);
    ~LayoutGroup() override;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes of the group's content along an axis (0 horizontal, 1 vertical).
    float minSize(int axis) const { return totalMin_[axis]; }
    float preferredSize(int axis) const { return totalPreferred_[axis]; }
    float flexibleSize(int axis) const { return totalFlexible_[axis]; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("padding", &LayoutGroup::padding);
        f.Field("childAlignment", &LayoutGroup::childAlignment);
    }

    virtual void CalculateLayoutInput(int axis) = 0;
    virtual void SetLayout(int axis) = 0;

protected:
    // Appends, as bits, what CalculateLayoutInput and SetLayout read apart from transforms
    // (for LayoutPass::AppendReads); children pinned.
    virtual void AppendLayoutReads(std::vector<uint32_t>& out) const = 0;
    // The part every group reads: a tag of its kind, padding, alignment, its children.
    void AppendGroupReads(std::vector<uint32_t>& out, uint32_t tag) const;

    // Listed while enabled and active, for the layout pass of every frame.
    void OnEnable() final;
    void OnDisable() final;

    // The active children it arranges (not those whose LayoutElement ignores layout). Valid
    // until the next call; fixed for the length of a layout pass.
    const std::vector<RectTransform*>& RectChildren() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // The same with this group's own size along the axis already known.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const;
    float GetAlignmentOnAxis(int axis) const;
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    Rect OwnRect() const;

private:
    friend struct LayoutPass;
    // A pass finds the children once for both axes: nothing it does changes them.
    void PinChildren();
    void UnpinChildren();

    mutable std::vector<RectTransform*> children_;
    bool childrenPinned_ = false;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;

    template <class F>
    static void DescribeFields(F& f) {
        LayoutGroup::DescribeFields(f);
        f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
        f.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
        f.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
        f.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
        f.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    void AppendAlongReads(std::vector<uint32_t>& out, uint32_t tag) const;

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& pref,
                       float& flex) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    VEX_COMPONENT_CLONE(HorizontalLayoutGroup)
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }

protected:
    void AppendLayoutReads(std::vector<uint32_t>& out) const override { AppendAlongReads(out, 1); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    VEX_COMPONENT_CLONE(VerticalLayoutGroup)
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }

protected:
    void AppendLayoutReads(std::vector<uint32_t>& out) const override { AppendAlongReads(out, 2); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;
    VEX_COMPONENT_CLONE(GridLayoutGroup)

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    template <class F>
    static void DescribeFields(F& f) {
        LayoutGroup::DescribeFields(f);
        f.Field("startCorner", &GridLayoutGroup::startCorner);
        f.Field("startAxis", &GridLayoutGroup::startAxis);
        f.Field("cellSize", &GridLayoutGroup::cellSize);
        f.Field("spacing", &GridLayoutGroup::spacing);
        f.Field("constraint", &GridLayoutGroup::constraint);
        f.Field("constraintCount", &GridLayoutGroup::constraintCount);
    }

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;

protected:
    void AppendLayoutReads(std::vector<uint32_t>& out) const override;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter();
    ContentSizeFitter(const ContentSizeFitter& other);
    ~ContentSizeFitter() override;
    VEX_COMPONENT_CLONE(ContentSizeFitter)

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);

protected:
    void OnEnable() final;
    void OnDisable() final;

public:

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
        f.Field("verticalFit", &ContentSizeFitter::verticalFit);
    }
};

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
    static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
    static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
    static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
    static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
};

class LayoutRebuilder {
public:
    // Lays out the subtree of `rect` now (both axes).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Layout runs every frame anyway; kept for callers that ask for it.
    static void MarkLayoutForRebuild(RectTransform*) {}
};

// Anchors the rect to one edge of its parent along that edge's axis, `inset` from it, with
// the given size.
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
void SetInsetAndSizeFromParentEdge(RectTransform* rect, RectEdge edge, float inset, float size);

}  // namespace engine
