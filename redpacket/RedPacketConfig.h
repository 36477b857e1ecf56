#pragma once
// The shipped withdrawal amounts and exchange steps of the red-packet screens: fixed tables,
// built on first use.
#include <map>

#include "core/model/ModelRedPacketItem.h"
#include "redpacket/ModelAPItem.h"

class RedPacketConfig {
public:
    // The server's option that, while a device holds it, makes option 2 carry lottery tickets.
    static constexpr int TicketOption = 20;
    // The three cash-out amounts by option id, in the order 1, 2, 3.
    static const std::map<int, ModelRedPacketItem>& GetRPItemData();
    // The amount of that option id; the id must be one of the table's.
    static const ModelRedPacketItem& GetRPItemDataXmlDataById(int id);
    // The exchange step of that id; the last step for a larger id, the first for one below 1.
    static const ModelAPItem& GetItemDataXmlDataById(int id);
    static int GetItemDataXmlDataCount();
};
