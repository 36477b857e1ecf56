// The people challenge's store reaches its views: the main view and the withdrawal view are
// redrawn by the replies that change them, and the check-in tip pops over the views.
#include "activities/ChallengeMgr.h"
#include "app/GameHooks.h"
#include "redpacket/MoneyPopTip.h"
#include "ui/ViewContoller.h"

void InstallChallengeHooks() {
    ChallengeHooks& h = ChallengeMgr::hooks;
    h.refreshMainView = [] { ViewContoller::RefreshView(ENUM_VIEWS::PeopleChallengeMainView); };
    h.refreshWithdrawalView = [] { ViewContoller::RefreshView(ENUM_VIEWS::PeopleChallengeWithdrwalView); };
    h.showTip = [](const std::string& text) { MoneyPopTip::ShowAddMoney(text); };
}
