/*
 * Fills one row from a withdrawal record, skipping any label that is not bound; the amount goes
 * through the localized money text and the state is one of two localized words.
 */
#include "redpacket/RechargeCell.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(RechargeCell);

void RechargeCell::InitData(const RecordItem& record) {
    if (engine::Text* t = labTime.Get()) t->SetText(record.time);
    if (engine::Text* t = labNum.Get()) t->SetText(LocalizeUtil::GetText("Text_rmb", Format("{0}", record.amount)));
    if (engine::Text* t = labState.Get())
        t->SetText(LocalizeUtil::GetText(record.resultCode == "FAIL" ? "Text_record_state_fail" : "Text_record_state_success"));
}
