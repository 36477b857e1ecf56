/*
 * Converts the server's commission list into rows of finished text, held in static storage that
 * all callers share. Each refill clears the old rows first, so data that is not an array leaves
 * the list empty.
 */
#include "redpacket/ShareData.h"

#include "core/LocalizeUtil.h"
#include "core/ReplyMap.h"

std::string ShareData::DateText(const std::string& addDate) {
    // "2024-05-06" becomes "24-05-06"; a text of two characters or fewer becomes empty.
    const std::string shortened = addDate.size() > 2 ? addDate.substr(2) : std::string();
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dash = shortened.find('-'); dash != std::string::npos; dash = shortened.find('-', start)) {
        parts.push_back(shortened.substr(start, dash - start));
        start = dash + 1;
    }
    parts.push_back(shortened.substr(start));
    // "24-05-06" splits into 24, 05 and 06 for the format; "24-05" has only two parts and is
    // returned unchanged.
    if (parts.size() == 3) return LocalizeUtil::GetText("date_format", parts);
    return shortened;
}

void ShareData::SetShareData(const engine::Json& data) {
    _ShareData.clear();
    if (!data.is_array()) return;
    for (const engine::Json& entry : data) {
        if (!entry.is_object()) continue;
        const ReplyMap row(entry);
        ShareModule module;
        module.addDate = DateText(row.Has("addDate") ? row.Text("addDate") : std::string());
        if (entry.contains("nickname") && !entry["nickname"].is_null()) module.nickName = row.Text("nickname");
        // Only type 1 gets the first text; a missing type falls to the second.
        module.mType = LocalizeUtil::GetText(row.Has("type") && row.Int("type") == 1 ? "commission_son" : "commission_grandson");
        module.reward = row.Has("sumPrize") ? row.Text("sumPrize") : std::string();
        _ShareData.push_back(std::move(module));
    }
}

void ShareData::Reset() {
    _ShareData.clear();
    bingInvitePrize = 0;
}
