#pragma once
// The commission records of the Chinese mode's invites (one row per earning invitee, in the
// server's order) and the prize for entering an inviter's code.
#include <string>
#include <vector>

#include "engine/platform/Json.h"

// One commission row, every text ready to show.
struct ShareModule {
    std::string addDate;
    std::string nickName;
    std::string mType;
    std::string reward;
    int sonPrize = 0;
    int grandsonPrize = 0;
};

class ShareData {
public:
    static inline std::vector<ShareModule> _ShareData;
    static inline int bingInvitePrize = 0;
    static constexpr int ShareLevelTaskId = 50010;

    // Refills the rows from the server's "recordList".
    static void SetShareData(const engine::Json& data);
    static const std::vector<ShareModule>& GetShareData() { return _ShareData; }
    static int GetBingInvitePrize() { return bingInvitePrize; }
    static void SetBingInvitePrize(int prize) { bingInvitePrize = prize; }
    // "addDate" as a row shows it: without its century, a year-month-day in "date_format".
    static std::string DateText(const std::string& addDate);
    static void Reset();
};
