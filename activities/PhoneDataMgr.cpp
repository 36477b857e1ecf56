/*
 * Copies the reward server's replies into one shared record and tells listeners when it has
 * changed. Each Analysis method reads its reply inside ReplyMap::Handle, writes the fields first
 * and raises its event last, so handlers that read the store see the new values. Views then look
 * prizes up by id and take their display text from PhoneDialPrizeText.
 */
#include "activities/PhoneDataMgr.h"

#include <cstdlib>
#include <utility>

#include "core/LocalizeUtil.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

void PhoneDataReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position, so the loop would not end.
    if (from.empty()) return;
    // The search goes on after the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a" to "aa" turns "aa" into "aaaa".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
}

}  // namespace

std::string PhoneDialPrizeText(int prizeId, const std::string& descr) {
    switch (prizeId) {
        case DialPhoneConfig::PhoneWheelPhoneId:
            return "iPhone*1";
        case DialPhoneConfig::PhoneWheelPhonePrizeIdOne:
        case DialPhoneConfig::PhoneWheelPhonePrizeIdSecond:
        case DialPhoneConfig::PhoneWheelPhonePrizeIdThree: {
            const std::string piece = LocalizeUtil::GetText("redpack1008");
            std::string text = descr;
            // The server's description may carry either the Chinese or the English piece name.
            // Both are replaced, the rest of the text stays, and a description with neither is
            // shown as sent.
            PhoneDataReplaceAll(text, "手机碎片", piece);
            PhoneDataReplaceAll(text, "Phone Shard", piece);
            return text;
        }
        case DialPhoneConfig::PhoneWheelRedPrizeIdOne:
            return "8h";
        case DialPhoneConfig::PhoneWheelRedPrizeIdSecon:
            return LocalizeUtil::GetText("ArchitecturePack") + "*4";
        case DialPhoneConfig::PhoneWheelRedPrizeIdThree:
            return LocalizeUtil::GetText("IncomePackDes");
        case DialPhoneConfig::PhoneWheelDiamondPrizeId:
            return LocalizeUtil::GetText("Diamonds") + "*50";
        default:
            return descr;
    }
}

GetPhoneDataMgr& GetPhoneDataMgr::getInstance() {
    // Both statics are set up on the first call, so the reset hook is registered once. A reset
    // empties this same object, and references to the store stay valid.
    static GetPhoneDataMgr store;
    // A fresh engine (a new run) starts with an empty record; the views' handlers went with it.
    static const int hook = engine::Engine::AddResetHook([] {
        store.data_ = PhoneDialData{};
        store.OnRefreshPhoneAction.RemoveAll();
        store.OnRefreshPhoneWheelAction.RemoveAll();
        store.OnRefreshPWheelCountAction.RemoveAll();
    });
    (void)hook;
    return store;
}

void GetPhoneDataMgr::AnalysisPhoneSignData(const ReplyMap& reply) {
    ReplyMap::Handle("GetPhoneDataMgr record", reply, [this](const ReplyMap& r) {
        PhoneDialData& d = data_;
        if (r.Has("phoneSignEnabled")) d.phoneSignEnabled = r.Bool("phoneSignEnabled");
        if (r.Has("isTodaySigned")) d.isTodaySigned = r.Bool("isTodaySigned");
        // Each pair ties a reply key to the integer member it fills; an absent key leaves the
        // member at its earlier value.
        for (auto [key, field] : {std::pair{"signedDays", &PhoneDialData::signedDays}, std::pair{"usableCount", &PhoneDialData::usableCount},
                                  std::pair{"phonePieceCount", &PhoneDialData::phonePieceCount},
                                  std::pair{"redPacketPieceCount", &PhoneDialData::redPacketPieceCount},
                                  std::pair{"phoneMergeRequired", &PhoneDialData::phoneMergeRequired},
                                  std::pair{"redPacketMergeRequired", &PhoneDialData::redPacketMergeRequired}})
            if (r.Has(key)) d.*field = r.Int(key);
        // Unlike the single values above, both lists are emptied even when the reply lacks them,
        // so a reply without prizeList leaves the dial with no prizes.
        d.dailypieceList.clear();
        if (r.Has("signPieceList"))
            for (const engine::Json& piece : r.List("signPieceList")) {
                std::optional<std::string> text = ReplyMap::TextForm(piece);
                // An entry with no text form, or whose text is not a number, counts as 0 instead
                // of being left out, so later days keep their index.
                d.dailypieceList.push_back(text ? std::atoi(text->c_str()) : 0);
            }
        d.prizeList.clear();
        if (r.Has("prizeList"))
            for (const engine::Json& item : r.List("prizeList")) {
                ReplyMap e(item);
                PhoneWheelData prize;
                // Keys missing from an entry keep the defaults. An entry without an id is stored
                // under 0, and a second such entry counts as a repeat.
                if (e.Has("prizeId")) prize.prizeId = e.Int("prizeId");
                if (e.Has("name")) prize.name = e.Text("name");
                if (e.Has("descr")) prize.descr = e.Text("descr");
                if (e.Has("prize")) {
                    const ReplyMap nested = e.Object("prize");
                    if (nested.Has("count")) prize.count = nested.Int("count");
                }
                // A malformed list must not hide the rest of the record.
                if (!d.prizeList.emplace(prize.prizeId, prize).second)
                    engine::Log::Error("GetPhoneDataMgr: prize " + std::to_string(prize.prizeId) + " is listed twice; the repeat is skipped");
            }
        // Raised after both lists are rebuilt, so no handler sees a half-filled record.
        OnRefreshPhoneAction.Raise();
    });
}

// Changes only the values the sign reply names; the piece and prize lists of the last full record
// stay.
void GetPhoneDataMgr::AnalysisPhoneSign(const ReplyMap& reply) {
    ReplyMap::Handle("GetPhoneDataMgr sign", reply, [this](const ReplyMap& r) {
        if (r.Has("isTodaySigned")) data_.isTodaySigned = r.Bool("isTodaySigned");
        if (r.Has("signedDays")) data_.signedDays = r.Int("signedDays");
        if (r.Has("phonePieceCount")) data_.phonePieceCount = r.Int("phonePieceCount");
        OnRefreshPhoneAction.Raise();
    });
}

void GetPhoneDataMgr::AnalysisPhoneWheel(const ReplyMap& reply) {
    ReplyMap::Handle("GetPhoneDataMgr wheel", reply, [this](const ReplyMap& r) {
        if (r.Has("usableCount")) data_.usableCount = r.Int("usableCount");
        if (r.Has("phonePieceCount")) data_.phonePieceCount = r.Int("phonePieceCount");
        if (r.Has("redPacketPieceCount")) data_.redPacketPieceCount = r.Int("redPacketPieceCount");
        // The counts are stored first, so a handler that shows the prize reads the new totals. A
        // reply without a prize id updates the counts but raises nothing.
        if (r.Has("prizeId")) OnRefreshPhoneWheelAction.Raise(r.Int("prizeId"));
    });
}

void GetPhoneDataMgr::AnalysisIncPhoneWheelCount(const ReplyMap& reply) {
    ReplyMap::Handle("GetPhoneDataMgr spins", reply, [this](const ReplyMap& r) {
        if (r.Has("usableCount")) data_.usableCount = r.Int("usableCount");
        // Raised even when the reply holds no count; listeners then read the earlier one.
        OnRefreshPWheelCountAction.Raise();
    });
}

// Gives a copy, which stays whole when a later record clears the list. An unknown id gives a
// record with prizeId 0 and empty texts, and the lookup adds nothing to the map.
PhoneWheelData GetPhoneDataMgr::GetPhoneWheelData(int prizeid) const {
    auto it = data_.prizeList.find(prizeid);
    return it == data_.prizeList.end() ? PhoneWheelData{} : it->second;
}
