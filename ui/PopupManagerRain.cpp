// The timed rain of the popup layer: a shower, then the bonus reward view with a share of the
// timed-rain task's prize; its close reports the points (doubled after the video) and arms
// the next rain.
#include <algorithm>
#include <functional>

#include "activities/BonusDrops.h"
#include "core/RedPacketData.h"
#include "core/SceneControlManager.h"
#include "engine/Random.h"
#include "ui/PopupManager.h"
#include "ui/ViewContoller.h"

namespace {
constexpr int kTimedRainEvent = 2011;  // TIME_PACK_REAIN
constexpr float kShowerSeconds = 3.0f;
}  // namespace

// A repeated call replaces the pending timer instead of adding a second one. A negative interval
// leaves the earlier interval and timer as they were; zero is accepted.
void PopupManager::InitShowHongBaoYu(int intervalSeconds) {
    if (intervalSeconds < 0) return;
    autoRainInterval = intervalSeconds;
    CancelInvoke("ShowHongBaoYu");
    Invoke("ShowHongBaoYu", static_cast<float>(autoRainInterval), [this] { ShowHongBaoYu(); });
}

void PopupManager::ShowHongBaoYu() {
    RedPacketData* data = RedPacketData::Instance.Get();
    // Returning here sets no new timer, so the cycle rests until something arms it again.
    if (!data || !data->IsTaskCountNotFinish(kTimedRainEvent)) return;
    StartCoroutine(AutoRain());
}

engine::Routine PopupManager::AutoRain() {
    // A missing scene manager counts as not loading, so the shower then starts at once.
    co_await engine::WaitWhile{[] {
        SceneControlManager* scenes = SceneControlManager::instance.Get();
        return scenes && scenes->IsLoadingScene;
    }};
    if (engine::GameObject* shower = hongbaoyu.Get()) shower->SetActive(true);
    co_await engine::WaitSeconds{kShowerSeconds};
    if (engine::GameObject* shower = hongbaoyu.Get()) shower->SetActive(false);
    RedPacketData* data = RedPacketData::Instance.Get();
    // Without task data the prize is 0; otherwise a random factor from 0.8 to 1.0 goes in with it.
    const int score =
        bonusdrops::AutoRainScore(data ? data->GetTaskPrize(kTimedRainEvent) : 0, engine::Random::Range(0.8f, 1.0f));
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (!layer) co_return;
    engine::Ref<PopupManager> self(this);
    // Declared as std::function because the view parameters hold std::any, whose casts need the
    // exact type. The rate multiplies the share: a score of 50 closed at rate 2 reports 100. The
    // popup manager is looked up again through its reference, as it may be gone by the time the
    // view closes.
    std::function<void(int)> rearm = [self, score](int rate) {
        RedPacketData::SendPlayerEvent(100, kTimedRainEvent, rate * score, 1);
        if (PopupManager* popups = self.Get())
            popups->Invoke("ShowHongBaoYu", static_cast<float>(std::max(0, popups->autoRainInterval)),
                           [popups] { popups->ShowHongBaoYu(); });
    };
    layer->CreateView(ENUM_VIEWS::RainRedpackRewardView,
                      ViewParams{{"rewardNumScore", score}, {"isDouble", true}, {"closeCallback", rearm}});
}
