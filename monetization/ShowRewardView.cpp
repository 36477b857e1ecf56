/*
 * Shows granted rewards as items that pop in one after another, and hands coins on to the coin
 * bar's flight. LoadPrefab makes the view and calls ShowReward, which picks the rewards that can
 * be shown and starts one PopIn routine for each. The routines share flights_, and the last one
 * destroys the view when no flight is still starting. The global UIManager::holdOnUpdateCoin keeps
 * the coin labels back meanwhile, so each path without a coin flight has to release it.
 */
#include "monetization/ShowRewardView.h"

#include "core/SoundSFX.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

ShowRewardView* ShowRewardView::LoadPrefab(const std::vector<ServerItemIndex>& rewardKeyList,
                                           const std::vector<int>& rewardNumList) {
    std::shared_ptr<const engine::Template> prefab = engine::Resources::LoadTemplate(TemplatePath);
    PopupManager* popups = PopupManager::Instance();
    // Without a popup group the view goes straight under the popup manager.
    engine::Transform* parent = popups->ParentPopupGroup.Get();
    if (!parent) parent = popups->transform();
    engine::GameObject* go = prefab ? engine::Instantiate(prefab, parent, false) : nullptr;
    auto* view = go ? go->GetComponent<ShowRewardView>() : nullptr;
    if (!view) {
        engine::Log::Error(std::string("ShowRewardView: the template ") + TemplatePath + " does not load");
        if (go) engine::Object::Destroy(go);
        // The coin labels were held for the flight that cannot come.
        UIManager::holdOnUpdateCoin = false;
        return nullptr;
    }
    go->SetActive(true);
    go->transform()->SetAsLastSibling();
    view->ShowReward(rewardKeyList, rewardNumList);
    return view;
}

// Filters the rewards, settles who releases the coin labels, then starts the pop-ins. The order
// matters: the coin check must see the list after it was cut to the slots, because a coin reward
// that was cut off starts no flight.
void ShowRewardView::ShowReward(const std::vector<ServerItemIndex>& rewardKeyList, const std::vector<int>& rewardNumList) {
    static const ServerItemIndex kinds[] = {ServerItemIndex::Coin,         ServerItemIndex::BoosterHammer,
                                            ServerItemIndex::BoosterCandyPack, ServerItemIndex::BoosterShuffle,
                                            ServerItemIndex::BoosterHBomb, ServerItemIndex::BoosterVBomb};
    imgDic.clear();
    // Sprites pair with kinds by position, so rewardImg must keep the order of kinds. A shorter
    // list leaves the later kinds without a sprite, and they are filtered out below.
    for (size_t i = 0; i < rewardImg.size() && i < std::size(kinds); ++i) imgDic[kinds[i]] = rewardImg[i];

    // Only kinds with a sprite pop up; they take the slots in turn.
    std::vector<std::pair<ServerItemIndex, int>> shown;
    for (size_t i = 0; i < rewardKeyList.size() && i < rewardNumList.size(); ++i)
        if (imgDic.count(rewardKeyList[i])) shown.push_back({rewardKeyList[i], rewardNumList[i]});
    if (shown.size() > posList.size()) {
        engine::Log::Warning("ShowRewardView: " + std::to_string(shown.size()) + " rewards for " +
                             std::to_string(posList.size()) + " slots; the rest are not shown");
        // With 6 rewards and 4 slots, the first four stay and the last two are dropped from the
        // display.
        shown.resize(posList.size());
    }
    bool anyCoins = false;
    for (const auto& [kind, count] : shown) anyCoins = anyCoins || (kind == ServerItemIndex::Coin && count > 0);
    // Coin labels held for a flight that will not come from here are let go at once.
    holdsCoins_ = UIManager::holdOnUpdateCoin && anyCoins;
    if (!anyCoins) UIManager::holdOnUpdateCoin = false;
    // With no routine to run, nothing would ever remove the view, so it goes now.
    if (shown.empty()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (engine::GameObject* box = reawrdContainer.Get()) box->SetActive(true);
    // All routines start together, and each waits out its own turn by its index. PopIn takes its
    // arguments by value, so they outlive the local list.
    for (size_t i = 0; i < shown.size(); ++i) {
        auto [kind, count] = shown[i];
        engine::Vector2 at = posList[i];
        int index = static_cast<int>(i);
        bool last = i + 1 == shown.size();
        StartCoroutine([this, kind, count, at, index, last] { return PopIn(kind, count, at, index, last); });
    }
}

// Plays one item's pop-in. With a delayTime of 0.8, index 2 starts after 1.6 seconds; three scale
// steps of 0.3 seconds follow, and the item is destroyed 1.3 seconds later, 2.2 seconds after its
// own start.
engine::Routine ShowRewardView::PopIn(ServerItemIndex kind, int count, engine::Vector2 at, int index, bool last) {
    co_await engine::WaitSeconds{delayTime * static_cast<float>(index)};
    SoundSFX::Play(SFXIndex::BuyBooster);
    engine::GameObject* box = reawrdContainer.Get();
    if (box && liziEffect.Get()) {
        // The burst first, so that the item stands in front of it.
        engine::GameObject* burst = engine::Instantiate(liziEffect.Get(), box->transform(), false);
        burst->SetActive(true);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(burst->transform())) rect->SetAnchoredPosition(at);
        engine::Object::Destroy(burst, 0.5f);
    }
    // Kept as a Ref and read again after each wait, because the item can be destroyed while the
    // routine is suspended.
    engine::Ref<engine::GameObject> item;
    if (box && rewardItem.Get()) {
        engine::GameObject* made = engine::Instantiate(rewardItem.Get(), box->transform(), false);
        made->SetActive(true);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(made->transform())) rect->SetAnchoredPosition(at);
        if (auto* image = made->GetComponent<engine::Image>()) image->sprite = engine::Sprite::Named(imgDic[kind]);
        if (engine::Transform* t = made->transform()->Find("Text"))
            if (auto* text = t->gameObject()->GetComponent<engine::Text>()) text->SetText("x" + std::to_string(count));
        made->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
        engine::Tweens::Scale(made->transform(), 1.8f, 0.3f).SetEase(engine::Ease::OutSine);
        item = made;
    }
    const bool coins = kind == ServerItemIndex::Coin && count > 0;
    // Counted before the next wait, so the last routine sees a flight that has yet to leave. The
    // callback given to ShowGetCoinEffect counts it down again.
    if (coins) ++flights_;
    co_await engine::WaitSeconds{0.3f};
    if (engine::GameObject* go = item.Get()) engine::Tweens::Scale(go->transform(), 0.9f, 0.3f).SetEase(engine::Ease::InSine);
    co_await engine::WaitSeconds{0.3f};
    if (engine::GameObject* go = item.Get()) engine::Tweens::Scale(go->transform(), 1.5f, 0.3f).SetEase(engine::Ease::OutSine);
    co_await engine::WaitSeconds{0.3f};
    if (engine::GameObject* go = item.Get()) engine::Object::Destroy(go, 1.3f);
    if (coins) {
        // Once the coin item has gone, its coins fly on into the coin bar, whose count was held
        // for them.
        co_await engine::WaitSeconds{1.3f};
        // The callback may run when the view is already gone, so it goes through a Ref instead of
        // a bare this.
        engine::Ref<ShowRewardView> self = this;
        engine::GameObject* from = reawrdContainer.Get();
        // Set before the call, so that from here on OnDestroy leaves the coin labels to the
        // flight.
        coinsHanded_ = true;
        UIManager::Instance()->ShowGetCoinEffect(
            from ? from->transform() : transform(), at,
            [self] {
                if (ShowRewardView* v = self.Get()) --v->flights_;
            },
            count);
    }
    if (!last) co_return;
    // A coin item has already waited 1.3 seconds above, so 1.3 + 0.7 gives the same 2 seconds of
    // rest as for other items.
    co_await engine::WaitSeconds{coins ? 0.7f : 2.0f};
    // Coins still leaving from here keep the view until they are on their way.
    co_await engine::WaitWhile{[this] { return flights_ > 0; }};
    engine::Object::Destroy(gameObject());
}

void ShowRewardView::OnDestroy() {
    // A view taken away before its coins left releases the coin labels it held; once they are
    // on their way the flight releases them.
    if (holdsCoins_ && !coinsHanded_) UIManager::holdOnUpdateCoin = false;
}

VEX_REGISTER_COMPONENT(ShowRewardView);
