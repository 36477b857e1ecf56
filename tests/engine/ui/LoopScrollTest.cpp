#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/LoopVerticalScrollRect.h"

using namespace engine;

namespace {

// A full-screen list of 500-unit cells growing upwards from the bottom edge, with a pool
// that counts the cells it had to make.
class LoopScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        Image* view = MakeImage("View", canvas, {0, 0}, {640, 1136});
        view->gameObject()->AddComponent<RectMask2D>();
        GameObject* contentObj = GameObject::CreateUI("Content", view->transform());
        content = contentObj->rectTransform();
        content->SetAnchorMin({0, 0});
        content->SetAnchorMax({1, 0});
        content->SetSizeDelta({0, 0});
        viewRect = view->rectTransform();
        list = view->gameObject()->AddComponent<LoopVerticalScrollRect>();
        list->content = content;
        list->totalCount = 20;
        list->reverseDirection = true;
        list->movementType = ScrollRect::MovementType::Clamped;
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
        if (!cell) return 0;
        Vector3 corners[4];
        cell->rectTransform()->GetWorldCorners(corners);
        return viewRect->InverseTransformPoint(corners[0]).y;
    }

    RectTransform* content = nullptr;
    RectTransform* viewRect = nullptr;
    LoopVerticalScrollRect* list = nullptr;
    std::vector<GameObject*> pool;
    std::vector<int> given;
    int created = 0;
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
    Frame();
    EXPECT_EQ(list->itemStart(), 2);
    EXPECT_EQ(list->itemEnd(), 5);
    EXPECT_NEAR(BottomInView(2), -568 - 250, 0.01f);
    EXPECT_EQ(created, 3) << "cells leaving the view are used again";
    EXPECT_EQ(given.back(), 4);
}

TEST_F(LoopScrollTest, RefillNearTheTopEndIsClampedToTheList) {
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
    list->RefillCellsFromEnd(5);  // item 14 at the top edge
    GameObject* cell = list->GetCell(14);
    ASSERT_NE(cell, nullptr);
    Vector3 corners[4];
    cell->rectTransform()->GetWorldCorners(corners);
    EXPECT_NEAR(viewRect->InverseTransformPoint(corners[1]).y, 568, 0.01f);
}

TEST_F(LoopScrollTest, ShortListSitsOnTheBottomEdge) {
    list->totalCount = 2;
    list->RefillCells(1);
    EXPECT_EQ(list->itemStart(), 0);
    EXPECT_EQ(list->itemEnd(), 2);
    EXPECT_NEAR(BottomInView(0), -568, 0.01f);
}

TEST_F(LoopScrollTest, MeasuredHeightsPlaceTheItems) {
    heightOf = [](int i) { return i % 2 == 0 ? 300.0f : 600.0f; };
    list->RefillCells(4);
    EXPECT_NEAR(BottomInView(4), -568, 0.01f);
    EXPECT_NEAR(BottomInView(5), -568 + 300, 0.01f);
    EXPECT_NEAR(BottomInView(6), -568 + 900, 0.01f);
    EXPECT_NEAR(list->ItemHeight(5), 600, 0.01f);
}

TEST_F(LoopScrollTest, ScrollToCellMovesAtItsSpeedAndStopsOnTheItem) {
    list->RefillCells(0);
    EXPECT_FALSE(list->ScrollToCell(20, 2000));
    EXPECT_FALSE(list->ScrollToCell(-1, 2000));
    EXPECT_FALSE(list->ScrollToCell(3, 0));
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(), [](const std::string& s) {
        return s.find("warning") != std::string::npos;
    }));
    ASSERT_TRUE(list->ScrollToCell(6, 2000, 1));
    Frame();
    // One frame at 50 fps moves 40 units.
    EXPECT_NEAR(content->anchoredPosition().y, -40, 0.01f);
    ASSERT_TRUE(Engine::RunUntil([this] { return !list->isScrollingToCell(); }, 5));
    EXPECT_NEAR(BottomInView(6), -568, 0.01f);
    EXPECT_EQ(list->velocity(), Vector2());
}

TEST_F(LoopScrollTest, ScrollToCellEndsAtTheEndOfTheList) {
    list->RefillCells(0);
    ASSERT_TRUE(list->ScrollToCell(19, 5000, 1));
    ASSERT_TRUE(Engine::RunUntil([this] { return !list->isScrollingToCell(); }, 5));
    EXPECT_EQ(list->itemEnd(), 20);
    EXPECT_NEAR(-content->anchoredPosition().y, 20 * 500 - 1136, 0.01f);
}

}  // namespace
