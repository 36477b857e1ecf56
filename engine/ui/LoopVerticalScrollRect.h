#pragma once
// A recycling vertical list: a scroll view over totalCount items of which only those in view
// (plus a margin) have a cell object. Cells come from getCell (default: a copy of
// cellTemplate, or a cell returned earlier) and go back through returnCell (default: hidden
// and kept for reuse); provideData fills a cell for its item index.
//
// Nothing is shown before the first RefillCells / RefillCellsFromEnd.
//
// Items run from the start edge: the top edge of the viewport (item 0 at the top), or with
// reverseDirection the bottom edge (item 0 at the bottom, the list growing upwards). An item
// is as tall as its cell's rect after provideData; items never shown count as tall as the
// first measured cell (defaultCellHeight before any). The content rect spans the whole list,
// so the scroll view's ends, elasticity and inertia apply to the real ends of the list.
//
// RefillCells(i, offset) puts item i at the start edge (moved by offset towards the end), and
// RefillCellsFromEnd(i) puts item totalCount - 1 - i at the far edge, each clamped to the
// list. ScrollToCell moves the list towards an item at a speed (see there).
#include <functional>
#include <memory>
#include <vector>

#include "engine/Template.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

class LoopVerticalScrollRect : public ScrollRect {
public:
    LoopVerticalScrollRect();
    LoopVerticalScrollRect(const LoopVerticalScrollRect& other);
    ~LoopVerticalScrollRect() override;
    VEX_COMPONENT_CLONE(LoopVerticalScrollRect)

    int totalCount = 0;
    bool reverseDirection = false;
    float spacing = 0;
    float defaultCellHeight = 100;
    // Extra length kept filled beyond each edge of the view.
    float margin = 0;
    std::shared_ptr<const Template> cellTemplate;

    std::function<GameObject*(int index)> getCell;
    std::function<void(GameObject* cell)> returnCell;
    std::function<void(GameObject* cell, int index)> provideData;

    template <class F>
    static void DescribeFields(F& f) {
        ScrollRect::DescribeFields(f);
        f.Field("totalCount", &LoopVerticalScrollRect::totalCount);
        f.Field("reverseDirection", &LoopVerticalScrollRect::reverseDirection);
        f.Field("spacing", &LoopVerticalScrollRect::spacing);
        f.Field("defaultCellHeight", &LoopVerticalScrollRect::defaultCellHeight);
        f.Field("margin", &LoopVerticalScrollRect::margin);
        f.Field("cellTemplate", &LoopVerticalScrollRect::cellTemplate);
    }

    void RefillCells(int startItem = 0, float contentOffset = 0);
    void RefillCellsFromEnd(int endItem = 0, float contentOffset = 0);
    // Hands every cell back and forgets measured heights; the list is empty until refilled.
    void ClearCells();
    // Gives every live cell its data again.
    void RefreshCells();

    // Moves the list each frame by speed x frame time (scaled), waiting while the user drags,
    // until the item's edge on the start side (bottom edge for reverseDirection, top edge
    // otherwise) satisfies d = viewEdge - factor x itemEdge with |d| below one step, both in
    // the viewport's own coordinates; the last step moves by d. Reaching an end of the list
    // also ends it; the list's movement is stopped at the end. An index outside the list or
    // a speed of 0 or less logs a warning and scrolls nothing (false).
    bool ScrollToCell(int index, float speed, float factor = 1);
    bool isScrollingToCell() const { return scrollTarget_ >= 0; }

    // Items that have a cell: [itemStart, itemEnd).
    int itemStart() const { return liveStart_; }
    int itemEnd() const { return liveEnd_; }
    GameObject* GetCell(int index) const;
    // Distance of an item's start-side edge from the start of the list.
    float ItemOffset(int index) const;
    float ItemHeight(int index) const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PrepareContent();
    void ResizeHeights();
    void UpdateContentSize();
    // How far the view's start edge is into the list (0 at the start).
    float ViewStart() const;
    void SetViewStart(float distance);
    float MaxViewStart() const;
    float ViewLength() const;
    void UpdateCells();
    GameObject* AcquireCell(int index);
    void ReleaseCell(GameObject* cell);
    void PlaceCell(GameObject* cell, int index);
    bool Measure(GameObject* cell, int index);
    void EnsureMeasured(int index);
    void StepScrollToCell();

    struct Live {
        int index;
        Ref<GameObject> cell;
    };
    std::vector<Live> live_;
    std::vector<float> heights_;  // -1: not measured
    float measuredDefault_ = -1;
    std::vector<Ref<GameObject>> spare_;
    int liveStart_ = 0, liveEnd_ = 0;
    int scrollTarget_ = -1;
    float scrollSpeed_ = 0, scrollFactor_ = 1;
    bool updating_ = false;
    bool filled_ = false;  // nothing is shown before the first refill
};

}  // namespace engine
