/*
 * Shows lottery records in one list that two tabs share. Opening the panel selects the own tab,
 * hides the old rows and sends both requests; UpdateMyList and UpdateRecentList then fill the rows
 * from whatever RaidersData has stored. Switching tabs sends nothing and just refills from that
 * stored data. Each row keeps a copy of its record, which its button passes to the detail panel.
 */
#include "screens/views/RaidersHistoryManager.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "screens/views/RaidersDetailManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(RaidersHistoryItem);
VEX_REGISTER_COMPONENT(RaidersHistoryManager);

namespace {

void HistoryText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void HistoryShow(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

void RaidersHistoryItem::Awake() { HistoryText(_TextButton, LocalizeUtil::GetText("raiders_history_button")); }

void RaidersHistoryItem::UpdateItem(const RaidersSettlepreModule& module_) {
    // The button reads this copy later. Rows are reused across both tabs, so it has to change
    // together with the labels or the button would open the previous record.
    _RaidersModule = module_;
    HistoryText(_TextID, Format("{0}{1}", module_.displayActivityId, LocalizeUtil::GetText("wheel_quize_17")));
    // The two clock parts are joined as "first-end" and then placed into the localized sentence as
    // a single argument.
    HistoryText(_TextTime,
                LocalizeUtil::GetText("raiders_result9", Format("{0}-{1}", RaidersData::ClockPart(module_.firstCatchTime),
                                                                RaidersData::ClockPart(module_.endTime))));
    HistoryText(_TextNum, LocalizeUtil::GetText("raiders_result10", Format("{0}", module_.catchNumber)));
}

void RaidersHistoryItem::BtnCallCall() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // With no detail panel registered, the press only plays its sound.
    if (RaidersDetailManager* detail = RaidersDetailManager::Instance.Get()) detail->OpenDetailView(_RaidersModule);
}

void RaidersHistoryManager::Awake() {
    Instance = this;
    UpdateView();
}

void RaidersHistoryManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void RaidersHistoryManager::UpdateView() {
    HistoryText(_TextMyEvent, LocalizeUtil::GetText("raiders_history_my"));
    HistoryText(_TextRecentEvent, LocalizeUtil::GetText("raiders_history_recent"));
    HistoryText(_TextTitle, LocalizeUtil::GetText("raiders_history_title"));
}

void RaidersHistoryManager::OnEnable() {
    // Sets the tab state directly, because MyEvents would play the click sound and would return at
    // once if the own tab was already selected.
    SelectTab(true);
    // Rows from the last opening would otherwise stay visible until new data is filled in.
    ClearRows();
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->ShowLoading();
    RaidersData::SendGetPreCatchRequest();
    RaidersData::SendGetCatchWinRecordRequest(false);
}

// Changes only the flag and the two tab markers; filling the list is left to the caller.
void RaidersHistoryManager::SelectTab(bool self) {
    _bIsSelf = self;
    HistoryShow(_MyActive, self);
    HistoryShow(_OtherActive, !self);
}

void RaidersHistoryManager::MyEvents() {
    // Pressing the tab that is already open does nothing: no sound and no refill.
    if (_bIsSelf) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    SelectTab(true);
    UpdateMyList();
}

void RaidersHistoryManager::RecentEvents() {
    if (!_bIsSelf) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    SelectTab(false);
    UpdateRecentList();
}

// Rows are hidden, not destroyed, and FillRows takes them up again.
void RaidersHistoryManager::ClearRows() {
    for (const engine::Ref<RaidersHistoryItem>& row : _ItemList)
        if (RaidersHistoryItem* item = row.Get()) item->gameObject()->SetActive(false);
}

// Reuses row i for record i and makes a new one only where none exists. With 3 rows and 5 records,
// rows 0 to 2 are refilled and 3 and 4 are made; a later list of 2 shows rows 0 and 1 and leaves
// the others hidden by ClearRows.
void RaidersHistoryManager::FillRows(const std::vector<RaidersSettlepreModule>& records) {
    ClearRows();
    engine::Transform* content = _ScrollContent.Get();
    engine::GameObject* prefab = _ItemPrefab.Get();
    for (size_t i = 0; i < records.size(); ++i) {
        RaidersHistoryItem* item = i < _ItemList.size() ? _ItemList[i].Get() : nullptr;
        if (!item) {
            // The template and parent are needed only for new rows, so existing rows can be
            // refilled without them. If a row can't be made, filling ends there and the earlier
            // rows stay shown.
            if (!prefab || !content) return;
            engine::GameObject* row = engine::Instantiate(prefab, content, false);
            if (!row) return;
            row->transform()->SetLocalScale({1, 1, 1});
            item = row->GetComponent<RaidersHistoryItem>();
            if (!item) return;
            // A slot whose row is gone gets the new one in place. Otherwise i equals the list
            // size, so appending puts the row at index i.
            if (i < _ItemList.size()) _ItemList[i] = item;
            else _ItemList.emplace_back(item);
        }
        item->gameObject()->SetActive(true);
        item->UpdateItem(records[i]);
    }
}

void RaidersHistoryManager::UpdateMyList() { FillRows(RaidersData::GetMyHistoryData()); }

void RaidersHistoryManager::UpdateRecentList() { FillRows(RaidersData::GetAllPlayerHistoryData()); }

int RaidersHistoryManager::ShownRows() const {
    int n = 0;
    // Counts each row's own active flag; a bool adds 1 or 0, and empty slots are skipped.
    for (const engine::Ref<RaidersHistoryItem>& row : _ItemList)
        if (const RaidersHistoryItem* item = row.Get()) n += item->gameObject()->activeSelf();
    return n;
}

void RaidersHistoryManager::ClosePanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    gameObject()->SetActive(false);
}
