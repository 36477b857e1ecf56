/*
 * Builds the red-packet view layer once, publishes it, and runs the start-up of each lobby entry.
 * ShowFunctionButton starts a routine that raises the mask and waits for LocalSaveMgr::isDataBack,
 * plus a timer that sets this flag if nothing else has. After the wait the routine starts the
 * layer and either opens the first-login view or runs the game callback. Focus changes are handled
 * apart from this and only touch the timed buffs.
 */
#include "redpacket/ShopCityLaunch.h"

#include "activities/BuffTimeMgr.h"
#include "core/LocalSaveMgr.h"
#include "core/RedPacketData.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "monetization/AppsflyerMgr.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ShopCityLaunch);

void ShopCityLaunch::Awake() { Instance = this; }

void ShopCityLaunch::OnDestroy() {
    // Only its own entry is cleared; another launcher that has taken the place stays published.
    if (Instance.Get() == this) Instance = nullptr;
}

void ShopCityLaunch::OnApplicationFocus(bool focused) {
    if (!focused) {
        // A loss ends the start-up phase as well, so the next gain counts the time away even if no
        // gain came before.
        isFirst = false;
        BuffTimeMgr::GetInstance().SaveMgr();
    } else if (isFirst) {
        isFirst = false;
    } else {
        BuffTimeMgr::GetInstance().InitWorking(false);
    }
}

void ShopCityLaunch::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
    // A layer that already exists is kept, so a second launcher builds none.
    if (ViewContoller::_instance) return;
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate(kLayerTemplate), transform(), false);
    ViewContoller* layer = go ? go->GetComponent<ViewContoller>() : nullptr;
    if (!layer) {
        engine::Log::Error("ShopCityLaunch: the red-packet view layer could not be built");
        // An object without the view component is of no use and would otherwise stay under the
        // launcher.
        if (go) engine::Object::Destroy(go);
        return;
    }
    go->SetName("[Canvas]ShopCity");
    ViewContoller::_instance = layer;
}

void ShopCityLaunch::ShowFunctionButton() {
    ShopCityLaunch* launch = Instance.Get();
    if (!launch) return;
    launch->StartCoroutine(launch->StartLoginReward());
    launch->Invoke("SetDataback", kDataBackSeconds, [launch] { launch->SetDataback(); });
}

// Lifts the mask and releases the wait in StartLoginReward.
void ShopCityLaunch::SetDataback() {
    if (ViewContoller* layer = ViewContoller::_instance.Get())
        if (engine::GameObject* mask = layer->functionMask.Get()) mask->SetActive(false);
    LocalSaveMgr::isDataBack = true;
}

engine::Routine ShopCityLaunch::StartLoginReward() {
    auto mask = [](bool on) {
        // The layer is looked up at each call, since it may change or vanish between raising and
        // lowering the mask.
        if (ViewContoller* layer = ViewContoller::_instance.Get())
            if (engine::GameObject* m = layer->functionMask.Get()) m->SetActive(on);
    };
    mask(true);
    co_await engine::WaitUntil{[] { return LocalSaveMgr::isDataBack; }};
    // Fetched only after the wait, so no pointer is carried across it.
    ViewContoller* layer = ViewContoller::_instance.Get();
    if (layer) layer->Initialize();
    if (layer && LocalSaveMgr::IsFirstLogin()) {
        ViewParams params;
        // The view receives the callback here, so it is not run below as well. Without a layer, or
        // on a later login, it runs directly.
        params["gameCallback"] = gameCallback;
        layer->CreateView(ENUM_VIEWS::OpenRedpack, params);
    } else if (gameCallback) {
        gameCallback();
    }
    mask(false);
}

void ShopCityLaunch::TrackEvent(const std::string& eventName, const std::string& eventValues) {
    AppsflyerMgr::TrackEvent(eventName, eventValues);
}

void ShopCityLaunch::ShowRewardedAd(std::function<void()> rewardFinishCall, const std::string& eventKey) {
    RedPacketData::ShowRewardedAd(std::move(rewardFinishCall), eventKey);
}
