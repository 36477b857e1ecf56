// Gallery entries of the people challenge: the main view on a store of three tabs (the
// player signed up, checked in, paid, or a tab without tomorrow's round), the rules in both
// forms and the challenge cash. No reward client: opening sends nothing.
#include <string>

#include "activities/ChallengeMgr.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ui/Gallery.h"
#include "gallery/ViewGallery.h"
#include "screens/views/PeopleChallengeRuleView.h"
#include "ui/ViewContoller.h"

namespace {

// The sample decides two things in ChallengeSampleStore: whether tab 1 gets a round for tomorrow,
// and which of tab 1's rounds are changed afterwards. Tabs 2 and 3 are the same in all four
// samples.
enum class ChallengeSample { Signed, CheckedIn, Prize, NoTomorrow };

// Builds one round from its tab, status and day. The id joins status and tab, so the nine rounds
// of a store differ: status 3 on tab 2 gives 20450000 + 3000 + 2 = 20453002. `day` must be a bare
// date, because the times of day are appended to it.
ActivityItem ChallengeRound(int tab, int status, const char* day, int signUps, int checkIns, int target) {
    ActivityItem item;
    item.activityId = 20450000 + status * 1000 + tab;
    item.beginTime = std::string(day) + " 00:00:00";
    item.endTime = std::string(day) + " 23:59:59";
    item.activityStatus = status;
    item.completedSignUpCount = signUps;
    item.completedCheckInCount = checkIns;
    // The ratio grows with the tab: 10, 12 and 14 for tabs 1 to 3.
    item.prizeRatio = 8 + tab * 2;
    item.signUpCount = tab;
    item.checkInCount = tab;
    item.targetCount = target;
    item.targetId = 2002;
    return item;
}

void ChallengeSampleStore(ChallengeSample sample) {
    // The store is static and outlives a single entry. The fixed indices below count from an empty
    // list, so rounds left by an earlier sample would shift them onto the wrong items.
    ChallengeMgr::Clear();
    ChallengeMgr::challengeEnabled = true;
    const int targets[] = {30, 50, 100};
    for (int tab = 1; tab <= 3; ++tab) {
        const int target = targets[tab - 1];
        // Each tab adds its rounds in the order tomorrow, today, yesterday, which the indices
        // after the loop rely on. NoTomorrow leaves out tab 1's first push, so the list has eight
        // items instead of nine and tab 1's today moves to index 0.
        if (!(sample == ChallengeSample::NoTomorrow && tab == 1))
            ChallengeMgr::activityItemList.push_back(ChallengeRound(tab, 0, "2026-12-29", 318 * tab, 0, target));
        // The counts use integer division, so they shrink with the tab: 1250, 625 and 416
        // sign-ups, and 96, 48 and 32 check-ins.
        ChallengeMgr::activityItemList.push_back(ChallengeRound(tab, 1, "2026-12-28", 1250 / tab, 96 / tab, target));
        ChallengeMgr::activityItemList.push_back(ChallengeRound(tab, 3, "2026-12-27", 1180 / tab, 140 / tab, target));
    }
    // These references are taken after the last push_back, since growing the list could invalidate
    // them. In NoTomorrow this one names the same item as `today`, so a change made through it
    // there would hit today's round.
    ActivityItem& tomorrow = ChallengeMgr::activityItemList[0];
    ActivityItem& today = ChallengeMgr::activityItemList[sample == ChallengeSample::NoTomorrow ? 0 : 1];
    ActivityItem& yesterday = ChallengeMgr::activityItemList[sample == ChallengeSample::NoTomorrow ? 1 : 2];
    switch (sample) {
        // The goal numbers in these cases belong to tab 1, whose target is 30: 18 leaves today's
        // goal unreached, while the 30 in the next two cases meets it exactly.
        case ChallengeSample::Signed:
            tomorrow.SetStatus(1);
            tomorrow.finishSignUpCount = 1;
            today.SetStatus(1);
            today.targetFinishCount = 18;
            break;
        case ChallengeSample::CheckedIn:
            today.SetStatus(3);
            today.targetFinishCount = 30;
            today.finishCheckInCount = 1;
            break;
        case ChallengeSample::Prize:
            today.SetStatus(2);
            today.targetFinishCount = 30;
            yesterday.SetStatus(4);
            yesterday.prize = 67;
            break;
        // The rounds stay as the loop built them; the missing item is the whole sample.
        case ChallengeSample::NoTomorrow:
            break;
    }
}

// The store is filled before the view is created, so the view finds the sample when it starts.
// Without a view layer nothing opens, but the store has still been replaced.
void ShowChallengeMain(ChallengeSample sample) {
    ChallengeSampleStore(sample);
    if (ViewContoller* layer = viewgallery::EnsureViewLayer()) layer->CreateView(ENUM_VIEWS::PeopleChallengeMainView);
}

}  // namespace

VEX_GALLERY_ENTRY(ShowChallengeSigned, "view:52:signed", "the people challenge: signed up for tomorrow, today's goal at 18 of 30") {
    ShowChallengeMain(ChallengeSample::Signed);
}

VEX_GALLERY_ENTRY(ShowChallengeCheckedIn, "view:52:checkedin", "the people challenge: today's goal reached and checked in") {
    ShowChallengeMain(ChallengeSample::CheckedIn);
}

VEX_GALLERY_ENTRY(ShowChallengePrize, "view:52:prize", "the people challenge: yesterday's prize paid, today's goal reached") {
    ShowChallengeMain(ChallengeSample::Prize);
}

VEX_GALLERY_ENTRY(ShowChallengeNoTomorrow, "view:52:notomorrow", "the people challenge: a tab without tomorrow's round") {
    ShowChallengeMain(ChallengeSample::NoTomorrow);
}

VEX_GALLERY_ENTRY(ShowChallengeRules, "view:53", "the people challenge's rules") {
    if (ViewContoller* layer = viewgallery::EnsureViewLayer()) layer->CreateView(ENUM_VIEWS::PeopleChallengeRuleView);
}

// The Chinese channel's form: this build always runs the English channel, so its template is
// opened directly, as the layer would open it there.
VEX_GALLERY_ENTRY(ShowChallengeRulesCn, "view:53:chinese", "the people challenge's rules in the Chinese channel") {
    ViewContoller* layer = viewgallery::EnsureViewLayer();
    auto tmpl = engine::Resources::LoadTemplate("Prefabs/PeopleChallengeRuleViewCn");
    // The layer, the template and the layer's centre container are all needed; if one is missing
    // the entry ends without creating an object.
    if (!layer || !tmpl || !layer->centerContainer) return;
    engine::GameObject* go = engine::Instantiate(*tmpl, layer->centerContainer.Get(), false);
    // InitView is called by hand because CreateView is bypassed here. It gets the same view id as
    // the other form, so only the template differs between the two rule entries.
    if (auto* view = go ? go->GetComponent<PeopleChallengeRuleView>() : nullptr) view->InitView(ENUM_VIEWS::PeopleChallengeRuleView);
}

// This entry sets only the amount and the options and does not go through ChallengeSampleStore, so
// the rounds and the enabled flag stay as they were. Assigning the whole list keeps it at three
// options however often the entry is opened.
VEX_GALLERY_ENTRY(ShowChallengeCash, "view:54", "the challenge cash: the amount held and three cash-out options") {
    ChallengeMgr::amount = 12.35f;
    ChallengeMgr::modelAPItems = {ModelRedPacketItem(1, 0.3, 0, 1, 0), ModelRedPacketItem(2, 1.0, 0, 3, 0),
                                  ModelRedPacketItem(3, 5.0, 0, 10, 0)};
    if (ViewContoller* layer = viewgallery::EnsureViewLayer()) layer->CreateView(ENUM_VIEWS::PeopleChallengeWithdrwalView);
}
