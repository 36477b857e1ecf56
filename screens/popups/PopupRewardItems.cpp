/*
 * Fills up to three reward slots, plays the opening effects and grants the stored reward again
 * when the video has finished. The SetData forms all go through ShowSlots and FillSlot, which set
 * the visible slots and the per-slot arrays. A separate copy, recvedRewardItemData, feeds the
 * second grant. Start reads slot 0 for its coin effect, so SetData has to run before Start.
 */
#include "screens/popups/PopupRewardItems.h"

#include <algorithm>

#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "monetization/AppEventManager.h"
#include "monetization/OrvikAdManager.h"
#include "ui/UIManager.h"
#include "ui/UIOverlayEffectManager.h"

void PopupRewardItems::ShowSlots(int n) {
    for (size_t i = 0; i < items.size() && i < 3; ++i)
        if (engine::GameObject* go = items[i].Get()) go->SetActive(static_cast<int>(i) < n);
    engine::Transform* row = gridRoot.Get();
    if (!row) return;
    float x;
    // Each slot fewer moves the row 100 to the right: three sit at x = -200, two at -100, one at
    // 0. With n = 0 all slots are hidden and the row stays where it was.
    switch (n) {
        case 3: x = -200; break;
        case 2: x = -100; break;
        case 1: x = 0; break;
        default: return;
    }
    engine::Vector3 p = row->localPosition();
    row->SetLocalPosition(engine::Vector3(x, p.y, p.z));
}

void PopupRewardItems::FillSlot(int i, ServerItemIndex item, int value) {
    // rewardItemIndex has exactly three places, so another index must not reach the write below.
    if (i < 0 || i >= 3) return;
    rewardItemIndex[i] = item;
    if (i < static_cast<int>(ImageRewardItem.size()))
        if (engine::Image* icon = ImageRewardItem[i].Get())
            icon->sprite = UIManager::Instance()->GetServerRewardItemTypeSprite(item);
    if (i < static_cast<int>(TextRewardValue.size()))
        if (engine::Text* label = TextRewardValue[i].Get())
            label->SetText(PlayerDataManager::GetRewardCountValue(item, value));
    // RewardCount is a described field and a vector, so its length isn't fixed at three; it grows
    // to i + 1 before the write.
    if (static_cast<int>(RewardCount.size()) <= i) RewardCount.resize(i + 1, 0);
    RewardCount[i] = value;
}

void PopupRewardItems::SetData(ServerItemIndex item_index, int value) {
    ShowSlots(1);
    recvedRewardItemData = RewardItemData(item_index, value);
    FillSlot(0, item_index, value);
}

void PopupRewardItems::SetData(int item_index, int value, int /*buffTimeSec*/) {
    auto item = static_cast<ServerItemIndex>(item_index);
    ShowSlots(1);
    recvedRewardItemData = RewardItemData(item, value);
    FillSlot(0, item, value);
    // The parent of the first value label shows for these three items and is hidden for others,
    // whose value is still stored in slot 0.
    bool counted = item == ServerItemIndex::Coin || item == ServerItemIndex::BoosterHammer ||
                   item == ServerItemIndex::BoosterCandyPack;
    if (!TextRewardValue.empty())
        if (engine::Text* label = TextRewardValue[0].Get())
            if (engine::Transform* parent = label->transform()->parent()) parent->gameObject()->SetActive(counted);
}

void PopupRewardItems::SetData(const std::vector<RewardItemData>& data) {
    int n = static_cast<int>(std::min<size_t>(3, data.size()));
    ShowSlots(n);
    for (int i = 0; i < n; ++i) FillSlot(i, data[i].item_index, data[i].value);
    // The front entry is the one kept for the double grant; an empty list leaves the earlier
    // value.
    if (!data.empty()) recvedRewardItemData = data.front();
}

void PopupRewardItems::Start() {
    if (!DontDestroy) StartPopupTween();
    SoundSFX::Play(SFXIndex::DailyBonusGet);
    UIOverlayEffectManager::Instance()->ShowEffectRibbonFireworks();
    // The coins fly for slot 0 alone, with the raw count and not the label text that
    // GetRewardCountValue made.
    if (rewardItemIndex[0] == ServerItemIndex::Coin && !RewardCount.empty())
        UIManager::Instance()->ShowGetCoinEffect(transform(), engine::Vector2(0, 100), nullptr, RewardCount[0]);
    if (engine::Text* t = textClaim.Get()) t->SetText(LocalizeUtil::GetText("TextClaim"));
    if (engine::Text* t = textDouble.Get()) t->SetText(LocalizeUtil::GetText("TextDouble"));
}

void PopupRewardItems::OnPressClaim() { OnEventClose(); }

void PopupRewardItems::OnEventClose() {
    Popup::OnEventClose();
    // The claim button ends here too, so it also releases the static hold on coin updates once the
    // base close has run.
    UIManager::holdOnUpdateCoin = false;
}

void PopupRewardItems::OnPressDoubleRewardForWatchAD() {
    // The listener is set before the ad is asked for, so a finish that comes at once still finds
    // it.
    OrvikAdManager::adsFinishListerner =
        OnceWhileOpen([](Popup& popup) { static_cast<PopupRewardItems&>(popup).RecevieRewardWatchAD(); });
    OrvikAdManager::ShowRewardedAd("spin_double", true);
}

void PopupRewardItems::RecevieRewardWatchAD() {
    PlayerDataManager::Instance()->RewardServerItem(recvedRewardItemData.item_index, recvedRewardItemData.value,
                                                    AppEventManager::ItemEarnedBy::Daily_Bonus_Double_Watch_AD, -1,
                                                    false);
    Popup::OnEventClose();
}

VEX_REGISTER_COMPONENT(PopupRewardItems);
