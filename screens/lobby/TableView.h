#pragma once
// A recycling list of fixed-size rows along one axis of a scroll view: only the rows in view
// (and two before it) have a cell; cells scrolled out wait in a reuse list and come back
// filled with other rows. LoadPrefab builds a table from "Prefabs/TableView" with the rows
// and the cell template named in the parameter record.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

// A row record; each list defines its own.
struct TableData {
    virtual ~TableData() = default;
};

class TableCell : public engine::Behaviour {
public:
    // A cell shows a record for the first time.
    virtual void InitView(const TableData* /*tableData*/) {}
    // A reused cell shows another record.
    virtual void RefreshItem(const TableData* /*tableData*/) {}
};

// A row of one text, and the cell that shows it.
struct TableTextData : TableData {
    explicit TableTextData(std::string t) : text(std::move(t)) {}
    std::string text;
};

class TableTextCell : public TableCell {
public:
    engine::Ref<engine::Text> label;
    void InitView(const TableData* tableData) override { RefreshItem(tableData); }
    void RefreshItem(const TableData* tableData) override;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("label", &TableTextCell::label);
    }
};

using TableDataList = std::vector<std::shared_ptr<TableData>>;

struct TableStruct {
    engine::Vector2 size;
    engine::Transform* container = nullptr;
    std::string prefabStr;
    float topSpace = 0;  // not used
    float bottomSpace = 0;
    float cellInterval = 0;
    engine::Vector2 cellSize;
    TableDataList datalist;
    int defaultIndex = 0;
};

class TableView : public engine::Behaviour {
public:
    enum class ViewDirection : int { Horizontal = 0, Vertical = 1 };
    static constexpr const char* kTemplate = "Prefabs/TableView";

    TableDataList datalist;
    std::string prefabStr;
    engine::Ref<engine::GameObject> m_cell;
    float m_totalViewSize = 0;
    float m_visibleViewSize = 0;
    float m_cellSize = 0;
    float m_cellInterval = 0;
    float m_bottomSpace = 0;
    int m_default_index = 0;
    float m_totalScrollDistance = 0;
    int m_totalCellCount = 0;
    bool m_isSizeEnough = true;
    int m_startIndex = 0;
    int m_endIndex = -1;
    engine::Vector2 m_contentOffset;
    std::map<int, engine::Ref<engine::GameObject>> m_cells;
    std::vector<engine::Ref<engine::GameObject>> m_reUseCellList;
    ViewDirection m_currentDir = ViewDirection::Vertical;
    engine::Vector2 m_lastScrollFactor{1, 1};
    engine::Ref<engine::ScrollRect> m_scrollRect;
    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Ref<engine::RectTransform> m_contentRectTransform;
    bool isInit = false;

    // Null (logged) when the table template or its parts are missing.
    static TableView* LoadPrefab(const TableStruct& tableStruct);
    void RefreshItemList(TableDataList list);
    float GetViewSizeHeight() const { return m_visibleViewSize; }
    void InitTableView();
    void OnScrollValueChanged(engine::Vector2 normalized);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("m_cell", &TableView::m_cell);
        f.Field("m_scrollRect", &TableView::m_scrollRect);
    }

private:
    void InitComponent();
    void InitFields();
    void InitView();
    void OnCellScrolling(engine::Vector2 normalized);
    void CalCellIndex();
    void UpdateCells();
    void OnCellCreateAtIndex(int index);
    float Step() const { return m_cellSize + m_cellInterval; }
    bool Vertical() const { return m_currentDir == ViewDirection::Vertical; }
    engine::EventHandle listener_;
};
