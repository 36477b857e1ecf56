/*
 * Keeps two constant tables, each built once on the first call and then handed out by reference.
 * The lookups treat an unknown id differently: cash-out amounts throw, exchange steps fall back to
 * the nearest end.
 */
#include "redpacket/RedPacketConfig.h"

#include <algorithm>

namespace {

const std::map<int, ModelRedPacketItem>& RPItemInfoData() {
    static const std::map<int, ModelRedPacketItem> data = {
        {1, ModelRedPacketItem(1, 100, 1000000, 0, 0)},
        {2, ModelRedPacketItem(2, 200, 2000000, 0, 0)},
        {3, ModelRedPacketItem(3, 300, 3000000, 0, 0)},
    };
    return data;
}

const std::map<int, ModelAPItem>& APItemInfoData() {
    static const std::map<int, ModelAPItem> data = [] {
        // Ids come from position, starting at 1, so {10, 5} is step 5. Inserting a pair shifts
        // every later id.
        const double steps[][2] = {{0, 1}, {1, 4},  {10, 4}, {100, 4}, {10, 5}, {1, 6},
                                   {10, 6}, {1, 7}, {20, 7}, {1, 8},  {20, 8}};
        std::map<int, ModelAPItem> out;
        int id = 1;
        for (const auto& s : steps) {
            out.emplace(id, ModelAPItem(id, s[0], static_cast<int>(s[1])));
            ++id;
        }
        return out;
    }();
    return data;
}

}  // namespace

const std::map<int, ModelRedPacketItem>& RedPacketConfig::GetRPItemData() {
    return RPItemInfoData();
}

const ModelRedPacketItem& RedPacketConfig::GetRPItemDataXmlDataById(int id) {
    // at() throws std::out_of_range for an id other than 1, 2 or 3.
    return RPItemInfoData().at(id);
}

const ModelAPItem& RedPacketConfig::GetItemDataXmlDataById(int id) {
    // Below 1 no step exists; the first stands in rather than a read outside the table.
    const int count = GetItemDataXmlDataCount();
    // With eleven steps, 15 gives step 11 and 0 gives step 1.
    return APItemInfoData().at(std::clamp(id, 1, count));
}

int RedPacketConfig::GetItemDataXmlDataCount() {
    return static_cast<int>(APItemInfoData().size());
}
