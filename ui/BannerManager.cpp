/*
 * Turns a banner type into an object that slides in, waits and removes itself. The list component
 * indexes its templates on waking; the manager builds that list on demand and instantiates the
 * matching template, after which the banner runs on its own coroutine. Both sides share
 * OpenedBannerCount: a successful Open raises it, and the banner lowers it through CloseBanner
 * before destroying itself.
 */
#include "ui/BannerManager.h"

#include "core/GlobalSetting.h"
#include "core/SoundSFX.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "ui/PopupManager.h"

VEX_REGISTER_COMPONENT(BannerList);
VEX_REGISTER_COMPONENT(BannerManager);
VEX_REGISTER_COMPONENT(Banner);
VEX_REGISTER_COMPONENT(BannerUpdateNotification);

// ---- the list ----

void BannerList::Awake() {
    dicBannerList.clear();
    // Entries are paired only up to the shorter list: types {0, 1, 2} with two templates index
    // just 0 and 1. For a type listed twice, emplace keeps the first template.
    const size_t n = std::min(listBannerType.size(), listBannerObject.size());
    for (size_t i = 0; i < n; ++i) dicBannerList.emplace(static_cast<BannerType>(listBannerType[i]), listBannerObject[i]);
}

std::shared_ptr<const engine::Template> BannerList::GetBanner(BannerType type) const {
    auto it = dicBannerList.find(type);
    return it == dicBannerList.end() ? nullptr : it->second;
}

// ---- the manager ----

void BannerManager::Start() { EnsureList(); }

// Runs from Start and again from Open, so Open does not depend on Start having run. A failed load
// leaves m_BannerList null, and the next call tries again.
void BannerManager::EnsureList() {
    if (m_BannerList) return;
    if (!PrefabBannerList) PrefabBannerList = engine::Resources::LoadTemplate(kDefaultBannerList);
    if (!PrefabBannerList) return;
    if (engine::GameObject* go = engine::Instantiate(PrefabBannerList, transform(), true))
        m_BannerList = go->GetComponent<BannerList>();
}

Banner* BannerManager::Open(BannerType type) {
    EnsureList();
    std::shared_ptr<const engine::Template> tpl = m_BannerList ? m_BannerList->GetBanner(type) : nullptr;
    if (!tpl) {
        engine::Log::Error("BannerManager: banner " + std::to_string(static_cast<int>(type)) + " has no template");
        return nullptr;
    }
    if (!ParentPopupGroup)
        if (PopupManager* popups = PopupManager::instance.Get()) ParentPopupGroup = popups->ParentPopupGroup.Get();
    engine::GameObject* go = engine::Instantiate(tpl, ParentPopupGroup.Get(), false);
    Banner* banner = go ? go->GetComponent<Banner>() : nullptr;
    // Without a Banner component nothing here would ever close the object, so it is destroyed
    // before the count is touched.
    if (!banner) {
        engine::Log::Error("BannerManager: banner " + std::to_string(static_cast<int>(type)) + " did not build");
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    ++OpenedBannerCount;
    go->transform()->SetLocalPosition({0, 0, 0});
    return banner;
}

void BannerManager::Close() { --OpenedBannerCount; }

// ---- a banner ----

void Banner::Start() {
    // The main view starts at y = 55 and Life moves it to -55 and back, so the position is set
    // before the coroutine starts.
    fromY = 55;
    if (engine::RectTransform* rt = gameObject()->rectTransform()) rt->SetAnchoredPosition({0, 0});
    if (engine::GameObject* main = ObjectMainView.Get()) main->transform()->SetLocalPosition({0, fromY, 0});
    Inset();
    StartCoroutine(Life());
}

engine::Routine Banner::Life() {
    engine::Transform* main = ObjectMainView ? ObjectMainView->transform() : nullptr;
    if (main) engine::Tweens::LocalMoveY(main, -fromY, tweenValueInTime).SetEase(engine::Ease::OutCubic);
    SoundSFX::Play(SFXIndex::SlidePopupShow);
    co_await engine::WaitSeconds{tweenValueInTime};
    isShowing = true;
    co_await engine::WaitSeconds{tweenValueShowingTime};
    isShowing = false;
    // stopShowDelay ends the routine with the banner still in place: no slide-out, CloseBanner or
    // Destroy follows from here.
    if (stopShowDelay) co_return;
    if (main) engine::Tweens::LocalMoveY(main, fromY, tweenValueOutTime).SetEase(engine::Ease::InCubic);
    // The two waits add up to tweenValueOutTime: with 0.45 s the hide sound comes about 0.11 s
    // into the slide, and the object goes once the slide's time is up.
    co_await engine::WaitSeconds{0.25f * tweenValueOutTime};
    SoundSFX::Play(SFXIndex::SlidePopupHide);
    co_await engine::WaitSeconds{0.75f * tweenValueOutTime};
    CloseBanner();
    engine::Object::Destroy(gameObject());
}

void Banner::CloseBanner() { BannerManager::Instance()->Close(); }

void Banner::Update() { Inset(); }

// A landscape screen narrows the background by 300 on each side.
void Banner::Inset() {
    engine::RectTransform* bg = BGRectTransform.Get();
    if (!bg) return;
    const bool landscape = engine::Device::ScreenWidth() > engine::Device::ScreenHeight();
    const float inset = landscape ? 300.0f : 0.0f;
    // The y offsets are read back and kept. Update repeats this every frame, so the background
    // follows a screen rotation.
    resizePosMin = {inset, bg->offsetMin().y};
    resizePosMax = {-inset, bg->offsetMax().y};
    bg->SetOffsetMin(resizePosMin);
    bg->SetOffsetMax(resizePosMax);
}

// ---- the update banner ----

void BannerUpdateNotification::Awake() {
    // A URL set in the template wins over the setting. The app id is appended directly, so the
    // setting must end right where the id belongs.
    if (strAndroidURL.empty()) {
        const std::string page = engine::Settings::GetString("version.storePageUrl");
        if (!page.empty()) strAndroidURL = page + engine::Device::AppId();
    }
    if (strIOSUrl.empty()) strIOSUrl = engine::Settings::GetString("version.iosStorePageUrl");
}

void BannerUpdateNotification::PressGoToMarketButton() {
    const std::string platform = engine::Device::PlatformName();
    if (platform == "IPhonePlayer" || platform == "iOS") {
        if (!strIOSUrl.empty()) engine::Application::OpenURL(strIOSUrl);
    } else if (platform == "Android" && GlobalSetting::storeMarket == StoreMarket::GooglePlay) {
        if (!strAndroidURL.empty()) engine::Application::OpenURL(strAndroidURL);
    }
}
