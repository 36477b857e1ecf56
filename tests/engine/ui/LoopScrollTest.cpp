/*
 * Drives a recycling vertical list through refills, direct scrolls and timed scrolls, then checks
 * which items have cells and where those cells stand in the view. One fixture grows the list
 * upwards with cells from its own callbacks and pool, the other runs it downwards with copies of a
 * template. Both attach the list to a masked view, configure it and run a frame before a test
 * begins. Refills are checked at once, while a change of the content's position needs a frame
 * before the cells follow. Live items are the half-open range from itemStart to itemEnd.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Template.h"
#include "engine/ui/LoopVerticalScrollRect.h"

using namespace engine;

namespace {

// A full-screen list of 500-unit cells growing upwards from the bottom edge, with a pool
// that counts the cells it had to make.
class LoopScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto [view, viewContent] = MakeMaskedView({640, 1136}, true);
        content = viewContent;
        viewRect = view->rectTransform();
        list = view->gameObject()->AddComponent<LoopVerticalScrollRect>();
        list->content = content;
        list->totalCount = 20;
        list->reverseDirection = true;
        list->movementType = ScrollRect::MovementType::Clamped;
        // Cells are taken from the back of the pool first, so created counts only the times the
        // pool was empty. A reused cell arrives inactive, as returnCell left it.
        list->getCell = [this](int) -> GameObject* {
            if (!pool.empty()) {
                GameObject* c = pool.back();
                pool.pop_back();
                return c;
            }
            ++created;
            GameObject* c = GameObject::CreateUI("Cell", content->transform());
            c->rectTransform()->SetSizeDelta({640, 500});
            return c;
        };
        list->returnCell = [this](GameObject* c) {
            c->SetActive(false);
            pool.push_back(c);
        };
        // The height is set on every binding, because a pooled cell still has the height of the
        // item it showed before. The indices kept in given record the order in which items were
        // bound.
        list->provideData = [this](GameObject* c, int index) {
            c->SetName("Cell " + std::to_string(index));
            float h = heightOf ? heightOf(index) : 500.0f;
            c->rectTransform()->SetSizeDelta({640, h});
            given.push_back(index);
        };
        Frame();
    }

    // Bottom edge of an item's cell in the view's own coordinates (its centre is the origin).
    float BottomInView(int index) {
        GameObject* cell = list->GetCell(index);
        EXPECT_NE(cell, nullptr) << "item " << index << " has no cell";
        // EXPECT_NE records the failure but lets the function go on, so this return is what
        // prevents a null dereference.
        if (!cell) return 0;
        Vector3 corners[4];
        cell->rectTransform()->GetWorldCorners(corners);
        // Corner 0 is the bottom left one. The view is 1136 high with its origin in the centre, so
        // its edges are at -568 and 568.
        return viewRect->InverseTransformPoint(corners[0]).y;
    }

    RectTransform* content = nullptr;
    RectTransform* viewRect = nullptr;
    LoopVerticalScrollRect* list = nullptr;
    std::vector<GameObject*> pool;
    std::vector<int> given;
    int created = 0;
    // While this is empty every item is 500 high. A test that sets it must do so before the refill
    // that binds the cells.
    std::function<float(int)> heightOf;
};

TEST_F(LoopScrollTest, RefillPutsTheItemAtTheBottomEdgeAndFillsUpwards) {
    list->RefillCells(5);
    EXPECT_EQ(list->itemStart(), 5);
    EXPECT_EQ(list->itemEnd(), 8);  // 5, 6 and the part of 7 in the 1136-unit view
    EXPECT_NEAR(BottomInView(5), -568, 0.01f);
    EXPECT_NEAR(BottomInView(6), -68, 0.01f);
    EXPECT_NEAR(BottomInView(7), 432, 0.01f);
    std::vector<int> expected{5, 6, 7};
    EXPECT_EQ(given, expected);
    EXPECT_EQ(created, 3);
}

TEST_F(LoopScrollTest, ScrollingRecyclesCellsAndGivesTheirNewItems) {
    list->RefillCells(0);
    EXPECT_EQ(list->itemStart(), 0);
    EXPECT_EQ(list->itemEnd(), 3);
    // Scroll the view up the list by 1250 units (the content moves down).
    content->SetAnchoredPosition({0, content->anchoredPosition().y - 1250});
    // The view now covers 1250 to 2386 along the list. Item 2 starts at 1000, so 250 of it is
    // below the edge, and item 4, from 2000 to 2500, is the last one reached.
    Frame();
    EXPECT_EQ(list->itemStart(), 2);
    EXPECT_EQ(list->itemEnd(), 5);
    EXPECT_NEAR(BottomInView(2), -568 - 250, 0.01f);
    // Items 0 and 1 left and items 3 and 4 came in, so the two returned cells cover the two new
    // items.
    EXPECT_EQ(created, 3) << "cells leaving the view are used again";
    EXPECT_EQ(given.back(), 4);
}

TEST_F(LoopScrollTest, RefillNearTheTopEndIsClampedToTheList) {
    // Twenty cells make 10000 units, so the view can start no further than 10000 - 1136 = 8864,
    // while item 19 starts at 9500.
    list->RefillCells(19);
    // The last item can't sit at the bottom edge: the list ends at the view's top.
    EXPECT_EQ(list->itemEnd(), 20);
    GameObject* last = list->GetCell(19);
    ASSERT_NE(last, nullptr);
    Vector3 corners[4];
    last->rectTransform()->GetWorldCorners(corners);
    EXPECT_NEAR(viewRect->InverseTransformPoint(corners[1]).y, 568, 0.01f);
}

TEST_F(LoopScrollTest, RefillFromTheEndPutsTheItemAtTheFarEdge) {
    // The argument counts back from the last item: 19 - 5 = 14.
    list->RefillCellsFromEnd(5);  // item 14 at the top edge
    GameObject* cell = list->GetCell(14);
    ASSERT_NE(cell, nullptr);
    Vector3 corners[4];
    cell->rectTransform()->GetWorldCorners(corners);
    EXPECT_NEAR(viewRect->InverseTransformPoint(corners[1]).y, 568, 0.01f);
}

TEST_F(LoopScrollTest, ShortListSitsOnTheBottomEdge) {
    list->totalCount = 2;
    // Two cells take 1000 of the 1136 units, so there is nothing to scroll: asking for item 1
    // still leaves item 0 at the bottom.
    list->RefillCells(1);
    EXPECT_EQ(list->itemStart(), 0);
    EXPECT_EQ(list->itemEnd(), 2);
    EXPECT_NEAR(BottomInView(0), -568, 0.01f);
}

TEST_F(LoopScrollTest, MeasuredHeightsPlaceTheItems) {
    // Even items are 300 high and odd ones 600, so item 6 starts 300 + 600 = 900 above item 4. An
    // even spacing of 500 would fail here.
    heightOf = [](int i) { return i % 2 == 0 ? 300.0f : 600.0f; };
    list->RefillCells(4);
    EXPECT_NEAR(BottomInView(4), -568, 0.01f);
    EXPECT_NEAR(BottomInView(5), -568 + 300, 0.01f);
    EXPECT_NEAR(BottomInView(6), -568 + 900, 0.01f);
    EXPECT_NEAR(list->ItemHeight(5), 600, 0.01f);
}

TEST_F(LoopScrollTest, ScrollToCellMovesAtItsSpeedAndStopsOnTheItem) {
    list->RefillCells(0);
    // Valid indices are 0 to 19 and the speed must be above zero. A refused call returns false,
    // and at least one refusal must have left a message.
    EXPECT_FALSE(list->ScrollToCell(20, 2000));
    EXPECT_FALSE(list->ScrollToCell(-1, 2000));
    EXPECT_FALSE(list->ScrollToCell(3, 0));
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [](const std::string& s) {
        return s.find("cannot scroll") != std::string::npos;
    }));
    ASSERT_TRUE(list->ScrollToCell(6, 2000, 1));
    Frame();
    // One frame at 50 fps moves 40 units.
    EXPECT_NEAR(content->anchoredPosition().y, -40, 0.01f);
    // Item 6 is 3000 units away, about 75 frames at 40 units each.
    ASSERT_TRUE(Engine::RunUntil([this] { return !list->isScrollingToCell(); }, 5));
    EXPECT_NEAR(BottomInView(6), -568, 0.01f);
    // No speed may be left over, or the content could drift off the item after arriving.
    EXPECT_EQ(list->velocity(), Vector2());
}

TEST_F(LoopScrollTest, ScrollToCellEndsAtTheEndOfTheList) {
    list->RefillCells(0);
    // Item 19 at the bottom edge would need an offset of 9500, beyond the limit of 8864, so the
    // scroll has to finish at the limit instead of waiting for the item to arrive.
    ASSERT_TRUE(list->ScrollToCell(19, 5000, 1));
    ASSERT_TRUE(Engine::RunUntil([this] { return !list->isScrollingToCell(); }, 5));
    EXPECT_EQ(list->itemEnd(), 20);
    EXPECT_NEAR(-content->anchoredPosition().y, 20 * 500 - 1136, 0.01f);
}

TEST_F(LoopScrollTest, FromTheFarEndBackToTheStartEveryCellIsInPlace) {
    list->RefillCellsFromEnd(0);
    EXPECT_EQ(list->itemEnd(), 20);
    for (float step : {700.0f, 1300.0f, 90.0f, 2600.0f, -800.0f, 5000.0f}) {
        SCOPED_TRACE(step);
        // Growing upwards: the content moves up to bring the start back into view.
        Vector2 p = content->anchoredPosition();
        // Zero is the start of the list, and the cap keeps the content from passing it. The last
        // step goes from -4974 to 26, which becomes 0.
        content->SetAnchoredPosition({p.x, std::min(0.0f, p.y + step)});
        Frame();
        float viewStart = -content->anchoredPosition().y;
        for (int i = list->itemStart(); i < list->itemEnd(); ++i)
            EXPECT_NEAR(BottomInView(i), -568 + i * 500 - viewStart, 0.01f) << "item " << i;
    }
    EXPECT_EQ(list->itemStart(), 0);
    EXPECT_NEAR(BottomInView(0), -568, 0.01f);
    // A 1136-unit view can touch four 500-unit cells at once, for example 100 + 500 + 500 + 36, so
    // four is the most that recycling needs.
    EXPECT_LE(created, 4) << "cells are used again, not made anew";
}

// A full-screen list of 30 items running down from the top edge, every cell a copy of one
// 150-unit template, 10 units apart.
class TopDownListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto [view, viewContent] = MakeMaskedView({640, 1136});
        content = viewContent;
        viewRect = view->rectTransform();
        list = view->gameObject()->AddComponent<LoopVerticalScrollRect>();
        list->content = content;
        list->totalCount = 30;
        list->spacing = 10;
        list->movementType = ScrollRect::MovementType::Clamped;
        // Without inertia the content stays where a test puts it, so the position read after a
        // frame is the one that was set.
        list->inertia = false;
        std::string error;
        // The row is anchored to both sides of the content's top with no extra width, so it takes
        // the content's width and hangs 150 units down from its pivot.
        list->cellTemplate = Template::Parse(
            R"({"name": "Row", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                 "sizeDelta": [0, 150]}, "components": [{"type": "Image"}]})",
            "Prefabs/Row", &error);
        EXPECT_NE(list->cellTemplate, nullptr) << error;
        list->provideData = [](GameObject* c, int index) { c->SetName("Row " + std::to_string(index)); };
        Frame();
    }

    // Top and bottom edges of an item's cell in the view's coordinates (its centre is 0).
    std::pair<float, float> EdgesInView(int index) {
        GameObject* cell = list->GetCell(index);
        EXPECT_NE(cell, nullptr) << "item " << index << " has no cell";
        if (!cell) return {0, 0};
        Vector3 corners[4];
        cell->rectTransform()->GetWorldCorners(corners);
        return {viewRect->InverseTransformPoint(corners[1]).y, viewRect->InverseTransformPoint(corners[0]).y};
    }

    // Every live cell stands where its item belongs and shows that item.
    void ExpectCellsInPlace() {
        // An empty range would skip the loop and check no item at all. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_LT(list->itemStart(), list->itemEnd());
        for (int i = list->itemStart(); i < list->itemEnd(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            GameObject* cell = list->GetCell(i);
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->activeInHierarchy());
            EXPECT_EQ(cell->name(), "Row " + std::to_string(i));
            // Rows start every 150 + 10 = 160 units, and scrolling down makes the content's y
            // grow. At y = 1600 item 10 has its top at 568.
            float top = 568 - (i * 160.0f - content->anchoredPosition().y);
            EXPECT_NEAR(EdgesInView(i).first, top, 0.01f);
        }
        // Recycled copies may remain as children of the content, so only active ones are counted.
        int shown = 0;
        for (Transform* t : content->children())
            if (t->gameObject()->activeSelf()) ++shown;
        EXPECT_EQ(shown, list->itemEnd() - list->itemStart()) << "no stray cells are shown";
    }

    RectTransform* content = nullptr;
    RectTransform* viewRect = nullptr;
    LoopVerticalScrollRect* list = nullptr;
};

TEST_F(TopDownListTest, RefillFromTheStartPutsTheItemAtTheTopEdge) {
    list->RefillCells(0);
    EXPECT_EQ(list->itemStart(), 0);
    EXPECT_EQ(list->itemEnd(), 8);  // 7 whole rows and the top of the eighth
    EXPECT_NEAR(EdgesInView(0).first, 568, 0.01f);
    EXPECT_NEAR(EdgesInView(1).first, 568 - 160, 0.01f);
    ExpectCellsInPlace();

    list->RefillCells(10);
    EXPECT_EQ(list->itemStart(), 10);
    EXPECT_NEAR(EdgesInView(10).first, 568, 0.01f);
    ExpectCellsInPlace();
}

TEST_F(TopDownListTest, RefillFromTheEndPutsTheItemAtTheBottomEdge) {
    // There is no gap after the last row, so the content is 4790 high and its y is 4790 - 1136 =
    // 3654.
    list->RefillCellsFromEnd(0);
    EXPECT_EQ(list->itemEnd(), 30);
    EXPECT_NEAR(EdgesInView(29).second, -568, 0.01f);
    EXPECT_NEAR(content->rect().height, 30 * 150 + 29 * 10, 0.01f);
    ExpectCellsInPlace();

    list->RefillCellsFromEnd(4);  // item 25 at the bottom edge
    EXPECT_NEAR(EdgesInView(25).second, -568, 0.01f);
    ExpectCellsInPlace();

    // Near the start the list can't move further down: item 0 stays at the top.
    list->RefillCellsFromEnd(27);
    // Counting 27 back from item 29 gives item 2, whose bottom is only 470 units down the list.
    // Putting it at the view's bottom would need a negative offset, so the offset stays at 0.
    EXPECT_EQ(list->itemStart(), 0);
    EXPECT_NEAR(EdgesInView(0).first, 568, 0.01f);
    ExpectCellsInPlace();
}

TEST_F(TopDownListTest, ScrollingBothWaysRecyclesTheTemplateCopies) {
    list->RefillCellsFromEnd(0);
    // Back towards the start in uneven steps, then down again.
    for (float step : {-333.0f, -1000.0f, -77.0f, -1500.0f, 400.0f, 999.0f, -2500.0f}) {
        SCOPED_TRACE(step);
        Vector2 p = content->anchoredPosition();
        // Here the list starts at zero and scrolls towards positive y, so the limit is a minimum.
        // The last step goes from 2143 to -357, which becomes 0.
        content->SetAnchoredPosition({p.x, std::max(0.0f, p.y + step)});
        Frame();
        ExpectCellsInPlace();
    }
    EXPECT_EQ(list->itemStart(), 0);
    // All children count here, the inactive ones too. At most nine rows can touch the view at
    // once, which leaves room for one spare.
    EXPECT_LE(static_cast<int>(content->children().size()), 10) << "cells are used again, not made anew";
}

}  // namespace
