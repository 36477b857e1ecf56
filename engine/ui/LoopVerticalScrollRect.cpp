/*
 * Keeps a long vertical list on screen with few cell objects, giving cells to the items near the
 * view and taking them back when they leave it. A refill sets filled_, anchors the content at the
 * start edge, measures the item it places by and moves the view, after which UpdateCells picks,
 * measures and places the cells. From then on LateUpdate calls UpdateCells once per frame, after
 * the ScrollToCell step and the base class's scrolling. Positions are running sums over heights_,
 * with an estimate for unmeasured items, so a new measurement can shift what follows it.
 */
#include "engine/ui/LoopVerticalScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Layout.h"

namespace engine {

LoopVerticalScrollRect::LoopVerticalScrollRect() {
    horizontal = false;
    vertical = true;
}

// Copies the settings but not the callbacks, live cells, heights or scroll state. A copy needs its
// own callbacks and shows nothing until it is refilled.
LoopVerticalScrollRect::LoopVerticalScrollRect(const LoopVerticalScrollRect& o)
    : ScrollRect(o),
      totalCount(o.totalCount),
      reverseDirection(o.reverseDirection),
      spacing(o.spacing),
      defaultCellHeight(o.defaultCellHeight),
      margin(o.margin),
      cellTemplate(o.cellTemplate) {}

LoopVerticalScrollRect::~LoopVerticalScrollRect() = default;

void LoopVerticalScrollRect::OnDestroy() {
    live_.clear();
    spare_.clear();
}

void LoopVerticalScrollRect::PrepareContent() {
    horizontal = false;
    vertical = true;
    RectTransform* c = content.Get();
    if (!c) return;
    float edge = reverseDirection ? 0.0f : 1.0f;
    Vector2 amin = c->anchorMin(), amax = c->anchorMax(), pivot = c->pivot();
    // The height is read before the anchors change; with both anchors on one edge, sizeDelta.y
    // alone is the height. Setting y to 0 puts the view at the start of the list. Content already
    // anchored this way is left alone, so ScrollToCell can call this without losing the current
    // position.
    if (amin.y != edge || amax.y != edge || pivot.y != edge) {
        float size = c->rect().height;
        c->SetAnchorMin({amin.x, edge});
        c->SetAnchorMax({amax.x, edge});
        c->SetPivot({pivot.x, edge});
        c->SetSizeDelta({c->sizeDelta().x, size});
        c->SetAnchoredPosition({c->anchoredPosition().x, 0});
    }
}

void LoopVerticalScrollRect::ResizeHeights() {
    int n = std::max(0, totalCount);
    // Growing adds unmeasured items at the end and shrinking drops the tail; heights measured for
    // the remaining indices stay.
    if (static_cast<int>(heights_.size()) != n) heights_.resize(n, -1.0f);
}

float LoopVerticalScrollRect::ItemHeight(int index) const {
    if (index < 0 || index >= static_cast<int>(heights_.size())) return 0;
    float h = heights_[index];
    if (h >= 0) return h;
    return measuredDefault_ >= 0 ? measuredDefault_ : defaultCellHeight;
}

// Adds up the items before index, with the spacing after each: heights 50 and 70 with spacing 10
// put item 2 at 140. The cost grows with index.
float LoopVerticalScrollRect::ItemOffset(int index) const {
    float off = 0;
    int n = std::min(index, static_cast<int>(heights_.size()));
    for (int i = 0; i < n; ++i) off += ItemHeight(i) + spacing;
    return off;
}

float LoopVerticalScrollRect::ViewLength() const {
    RectTransform* v = viewRect();
    return v ? v->rect().height : 0;
}

float LoopVerticalScrollRect::ViewStart() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    float y = c->anchoredPosition().y;
    return reverseDirection ? -y : y;
}

void LoopVerticalScrollRect::SetViewStart(float distance) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 p = c->anchoredPosition();
    p.y = reverseDirection ? -distance : distance;
    c->SetAnchoredPosition(p);
}

float LoopVerticalScrollRect::MaxViewStart() const {
    int n = static_cast<int>(heights_.size());
    // No spacing follows the last item: three items of 100 with spacing 10 make 320, so a view of
    // 200 can start at 120 at most.
    float total = n > 0 ? ItemOffset(n - 1) + ItemHeight(n - 1) : 0;
    return std::max(0.0f, total - ViewLength());
}

void LoopVerticalScrollRect::UpdateContentSize() {
    RectTransform* c = content.Get();
    if (!c) return;
    int n = static_cast<int>(heights_.size());
    float total = n > 0 ? ItemOffset(n - 1) + ItemHeight(n - 1) : 0;
    c->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);
}

GameObject* LoopVerticalScrollRect::GetCell(int index) const {
    for (const Live& l : live_)
        if (l.index == index) return l.cell.Get();
    return nullptr;
}

GameObject* LoopVerticalScrollRect::AcquireCell(int index) {
    RectTransform* c = content.Get();
    GameObject* cell = nullptr;
    if (getCell) {
        cell = getCell(index);
    } else {
        // A spare whose object is gone reads as null; it is dropped and the next one is tried.
        while (!spare_.empty() && !cell) {
            cell = spare_.back().Get();
            spare_.pop_back();
        }
        if (!cell && cellTemplate) cell = Instantiate(cellTemplate, c);
    }
    if (!cell) {
        Log::Error("LoopVerticalScrollRect: no cell for item " + std::to_string(index) + " of \"" + gameObject()->name() +
                   "\"");
        return nullptr;
    }
    if (cell->transform()->parent() != c) cell->transform()->SetParent(c, false);
    if (!cell->activeSelf()) cell->SetActive(true);
    return cell;
}

void LoopVerticalScrollRect::ReleaseCell(GameObject* cell) {
    if (!cell) return;
    if (returnCell) {
        returnCell(cell);
        return;
    }
    cell->SetActive(false);
    spare_.emplace_back(cell);
}

void LoopVerticalScrollRect::PlaceCell(GameObject* cell, int index) {
    RectTransform* rt = cell ? cell->rectTransform() : nullptr;
    if (!rt) return;
    float edge = reverseDirection ? 0.0f : 1.0f;
    Vector2 amin = rt->anchorMin(), amax = rt->anchorMax(), pivot = rt->pivot();
    // Read before the anchors move, since a cell with stretched anchors would change height with
    // them.
    float h = rt->rect().height;
    rt->SetAnchorMin({amin.x, edge});
    rt->SetAnchorMax({amax.x, edge});
    rt->SetPivot({pivot.x, edge});
    rt->SetSizeDelta({rt->sizeDelta().x, h});
    float off = ItemOffset(index);
    rt->SetAnchoredPosition({rt->anchoredPosition().x, reverseDirection ? off : -off});
}

bool LoopVerticalScrollRect::Measure(GameObject* cell, int index) {
    RectTransform* rt = cell ? cell->rectTransform() : nullptr;
    if (!rt || index < 0 || index >= static_cast<int>(heights_.size())) return false;
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    float h = std::max(0.0f, rt->rect().height);
    // The first measured height becomes the estimate for unmeasured items. It is stored before
    // ItemHeight is read below, so this first cell compares equal to its estimate and reports no
    // change.
    if (measuredDefault_ < 0) measuredDefault_ = h;
    if (std::fabs(heights_[index] - h) < 0.01f) return false;
    bool wasEstimate = heights_[index] < 0;
    float before = ItemHeight(index);
    heights_[index] = h;
    return !wasEstimate || std::fabs(before - h) >= 0.01f;
}

void LoopVerticalScrollRect::UpdateCells() {
    // The callbacks below can lead back here, for instance through RefreshCells; updating_ stops
    // such a nested call before it touches live_ in the middle of a pass.
    if (updating_ || !filled_ || !content.Get()) return;
    updating_ = true;
    ResizeHeights();
    int n = static_cast<int>(heights_.size());
    // A measured height that differs from its estimate can bring other items into range, so the
    // pass is repeated. The limit of 4 ends the loop even if heights keep changing.
    for (int pass = 0; pass < 4; ++pass) {
        float vs = ViewStart(), lo = vs - margin, hi = vs + ViewLength() + margin;
        int first = n, last = -1;
        float off = 0;
        for (int i = 0; i < n; ++i) {
            float h = ItemHeight(i);
            // Items that merely touch the range stay out. With items of 100, spacing 10, no margin
            // and a view of 200 starting at 250, item 1 ends at 210 and is out, while items 2 to
            // 4, at 220, 330 and 440, are in.
            if (off + h > lo && off < hi) {
                first = std::min(first, i);
                last = i;
            }
            if (off >= hi) break;
            off += h + spacing;
        }
        // Hand back the cells that left the range.
        std::vector<Live> keep;
        for (Live& l : live_) {
            if (l.index >= first && l.index <= last && l.cell.Get()) keep.push_back(l);
            else ReleaseCell(l.cell.Get());
        }
        live_ = keep;
        bool changed = false;
        int anchor = first <= last ? first : -1;
        // Noted before measuring, because a new estimate for the items before the anchor moves it:
        // five of them going from 100 to 80 bring it 100 nearer the start.
        float anchorBefore = anchor >= 0 ? ItemOffset(anchor) : 0;
        for (int i = first; i <= last; ++i) {
            if (GetCell(i)) continue;
            GameObject* cell = AcquireCell(i);
            if (!cell) continue;
            // Listed before provideData runs, so that GetCell finds the cell from inside the
            // callback.
            live_.push_back({i, cell});
            if (provideData) provideData(cell, i);
            // Measure stands first so that it runs for every new cell; behind `changed ||` it
            // would be skipped once one height had changed.
            changed = Measure(cell, i) || changed;
        }
        std::sort(live_.begin(), live_.end(), [](const Live& a, const Live& b) { return a.index < b.index; });
        if (!changed) break;
        // Measured heights moved the items: keep the first item in view where it was.
        if (anchor >= 0) SetViewStart(ViewStart() + ItemOffset(anchor) - anchorBefore);
    }
    for (const Live& l : live_) PlaceCell(l.cell.Get(), l.index);
    UpdateContentSize();
    liveStart_ = live_.empty() ? 0 : live_.front().index;
    liveEnd_ = live_.empty() ? 0 : live_.back().index + 1;
    updating_ = false;
}

void LoopVerticalScrollRect::EnsureMeasured(int index) {
    if (index < 0 || index >= static_cast<int>(heights_.size()) || heights_[index] >= 0) return;
    // The item the list is placed by gets its cell first, so that its height (and the
    // estimate for the others) is known before anything is placed.
    GameObject* cell = GetCell(index);
    if (!cell) {
        cell = AcquireCell(index);
        if (!cell) return;
        live_.push_back({index, cell});
        if (provideData) provideData(cell, index);
    }
    Measure(cell, index);
}

// Cells that are live and stay in range are kept without a new provideData call; RefreshCells does
// that. The target is worked out again after UpdateCells, because measuring can move item k or the
// end of the list.
void LoopVerticalScrollRect::RefillCells(int startItem, float contentOffset) {
    filled_ = true;
    PrepareContent();
    StopMovement();
    scrollTarget_ = -1;
    ResizeHeights();
    int n = static_cast<int>(heights_.size());
    if (n == 0) {
        ClearCells();
        // ClearCells has reset filled_. Setting it again lets a later rise of totalCount fill the
        // list from LateUpdate.
        filled_ = true;
        UpdateContentSize();
        return;
    }
    int k = std::clamp(startItem, 0, n - 1);
    EnsureMeasured(k);
    for (int pass = 0; pass < 4; ++pass) {
        float want = std::clamp(ItemOffset(k) + contentOffset, 0.0f, MaxViewStart());
        if (pass > 0 && std::fabs(want - ViewStart()) < 0.01f) break;
        SetViewStart(want);
        UpdateCells();
    }
}

void LoopVerticalScrollRect::RefillCellsFromEnd(int endItem, float contentOffset) {
    filled_ = true;
    PrepareContent();
    StopMovement();
    scrollTarget_ = -1;
    ResizeHeights();
    int n = static_cast<int>(heights_.size());
    if (n == 0) {
        ClearCells();
        filled_ = true;
        UpdateContentSize();
        return;
    }
    int k = std::clamp(n - 1 - endItem, 0, n - 1);
    EnsureMeasured(k);
    for (int pass = 0; pass < 4; ++pass) {
        // Lines up the end of item k with the far edge of the view. For ten items of 100 with
        // spacing 10, endItem 0 and a view of 300 this is 990 + 100 - 300 = 790.
        float want = std::clamp(ItemOffset(k) + ItemHeight(k) - ViewLength() + contentOffset, 0.0f, MaxViewStart());
        if (pass > 0 && std::fabs(want - ViewStart()) < 0.01f) break;
        SetViewStart(want);
        UpdateCells();
    }
}

void LoopVerticalScrollRect::ClearCells() {
    for (Live& l : live_) ReleaseCell(l.cell.Get());
    live_.clear();
    heights_.clear();
    measuredDefault_ = -1;
    liveStart_ = liveEnd_ = 0;
    filled_ = false;
}

void LoopVerticalScrollRect::RefreshCells() {
    bool changed = false;
    for (Live& l : live_) {
        GameObject* cell = l.cell.Get();
        if (!cell) continue;
        if (provideData) provideData(cell, l.index);
        changed = Measure(cell, l.index) || changed;
    }
    if (changed) UpdateCells();
}

// Records the target and leaves the moving to LateUpdate. A refused call does not disturb a scroll
// already under way.
bool LoopVerticalScrollRect::ScrollToCell(int index, float speed, float factor) {
    ResizeHeights();
    if (index < 0 || index >= static_cast<int>(heights_.size()) || speed <= 0) {
        // Asked for on purpose by maps whose current item is their first: not a fault.
        Log::Info("LoopVerticalScrollRect: cannot scroll \"" + gameObject()->name() + "\" to item " +
                  std::to_string(index) + " of " + std::to_string(heights_.size()) + " at speed " +
                  std::to_string(speed));
        return false;
    }
    PrepareContent();
    scrollTarget_ = index;
    scrollSpeed_ = speed;
    scrollFactor_ = factor;
    return true;
}

void LoopVerticalScrollRect::StepScrollToCell() {
    if (scrollTarget_ < 0 || isDragging()) return;
    RectTransform* c = content.Get();
    RectTransform* view = viewRect();
    if (!c || !view || scrollTarget_ >= static_cast<int>(heights_.size())) {
        scrollTarget_ = -1;
        return;
    }
    float step = scrollSpeed_ * Time::deltaTime();
    // The item's start-side edge in content space, then in the viewport's space.
    float contentY = reverseDirection ? ItemOffset(scrollTarget_) : -ItemOffset(scrollTarget_);
    float itemEdge = view->InverseTransformPoint(c->TransformPoint(Vector3(0, contentY, 0))).y;
    Rect vr = view->rect();
    float viewEdge = reverseDirection ? vr.yMin() : vr.yMax();
    float d = viewEdge - scrollFactor_ * itemEdge;
    bool done = std::fabs(d) < step;
    // With a top edge at 100, an item edge at -150 and factor 1, d is 250, so the content goes up
    // by one step and the view moves further into the list. Within one step of the goal the move
    // is d itself, which avoids swinging back and forth around it.
    float move = done ? d : (d > 0 ? step : -step);
    float before = ViewStart();
    // Moving the content up by `move` moves the view's start into the list by it (top-anchored)
    // or back towards its start (bottom-anchored).
    float wanted = before + (reverseDirection ? -move : move);
    float clamped = std::clamp(wanted, 0.0f, MaxViewStart());
    SetViewStart(clamped);
    // The end of the list cut the move short; without this the target might stay out of reach and
    // the scroll would not finish.
    if (std::fabs(clamped - wanted) > 1e-4f) done = true;
    if (done) {
        scrollTarget_ = -1;
        StopMovement();
    }
}

void LoopVerticalScrollRect::LateUpdate() {
    StepScrollToCell();
    ScrollRect::LateUpdate();
    // Runs last so that the cells match the position the two calls above leave for this frame.
    UpdateCells();
}

}  // namespace engine
