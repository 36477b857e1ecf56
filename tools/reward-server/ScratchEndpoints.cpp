// The scratch cards ("getscratchdata.php", "scratchcard.php", "claimscratchprize.php",
// "redeemscratch.php", "getredeemscratchrecord.php").
//
// The day has the sections of "rewardServer.scratchSections"; a section runs from its begin
// hour for its interval by the server clock. Each device has its own cards left per section
// and kind for the day (player values "scratch:day", "scratch:left"). A card is drawn on the
// server ("rewardServer.scratchPrizes", seeded by "rewardServer.scratchSeed" and the
// device's draw count "scratch:draws") and kept as the device's pending prize
// ("scratch:pending") until it is claimed; while one is pending, a card request answers that
// prize again ("isRepeat") and spends nothing. A scratch-cash prize needs no claim: it goes into the
// device's scratch cash ("scratch:cash", in hundredths) with the card. The claim pays the
// pending points once, doubled when "isDouble" (the client's word after a video: a real
// deployment verifies the video on the server); item prizes are granted on the device, so
// their claim only ends the pending prize. A claim with nothing pending answers success with
// the current state and pays nothing. Withdrawals of the scratch cash keep their records in
// "scratch:records".
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "tools/reward-server/Endpoints.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// "scratch:day" dates the left and daily values, which count only while it holds today's date. The
// pending prize, draw count, cash and records carry no date and live on past midnight.
constexpr const char* kScratchDayKey = "scratch:day";
constexpr const char* kScratchLeftKey = "scratch:left";
constexpr const char* kScratchPendingKey = "scratch:pending";
constexpr const char* kScratchDrawsKey = "scratch:draws";
constexpr const char* kScratchDailyKey = "scratch:daily";
constexpr const char* kScratchCashKey = "scratch:cash";
constexpr const char* kScratchRecordsKey = "scratch:records";
// The "cate" whose count goes into the scratch cash. Cate 0 is points, and any other value is an
// item that the server does not pay out.
constexpr int kScratchCateAmount = 3;
// The withdrawal amounts (money units) by the request's "type": the withdrawal view's options.
constexpr int kScratchRedeemAmounts[] = {1, 5, 10};

// The server time text is cut by position: with "yyyy-MM-dd HH:mm:ss" the first 10 characters are
// the date, and the two from index 11 are the hour.
std::string ScratchToday(const EndpointCall& call) { return ServerTimeText(call.now).substr(0, 10); }
int ScratchHour(const EndpointCall& call) { return std::atoi(ServerTimeText(call.now).substr(11, 2).c_str()); }

// A missing value reads as 0, and so does text that does not start with a number. Like the other
// helpers that read player values, it dereferences call.player, so handlers must have checked that
// first.
int64_t ScratchStored(EndpointCall& call, const char* key) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, key);
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

// Parses without exceptions: a missing value and damaged JSON both come back as null. Callers
// therefore test for the object or array they need instead of catching errors.
json ScratchStoredJson(EndpointCall& call, const char* key) {
    std::optional<std::string> v = call.store.GetValue(call.player->playerId, key);
    if (!v) return nullptr;
    json parsed = json::parse(*v, nullptr, false);
    return parsed.is_discarded() ? json(nullptr) : parsed;
}

// The cards left today per "scratchId:type"; a new day starts from the settings' counts.
json ScratchLeft(EndpointCall& call) {
    // An empty object means that nothing has been drawn today, and ScratchLeftOf then falls back
    // to the settings' counts. Nothing is written here; the first draw of the day stores the new
    // date.
    if (call.store.GetValue(call.player->playerId, kScratchDayKey) != ScratchToday(call)) return json::object();
    json left = ScratchStoredJson(call, kScratchLeftKey);
    return left.is_object() ? left : json::object();
}

int64_t ScratchDaily(EndpointCall& call) {
    return call.store.GetValue(call.player->playerId, kScratchDayKey) == ScratchToday(call)
               ? ScratchStored(call, kScratchDailyKey)
               : 0;
}

// Section 2 with card kind 3 gives "2:3". Stored counts are looked up by this text, so changing
// its form would bring back cards already spent today.
std::string ScratchSlot(int scratchId, int type) { return std::to_string(scratchId) + ":" + std::to_string(type); }

// Only slots drawn from today are stored, and a stored number wins over the settings. A changed
// count therefore reaches a slot only if it is still untouched or once a new day begins.
int ScratchLeftOf(const json& left, const ScratchSectionConfig& section, int type, int count) {
    auto it = left.find(ScratchSlot(section.scratchId, type));
    return it != left.end() && it->is_number_integer() ? it->get<int>() : count;
}

// LOCKED 0 before the section, PENDING 1 while it runs, TIMEOUT 2 after it.
int ScratchStatusAt(const ScratchSectionConfig& section, int hour) {
    // The end hour is exclusive: a section with beginHour 8 and intervalHour 4 answers 0 at hour
    // 7, 1 from 8 to 11, and 2 from 12 on.
    if (hour < section.beginHour) return 0;
    return hour < section.beginHour + section.intervalHour ? 1 : 2;
}

double ScratchCashUnits(EndpointCall& call) { return static_cast<double>(ScratchStored(call, kScratchCashKey)) / 100.0; }

// The day's sections as the device sees them, and the counts the client reads.
json ScratchState(EndpointCall& call) {
    const json left = ScratchLeft(call);
    const int hour = ScratchHour(call);
    json sections = json::array();
    for (const ScratchSectionConfig& s : call.settings.scratch.sections) {
        json cards = json::array();
        for (auto [type, count] : s.cards)
            cards.push_back({{"type", type}, {"count", count}, {"leftCount", ScratchLeftOf(left, s, type, count)}});
        sections.push_back({{"scratchId", s.scratchId},
                            {"beginHour", s.beginHour},
                            {"intervalHour", s.intervalHour},
                            {"status", ScratchStatusAt(s, hour)},
                            {"cardCountList", std::move(cards)}});
    }
    // scratchCount is the total of all days, while dailyScratchCount starts again from 0 with a
    // new date.
    return {{"scratchCount", ScratchStored(call, kScratchDrawsKey)},
            {"dailyScratchCount", ScratchDaily(call)},
            {"scratchList", std::move(sections)}};
}

// Picks a prize by weight from a hash of the seed, the player id and the draw count. The same
// three numbers give the same prize as long as the prize table is unchanged, so a draw can be
// replayed in tests; raising the draw count moves the device on to its next prize.
const ScratchPrizeConfig* ScratchDraw(const EndpointCall& call, int64_t draws) {
    int64_t total = 0;
    for (const ScratchPrizeConfig& p : call.settings.scratch.prizes) total += p.weight;
    // An empty prize list sums to 0; stopping here also keeps the modulo below from dividing by
    // zero.
    if (total <= 0) return nullptr;
    uint64_t h = 1469598103934665603ull;
    for (int64_t part : {call.settings.scratch.seed, call.player->playerId, draws})
        for (int i = 0; i < 8; ++i) {
            // Feeds in the eight bytes of each number, lowest first. The multiplication wraps,
            // which is well defined for uint64_t. Changing the constants or the order of the parts
            // would change the prizes that a given seed yields.
            h ^= static_cast<uint64_t>(part >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    // pick lies between 0 and total - 1, and the loop walks it through the weights. With the
    // default prizes (total 100) a pick of 46 passes the first (46 - 30 = 16) and the second (16 -
    // 15 = 1), then lands on the third, since 1 is below its weight of 2.
    int64_t pick = static_cast<int64_t>(h % static_cast<uint64_t>(total));
    for (const ScratchPrizeConfig& p : call.settings.scratch.prizes) {
        if (pick < p.weight) return &p;
        pick -= p.weight;
    }
    // Not reached while the weights are positive, as ReadScratchSettings demands: the loop has
    // returned by then.
    return &call.settings.scratch.prizes.back();
}

// Refuses a missing key, text and fractions, even 1.0. The range is checked before narrowing, so a
// large number is rejected instead of turning into some other valid id.
std::optional<int> ScratchInt(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

Reply ScratchData(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    json reply = ScratchState(call);
    // Either list may be set empty, which turns the feature off for the client.
    reply["scratchEnabled"] = !call.settings.scratch.sections.empty() && !call.settings.scratch.prizes.empty();
    reply["amount"] = ScratchCashUnits(call);
    reply["msgId"] = call.player->msgId;
    return Success(std::move(reply));
}

// All checks and writes happen inside one transaction. The function given to it returns false both
// for a refusal and for a failed write, and "refused" tells the two apart afterwards.
Reply ScratchCard(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    const std::optional<int> type = ScratchInt(call.body, "type");
    const std::optional<int> scratchId = ScratchInt(call.body, "scratchId");
    if (!type || !scratchId) return BadRequest("type and scratchId must be whole numbers");
    const int64_t playerId = call.player->playerId;
    // This reason goes to the log, while refusedText is what the client sees.
    std::optional<std::string> refused;
    std::string refusedText = "This card cannot be scratched now.";
    json prize;
    bool repeat = false;
    std::optional<Player> after;
    const bool stored = call.store.Transaction([&] {
        // Looked up before the section and kind are checked, so a pending prize is answered again
        // even if its section has ended or the request names another card.
        json pending = ScratchStoredJson(call, kScratchPendingKey);
        if (pending.is_object()) {
            // Its reply was lost or its claim not made yet: the same prize, nothing spent.
            prize = pending;
            repeat = true;
            return true;
        }
        const ScratchSectionConfig* section = nullptr;
        for (const ScratchSectionConfig& s : call.settings.scratch.sections)
            if (s.scratchId == *scratchId) section = &s;
        // -1 means that the section does not list this kind. A configured count of 0 is a known
        // kind and ends further down as "no card left".
        int count = -1;
        if (section)
            for (auto [t, c] : section->cards)
                if (t == *type) count = c;
        if (!section || count < 0) {
            refused = "an unknown section or card kind";
            return false;
        }
        if (ScratchStatusAt(*section, ScratchHour(call)) != 1) {
            refused = "a section that is not running";
            refusedText = "This round is not running.";
            return false;
        }
        // Must be read before the day key is written below: once today's date is stored,
        // yesterday's counts would pass for today's.
        json left = ScratchLeft(call);
        const int leftCount = ScratchLeftOf(left, *section, *type, count);
        if (leftCount <= 0) {
            refused = "no card of that kind left";
            refusedText = "No cards of this kind are left in this round.";
            return false;
        }
        // The count before this draw selects the prize, so the device's first card uses 0.
        const int64_t draws = ScratchStored(call, kScratchDrawsKey);
        const ScratchPrizeConfig* drawn = ScratchDraw(call, draws);
        if (!drawn) {
            refused = "no prizes";
            return false;
        }
        // The whole map is stored again, so on a new day it replaces yesterday's slots. A first
        // card from a slot of 3 stores 2.
        left[ScratchSlot(*scratchId, *type)] = leftCount - 1;
        // This object is also the stored form of a pending prize; the claim reads scratchId, cate
        // and count from it by these names.
        prize = {{"scratchId", *scratchId}, {"type", *type}, {"cate", drawn->cate}, {"count", drawn->count}};
        // Read before the new date is stored, like the cards left. With 5 cards yesterday it gives
        // 0 and 1 is stored; read after the date it would give 5 and store 6.
        const int64_t daily = ScratchDaily(call);
        // The chain stops at the first failed write, and returning false then rolls back the ones
        // before it, so no card is spent without its prize being kept.
        bool ok = call.store.SetValue(playerId, kScratchDayKey, ScratchToday(call)) &&
                  call.store.SetValue(playerId, kScratchLeftKey, left.dump()) &&
                  call.store.SetValue(playerId, kScratchDailyKey, std::to_string(daily + 1)) &&
                  call.store.SetValue(playerId, kScratchDrawsKey, std::to_string(draws + 1));
        if (!ok) return false;
        if (drawn->cate == kScratchCateAmount) {
            // Cash is paid with the card; the "msgId" rises so the client takes the new cash.
            prize["paid"] = drawn->count;
            // Runs as a nested savepoint: if storing the cash fails, the outer rollback also takes
            // back the raised msgId.
            after = call.store.ChangeScore(playerId, 0);
            return after.has_value() &&
                   call.store.SetValue(playerId, kScratchCashKey,
                                       std::to_string(ScratchStored(call, kScratchCashKey) + drawn->count));
        }
        // Cash returned above without a pending entry, so the next request draws a new card.
        // Points and items wait here for their claim.
        return call.store.SetValue(playerId, kScratchPendingKey, prize.dump());
    });
    // Tested first, because a refusal leaves "stored" false as well and would otherwise be
    // answered as a storage error.
    if (refused) {
        engine::Log::Warning("reward-server: player " + std::to_string(playerId) + " scratch card refused: " + *refused);
        return Failure(-5, refusedText);
    }
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the card could not be stored"}}};
    // Built after the commit, so the counts already include the card just spent.
    json reply = ScratchState(call);
    reply["cate"] = prize.value("cate", 0);
    reply["count"] = prize.value("count", int64_t{0});
    reply["isRepeat"] = repeat;
    // Set only when cash was paid by this request. The other prizes change no balance until they
    // are claimed, so their reply carries neither amount nor msgId. A paid count of 50 is sent as
    // 0.5.
    if (after) {
        reply["amount"] = ScratchCashUnits(call);
        reply["msgId"] = after->msgId;
        reply["changeAmountList"] = json::array({static_cast<double>(prize.value("paid", int64_t{0})) / 100.0});
    }
    return Success(std::move(reply));
}

Reply ClaimScratchPrize(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    const std::optional<int> scratchId = ScratchInt(call.body, "scratchId");
    auto isDouble = call.body.find("isDouble");
    // A missing isDouble is refused and not taken as false, and the numbers 0 and 1 are not
    // accepted for it.
    if (!scratchId || isDouble == call.body.end() || !isDouble->is_boolean())
        return BadRequest("scratchId must be a whole number and isDouble a boolean");
    const int64_t playerId = call.player->playerId;
    int64_t paidPoints = 0, paidCash = 0;
    const bool stored = call.store.Transaction([&] {
        json pending = ScratchStoredJson(call, kScratchPendingKey);
        // Nothing pending for that section: already claimed; the current state, nothing paid.
        if (!pending.is_object() || pending.value("scratchId", -1) != *scratchId) return true;
        const int cate = pending.value("cate", 0);
        // A prize of 500 points pays 1000 when isDouble is true.
        const int64_t amount = pending.value("count", int64_t{0}) * (isDouble->get<bool>() ? 2 : 1);
        if (cate == 0 && amount > 0) {
            // The payment and the removal of the pending prize share the transaction: if either
            // fails, both are undone and the claim can be repeated without paying twice.
            if (!call.store.ChangeScore(playerId, amount)) return false;
            paidPoints = amount;
        } else if (cate == kScratchCateAmount && amount > 0) {
            if (!call.store.ChangeScore(playerId, 0) ||
                !call.store.SetValue(playerId, kScratchCashKey,
                                     std::to_string(ScratchStored(call, kScratchCashKey) + amount)))
                return false;
            paidCash = amount;
        }
        return call.store.DeleteValue(playerId, kScratchPendingKey);
    });
    if (!stored) return Reply{500, {{"result", "error"}, {"retMsg", "the claim could not be stored"}}};
    // Read again after the commit, so that score and msgId include the payment.
    std::optional<Player> now = call.store.FindById(playerId);
    if (!now) return Failure(-4, "Please log in again.");
    return Success({{"score", now->score},
                    {"msgId", now->msgId},
                    {"changeScoreList", paidPoints > 0 ? json::array({paidPoints}) : json::array()},
                    {"amount", ScratchCashUnits(call)},
                    {"changeAmountList", paidCash > 0 ? json::array({static_cast<double>(paidCash) / 100.0})
                                                      : json::array()}});
}

Reply RedeemScratch(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    const std::optional<int> type = ScratchInt(call.body, "type");
    if (!type) return BadRequest("type must be a whole number");
    // Guards the array index below, so a new amount in kScratchRedeemAmounts needs this limit
    // raised too.
    if (*type < 1 || *type > 3) return Failure(-5, "Unknown withdrawal amount.");
    // Type 2 selects 5 money units, which is 500 in the hundredths that the cash is stored in.
    const int64_t cents = int64_t{kScratchRedeemAmounts[*type - 1]} * 100;
    const int64_t playerId = call.player->playerId;
    bool enough = true;
    std::optional<Player> after;
    const bool stored = call.store.Transaction([&] {
        // Read inside the transaction, so two withdrawals cannot both spend the same cash. Having
        // exactly the amount is enough and leaves 0.
        const int64_t cash = ScratchStored(call, kScratchCashKey);
        if (cash < cents) {
            enough = false;
            return false;
        }
        json records = ScratchStoredJson(call, kScratchRecordsKey);
        // Missing or unreadable records start a new list. New entries go to the front, so the
        // stored order is newest first and ScratchRecords needs no sorting.
        if (!records.is_array()) records = json::array();
        const json record = {{"payTime", ServerTimeText(call.now)},
                             {"amount", kScratchRedeemAmounts[*type - 1]},
                             {"resultCode", "SUCCESS"}};
        records.insert(records.begin(), record);
        // Points stay as they are; only msgId rises, by which the client orders balance updates.
        after = call.store.ChangeScore(playerId, 0);
        return after.has_value() && call.store.SetValue(playerId, kScratchCashKey, std::to_string(cash - cents)) &&
               call.store.SetValue(playerId, kScratchRecordsKey, records.dump());
    });
    if (!enough) return Failure(-5, "Not enough scratch cash.");
    if (!stored || !after) return Reply{500, {{"result", "error"}, {"retMsg", "the withdrawal could not be stored"}}};
    return Success({{"amount", ScratchCashUnits(call)}, {"msgId", after->msgId}, {"changeAmountList", json::array()}});
}

Reply ScratchRecords(EndpointCall& call) {
    if (!call.player) return Failure(-4, "Please log in again.");
    json records = ScratchStoredJson(call, kScratchRecordsKey);
    return Success({{"recordList", records.is_array() ? records : json::array()}});
}

// Both bounds are inclusive. "out" is written even when the number is out of range, so it may be
// used only after a true result.
bool ScratchWhole(const json& item, const char* key, int64_t low, int64_t high, int64_t& out) {
    auto it = item.find(key);
    if (it == item.end() || !it->is_number_integer()) return false;
    out = it->get<int64_t>();
    return out >= low && out <= high;
}

}  // namespace

// Six sections of four hours, with ids 1 to 6 beginning at 0, 4, 8, 12, 16 and 20, cover the whole
// day without overlap. Each has 3 cards of kind 1, 2 of kind 2 and 1 of kind 3, which makes 36
// cards a day.
std::vector<ScratchSectionConfig> DefaultScratchSections() {
    std::vector<ScratchSectionConfig> out;
    for (int i = 0; i < 6; ++i) out.push_back({i + 1, i * 4, 4, {{1, 3}, {2, 2}, {3, 1}}});
    return out;
}

// Each entry is cate, count, weight. The weights add up to 100, so each reads as a percentage: 500
// points come up with weight 30, and half a money unit of scratch cash with weight 10.
std::vector<ScratchPrizeConfig> DefaultScratchPrizes() {
    // Points, scratch cash in hundredths, coins (100) and the four boosters (101..104).
    return {{0, 500, 30}, {0, 2000, 15}, {0, 12000, 2}, {kScratchCateAmount, 50, 10}, {100, 50, 20},
            {101, 1, 6},  {102, 1, 6},   {103, 1, 5},   {104, 2, 6}};
}

// A setting that is absent or null leaves the value already in "out". Each list is built aside and
// moved in only when all its entries are valid, but after a false return "out" may already hold
// the settings read before the bad one.
bool ReadScratchSettings(const json& settings, ScratchSettings& out, std::string& error) {
    if (const json* v = LookupSetting(settings, "rewardServer.scratchSeed"); v && !v->is_null()) {
        if (!v->is_number_integer()) {
            error = "setting \"rewardServer.scratchSeed\" must be a whole number";
            return false;
        }
        out.seed = v->get<int64_t>();
    }
    if (const json* v = LookupSetting(settings, "rewardServer.scratchSections"); v && !v->is_null()) {
        const char* bad = "setting \"rewardServer.scratchSections\" must be a list of {\"scratchId\" (above 0, unique), "
                          "\"beginHour\" (0 to 23), \"intervalHour\" (1 to 24), \"cardCountList\": list of {\"type\" "
                          "(1 to 3), \"count\" (0 or more)}}";
        if (!v->is_array()) {
            error = bad;
            return false;
        }
        std::vector<ScratchSectionConfig> sections;
        for (const json& item : *v) {
            int64_t id = 0, begin = 0, interval = 0;
            // The order matters: the type is tested before any key is looked up, and contains
            // comes before the [] access, which on a const object requires the key to exist.
            if (!item.is_object() || !ScratchWhole(item, "scratchId", 1, INT32_MAX, id) ||
                !ScratchWhole(item, "beginHour", 0, 23, begin) || !ScratchWhole(item, "intervalHour", 1, 24, interval) ||
                !item.contains("cardCountList") || !item["cardCountList"].is_array()) {
                error = bad;
                return false;
            }
            ScratchSectionConfig section{static_cast<int>(id), static_cast<int>(begin), static_cast<int>(interval), {}};
            for (const json& card : item["cardCountList"]) {
                int64_t type = 0, count = 0;
                if (!card.is_object() || !ScratchWhole(card, "type", 1, 3, type) ||
                    !ScratchWhole(card, "count", 0, INT32_MAX, count)) {
                    error = bad;
                    return false;
                }
                section.cards.emplace_back(static_cast<int>(type), static_cast<int>(count));
            }
            // Ids must be unique because the cards left are stored under the id; two sections
            // sharing one would draw from the same counts.
            for (const ScratchSectionConfig& seen : sections)
                if (seen.scratchId == section.scratchId) {
                    error = bad;
                    return false;
                }
            sections.push_back(std::move(section));
        }
        out.sections = std::move(sections);
    }
    if (const json* v = LookupSetting(settings, "rewardServer.scratchPrizes"); v && !v->is_null()) {
        const char* bad = "setting \"rewardServer.scratchPrizes\" must be a list of {\"cate\", \"count\" (above 0), "
                          "\"weight\" (above 0)} of whole numbers";
        if (!v->is_array()) {
            error = bad;
            return false;
        }
        std::vector<ScratchPrizeConfig> prizes;
        // A weight of at least 1 per entry gives any non-empty list a positive total, which
        // ScratchDraw needs in order to pick a prize.
        for (const json& item : *v) {
            int64_t cate = 0, count = 0, weight = 0;
            if (!item.is_object() || !ScratchWhole(item, "cate", 0, INT32_MAX, cate) ||
                !ScratchWhole(item, "count", 1, INT32_MAX, count) || !ScratchWhole(item, "weight", 1, INT32_MAX, weight)) {
                error = bad;
                return false;
            }
            prizes.push_back({static_cast<int>(cate), count, static_cast<int>(weight)});
        }
        out.prizes = std::move(prizes);
    }
    return true;
}

void RegisterScratchEndpoints(EndpointTable& table) {
    table.Add("getscratchdata.php", {.session = true}, ScratchData);
    table.Add("scratchcard.php", {.session = true}, ScratchCard);
    table.Add("claimscratchprize.php", {.session = true}, ClaimScratchPrize);
    table.Add("redeemscratch.php", {.session = true}, RedeemScratch);
    table.Add("getredeemscratchrecord.php", {.session = true}, ScratchRecords);
}

}  // namespace rewardserver
