#pragma once
// The scratch-card main view (34): the day's three cards, the countdown to the next section
// and a marquee of other players' cards. A card press asks the server for a card of its kind
// under a new request key (ScratchCardData::TIME_KEY); the reply opens the play view only
// while that key is still current, and hiding this view clears it. The countdown and the
// marquee are named invocations and tweens, so they run on while another view covers this one.
// The withdrawal and rank buttons are hidden when it opens.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Tween.h"
#include "ui/UIBaseView.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class ScratchCardMain : public UIBaseView {
public:
    // The marquee runs from x = kHorseHalfWidth + h/2 to its mirror, h the text box's height.
    static constexpr float kHorseHalfWidth = 394;
    static constexpr float kHorseSpeed = 150;
    static constexpr float kHorsePause = 1;

    int remainSeconds = 0;
    int runHorseIndex = 0;

    engine::Ref<engine::GameObject> ButtonWithdrawal, ButtonRank, titleGO, titleEn;
    engine::Ref<engine::Text> textRemainTime, textNotice, next, withdraw, rank, hundred;
    std::vector<engine::Ref<engine::Text>> cardTitle, cardDes, cardFree;
    engine::Ref<engine::Image> img1, img2, img3, img4;

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id) override;
    void InitView(ENUM_VIEWS id, const ViewParams&) override { InitView(id); }
    void RefreshTime();
    void RunNextHorse();
    void RunHorse();
    void ClickScratchCarView(int index);
    void ClickWithdrawal();
    void ClickRank();
    void ClickInfo();
    // Closing drops the card request in flight at once: the view is destroyed only at the end
    // of the frame, and a reply handled before then must not open the play view.
    void CloseView() override;
    // The marquee text is moving.
    bool HorseRunning() const { return horse_.IsActive(); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("ButtonWithdrawal", &ScratchCardMain::ButtonWithdrawal);
        f.Field("ButtonRank", &ScratchCardMain::ButtonRank);
        f.Field("titleGO", &ScratchCardMain::titleGO);
        f.Field("titleEn", &ScratchCardMain::titleEn);
        f.Field("textRemainTime", &ScratchCardMain::textRemainTime);
        f.Field("textNotice", &ScratchCardMain::textNotice);
        f.Field("next", &ScratchCardMain::next);
        f.Field("withdraw", &ScratchCardMain::withdraw);
        f.Field("rank", &ScratchCardMain::rank);
        f.Field("hundred", &ScratchCardMain::hundred);
        f.Field("cardTitle", &ScratchCardMain::cardTitle);
        f.Field("cardDes", &ScratchCardMain::cardDes);
        f.Field("cardFree", &ScratchCardMain::cardFree);
        f.Field("img1", &ScratchCardMain::img1);
        f.Field("img2", &ScratchCardMain::img2);
        f.Field("img3", &ScratchCardMain::img3);
        f.Field("img4", &ScratchCardMain::img4);
        f.Method("ClickScratchCarView", &ScratchCardMain::ClickScratchCarView);
        f.Method("ClickWithdrawal", &ScratchCardMain::ClickWithdrawal);
        f.Method("ClickRank", &ScratchCardMain::ClickRank);
        f.Method("ClickInfo", &ScratchCardMain::ClickInfo);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Tween horse_;
};
