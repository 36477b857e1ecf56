/*
 * Draws the challenge cash and its ticket rows straight from the static data of ChallengeMgr.
 * InitView sets the title and then calls the same RefreshView that later redraws use. The view
 * keeps no copy of the amount or the tickets.
 */
#include "screens/views/PeopleChallengeWithdrwalView.h"

#include "activities/ChallengeMgr.h"
#include "core/Format.h"
#include "core/LocalizeUtil.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(PeopleChallengeWithdrwalView);

namespace {

void ChallengeCashText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

}  // namespace

void PeopleChallengeWithdrwalView::InitView(ENUM_VIEWS id) {
    InitTitle(id);
    RefreshView();
}

void PeopleChallengeWithdrwalView::RefreshView() {
    ChallengeCashText(TextAmount, LocalizeUtil::GetText("challenge_cash_held", Format("{0:F2}", ChallengeMgr::GetAmount())));
    const auto& tickets = ChallengeMgr::modelAPItems;
    // Rows set the loop's length: with 3 rows and 1 ticket, row 0 is filled and rows 1 and 2 are
    // hidden.
    for (size_t i = 0; i < ticketRows.size(); ++i) {
        const bool shown = i < tickets.size();
        if (engine::GameObject* row = ticketRows[i].Get()) row->SetActive(shown);
        if (!shown) continue;
        // The label lists are bounds-checked apart from the rows, since either may be shorter.
        if (i < ticketAmounts.size())
            ChallengeCashText(ticketAmounts[i], LocalizeUtil::GetText("will_gain_money", Format("{0:F2}", tickets[i].RMB)));
        if (i < ticketCounts.size())
            ChallengeCashText(ticketCounts[i], LocalizeUtil::GetText("challenge_ticket_left", std::to_string(tickets[i].Count)));
    }
    if (engine::Text* empty = TextEmpty.Get()) {
        empty->gameObject()->SetActive(tickets.empty());
        empty->SetText(LocalizeUtil::GetText("challenge_no_ticket"));
    }
}
