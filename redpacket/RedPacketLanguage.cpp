/*
 * Writes point amounts as money text, in full or in a short form for large numbers.
 */
#include "redpacket/RedPacketLanguage.h"

#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"

std::string RedPacketLanguage::GetMoneyText(int points) {
    return Format("{0}", RedPacketData::GetRMB(points));
}

std::string RedPacketLanguage::GetMoneToTenThousand(int money) {
    if (money <= 9999) return Format("{0}", money);
    // 12345 gives "1.23" and 10000 gives "1", each before the unit.
    return Format("{0:#.##}{1}", static_cast<double>(money) / PointsPerUnit, LocalizeUtil::GetText("wheel_quize_16"));
}
