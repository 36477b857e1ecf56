#pragma once
// The red-packet launcher of the first-load scene: it keeps itself and the red-packet view
// layer (built from "Prefabs/[Canvas]ShopCity") across scenes and publishes the layer.
// Each lobby start runs its start-up: the layer's mask shows until the login data are back
// (the login reply, or 3 s at the latest), the layer starts once, and a first login gets its
// reward view; otherwise the game callback runs. Losing focus saves the timed buffs; regaining
// it takes the time away off them.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class ShopCityLaunch : public engine::Behaviour {
public:
    static constexpr const char* kLayerTemplate = "Prefabs/[Canvas]ShopCity";
    // The login data count as back this long after a lobby start, reply or not.
    static constexpr float kDataBackSeconds = 3;
    static inline engine::Ref<ShopCityLaunch> Instance;

    // Runs when the start-up has finished (after the first-login reward view when it opens).
    std::function<void()> gameCallback;
    // The start-up focus gain is skipped: the ad manager's creation already took the time away
    // off the buffs. A loss before any gain means the front end reports none at start-up.
    bool isFirst = true;

    // The lobby's start: the start-up routine and the 3-s fallback, on the launcher.
    static void ShowFunctionButton();
    void SetDataback();
    void SetGameBeginCallback(std::function<void()> callback) { gameCallback = std::move(callback); }

    // ---- the host's answers to the reward layer (RedPacketData's hooks point here) ----
    // The attribution event, as it stands.
    static void TrackEvent(const std::string& eventName, const std::string& eventValues);
    // No video is shown: the call and its key are kept (RedPacketData::OnCompletedRewardVideo,
    // eventKey) and the call runs at once.
    static void ShowRewardedAd(std::function<void()> rewardFinishCall, const std::string& eventKey);
    static int GetPlayerCoins() { return 0; }
    static void ExchangeUpdateCoin(int) {}
    static void PlaySoundEffect(const std::string&) {}

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("isFirst", &ShopCityLaunch::isFirst);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine StartLoginReward();
};
