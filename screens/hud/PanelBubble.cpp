/*
 * Runs the bonus bubbles from release to reward. InitWork asks state for a step, StartDrop turns
 * it into the DropBubble coroutine, and that hands over to SetBubbleJump, which keeps the shown
 * bubbles bouncing. A tap opens a reward view, and the view's callback reports the reward and
 * calls ContinerDropNewBall, so the next drop is asked for after the reward and not at the tap.
 * The bubble objects and the flags in state have to change together, because state decides the
 * drops while IsShown looks at the objects.
 */
#include "screens/hud/PanelBubble.h"

#include <algorithm>
#include <functional>
#include <string>

#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "redpacket/MoneyPopTip.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(PanelBubble);

namespace {

using Step = bonusdrops::BubbleDropState::Step;

constexpr float kBubbleGapSeconds = 0.1f;
// On a re-drop this wait comes before the kJumpRestSeconds wait in SetBubbleJump, so bouncing
// starts 4 s after the last bubble is placed; after a first drop it starts after 2 s.
constexpr float kRedropSettleSeconds = 2.0f;
constexpr float kJumpRestSeconds = 2.0f;

// Gives null for a missing bubble as well as for one without a body, so callers need a single
// test.
engine::Rigidbody2D* BubbleBody(engine::GameObject* bubble) {
    return bubble ? bubble->GetComponent<engine::Rigidbody2D>() : nullptr;
}

}  // namespace

// The upper bound is exclusive: n = 5 draws 0 to 4. SetBubbleJump relies on the same rule when it
// indexes its list with a draw.
int PanelBubble::DrawBelow(int n) { return engine::Random::Range(0, n); }

// Accepts any index. Out of range and a bubble whose object is gone both count as not shown, so
// callers may pass an index before checking it.
bool PanelBubble::IsShown(int index) const {
    if (index < 0 || index >= static_cast<int>(bubbleList.size())) return false;
    const engine::GameObject* bubble = bubbleList[index].Get();
    return bubble && bubble->activeSelf();
}

// InitWork calls this too, in case a release comes before the engine has started the component.
// Without started_, the engine's later call would run CloseWork and hide bubbles that are already
// falling.
void PanelBubble::Start() {
    if (started_) return;
    started_ = true;
    for (const auto& lab : labPackList)
        if (engine::Text* t = lab.Get()) t->SetText(LocalizeUtil::GetText("sign_label_1"));
    // Leaves the last entry on and switches the others off.
    for (size_t i = 0; i < bgTextList.size(); ++i)
        if (engine::GameObject* go = bgTextList[i].Get()) go->SetActive(i + 1 == bgTextList.size());
    CloseWork();
    const int w = engine::Device::ScreenWidth();
    const int h = engine::Device::ScreenHeight();
    // A 1080 x 2400 screen gives 0.45 and moves the panel; 1080 x 1920 gives 0.5625 and keeps the
    // template's place. The casts matter, since integer division would give 0 for any portrait
    // screen.
    if (h > 0 && static_cast<float>(w) / static_cast<float>(h) <= 0.5f)
        if (engine::RectTransform* rt = gameObject()->rectTransform()) rt->SetAnchoredPosition(tallAnchoredPosition);
}

void PanelBubble::CloseWork() {
    for (const auto& b : bubbleList)
        if (engine::GameObject* go = b.Get()) go->SetActive(false);
    // Reset along with the objects, so that state does not count a hidden bubble as shown.
    state.shown.fill(false);
}

// A first drop starts at once. A re-drop goes through ContinerDropNewBall, which asks state again
// and ends the running bounce first.
void PanelBubble::InitWork() {
    Start();
    const Step step = state.Release(&PanelBubble::DrawBelow);
    if (step == Step::FirstDrop) StartDrop(step);
    else if (step == Step::Redrop) ContinerDropNewBall();
}

// Also called by the reward callbacks, so it must cope with there being nothing to drop: state
// then answers Nothing and the current bounce goes on undisturbed.
void PanelBubble::ContinerDropNewBall() {
    const Step step = state.ContinerDropNewBall();
    if (step == Step::Nothing) return;
    isWillDropNew = true;
    // Has to come before StartDrop, or it would stop the new drop as well.
    StopAllCoroutines();
    StartDrop(step);
}

void PanelBubble::StartDrop(Step step) {
    // state hears of the drop before the coroutine starts, because PlaceAndDrop reads
    // state.resultList to choose the pictures.
    state.DropStarted(step, &PanelBubble::DrawBelow);
    StartCoroutine(DropBubble(step));
}

void PanelBubble::SetKindImage(int index, int kind) {
    // A kind without a sprite leaves the bubble with the picture it has.
    if (kind < 0 || kind >= static_cast<int>(bubbleSpr.size())) return;
    if (engine::GameObject* bubble = bubbleList[index].Get())
        if (engine::Image* image = bubble->GetComponent<engine::Image>()) image->sprite = bubbleSpr[kind];
}

void PanelBubble::BindTap(int index) {
    engine::GameObject* bubble = bubbleList[index].Get();
    engine::Button* button = bubble ? bubble->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // A bubble is bound again at each drop; without this the handlers would pile up on the button.
    button->onClick.RemoveAllListeners();
    // The handlers hold a Ref instead of this, so a tap that arrives after the panel is gone does
    // nothing.
    engine::Ref<PanelBubble> self(this);
    if (index == kSurpriseIndex)
        button->onClick.AddListener([self, index] {
            if (PanelBubble* panel = self.Get()) panel->ClickSurprisePack(index);
        });
    else
        button->onClick.AddListener([self, index] {
            if (PanelBubble* panel = self.Get()) panel->ClickBubble(index);
        });
}

// Expects an index inside bubbleList, which DropBubble ensures with its limit n.
void PanelBubble::PlaceAndDrop(int index) {
    engine::GameObject* bubble = bubbleList[index].Get();
    if (!bubble) return;
    if (engine::RectTransform* rt = bubble->rectTransform()) {
        const engine::Vector2 at = rt->anchoredPosition();
        // Only the height is reset; the bubble keeps the x it last had.
        rt->SetAnchoredPosition({at.x, dropHeight});
    }
    bubble->SetActive(true);
    if (engine::Rigidbody2D* body = BubbleBody(bubble)) {
        body->Sleep();
        // The default dropImpulse is negative, so it pushes the bubble down from dropHeight
        // instead of letting it start from rest.
        body->AddForce({0, dropImpulse}, engine::ForceMode2D::Impulse);
    }
    BindTap(index);
    // The surprise pack keeps its own art, so that it stays told apart from the red packets.
    if (index != kSurpriseIndex) SetKindImage(index, state.resultList[index]);
}

engine::Routine PanelBubble::DropBubble(Step step) {
    // topFloor stays off for the whole drop; SetBubbleJump switches it on again after its first
    // wait.
    if (engine::GameObject* floor = topFloor.Get()) floor->SetActive(false);
    const int n = std::min<int>(bonusdrops::kBubbles, static_cast<int>(bubbleList.size()));
    for (int i = 0; i < n; ++i) {
        // A re-drop fills the gaps and spends no wait on bubbles still there. With 1 and 3 taken,
        // 1 is placed after 0.1 s and 3 after 0.2 s. A first drop places them all, shown or not.
        if (step == Step::Redrop && IsShown(i)) continue;
        co_await engine::WaitSeconds{kBubbleGapSeconds};
        PlaceAndDrop(i);
    }
    if (step == Step::Redrop) co_await engine::WaitSeconds{kRedropSettleSeconds};
    StartCoroutine(SetBubbleJump());
    state.DropFinished();
}

// Bounces the shown bubbles in random order without repeats: the list is used up, then filled anew
// from what is shown. A turn takes 0.5 + 1.5 = 2 s, so five bubbles make a round of 10 s. The loop
// ends when a refill finds no bubble or when a new drop is announced.
engine::Routine PanelBubble::SetBubbleJump() {
    co_await engine::WaitSeconds{kJumpRestSeconds};
    // The flag is still set after a re-drop; left so, the loop would end after its first turn.
    isWillDropNew = false;
    if (engine::GameObject* floor = topFloor.Get()) floor->SetActive(true);
    std::vector<int> jumps;
    while (true) {
        if (jumps.empty()) {
            for (int i = 0; i < static_cast<int>(bubbleList.size()); ++i)
                if (IsShown(i)) jumps.push_back(i);
            if (jumps.empty()) co_return;
        }
        const int pick = engine::Random::Range(0, static_cast<int>(jumps.size()));
        const int index = jumps[pick];
        if (engine::Rigidbody2D* body = BubbleBody(bubbleList[index].Get()))
            body->AddForce({0, 3}, engine::ForceMode2D::Impulse);
        co_await engine::WaitSeconds{0.5f};
        // The body is looked up again because the bubble may have gone during the wait.
        if (engine::Rigidbody2D* body = BubbleBody(bubbleList[index].Get()))
            body->AddForce({0, 1.5f}, engine::ForceMode2D::Impulse);
        jumps.erase(jumps.begin() + pick);
        co_await engine::WaitSeconds{1.5f};
        if (isWillDropNew) co_return;
    }
}

// Handles the reward bubbles; the surprise pack has its own handler. A second tap on a bubble
// already taken stops at IsShown.
void PanelBubble::ClickBubble(int index) {
    if (index < 0 || index >= bonusdrops::kRewardBubbles || !IsShown(index)) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Without the view layer the bubble stays: a reward nobody can see is not taken.
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return;
    // Read before Taken, so the reward does not depend on what that call does to state.
    const int kind = state.resultList[index];
    if (engine::GameObject* bubble = bubbleList[index].Get()) bubble->SetActive(false);
    state.Taken(index);
    engine::Ref<PanelBubble> self(this);
    if (kind == bonusdrops::kRedpackBubble) {
        RedPacketData* data = RedPacketData::Instance.Get();
        const int score =
            bonusdrops::BubbleRedpackScore(data ? data->GetTaskPrize(kBubbleEvent) : 0, engine::Random::Range(0.5f, 1.5f));
        // The view passes the rate: a score of 40 at rate 2 reports 80. The event goes out even if
        // the panel is gone by then; only the next drop needs the panel.
        std::function<void(int)> paid = [self, score](int rate) {
            RedPacketData::SendPlayerEvent(100, kBubbleEvent, rate * score, 1);
            if (PanelBubble* panel = self.Get()) panel->ContinerDropNewBall();
        };
        layer->CreateView(ENUM_VIEWS::RainRedpackRewardView,
                          ViewParams{{"rewardNumScore", score}, {"isDouble", true}, {"closeCallback", paid}});
        return;
    }
    // Here rewardNumScore is 1, so the rate itself is the number of coins: rate 2 grants 2.
    std::function<void(int)> granted = [self](int rate) {
        if (PlayerDataManager* player = PlayerDataManager::Instance())
            player->RewardServerItem(ServerItemIndex::Coin, rate, ItemEarnedBy::FlyResBox, -1, false);
        MoneyPopTip::ShowAddReward(static_cast<int>(ServerItemIndex::Coin), rate);
        if (PanelBubble* panel = self.Get()) panel->ContinerDropNewBall();
    };
    layer->CreateView(ENUM_VIEWS::RainRedpackRewardView,
                      ViewParams{{"rewardVideoKey", std::string("FlyResBox")},
                                 {"rewardKey", static_cast<int>(ServerItemIndex::Coin)},
                                 {"rewardNumScore", 1},
                                 {"isDouble", true},
                                 {"closeCallback", granted}});
}

// Unlike ClickBubble, this leaves the pack on screen while the view is open; it is hidden and
// marked as taken in btnAction. A missing task or a status of 1 ends the tap after the sound.
void PanelBubble::ClickSurprisePack(int btnIndex) {
    if (!IsShown(btnIndex)) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    RedPacketData* data = RedPacketData::Instance.Get();
    const RedPacketTaskModel* task = data ? data->GetTaskData(kSurpriseTaskId) : nullptr;
    if (!task || task->status == 1) return;
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) return;
    // Drawn once and captured, so the view is given the same number that the event later reports.
    const int score = bonusdrops::SurpriseScore(task->prize, engine::Random::Range(0.75f, 1.0f));
    engine::Ref<PanelBubble> self(this);
    ViewParams params;
    params["score"] = score;
    params["btnStr"] = LocalizeUtil::GetText("get_point");
    params["VideoKey"] = std::string("SurprisePack");
    params["btnAction"] = std::function<void()>([self, score, btnIndex] {
        RedPacketData::SendPlayerEvent(100, kSurpriseEvent, score, 1);
        PanelBubble* panel = self.Get();
        if (!panel) return;
        // Checked again because this runs later, when the list or the pack may no longer be as
        // they were at the tap.
        if (btnIndex >= 0 && btnIndex < static_cast<int>(panel->bubbleList.size()))
            if (engine::GameObject* pack = panel->bubbleList[btnIndex].Get()) pack->SetActive(false);
        // Comes before ContinerDropNewBall, so that state knows of the free place when it picks
        // the next step.
        panel->state.Taken(btnIndex);
        panel->ContinerDropNewBall();
    });
    layer->CreateView(ENUM_VIEWS::GainRedpack, params);
}
