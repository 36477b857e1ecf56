/*
 * Fills the withdrawal records view with localized captions and one copied row per record. The
 * overload with parameters only takes in an opener's list and then runs the plain overload, which
 * falls back to the list in RedPacketData when none was given. The rows are a snapshot: nothing
 * here refreshes them after they are built.
 */
#include "redpacket/UIWithdrawalrRecord.h"

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "redpacket/RechargeCell.h"

VEX_REGISTER_COMPONENT(UIWithdrawalrRecord);

void UIWithdrawalrRecord::InitView(ENUM_VIEWS id, const ViewParams& params) {
    if (auto it = params.find("RecordItemList"); it != params.end()) {
        // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
        // wrong list is logged and the fallback applies.
        if (const auto* list = std::any_cast<std::vector<RecordItem>>(&it->second)) {
            recordList = *list;
            listGiven_ = true;
        } else {
            engine::Log::Error("UIWithdrawalrRecord: \"RecordItemList\" is no record list; the withdrawals are shown");
        }
    }
    InitView(id);
}

void UIWithdrawalrRecord::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    if (closedByLayer) return;
    auto set = [](const engine::Ref<engine::Text>& t, const char* key) {
        if (engine::Text* label = t.Get()) label->SetText(LocalizeUtil::GetText(key));
    };
    set(labTime, "exchange_time");
    set(labNum, "exchange_num");
    set(labState, "exchange_state");
    if (!listGiven_) {
        RedPacketData* data = RedPacketData::Instance.Get();
        recordList = data ? data->recordList : std::vector<RecordItem>{};
    }
    engine::GameObject* cell = itemCell.Get();
    if (!cell) return;
    // Without a container the rows become siblings of the template.
    engine::Transform* parent = cellCotainer ? static_cast<engine::Transform*>(cellCotainer.Get()) : cell->transform()->parent();
    for (const RecordItem& record : recordList) {
        engine::GameObject* row = engine::Instantiate(cell, parent);
        if (!row) continue;
        // Each copy is activated itself, so it shows even when the template is inactive.
        row->SetActive(true);
        if (auto* filler = row->GetComponent<RechargeCell>()) filler->InitData(record);
    }
    cell->SetActive(false);
}
