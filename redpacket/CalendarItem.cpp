/*
 * Draws one day cell of the month sign-in and pays out its reward. UpdateFillState picks the look
 * from the grey flag, the signed record in DataManager, the passed flag and the current day held
 * by MonthSignView. It also loads rewardConfig, which ClickSigned pays from, so a cell has to be
 * filled before it is signed. A make-up press goes from ClickFillSigned through a rewarded video
 * to VideoComplectedForSigned, which signs the day, uses up one make-up and has the view refill
 * its cells.
 */
#include "redpacket/CalendarItem.h"

#include <string>

#include "core/DataManager.h"
#include "core/LocalizeUtil.h"
#include "core/PlayerDataManager.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/MoneyPopTip.h"
#include "redpacket/MonthSignView.h"
#include "ui/UIManager.h"

VEX_REGISTER_COMPONENT(CalendarItem);

// Both the picture and the payout go through this mapping, so the cell cannot show one item and
// grant another. A key outside 1001 to 1004 counts as coins.
ServerItemIndex CalendarItem::GetRewardSprite(int index) {
    switch (index) {
        case 1001: return ServerItemIndex::BoosterVBomb;
        case 1002: return ServerItemIndex::BoosterHBomb;
        case 1003: return ServerItemIndex::BoosterHammer;
        case 1004: return ServerItemIndex::BoosterCandyPack;
        default: return ServerItemIndex::Coin;
    }
}

void CalendarItem::SetBackground(const char* sprite) {
    if (engine::Image* bg = itemBg.Get()) bg->sprite = engine::Resources::LoadSprite(std::string("Art/RedPacket/Calendar/") + sprite);
}

void CalendarItem::ShowReward(bool shown) {
    if (engine::Image* img = ImageReward.Get()) img->gameObject()->SetActive(shown);
    if (engine::Text* t = TextRewardNum.Get()) t->gameObject()->SetActive(shown);
}

// The date and flags must be stored before the fill, which reads them to choose the state.
void CalendarItem::InitView(int y, int m, int d, bool grey, bool passed, bool remain) {
    year = y;
    month = m;
    day = d;
    isGray = grey;
    isPassed = passed;
    UpdateFillState(remain);
}

void CalendarItem::UpdateFillState(bool remain) {
    // The template's background is taken on the first fill only, before any state replaces it.
    // Taken later, it could be another state's picture, and later days would then get that one
    // back.
    if (!defaultBgKept_) {
        defaultBgKept_ = true;
        if (engine::Image* bg = itemBg.Get()) defaultBg_ = bg->sprite;
    }
    isRemainFillNum = remain;
    rewardConfig = CsvUtil::GetMonthDayRewardConfig(day);
    if (engine::Text* t = TextSign.Get()) t->SetText(LocalizeUtil::GetText("click_fill_sign"));
    if (engine::Text* t = TextGray.Get()) t->SetText(LocalizeUtil::GetText("click_fill_sign"));
    if (engine::Text* t = TextDay.Get()) t->SetText(std::to_string(day));
    auto dayColour = [this](const engine::Color& c) {
        if (engine::Text* t = TextDay.Get()) t->color = c;
    };
    auto button = [this](bool shown) {
        if (engine::GameObject* b = ButtonSign.Get()) b->SetActive(shown);
    };
    auto mark = [this](bool shown) {
        if (engine::GameObject* s = ImageSigned.Get()) s->SetActive(shown);
    };
    // Grey is tested before the signed record, so a grey cell shows neither mark nor reward even
    // if its date is signed.
    if (isGray) {
        mark(false);
        button(false);
        ShowReward(false);
        dayColour(colorNoBelong);
        SetBackground("signItem1");
        return;
    }
    if (DataManager::IsMonthDaySigned(year, month, day)) {
        mark(true);
        button(false);
        ShowReward(false);
        dayColour(colorSigned);
        SetBackground("signItem2");
        return;
    }
    ShowReward(true);
    mark(false);
    if (engine::Image* img = ImageReward.Get()) {
        if (UIManager* ui = UIManager::instance.Get())
            if (auto sprite = ui->GetServerRewardItemTypeSprite(GetRewardSprite(rewardConfig.Key))) img->sprite = sprite;
        // Half faded on every refill, so a cell that was highlighted before does not stay opaque;
        // the highlight branch below restores full alpha.
        img->SetAlpha(0.5f);
    }
    if (engine::Text* t = TextRewardNum.Get()) t->SetText("X" + std::to_string(rewardConfig.Count));
    const int today = MonthSignView::day;
    // Once today is signed the highlight moves on to tomorrow. With today 14 unsigned, cell 14 is
    // highlighted; after signing, cell 14 has already returned above and cell 15 takes the
    // highlight.
    const bool todaySigned = DataManager::IsMonthDaySigned(year, month, today);
    if (isPassed) {
        button(true);
        if (engine::GameObject* b = ButtonSign.Get())
            if (auto* btn = b->GetComponent<engine::Button>()) {
                // With no make-up left the button stays visible but takes no press, and its face
                // and label switch to the grey ones.
                btn->interactable = remain;
                if (engine::Image* face = btn->image())
                    face->sprite = engine::Resources::LoadSprite(remain ? "Art/RedPacket/button_gold" : "Art/RedPacket/Calendar/button_grey");
            }
        if (engine::Text* t = TextSign.Get()) t->gameObject()->SetActive(remain);
        if (engine::Text* t = TextGray.Get()) t->gameObject()->SetActive(!remain);
        dayColour(colorNoBelong);
        SetBackground("signItem3");
    } else if (day == today || (todaySigned && day == today + 1)) {
        button(false);
        dayColour(colorWillSign);
        SetBackground("sign_today");
        if (engine::Image* img = ImageReward.Get()) img->SetAlpha(1);
    } else {
        button(false);
        dayColour(colorSigned);
        // A later day keeps the template's own background.
        if (engine::Image* bg = itemBg.Get()) bg->sprite = defaultBg_;
    }
}

void CalendarItem::ClickSigned() {
    if (DataManager::IsMonthDaySigned(year, month, day)) return;  // paid once
    // Recorded before the payout, so a repeated call stops at the check above.
    DataManager::SetMonthDaySigned(year, month, day);
    const ServerItemIndex item = GetRewardSprite(rewardConfig.Key);
    MoneyPopTip::ShowAddReward(static_cast<int>(item), rewardConfig.Count);
    if (PlayerDataManager* player = PlayerDataManager::Instance())
        player->RewardServerItem(item, rewardConfig.Count, ItemEarnedBy::MonthSign, -1, false);
    // Repeats the signed look of UpdateFillState, so the cell is right without a refill; the two
    // must stay in step.
    if (engine::GameObject* s = ImageSigned.Get()) s->SetActive(true);
    if (engine::GameObject* b = ButtonSign.Get()) b->SetActive(false);
    ShowReward(false);
    if (engine::Text* t = TextDay.Get()) t->color = colorSigned;
    SetBackground("signItem2");
}

void CalendarItem::ClickFillSigned() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    MonthSignView* view = MonthSignView::instance.Get();
    // When the view reports a changed month, the press only closes it: no video starts and nothing
    // is signed.
    if (view && view->IsMonthChanged()) {
        view->CloseView();
        return;
    }
    // No make-up left today, or the day is signed: the button does nothing.
    if (!isRemainFillNum || MonthSignView::RemainFillNum() <= 0 || DataManager::IsMonthDaySigned(year, month, day)) return;
    // Set before the ad is requested, so the callback is in place when it ends. It holds a Ref, so
    // if the cell is gone by then, nothing is signed and no make-up is used.
    OrvikAdManager::adsFinishListerner = [self = engine::Ref<CalendarItem>(this)] {
        if (CalendarItem* cell = self.Get()) cell->VideoComplectedForSigned();
    };
    OrvikAdManager::ShowRewardedAd("VideoFillMonthDaySign", true);
}

void CalendarItem::VideoComplectedForSigned() {
    // Checked again because the allowance or the signed record may have changed while the video
    // ran.
    if (MonthSignView::RemainFillNum() <= 0 || DataManager::IsMonthDaySigned(year, month, day)) return;
    ClickSigned();
    // Lowered before the view refills, so the other missed days can reflect the new count: going
    // from 1 to 0 leaves no make-up for them.
    DataManager::DecreaseMonthDayRemainSign();
    if (MonthSignView* view = MonthSignView::instance.Get()) {
        view->UpdateParam();
        view->UpdateAllItemFillState();
    }
}
