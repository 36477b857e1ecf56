#include "redpacket/CommutilMethod.h"

#include "core/RedPacketData.h"

bool CommutilMethod::GetRedPacketEntry() {
    RedPacketData* data = RedPacketData::Instance.Get();
    return data && data->GetRedPacketEntry();
}
