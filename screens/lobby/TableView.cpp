/*
 * Lays out a long list with few objects by moving cell holders between rows. LoadPrefab copies the
 * parameters into a new table and InitTableView measures it, sizes the content and fills the first
 * rows. After that each scroll event becomes an offset, the offset becomes an inclusive index
 * range, and UpdateCells recycles holders outside the range before filling the missing rows.
 * m_cells maps row index to live holder and m_reUseCellList keeps the idle ones, so a holder
 * belongs to one of the two at a time.
 */
#include "screens/lobby/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(TableView);
VEX_REGISTER_COMPONENT(TableTextCell);

void TableTextCell::RefreshItem(const TableData* tableData) {
    // A null record or one of another type gives an empty text, so a reused cell does not keep the
    // words of its former row.
    auto* row = dynamic_cast<const TableTextData*>(tableData);
    if (engine::Text* t = label.Get()) t->SetText(row ? row->text : std::string());
}

TableView* TableView::LoadPrefab(const TableStruct& ts) {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate(kTemplate), ts.container, false);
    TableView* table = go ? go->GetComponent<TableView>() : nullptr;
    // Everything the setup depends on is tested here, and a half-complete table is destroyed
    // instead of being left in the container.
    if (!table || !table->m_cell || !go->rectTransform()) {
        engine::Log::Error("TableView: the table template is missing or incomplete");
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    table->prefabStr = ts.prefabStr;
    // The size is written to the cell template because InitFields reads it back from there. This
    // and the table size below must therefore be set before InitTableView.
    if (engine::RectTransform* holder = table->m_cell->rectTransform()) holder->SetSizeDelta(ts.cellSize);
    table->m_cellInterval = ts.cellInterval;
    table->datalist = ts.datalist;
    table->m_bottomSpace = ts.bottomSpace;
    table->m_default_index = ts.defaultIndex;
    go->rectTransform()->SetSizeDelta(ts.size);
    table->InitTableView();
    return table;
}

void TableView::InitTableView() {
    // The order matters: InitFields measures the rect that InitComponent finds, and InitView uses
    // those measurements. isInit comes last, so scroll events raised during the first setup are
    // ignored.
    InitComponent();
    InitFields();
    InitView();
    isInit = true;
}

void TableView::InitComponent() {
    m_rectTransform = gameObject()->rectTransform();
    if (!m_scrollRect) m_scrollRect = GetComponent<engine::ScrollRect>();
    engine::ScrollRect* scroll = m_scrollRect.Get();
    if (!scroll) return;
    m_contentRectTransform = scroll->content.Get();
    // The content starts with the table's own size; InitView later replaces the length along the
    // scroll axis and keeps the other one.
    if (engine::RectTransform* c = m_contentRectTransform.Get()) c->SetSizeDelta(m_rectTransform->sizeDelta());
    // The handle test keeps a repeated setup from adding a second listener.
    if (!listener_) listener_ = scroll->onValueChanged.AddListener([this](engine::Vector2 p) { OnScrollValueChanged(p); });
}

void TableView::InitFields() {
    m_cells.clear();
    m_reUseCellList.clear();
    m_contentOffset = {0, 0};
    m_totalCellCount = static_cast<int>(datalist.size());
    engine::ScrollRect* scroll = m_scrollRect.Get();
    // A scroll view with vertical scrolling on counts as vertical even if it scrolls both ways;
    // with no scroll view the table is horizontal.
    m_currentDir = scroll && scroll->vertical ? ViewDirection::Vertical : ViewDirection::Horizontal;
    const engine::Vector2 own = m_rectTransform->rect().size();
    const engine::Vector2 cell = m_cell && m_cell->rectTransform() ? m_cell->rectTransform()->sizeDelta() : engine::Vector2();
    m_visibleViewSize = Vertical() ? own.y : own.x;
    m_cellSize = Vertical() ? cell.y : cell.x;
    // Twenty rows of 100 with an interval of 10 and a bottom space of 30 give 30 + 110 * 20 =
    // 2230. In a view of 600 the scroll distance is 1630.
    m_totalViewSize = m_bottomSpace + Step() * m_totalCellCount;
    m_totalScrollDistance = m_totalViewSize - m_visibleViewSize;
}

void TableView::InitView() {
    engine::RectTransform* content = m_contentRectTransform.Get();
    if (!content) return;
    // Content and cells share this anchor, top centre or left centre, so positions along the axis
    // count from the first row's edge.
    const engine::Vector2 anchor = Vertical() ? engine::Vector2(0.5f, 1) : engine::Vector2(0, 0.5f);
    content->SetAnchorMin(anchor);
    content->SetAnchorMax(anchor);
    content->SetPivot(anchor);
    engine::Vector2 size = content->sizeDelta();
    if (Vertical()) size.y = m_totalViewSize;
    else size.x = m_totalViewSize;
    content->SetSizeDelta(size);
    content->SetAnchoredPosition({0, 0});
    // The rows are shorter than the view: all of them are created once, and m_isSizeEnough = false
    // makes OnCellScrolling return early because nothing needs recycling.
    if (m_visibleViewSize > m_totalViewSize - m_bottomSpace) {
        m_isSizeEnough = false;
        const int n = Step() > 0 ? static_cast<int>(std::ceil((m_totalViewSize - m_bottomSpace) / Step())) : 0;
        for (int i = 0; i < n; ++i) OnCellCreateAtIndex(i);
        m_startIndex = 0;
        m_endIndex = n - 1;
        return;
    }
    m_isSizeEnough = true;
    // The start offset is capped so that the last row ends at the view's edge. With the sizes
    // above, default index 3 gives 330 and rows 3 to 9, while index 18 would give 1980 and is cut
    // to 1600, showing rows 14 to 19.
    const float offset = std::min(Step() * m_totalCellCount - m_visibleViewSize, Step() * m_default_index);
    // A horizontal table starts at its default row along its own axis.
    content->SetAnchoredPosition(Vertical() ? engine::Vector2(0, offset) : engine::Vector2(-offset, 0));
    m_startIndex = std::max(0, static_cast<int>(offset / Step()));
    m_endIndex = std::min(m_totalCellCount - 1, m_startIndex + static_cast<int>(std::ceil(m_visibleViewSize / Step())));
    UpdateCells();
}

void TableView::OnScrollValueChanged(engine::Vector2 normalized) { OnCellScrolling(normalized); }

void TableView::OnCellScrolling(engine::Vector2 normalized) {
    if (!m_isSizeEnough || !isInit) return;
    // The normalized y is 1 at the top and 0 at the bottom, so it is turned round to measure from
    // the first row; x already runs that way. A y of 0.5 over 1630 gives 815.
    m_contentOffset = {normalized.x * m_totalScrollDistance, (1 - normalized.y) * m_totalScrollDistance};
    CalCellIndex();
    UpdateCells();
}

void TableView::CalCellIndex() {
    const float o = Vertical() ? m_contentOffset.y : m_contentOffset.x;
    // Offset 815 with a step of 110 falls in row 7, so the range starts at 5; the end is ceil(1415
    // / 110) = 13. The clamps keep both ends within the data when the list is pulled past its
    // edges.
    m_startIndex = std::max(0, static_cast<int>(o / Step()) - 2);
    m_endIndex = std::min(m_totalCellCount - 1,
                          static_cast<int>(std::ceil(std::min(o + m_visibleViewSize, m_totalViewSize - m_bottomSpace) / Step())));
}

void TableView::UpdateCells() {
    // Holders are released before new rows are made, so those leaving one end can serve the other
    // in the same pass.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it->first < m_startIndex || it->first > m_endIndex) {
            if (engine::GameObject* holder = it->second.Get()) {
                holder->SetActive(false);
                m_reUseCellList.emplace_back(holder);
            }
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = m_startIndex; i <= m_endIndex; ++i)
        if (!m_cells.count(i)) OnCellCreateAtIndex(i);
}

void TableView::OnCellCreateAtIndex(int index) {
    engine::RectTransform* content = m_contentRectTransform.Get();
    if (!content || index < 0 || index >= static_cast<int>(datalist.size())) return;
    engine::GameObject* holder = nullptr;
    // Holders destroyed in the meantime come back as null and are dropped until a live one turns
    // up.
    while (!holder && !m_reUseCellList.empty()) {
        holder = m_reUseCellList.front().Get();
        m_reUseCellList.erase(m_reUseCellList.begin());
    }
    if (!holder) holder = engine::Instantiate(m_cell.Get(), content, true);
    if (!holder) return;
    holder->transform()->SetParent(content, true);
    holder->transform()->SetLocalScale({1, 1, 1});
    engine::RectTransform* rt = holder->rectTransform();
    const engine::Vector2 anchor = Vertical() ? engine::Vector2(0.5f, 1) : engine::Vector2(0, 0.5f);
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(anchor);
    // An interval also precedes row 0, so row 3 lies at 100 * 3 + 10 * 4 = 340. Vertical tables
    // negate it because y grows upward.
    const float p = m_cellSize * index + m_cellInterval * (index + 1);
    rt->SetAnchoredPosition(Vertical() ? engine::Vector2(0, -p) : engine::Vector2(p, 0));
    const TableData* row = datalist[static_cast<size_t>(index)].get();
    // A reused holder already contains its cell and is just refilled; a fresh one gets its content
    // from prefabStr. The search includes inactive objects because a recycled holder is switched
    // on only further down.
    if (TableCell* cell = holder->GetComponentInChildren<TableCell>(true)) {
        cell->RefreshItem(row);
    } else if (engine::GameObject* made = engine::Instantiate(engine::Resources::LoadTemplate(prefabStr), holder->transform(), false)) {
        made->transform()->SetLocalScale({1, 1, 1});
        if (engine::RectTransform* mrt = made->rectTransform()) mrt->SetAnchoredPosition({0, 0});
        if (TableCell* c = made->GetComponent<TableCell>()) c->InitView(row);
    } else {
        engine::Log::Error("TableView: no cell template at \"" + prefabStr + "\"");
    }
    holder->SetActive(true);
    holder->transform()->SetAsLastSibling();
    m_cells[index] = holder;
}

void TableView::RefreshItemList(TableDataList list) {
    const bool same = list.size() == datalist.size();
    datalist = std::move(list);
    // With an equal count the layout still holds, so the live cells are refilled in place and the
    // scroll position is kept.
    if (same) {
        for (int i = m_startIndex; i <= m_endIndex; ++i) {
            auto it = m_cells.find(i);
            if (it == m_cells.end() || !it->second) continue;
            if (TableCell* cell = it->second->GetComponentInChildren<TableCell>(true))
                cell->RefreshItem(datalist[static_cast<size_t>(i)].get());
        }
        return;
    }
    m_totalCellCount = static_cast<int>(datalist.size());
    m_totalViewSize = m_bottomSpace + Step() * m_totalCellCount;
    m_totalScrollDistance = m_totalViewSize - m_visibleViewSize;
    // A new count changes the content length, so every live holder goes to the reuse list before
    // InitView lays the table out again. This also returns the scroll to the default row.
    for (auto& [i, holder] : m_cells) {
        if (engine::GameObject* h = holder.Get()) {
            h->SetActive(false);
            m_reUseCellList.emplace_back(h);
        }
    }
    m_cells.clear();
    InitView();
}
