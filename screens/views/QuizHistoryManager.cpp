/*
 * Fills two winners' lists of the quiz, one for all players and one for the player's own wins.
 * Enabling a panel sends a history request through QuizData, and UpdateList copies what QuizData
 * holds into the header labels and the rows. The all-players panel also draws the stored data
 * before its request goes out, while the own panel raises the loading layer and leaves its list
 * alone until UpdateList is called. Both take their rows from the same helpers, which make a row
 * once and later only refill, hide or show it.
 */
#include "screens/views/QuizHistoryManager.h"

#include "activities/QuizData.h"
#include "core/LocalizeUtil.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "redpacket/PlayerAvatar.h"
#include "redpacket/RedPacketLanguage.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(QuizHistoryItem);
VEX_REGISTER_COMPONENT(QuizMyHistoryItem);
VEX_REGISTER_COMPONENT(QuizHistoryManager);
VEX_REGISTER_COMPONENT(QuizMyHistoryManager);

namespace {

// A ref that yields no label is passed over, so the fill methods need no check of their own for
// each field.
void QuizListText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

// Row i of the list: the one made before, or a new one from the row template; back under
// the list parent at scale 1, in its place.
template <class Row>
Row* QuizListRow(std::vector<engine::Ref<Row>>& rows, size_t i, const std::shared_ptr<const engine::Template>& prefab,
                 engine::Transform* content) {
    // Grows the list up to slot i: with 2 rows held and i = 4 it makes rows 2, 3 and 4. A failed
    // instantiation ends the loop early, leaving an empty ref in the last slot.
    while (rows.size() <= i) {
        engine::GameObject* made = prefab && content ? engine::Instantiate(prefab, content, false) : nullptr;
        rows.emplace_back(made ? made->GetComponent<Row>() : nullptr);
        if (!made) break;
    }
    // The loop above can stop short of slot i, hence the bound check before indexing. Callers take
    // a null return as "leave this record out".
    Row* row = i < rows.size() ? rows[i].Get() : nullptr;
    if (!row) return nullptr;
    engine::Transform* t = row->gameObject()->transform();
    t->SetParent(content, false);
    t->SetLocalScale({1, 1, 1});
    // The sibling index follows the record index, so the order on screen is that of the record
    // list.
    t->SetSiblingIndex(static_cast<int>(i));
    row->gameObject()->SetActive(true);
    return row;
}

// Rows past the record count leave the list.
template <class Row>
void QuizListHideFrom(std::vector<engine::Ref<Row>>& rows, size_t from) {
    // Hidden rows keep their slots, so a longer list later takes them up again. With 5 rows, from
    // = 2 hides rows 2, 3 and 4; from = 0 hides the whole list.
    for (size_t i = from; i < rows.size(); ++i)
        if (Row* row = rows[i].Get()) row->gameObject()->SetActive(false);
}

// An activityId of 12 gives "12" followed directly by the localized suffix.
std::string QuizPeriodLabel(int activityId) { return std::to_string(activityId) + LocalizeUtil::GetText("wheel_quize_17"); }

}  // namespace

void QuizHistoryItem::UpdateItem(const std::string& id, int count, const std::string& name, const std::string& headUrl) {
    QuizListText(_TextID, id);
    QuizListText(_TextNum, std::to_string(count));
    // Names come from players: plain text, never markup.
    if (engine::Text* label = _TextName.Get()) {
        label->supportRichText = false;
        label->SetText(name);
    }
    PlayerAvatar::Show(_ImageIcon.Get(), headUrl);
}

void QuizMyHistoryItem::UpdateItem(const std::string& id, int count, const std::string& name) {
    QuizListText(_TextID, id);
    QuizListText(_TextNum, std::to_string(count));
    QuizListText(_TextName, name);
}

// ---- all players ----

void QuizHistoryManager::Awake() {
    Instance = this;
    _ItemList.clear();
    QuizListText(_TextTitle, LocalizeUtil::GetText("wheel_quize_history_1"));
    QuizListText(_TextTitle_1, LocalizeUtil::GetText("wheel_quize_history_4"));
    QuizListText(_TextTitle_2, LocalizeUtil::GetText("wheel_quize_history_5"));
    QuizListText(_TextTitle_3, LocalizeUtil::GetText("wheel_quize_history_6"));
    _bIsUpdate = false;
}

void QuizHistoryManager::OnDestroy() {
    // Cleared only while it still points here, so destroying an old panel does not drop a newer
    // one that has registered since.
    if (Instance.Get() == this) Instance = nullptr;
}

void QuizHistoryManager::OnEnable() {
    // The data already stored is drawn first, so the panel isn't blank while the request runs. The
    // flag goes up before the request, so IsUpdate() is true by the time a reply can arrive.
    UpdateList();
    _bIsUpdate = true;
    QuizData::SendGetHistoryRequest(false);
}

void QuizHistoryManager::OnDisable() { _bIsUpdate = false; }

void QuizHistoryManager::UpdateList() {
    // All rows are hidden first and QuizListRow shows again those it fills. Rows left over from a
    // longer list therefore stay hidden, and so does the whole list on the early return below.
    QuizListHideFrom(_ItemList, 0);
    const QuizHistoryModule& data = QuizData::GetHistoryData();
    QuizListText(_TextMoney, LocalizeUtil::GetText("wheel_quize_history_2", RedPacketLanguage::GetMoneToTenThousand(data.totalPrize)));
    QuizListText(_TextPerson, LocalizeUtil::GetText("wheel_quize_history_3", std::to_string(data.totalRecordCount)));
    // The header labels above are written even before a reply has been received; only the rows
    // wait for it.
    if (!data.received) return;
    for (size_t i = 0; i < data.recordList.size(); ++i) {
        const QuizHistoryItemModule& r = data.recordList[i];
        if (QuizHistoryItem* row = QuizListRow(_ItemList, i, _ItemPrefab, _ScrollContent.Get()))
            row->UpdateItem(QuizPeriodLabel(r.activityId), r.guessNumber, r.nickname, r.headImgUrl);
    }
}

void QuizHistoryManager::ClosePanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    gameObject()->SetActive(false);
}

// ---- the player's own ----

void QuizMyHistoryManager::Awake() {
    Instance = this;
    _ItemList.clear();
    QuizListText(_TextTitle, LocalizeUtil::GetText("wheel_quize_history_7"));
    QuizListText(_TextTitle_1, LocalizeUtil::GetText("wheel_quize_history_4"));
    QuizListText(_TextTitle_2, LocalizeUtil::GetText("wheel_quize_history_5"));
    QuizListText(_TextTitle_3, LocalizeUtil::GetText("wheel_quize_history_8"));
    // Both bodies stay hidden until UpdateList knows whether there are records, so neither the
    // list nor the "none" panel flashes up early.
    if (engine::GameObject* g = _PanelContent.Get()) g->SetActive(false);
    if (engine::GameObject* g = _PanelNone.Get()) g->SetActive(false);
}

void QuizMyHistoryManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void QuizMyHistoryManager::OnEnable() {
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->ShowLoading();
    QuizData::SendGetHistoryRequest(true);
    // A time limit for the loading layer: after kLoadingSeconds it comes down even if no reply
    // does.
    Invoke("StopLoading", kLoadingSeconds, [this] { StopLoading(); });
}

void QuizMyHistoryManager::StopLoading() {
    // Drops the pending timed call, so an early stop can't be followed by a second one that takes
    // down a loading layer raised later for something else.
    CancelInvoke("StopLoading");
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->StopLoading();
}

void QuizMyHistoryManager::UpdateList() {
    const QuizHistoryModule& data = QuizData::GetMyHistoryData();
    QuizListText(_TextMoney, LocalizeUtil::GetText("wheel_quize_history_2", RedPacketLanguage::GetMoneToTenThousand(data.totalPrize)));
    QuizListText(_TextPerson, LocalizeUtil::GetText("wheel_quize_history_3", std::to_string(data.totalRecordCount)));
    // Exactly one of the two bodies is shown, chosen by the record list alone: an empty list shows
    // _PanelNone.
    const bool none = data.recordList.empty();
    if (engine::GameObject* g = _PanelContent.Get()) g->SetActive(!none);
    if (engine::GameObject* g = _PanelNone.Get()) g->SetActive(none);
    for (size_t i = 0; i < data.recordList.size(); ++i) {
        const QuizHistoryItemModule& r = data.recordList[i];
        if (QuizMyHistoryItem* row = QuizListRow(_ItemList, i, _ItemPrefab, _ScrollContent.Get()))
            row->UpdateItem(QuizPeriodLabel(r.activityId), r.guessNumber, RedPacketLanguage::GetMoneToTenThousand(r.prize));
    }
    // Hides the surplus after filling: going from 5 records to 2 leaves rows 0 and 1 shown and
    // hides rows 2 to 4.
    QuizListHideFrom(_ItemList, data.recordList.size());
}

void QuizMyHistoryManager::ClosePanel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    gameObject()->SetActive(false);
}
