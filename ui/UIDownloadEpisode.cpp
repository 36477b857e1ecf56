/*
 * Runs an episode download popup from setup to its own destruction. SetData counts the packs
 * before it draws the first progress text, then starts a coroutine that waits for the cache and
 * has the bundle manager load the pack. Success marks the popup done and destroys it after a short
 * pause; failure shows the retry button, which starts the same coroutine again.
 */
#include "ui/UIDownloadEpisode.h"

#include <cmath>

#include "core/BundleCache.h"
#include "core/BundleManager.h"
#include "core/Format.h"
#include "core/ServerDataTable.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

VEX_REGISTER_COMPONENT(UIDownloadEpisode);

void UIDownloadEpisode::SetData(int episodeNo, const std::string& bundleName, bool enableCloseButton) {
    downloadBundleName = bundleName;
    std::string title = ServerDataTable::Instance()->GetLangValue("EPISODE_NAME_" + std::to_string(episodeNo));
    if (title.empty()) title = "Episode " + std::to_string(episodeNo);
    if (engine::Text* label = TextEpisodeNo.Get()) label->SetText(title);
    // The pack itself counts too, so two dependencies give 3. Without a manifest the previous
    // count stays, which is 1 at first.
    if (BundleManager* manager = BundleManager::instance.Get(); manager && manager->Manifest())
        totalDependencyFileCount = 1 + static_cast<int>(manager->Manifest()->GetAllDependencies(bundleName).size());
    if (engine::GameObject* close = ObjCloseButton.Get()) close->SetActive(enableCloseButton);
    SetStateStart();
    UIManager::Instance()->HideLoading();
    StartCoroutine([this] { return DownloadAssetBundle(); });
}

void UIDownloadEpisode::SetStateStart() {
    if (engine::GameObject* retry = ObjRetryButton.Get()) retry->SetActive(false);
    SetProgress(0.0f);
    if (engine::Text* message = TextMessage.Get())
        message->SetText(ServerDataTable::Instance()->GetLangValue("Popup_ResoureceDown_Des1"));
}

void UIDownloadEpisode::SetStateRetry() {
    if (engine::GameObject* retry = ObjRetryButton.Get()) retry->SetActive(true);
    if (engine::Text* message = TextMessage.Get())
        message->SetText(ServerDataTable::Instance()->GetLangValue("Popup_ResoureceDown_Des2"));
}

void UIDownloadEpisode::SetProgress(float value) {
    // In float, as the bar's value is one: 0.29 shows 29 %.
    const float scaled = value * 100.0f;
    // Rounded down, so 0.456 shows 45 %. With index 1 and three packs in total, "(2/3)" follows; a
    // lone pack gets no counter.
    std::string text = Format("{0} %", static_cast<int>(std::floor(scaled)));
    if (totalDependencyFileCount >= 2)
        text += Format("({0}/{1})", currentDownloadBundleIndex + 1, totalDependencyFileCount);
    if (engine::Text* progress = TextProgress.Get()) progress->SetText(text);
    if (engine::Image* icon = ImageEpisodeIcon.Get()) icon->SetFillAmount(value);
}

void UIDownloadEpisode::OnPressButtonRetry() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Ends any attempt still running, so that two coroutines do not drive the same popup.
    StopAllCoroutines();
    StartCoroutine([this] { return DownloadAssetBundle(); });
}

void UIDownloadEpisode::OnPressButtonCancel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    StopAllCoroutines();
    isCancel = true;
    // isDone means finished, not successful; isCancel tells a cancelled download from a completed
    // one.
    isDone = true;
    engine::Object::Destroy(gameObject());
}

engine::Routine UIDownloadEpisode::DownloadAssetBundle() {
    engine::WaitUntil cacheReady{[] { return BundleCache::Ready(); }};
    co_await std::move(cacheReady);
    BundleManager* manager = BundleManager::instance.Get();
    if (!manager) {
        engine::Log::Error("UIDownloadEpisode: no content pack manager for \"" + downloadBundleName + "\"");
        SetStateRetry();
        co_return;
    }
    // Each attempt counts its packs from the first, so a retry shows (1/n) again.
    currentDownloadBundleIndex = 0;
    manager->uiDownloadEpsiode = this;
    engine::Routine load = manager->LoadBundle(downloadBundleName);
    co_await load;

    // Fetched again because the manager may have gone during the wait. The load routine hands back
    // no result here, so success is judged by whether the pack is now loaded.
    manager = BundleManager::instance.Get();
    if (manager && manager->IsBundleLoaded(downloadBundleName)) {
        manager->uiDownloadEpsiode = nullptr;
        // The finished state stays visible for about 1.5 seconds: this wait, then the delayed
        // destroy.
        co_await engine::WaitSeconds{1.0f};
        isDone = true;
        engine::Object::Destroy(gameObject(), 0.5f);
    } else {
        SetStateRetry();
    }
}
