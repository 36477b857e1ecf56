/*
 * Keeps chosen player events in PlayerPrefs until their sending is settled. Each event has its own
 * record, and a separate JSON list of keys gives their order. SendKept sends the oldest readable
 * one and, once that is settled, removes it and goes on to the next. An event that is not settled
 * stops the chain and stays stored for a later call.
 */
#include "activities/PlayerEventOutbox.h"

#include <algorithm>
#include <random>

#include "core/RedPacketData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/platform/Json.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

constexpr int kOutboxSignCash = 2008;
constexpr int kOutboxSignReward = 2009;

// The client whose kept event is on its way, for this run only; a client that is gone waits
// for no reply.
engine::Ref<RedPacketData>& OutboxSender() {
    static engine::Ref<RedPacketData> sender;
    static const int hook = engine::Engine::AddResetHook([] { sender = nullptr; });
    (void)hook;
    return sender;
}

// The colon and event key after ListKey keep a record from sharing the order list's own entry.
std::string OutboxRecordKey(const std::string& eventKey) {
    return std::string(PlayerEventOutbox::ListKey) + ":" + eventKey;
}

std::vector<std::string> OutboxOrder() {
    std::vector<std::string> keys;
    const std::string text = engine::PlayerPrefs::GetString(PlayerEventOutbox::ListKey, "");
    // No stored text just means nothing is kept, so it is not logged as an error.
    if (text.empty()) return keys;
    std::optional<engine::Json> list = engine::ParseJson(text, PlayerEventOutbox::ListKey);
    if (!list || !list->is_array()) {
        engine::Log::Error("PlayerEventOutbox: the order of the kept events is unreadable: " + text.substr(0, 64));
        return keys;
    }
    for (const engine::Json& k : *list)
        if (k.is_string()) keys.push_back(k.get<std::string>());
    return keys;
}

void StoreOutboxOrder(const std::vector<std::string>& keys) {
    engine::Json list = engine::Json::array();
    for (const std::string& k : keys) list.push_back(k);
    engine::PlayerPrefs::SetString(PlayerEventOutbox::ListKey, list.dump());
}

}  // namespace

bool PlayerEventOutbox::Keeps(int targetType, int targetId, int targetExtra) {
    if (targetType != RedPacketData::FINISH_COUNT) return false;
    // For finish counts, a positive targetExtra is enough by itself; the two sign ids are kept
    // whatever their extra.
    return targetExtra > 0 || targetId == kOutboxSignCash || targetId == kOutboxSignReward;
}

std::string PlayerEventOutbox::NewEventKey() {
    std::random_device source;
    static const char* hex = "0123456789abcdef";
    std::string key;
    for (int i = 0; i < 4; ++i) {
        const uint32_t word = source();
        // Takes four bits at a time from the top, so each word gives eight digits with leading
        // zeros, and the key has 32. A word of 26 gives "0000001a".
        for (int shift = 28; shift >= 0; shift -= 4) key += hex[(word >> shift) & 15];
    }
    return key;
}

KeptPlayerEvent PlayerEventOutbox::Keep(int targetType, int targetId, int targetExtra, int finishCount) {
    KeptPlayerEvent e{targetType, targetId, targetExtra, finishCount, NewEventKey()};
    // The record first, then its place in the order: a stop in between leaves a record that
    // nothing lists, never a listed record that is missing.
    engine::PlayerPrefs::SetString(OutboxRecordKey(e.eventKey),
                                   engine::Json::object({{"targetType", targetType},
                                                         {"targetId", targetId},
                                                         {"targetExtra", targetExtra},
                                                         {"finishCount", finishCount}})
                                       .dump());
    std::vector<std::string> order = OutboxOrder();
    // New keys go to the end, which makes the front of the list the oldest event.
    order.push_back(e.eventKey);
    StoreOutboxOrder(order);
    engine::PlayerPrefs::Save();
    return e;
}

void PlayerEventOutbox::Settle(const std::string& eventKey) {
    std::vector<std::string> order = OutboxOrder();
    auto it = std::remove(order.begin(), order.end(), eventKey);
    // A key that is not listed leaves the order unwritten, so settling an event twice does not
    // disturb the others.
    if (it != order.end()) {
        order.erase(it, order.end());
        StoreOutboxOrder(order);
    }
    // The record goes after its place in the order, the reverse of Keep, so that no listed key is
    // left pointing at a deleted record.
    engine::PlayerPrefs::DeleteKey(OutboxRecordKey(eventKey));
    engine::PlayerPrefs::Save();
}

std::vector<KeptPlayerEvent> PlayerEventOutbox::Kept() {
    std::vector<KeptPlayerEvent> out;
    for (const std::string& key : OutboxOrder()) {
        const std::string text = engine::PlayerPrefs::GetString(OutboxRecordKey(key), "");
        std::optional<engine::Json> record = text.empty() ? std::nullopt : engine::ParseJson(text, ListKey);
        auto whole = [&](const char* name) {
            // The tests run left to right, so a missing record or a non-object is never indexed. A
            // fraction or a number sent as text fails as well.
            return record && record->is_object() && record->contains(name) && (*record)[name].is_number_integer();
        };
        if (!whole("targetType") || !whole("targetId") || !whole("targetExtra") || !whole("finishCount")) {
            engine::Log::Error("PlayerEventOutbox: the kept event " + key + " is unreadable and is skipped");
            // One unreadable record does not hold back the events listed after it.
            continue;
        }
        out.push_back({(*record)["targetType"].get<int>(), (*record)["targetId"].get<int>(),
                       (*record)["targetExtra"].get<int>(), (*record)["finishCount"].get<int>(), key});
    }
    return out;
}

void PlayerEventOutbox::SendKept(RedPacketData& data) {
    // One event is on its way at a time: while the earlier client exists and its reply is due,
    // further calls do nothing.
    if (OutboxSender().Get() || data.BanSendHttp()) return;
    std::vector<KeptPlayerEvent> kept = Kept();
    if (kept.empty()) return;
    const KeptPlayerEvent e = kept.front();
    engine::Ref<RedPacketData> client(&data);
    // Marked before the send, because the callback clears the mark; setting it afterwards could
    // leave it standing if the callback had already run.
    OutboxSender() = client;
    const bool sent = data.SendKeptPlayerEvent(e.targetType, e.targetId, e.targetExtra, e.finishCount, e.eventKey,
                                               [client, key = e.eventKey](bool settled) {
                                                   // Cleared first, or the SendKept call below would
                                                   // return at once.
                                                   OutboxSender() = nullptr;
                                                   if (!settled) return;
                                                   Settle(key);
                                                   if (RedPacketData* d = client.Get()) SendKept(*d);
                                               });
    // When nothing was sent, the mark must not stay, or it would block later calls for as long as
    // this client exists.
    if (!sent) OutboxSender() = nullptr;
}
