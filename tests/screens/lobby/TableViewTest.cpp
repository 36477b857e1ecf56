// The table view: which rows have cells when everything fits, when it scrolls, after a scroll,
// along x, and after new rows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "tests/ui/UiFixture.h"
#include "screens/lobby/TableView.h"

namespace {

// Each label carries its row number, so a cell reused for another row without new data is noticed.
// The prefix tells one list from its replacement.
TableDataList Rows(int n, const std::string& prefix = "Row ") {
    TableDataList rows;
    for (int i = 0; i < n; ++i) rows.push_back(std::make_shared<TableTextData>(prefix + std::to_string(i)));
    return rows;
}

class TableViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = engine::GameObject::CreateUI("TableCanvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // A view 600 high over rows of 78 has room for 600 / 78 = 7.7 rows, which is the basis for the
    // row ranges expected below.
    TableView* Make(int rows, int defaultIndex = 0) {
        TableStruct ts;
        ts.size = {600, 600};
        ts.container = canvas->transform();
        ts.prefabStr = "Prefabs/TableViewCell";
        ts.cellSize = {600, 78};
        ts.datalist = Rows(rows);
        ts.defaultIndex = defaultIndex;
        return TableView::LoadPrefab(ts);
    }
    // Holders that are kept in the map but switched off do not count as shown.
    static std::set<int> Shown(const TableView* t) {
        std::set<int> rows;
        for (const auto& [i, holder] : t->m_cells)
            if (holder && holder->activeSelf()) rows.insert(i);
        return rows;
    }
    // Both ends are included; with b below a the set is empty, which is how a table without rows
    // is expressed.
    static std::set<int> Range(int a, int b) {
        std::set<int> s;
        for (int i = a; i <= b; ++i) s.insert(i);
        return s;
    }
    static std::string Label(const TableView* t, int row) {
        auto it = t->m_cells.find(row);
        if (it == t->m_cells.end() || !it->second) return "";
        auto* cell = it->second->GetComponentInChildren<TableTextCell>(true);
        return cell && cell->label ? cell->label->GetText() : "";
    }
    engine::GameObject* canvas = nullptr;
};

// sizeEnough is true when the rows are longer than the view: ten rows take 780 of 600, five take
// only 390.
struct Case {
    int rows;
    float offset;  // -1: not scrolled
    bool sizeEnough;
    int first, last;
};

class TableViewRowsTest : public TableViewTest, public ::testing::WithParamInterface<Case> {};

// Eight rows follow the first one in view, and after a scroll two before it are kept too, cut off
// at the ends of the list. An offset of 390 puts row 390 / 78 = 5 on top, so 3 to 13 have cells;
// 180 puts row 2 on top, and 0 to 10 is cut to 0 to 9.
TEST_P(TableViewRowsTest, CellsForTheRowsInViewAndTwoBefore) {
    const Case c = GetParam();
    TableView* t = Make(c.rows);
    ASSERT_NE(t, nullptr) << Errors();
    EXPECT_EQ(t->m_isSizeEnough, c.sizeEnough);
    // The scroll position runs from 1 at the top to 0 at the end. The guard also keeps the
    // division away from tables that are not scrolled.
    if (c.offset >= 0) {
        const float y = 1 - c.offset / t->m_totalScrollDistance;
        t->m_scrollRect->onValueChanged.Invoke(engine::Vector2(0, y));
    }
    EXPECT_EQ(Shown(t), Range(c.first, c.last));
    for (int i = c.first; i <= c.last; ++i) EXPECT_EQ(Label(t, i), "Row " + std::to_string(i));
    // Each row's holder sits at its place along the column.
    for (int i = c.first; i <= c.last; ++i)
        EXPECT_FLOAT_EQ(t->m_cells[i]->rectTransform()->anchoredPosition().y, -78.0f * i);
    EXPECT_TRUE(errors.empty()) << Errors();
}

INSTANTIATE_TEST_SUITE_P(Cases, TableViewRowsTest,
                         ::testing::Values(Case{10, -1, true, 0, 8}, Case{5, -1, false, 0, 4},
                                           Case{100, 390, true, 3, 13}, Case{10, 180, true, 0, 9},
                                           Case{0, -1, false, 0, -1}));

TEST_F(TableViewTest, RowsThatFitNeverChangeWhileScrolling) {
    TableView* t = Make(5);
    // A copy of the map, so the later comparison covers the holder objects themselves and not just
    // the row numbers.
    auto before = t->m_cells;
    t->m_scrollRect->onValueChanged.Invoke(engine::Vector2(0, 0));
    t->m_scrollRect->onValueChanged.Invoke(engine::Vector2(0, 0.5f));
    EXPECT_EQ(Shown(t), Range(0, 4));
    EXPECT_EQ(t->m_cells, before);
}

TEST_F(TableViewTest, ScrollingALongListMakesNoObjectAfterTheFirstScreenful) {
    TableView* t = Make(100);
    // Steps of 39 are half a row, so each row boundary is crossed. The pass down fills the pool;
    // the pass back must manage with it.
    for (float o = 0; o <= t->m_totalScrollDistance; o += 39) t->m_scrollRect->onValueChanged.Invoke(engine::Vector2(0, 1 - o / t->m_totalScrollDistance));
    const size_t holders = t->m_cells.size() + t->m_reUseCellList.size();
    const int children = static_cast<int>(t->m_contentRectTransform->childCount());
    // From 7800 - 600 = 7200 the last step stops at 24, not 0. Row 0 is still the top row there,
    // so rows 0 to 8 are expected.
    for (float o = t->m_totalScrollDistance; o >= 0; o -= 39) t->m_scrollRect->onValueChanged.Invoke(engine::Vector2(0, 1 - o / t->m_totalScrollDistance));
    EXPECT_EQ(t->m_cells.size() + t->m_reUseCellList.size(), holders);
    EXPECT_EQ(static_cast<int>(t->m_contentRectTransform->childCount()), children);
    EXPECT_LE(holders, 14u);
    EXPECT_EQ(Shown(t), Range(0, 8));
    EXPECT_EQ(Label(t, 0), "Row 0");
}

TEST_F(TableViewTest, NewRowsOfTheSameCountRefreshInPlaceALongerListStartsOver) {
    TableView* t = Make(10, 2);
    // At the end of ten rows all of them have cells, so the refresh in place can be checked on
    // every row.
    t->m_scrollRect->onValueChanged.Invoke(engine::Vector2(0, 0));  // the end
    auto before = t->m_cells;
    t->RefreshItemList(Rows(10, "New "));
    EXPECT_EQ(t->m_cells, before);
    for (const auto& [i, holder] : t->m_cells) EXPECT_EQ(Label(t, i), "New " + std::to_string(i));

    t->RefreshItemList(Rows(12, "Long "));
    EXPECT_EQ(t->m_totalCellCount, 12);
    EXPECT_FLOAT_EQ(t->m_totalViewSize, 12 * 78.0f);
    // Back at the default row: row 2 at the top.
    EXPECT_FLOAT_EQ(t->m_contentRectTransform->anchoredPosition().y, 156.0f);
    // Starting over places the content at 2 * 78 = 156 and fills from the default row on; the two
    // rows before the view come only with a scroll.
    EXPECT_EQ(Shown(t), Range(2, 10));
    for (int i = 2; i <= 10; ++i) EXPECT_EQ(Label(t, i), "Long " + std::to_string(i));
}

TEST_F(TableViewTest, AHorizontalTableStartsAtItsDefaultRowAlongX) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate(TableView::kTemplate), canvas->transform());
    ASSERT_NE(go, nullptr);
    auto* t = go->GetComponent<TableView>();
    // The direction, cell size, rows and default row all have to be set before InitTableView,
    // which works out the layout from them. With cells 100 wide, row 4 starts at 400 and the view
    // reaches row 10.
    t->m_scrollRect->vertical = false;
    t->m_scrollRect->horizontal = true;
    t->m_cell->rectTransform()->SetSizeDelta({100, 600});
    t->prefabStr = "Prefabs/TableViewCell";
    t->datalist = Rows(20);
    t->m_default_index = 4;
    go->rectTransform()->SetSizeDelta({600, 600});
    t->InitTableView();
    EXPECT_EQ(t->m_currentDir, TableView::ViewDirection::Horizontal);
    EXPECT_FLOAT_EQ(t->m_contentRectTransform->anchoredPosition().x, -400.0f);
    EXPECT_FLOAT_EQ(t->m_contentRectTransform->anchoredPosition().y, 0.0f);
    EXPECT_EQ(Shown(t), Range(4, 10));
    EXPECT_FLOAT_EQ(t->m_cells[4]->rectTransform()->anchoredPosition().x, 400.0f);
}

}  // namespace
