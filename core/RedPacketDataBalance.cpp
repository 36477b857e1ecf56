// The reward-server client's copy of the red-packet balance and the withdrawal options.
#include <charconv>

#include "core/Format.h"
#include "core/RedPacketData.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

constexpr const char* kRedScoreKey = "RedScore";
constexpr int kMilestoneStep = 10000;
constexpr int kLastMilestone = 100000;

}  // namespace

void RedPacketData::ScoreEvent() {
    const int reported = engine::PlayerPrefs::GetInt(kRedScoreKey, 0);
    if (reported >= kLastMilestone && score >= kLastMilestone + 1) return;
    int last = reported;
    for (int k = reported / kMilestoneStep + 1; k <= kLastMilestone / kMilestoneStep; ++k) {
        const int m = k * kMilestoneStep;
        if (m > score) break;
        if (m > last) {
            if (hooks.trackEvent) hooks.trackEvent(Format("score_{0}", m), "1");
            last = m;
        }
    }
    engine::PlayerPrefs::SetInt(kRedScoreKey, last);
}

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

int RedPacketData::UpdateScore(int newAp, int index, const engine::Json& list, bool /*isflag*/) {
    if (ScoreSessionIndex < index) {
        score = newAp;
        ScoreSessionIndex = index;
        ScoreEvent();
    }
    if (!list.is_array()) return -1;
    for (const engine::Json& value : list) {
        std::optional<std::string> text = ReplyMap::TextForm(value);
        if (!text) continue;
        int gained = 0;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), gained);
        if (ec == std::errc() && end == text->data() + text->size() && gained > 0) return gained;
    }
    return -1;
}
