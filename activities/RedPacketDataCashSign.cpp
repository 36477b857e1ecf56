// The cash sign-in: the day counter a withdrawal option may require (slot 60101 for the
// Chinese cash-out). Only the sign itself is sent from here; the reply refills the slots.
#include "core/RedPacketData.h"
#include "engine/Log.h"

void RedPacketData::SendCashSignRequest(int signID) {
    if (isBanLogin) return;
    HttpRequest(CashSignUrl, BuildLoginJson(engine::Json::object({{"signId", signID}})),
                [this](const ReplyMap& r) { AnalysisSignData(r); }, nullptr);
}

void RedPacketData::AnalysisSignData(const ReplyMap& r) {
    if (!r.Has("result") || r.Text("result") != "success") return;
    if (r.Has("isTodaySigned")) isTodaySigned = r.Bool("isTodaySigned");
    if (r.Has("signList")) {
        signList.clear();
        for (const auto& item : r.List("signList")) {
            ReplyMap e(item);
            SignInfo info;
            info.signId = e.Int("signId");
            info.finishSignCount = e.Int("finishSignCount");
            info.signCount = e.Int("signCount");
            signList[info.signId] = info;
        }
    }
    SignRefresh.Raise();
}
