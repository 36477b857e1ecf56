// Gallery entries of the purchase screens, each over the screen it opens from: the lobby, or a
// running level for the booster pack (offered when a booster has run out).
#include "core/PlayerDataManager.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Gallery.h"
#include "monetization/PopupPacks.h"
#include "monetization/ShowRewardView.h"
#include "monetization/SubscribeWindow.h"
#include "gallery/PopupGallery.h"
#include "ui/PopupManager.h"
#include "ui/PopupType.h"

namespace {

void Register(const char* name, PopupType type, bool level, const char* what) {
    engine::Gallery::Register(name, what, [type, level] {
        popupgallery::ShowOverBackdrop(level, [type] { popupgallery::ShowPopup(type); });
    });
}

// The starter pack's five items popping in; quicker than in play so that all five stand
// together when the screen is taken.
void ShowPopIn() {
    std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(ShowRewardView::TemplatePath);
    engine::Transform* parent = PopupManager::Instance()->ParentPopupGroup.Get();
    engine::GameObject* go = prefab && parent ? engine::Instantiate(prefab, parent, false) : nullptr;
    auto* view = go ? go->GetComponent<ShowRewardView>() : nullptr;
    if (!view) return;
    go->SetActive(true);
    view->delayTime = 0.25f;
    std::vector<ServerItemIndex> kinds;
    std::vector<int> counts;
    for (const PackReward& r : StarterPackRewards()) {
        kinds.push_back(r.kind);
        counts.push_back(r.count);
    }
    view->ShowReward(kinds, counts);
}

[[maybe_unused]] const bool shopEntriesRegistered = [] {
    Register("shop:starter", PopupType::PopupStarterPack, false, "the starter pack, over the lobby");
    engine::Gallery::Register("shop:hammer", "the hammer booster pack, over a level with no hammer left", [] {
        popupgallery::ShowOverBackdrop(true, [] {
            // The pack is offered for a booster that has run out.
            PlayerDataManager::Instance()->BoosterCount[0] = 0;
            if (auto& update = PlayerDataManager::hooks.updateTextBoosterCount) update();
            popupgallery::ShowPopup(PopupType::PopupBoosterPackHammer);
        });
    });
    engine::Gallery::Register("shop:coin", "the coin shop over the lobby, videos watched toward some packages", [] {
        popupgallery::ShowOverBackdrop(false, [] {
            engine::PlayerPrefs::SetInt("productType_Coin1", 3);
            engine::PlayerPrefs::SetInt("productType_Coin3", 47);
            engine::PlayerPrefs::SetInt("productType_Coin5", 188);
            popupgallery::ShowPopup(PopupType::PopupShopCoin);
        });
    });
    Register("shop:double", PopupType::PopupCoinDoubleShop, false, "the double-coin shop, over the lobby");
    Register("shop:holiday", PopupType::PopupPeriodEventChristmasPack, false, "the seasonal pack with its countdown");
    engine::Gallery::Register("shop:vip", "the VIP window, not subscribed, over the lobby", [] {
        popupgallery::ShowOverBackdrop(false, [] { SubscribeWindow::Show(); });
    });
    engine::Gallery::Register("shop:popin", "the starter pack's items popping in over the lobby", [] {
        popupgallery::ShowOverBackdrop(false, ShowPopIn, 3.0f);
    });
    return true;
}();

}  // namespace
