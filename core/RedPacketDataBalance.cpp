// The reward-server client's copy of the red-packet balance and the withdrawal options, and
// the host's answers the reward layer asks for.
#include <charconv>

#include "core/Format.h"
#include "core/NGlobalKeyValue.h"
#include "core/RedPacketData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// The value under this key is the highest milestone already reported, not the balance, so a
// restart of the game does not report it again.
constexpr const char* kRedScoreKey = "RedScore";
constexpr int kMilestoneStep = 10000;
constexpr int kLastMilestone = 100000;

}  // namespace

// Reports each milestone between the stored one and the balance, in rising order. With 10000
// stored and a balance of 35000, it sends score_20000 and score_30000, stops at 40000 and stores
// 30000. A balance that falls later leaves the stored mark alone, so regaining it reports nothing
// twice.
void RedPacketData::ScoreEvent() {
    const int reported = engine::PlayerPrefs::GetInt(kRedScoreKey, 0);
    if (reported >= kLastMilestone && score >= kLastMilestone + 1) return;
    int last = reported;
    for (int k = reported / kMilestoneStep + 1; k <= kLastMilestone / kMilestoneStep; ++k) {
        const int m = k * kMilestoneStep;
        if (m > score) break;
        if (m > last) {
            TrackEvent(Format("score_{0}", m), "1");
            last = m;
        }
    }
    engine::PlayerPrefs::SetInt(kRedScoreKey, last);
}

// Replaces the options as a whole: anything but an array leaves them empty, and of two entries
// with the same ID the later one stays. The hook runs last, so a listener sees the finished map.
void RedPacketData::SetRedpacketData(const engine::Json& list) {
    redpacketData.clear();
    if (list.is_array()) {
        for (const engine::Json& entry : list) {
            ReplyMap e(entry);
            ModelRedPacketItem item(e.Int("type"), e.Double("amount"), e.Int("score"), e.Int("count"),
                                    e.Int("adcount"));
            redpacketData[item.ID] = item;
        }
    }
    if (hooks.redpacketDataChanged) hooks.redpacketDataChanged();
}

namespace {

// The first entry of a "changeScoreList" whose whole text is an integer of 1 or more; -1.
int FirstGain(const engine::Json& list) {
    if (!list.is_array()) return -1;
    for (const engine::Json& value : list) {
        std::optional<std::string> text = ReplyMap::TextForm(value);
        if (!text) continue;
        int gained = 0;
        // The end check refuses text with a tail such as "12abc", and an overflowing number comes
        // back with an error code; both move on to the next entry.
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), gained);
        if (ec == std::errc() && end == text->data() + text->size() && gained > 0) return gained;
    }
    return -1;
}

}  // namespace

// The gain is read from the list even when the balance is refused as old, so the return value does
// not tell whether the score changed.
int RedPacketData::UpdateScore(int newAp, int index, const engine::Json& list, bool isflag) {
    if (ScoreSessionIndex < index) {
        score = newAp;
        ScoreSessionIndex = index;
        ScoreEvent();
    }
    const int gained = FirstGain(list);
    if (gained < 0) return -1;
    if (isflag && GetRedPacketEntry() && hooks.showAddMoney) hooks.showAddMoney(gained);
    return gained;
}

// Unlike UpdateScore, this accepts an equal id: with 7 held, a balance numbered 7 replaces the
// score here but not there, while 6 is refused by both.
bool RedPacketData::TakeBalance(int newScore, int msgId) {
    if (msgId < ScoreSessionIndex) return false;
    score = newScore;
    ScoreSessionIndex = msgId;
    ScoreEvent();
    return true;
}

// ---- the account ----

const ModelRedPacketItem* RedPacketData::GetRedPacketData(int type) const {
    // The pointer leads into the map, so it must not be kept across SetRedpacketData or Init,
    // which clear it.
    auto it = redpacketData.find(type);
    return it == redpacketData.end() ? nullptr : &it->second;
}

bool RedPacketData::CheckAPIsEnough(int type) const {
    const ModelRedPacketItem* item = GetRedPacketData(type);
    return item && score >= item->AP;
}

// ---- the host's hooks ----

int RedPacketData::GetPlayerCoins() {
    return hooks.getPlayerCoins ? hooks.getPlayerCoins() : 0;
}

void RedPacketData::TrackEvent(const std::string& eventName, const std::string& eventValues) {
    if (hooks.trackEvent) hooks.trackEvent(eventName, eventValues);
}

void RedPacketData::ShowRewardedAd(std::function<void()> rewardFinishCall, const std::string& key) {
    OnCompletedRewardVideo = std::move(rewardFinishCall);
    eventKey = key;
    // A copy: the call may ask for the next video, which replaces the stored one.
    if (std::function<void()> call = OnCompletedRewardVideo) call();
}

const std::vector<std::map<std::string, std::string>>& RedPacketData::UnitInfoList() {
    // Read once, on the first call; an empty result is kept too, so the log line below appears
    // once.
    static const std::vector<NGlobalKeyValue::Entry> list = [] {
        // Asked first, so that a list the data do not ship is one line and not a resource error.
        std::vector<NGlobalKeyValue::Entry> read;
        if (engine::Resources::Exists("Config/UnitInfoList")) read = NGlobalKeyValue::GetXmlData("UnitInfoList");
        if (read.empty()) engine::Log::Info("RedPacketData: the list Config/UnitInfoList is missing or empty");
        return read;
    }();
    return list;
}

void RedPacketData::ExchangeUpdateCoin(int charge) {
    if (hooks.exchangeUpdateCoin) hooks.exchangeUpdateCoin(charge);
}

void RedPacketData::PlaySoundEffect(const std::string& effectClip) {
    if (hooks.playSoundEffect) hooks.playSoundEffect(effectClip);
}
