/*
 * Drives the scratch-card screen: a countdown to the next round, a notice line that scrolls the
 * texts of ScratchCardData::hourseList in turn, and the card taps that send a request. The notice
 * line is a loop in which RunNextHorse checks the list, RunHorse moves one text across, and the
 * end of that move schedules RunNextHorse again. A tap stores a time stamp in
 * ScratchCardData::TIME_KEY and sends the same stamp along; hiding or closing the screen clears
 * it.
 */
#include "screens/views/ScratchCardMain.h"

#include "activities/ScratchCardData.h"
#include "core/CommonHelper.h"
#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(ScratchCardMain);

namespace {

constexpr const char* kScratchMainArt = "Art/RedPacket/Scratch/";

void ScratchMainText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* label = t.Get()) label->SetText(text);
}

void ScratchMainPicture(const engine::Ref<engine::Image>& image, const char* name) {
    if (engine::Image* img = image.Get()) Util::RestImg(img, std::string(kScratchMainArt) + name);
}

void ScratchMainShow(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}

void ScratchMainMessage(const char* key) {
    ViewContoller::ShowMessageUI(LocalizeUtil::GetText("Text_option_title"), LocalizeUtil::GetText(key), 30);
}

}  // namespace

void ScratchCardMain::InitView(ENUM_VIEWS id) {
    UIBaseView::InitView(id);
    // When the base call leaves closedByLayer set, the view stops here, before it starts timers,
    // hides the banner or sends a request.
    if (closedByLayer) return;
    OrvikAdManager::HideBannerAd(true);
    // Read before the timer starts, because the first RefreshTime has no delay and shows this
    // value.
    remainSeconds = ScratchCardData::GetNextRoundTime();
    InvokeRepeating("RefreshTime", 0, 1, [this] { RefreshTime(); });
    RunNextHorse();
    ScratchMainShow(ButtonWithdrawal, false);
    ScratchMainShow(ButtonRank, false);
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->SendGetScratchDataRequest();
    ScratchMainText(next, LocalizeUtil::GetText("NextRound"));
    ScratchMainText(withdraw, LocalizeUtil::GetText("description_3"));
    ScratchMainText(rank, LocalizeUtil::GetText("redtip17"));
    ScratchMainText(hundred, LocalizeUtil::GetText("hundred"));
    // Three cards are filled, with text keys bonusUS0 to bonusUS2; the size tests allow for lists
    // that hold fewer labels.
    for (size_t i = 0; i < 3; ++i) {
        if (i < cardTitle.size()) ScratchMainText(cardTitle[i], LocalizeUtil::GetText("luckyCard"));
        if (i < cardDes.size()) ScratchMainText(cardDes[i], LocalizeUtil::GetText("bonusUS" + std::to_string(i)));
        if (i < cardFree.size()) ScratchMainText(cardFree[i], LocalizeUtil::GetText("freeForever"));
    }
}

void ScratchCardMain::Start() {
    // Only the Chinese red packet swaps the four pictures; otherwise they stay as they were set
    // up.
    if (RedPacketData::IsChineseRedPacket()) {
        ScratchMainPicture(img1, "redpacket_icon_redpacket_cn");
        ScratchMainPicture(img2, "img_scratch_1_cn");
        ScratchMainPicture(img3, "img_scratch_2_cn");
        ScratchMainPicture(img4, "img_scratch_3_cn");
    }
    ScratchMainShow(titleGO, false);
    ScratchMainShow(titleEn, true);
}

void ScratchCardMain::OnEnable() { OrvikAdManager::ShowNativeAd(); }

void ScratchCardMain::OnDisable() {
    OrvikAdManager::HideNativeAd();
    // A card reply that comes back after this no longer opens the play view.
    ScratchCardData::TIME_KEY.reset();
}

// The tween's functions hold a raw pointer to the label's box and to this view, so it must not
// outlive them.
void ScratchCardMain::OnDestroy() { horse_.Kill(); }

void ScratchCardMain::CloseView() {
    ScratchCardData::TIME_KEY.reset();
    UIBaseView::CloseView();
}

// Shows the value first and then takes one off, so 0 is displayed too: from 2 the ticks show 2, 1,
// 0, and the tick that shows 0 drops to -1 and fetches the next round's time.
void ScratchCardMain::RefreshTime() {
    ScratchMainText(textRemainTime, CommonHelper::ConvertToTime(remainSeconds, 0));
    remainSeconds -= 1;
    if (remainSeconds < 0) remainSeconds = ScratchCardData::GetNextRoundTime();
}

void ScratchCardMain::RunNextHorse() {
    const std::vector<std::string>& receives = ScratchCardData::hourseList;
    // An empty list ends the loop, as nothing is scheduled; another call is needed to start it
    // again.
    if (receives.empty()) return;
    // The list is read live: one that shrank starts again at its first text.
    if (runHorseIndex < 0 || runHorseIndex >= static_cast<int>(receives.size())) runHorseIndex = 0;
    RunHorse();
}

void ScratchCardMain::RunHorse() {
    engine::Text* label = textNotice.Get();
    const std::vector<std::string>& receives = ScratchCardData::hourseList;
    if (!label || runHorseIndex >= static_cast<int>(receives.size())) return;
    // Rich text is off, so tags inside a notice appear as plain characters.
    label->supportRichText = false;
    label->SetText(receives[static_cast<size_t>(runHorseIndex)]);
    // Moved on as soon as the text is set, so the next run takes the following one: with three
    // texts the order is 0, 1, 2, 0.
    runHorseIndex = runHorseIndex + 1 >= static_cast<int>(receives.size()) ? 0 : runHorseIndex + 1;
    engine::RectTransform* box = label->rectTransform();
    const float h = box->rect().height;
    box->SetAnchoredPosition({kHorseHalfWidth + h / 2, 0});
    // The previous move is stopped first, or two tweens would set the position of the same box.
    horse_.Kill();
    // Time is distance over speed, so long and short texts move equally fast. With a half width of
    // 300, h of 100 and a speed of 100, the box goes from 350 to -350 in 7 seconds.
    const float seconds = (2 * kHorseHalfWidth + h) / kHorseSpeed;
    horse_ = engine::Tweens::To([box] { return box->anchoredPosition().x; },
                                [box](float x) { box->SetAnchoredPosition({x, 0}); }, -kHorseHalfWidth - h / 2, seconds)
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(box)
                 .OnComplete([this] { Invoke("RunNextHorse", kHorsePause, [this] { RunNextHorse(); }); });
}

void ScratchCardMain::ClickScratchCarView(int index) {
    if (ViewContoller::IsContainView(ENUM_VIEWS::ScratchCardView)) return;
    // A card asked for and not answered yet: the cards are inert until its reply.
    if (ScratchCardData::CardPending()) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    // Card indexes 0 to 2 become kinds 1 to 3; an index outside that range becomes kind 0.
    const int kind = index >= 0 && index < 3 ? index + 1 : 0;
    if (!ScratchCardData::CheckRemainTimes(kind)) {
        ScratchMainMessage("scratch_card_zero");
        return;
    }
    ViewContoller* layer = ViewContoller::_instance.Get();
    // The cover goes up before the id and data are checked, so each path below that sends nothing
    // has to take it down itself.
    if (layer) layer->ShowLoading();
    const int scratchId = ScratchCardData::GetCurScratchID();
    RedPacketData* data = RedPacketData::Instance.Get();
    if (scratchId == -1 || !data) {
        // Nothing goes out, so no reply will lift the cover.
        if (layer) layer->StopLoading();
        ScratchMainMessage("activity_end");
        return;
    }
    const std::string key = engine::DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss.fff");
    // Stored before the request is sent, so the key is already in place when the reply is handled.
    // The stamp runs to milliseconds, which tells apart two requests made within the same second.
    ScratchCardData::TIME_KEY = key;
    // A false result means the request was not sent, so the cover is lifted here; after a
    // successful send it stays up.
    if (!data->SendScratchCardRequest(scratchId, kind, key) && layer) layer->StopLoading();
}

void ScratchCardMain::ClickWithdrawal() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::ScratchCardWithdrawalView);
}

// The Chinese red packet has a rank view of its own, chosen at the moment of the tap.
void ScratchCardMain::ClickRank() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get())
        layer->CreateView(RedPacketData::IsChineseRedPacket() ? ENUM_VIEWS::ScratchCardRankView2 : ENUM_VIEWS::ScratchCardRankView);
}

void ScratchCardMain::ClickInfo() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CreateView(ENUM_VIEWS::ScratchCardRule);
}
