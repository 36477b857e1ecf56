#pragma once
// The lobby's red-packet hub: the balance button with the cycling packet icon, the rain button
// and the activity entries around the level map. It publishes itself in `instance` while it
// exists; other parts reach it only through that field. Its money buttons show once the
// red-packet feature is open (at creation when it already is, else on the login reply).
//
// While its object is shown it follows the task list (the rain), the profit store, the
// scratch cards, the challenge and the prize centre, and cycles the packet icon from 1001 to
// 1009 every 3 s; hiding it stops all of that (and the rain label's timer), and the next show
// starts the icon at 1001 again.
//
// The rain: a rewarded video, then 3 s of rain and the rain reward view. That routine runs on
// the view layer, so leaving the lobby during the rain still pays the watched video.
#include <memory>
#include <vector>

#include "core/RedPacketData.h"
#include "core/model/BuffTimeItem.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/ENUM_VIEWS.h"
#include "ui/PopupType.h"
#include "ui/UIBaseView.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
class TimerItem;

class ButtonRedPacket : public engine::Behaviour {
public:
    static engine::Ref<ButtonRedPacket> instance;

    static constexpr int kFirstIcon = 1001;
    static constexpr int kLastIcon = 1009;
    static constexpr float kIconSeconds = 3.0f;
    static constexpr float kRainSeconds = 3.0f;
    static constexpr int kGiftMaxLevel = 600;
    static constexpr const char* kStarterPackKey = "StarterPack_BUY";
    static constexpr const char* kRainVideoKey = "hongbaoyu";

    // ---- set in the template ----
    engine::Ref<engine::GameObject> btnShop;
    engine::Ref<engine::GameObject> panelGift;
    engine::Ref<engine::GameObject> btnGift;
    engine::Ref<engine::GameObject> packStarPack;
    engine::Ref<engine::GameObject> btnPhone;
    engine::Ref<engine::GameObject> btnRain;
    engine::Ref<engine::GameObject> rain;
    engine::Ref<engine::Text> labRain;
    engine::Ref<engine::GameObject> btnLottery;
    engine::Ref<engine::GameObject> btnGuaGuaKa;
    engine::Ref<engine::GameObject> btnBuff;
    engine::Ref<engine::GameObject> btnChallenge;
    engine::Ref<engine::GameObject> btnAchievement;
    engine::Ref<engine::GameObject> btnMonthSign;
    engine::Ref<engine::GameObject> pointThreeYuan;
    engine::Ref<engine::GameObject> yiyuan;
    // Shown once today's seven-day sign-in is done.
    engine::Ref<engine::GameObject> signTip;
    engine::Ref<engine::GameObject> levelRed;
    // The rain animation of the Chinese mode and of the overseas mode.
    engine::Ref<engine::GameObject> hongbao;
    engine::Ref<engine::GameObject> hongbao2;
    engine::Ref<engine::Text> labShop;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> labLottery;
    engine::Ref<engine::Text> labSign;
    engine::Ref<engine::Text> labCard;
    engine::Ref<engine::Text> labChallenge;
    engine::Ref<engine::Image> img1;
    engine::Ref<engine::Image> img2;
    engine::Ref<engine::Image> img3;
    engine::Ref<engine::Image> img4;
    engine::Ref<engine::Image> img5;
    engine::Ref<engine::Image> imgIcon;
    // Small-cash pictures by option id - 11.
    std::vector<std::shared_ptr<const engine::Sprite>> moneySprites;
    // Kept by the template, never switched by the hub.
    engine::Ref<engine::GameObject> labBuff;
    engine::Ref<engine::GameObject> profit;
    engine::Ref<engine::GameObject> yaoyiyao;
    engine::Ref<engine::GameObject> scoreVideo;
    engine::Ref<engine::GameObject> redImg;
    engine::Ref<engine::GameObject> levelRedBtn;

    // ---- state ----
    // The rain cooldown as last read, or none.
    std::shared_ptr<BuffTimeItem> rainBuffItem;
    // The rain label's 1-s refresh while a cooldown runs, or none.
    engine::Ref<TimerItem> timerItem;
    // The next icon to show.
    int _index = kFirstIcon;
    // From the rain video's end until its reward view opens: a press then starts nothing.
    static inline bool raining = false;

    // ---- what other parts call ----
    // Logs the flag; with a hub, true shows its money buttons and false deactivates the hub.
    static void SetActiveButton(bool flag);
    // The starter-pack button follows "StarterPack_BUY" (shown while 0).
    static void UpdateNewPackBtn();
    void ShowButton();
    // Reads the rain cooldown again and refreshes the rain label.
    void RainPackWork();
    // The small-cash button from the withdrawal options 11 to 19 (Chinese mode only).
    void UpdatePointThreeBtn();
    void UpdateSignState();
    // The lowest world y that the shown buttons of the top rows (balance, rain, the pills)
    // reach; false while none shows.
    bool TopRowsBottom(float& worldY) const;

    // ---- refreshers ----
    void RefreshMoney();
    void RefreshChallenge();
    void RefreshPhoneButton();
    void RefreshCardBtn();
    void RefreshTask() { RainPackWork(); }
    void RefreshViewRainPackTime();

    // ---- entry buttons (bound on the template) ----
    void ShowRedPacketUI();
    void ShowGiftView();
    void ShowLevelRed();
    void ShowLotteryView();
    void ShowShareView();
    void ShowBuffTip();
    void ShowOneYuan();
    void ShowRandRedpack();
    void ShowProfit();
    void ShowThree();
    void ShowSignView();
    void ShowScratchCard();
    void ClickAchievement();
    void ClickStarterPack();
    void OnPressVip();
    void OnPressPhone();
    void ShowChallengeView();
    void ShowMonthSignView();
    void RainClick();
    void ShowScoreVideo() {}
    void ShowLevelRedImg() {}

    // The rain after its video: shown 3 s (while the hub is still there), then the reward view
    // with a reward drawn from 80 to 100 % of the rain prize. Runs on the view layer.
    static engine::Routine RainRoutine(engine::Ref<ButtonRedPacket> hub, int rainPrize);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("btnShop", &ButtonRedPacket::btnShop);
        f.Field("panelGift", &ButtonRedPacket::panelGift);
        f.Field("btnGift", &ButtonRedPacket::btnGift);
        f.Field("packStarPack", &ButtonRedPacket::packStarPack);
        f.Field("btnPhone", &ButtonRedPacket::btnPhone);
        f.Field("btnRain", &ButtonRedPacket::btnRain);
        f.Field("rain", &ButtonRedPacket::rain);
        f.Field("labRain", &ButtonRedPacket::labRain);
        f.Field("btnLottery", &ButtonRedPacket::btnLottery);
        f.Field("btnGuaGuaKa", &ButtonRedPacket::btnGuaGuaKa);
        f.Field("btnBuff", &ButtonRedPacket::btnBuff);
        f.Field("btnChallenge", &ButtonRedPacket::btnChallenge);
        f.Field("btnAchievement", &ButtonRedPacket::btnAchievement);
        f.Field("btnMonthSign", &ButtonRedPacket::btnMonthSign);
        f.Field("pointThreeYuan", &ButtonRedPacket::pointThreeYuan);
        f.Field("yiyuan", &ButtonRedPacket::yiyuan);
        f.Field("signTip", &ButtonRedPacket::signTip);
        f.Field("levelRed", &ButtonRedPacket::levelRed);
        f.Field("hongbao", &ButtonRedPacket::hongbao);
        f.Field("hongbao2", &ButtonRedPacket::hongbao2);
        f.Field("labShop", &ButtonRedPacket::labShop);
        f.Field("moneyText", &ButtonRedPacket::moneyText);
        f.Field("labLottery", &ButtonRedPacket::labLottery);
        f.Field("labSign", &ButtonRedPacket::labSign);
        f.Field("labCard", &ButtonRedPacket::labCard);
        f.Field("labChallenge", &ButtonRedPacket::labChallenge);
        f.Field("img1", &ButtonRedPacket::img1);
        f.Field("img2", &ButtonRedPacket::img2);
        f.Field("img3", &ButtonRedPacket::img3);
        f.Field("img4", &ButtonRedPacket::img4);
        f.Field("img5", &ButtonRedPacket::img5);
        f.Field("imgIcon", &ButtonRedPacket::imgIcon);
        f.Field("moneySprites", &ButtonRedPacket::moneySprites);
        f.Field("labBuff", &ButtonRedPacket::labBuff);
        f.Field("profit", &ButtonRedPacket::profit);
        f.Field("yaoyiyao", &ButtonRedPacket::yaoyiyao);
        f.Field("scoreVideo", &ButtonRedPacket::scoreVideo);
        f.Field("redImg", &ButtonRedPacket::redImg);
        f.Field("levelRedBtn", &ButtonRedPacket::levelRedBtn);
        f.Method("ShowRedPacketUI", &ButtonRedPacket::ShowRedPacketUI);
        f.Method("ShowGiftView", &ButtonRedPacket::ShowGiftView);
        f.Method("ShowLevelRed", &ButtonRedPacket::ShowLevelRed);
        f.Method("ShowLotteryView", &ButtonRedPacket::ShowLotteryView);
        f.Method("ShowShareView", &ButtonRedPacket::ShowShareView);
        f.Method("ShowBuffTip", &ButtonRedPacket::ShowBuffTip);
        f.Method("ShowOneYuan", &ButtonRedPacket::ShowOneYuan);
        f.Method("ShowRandRedpack", &ButtonRedPacket::ShowRandRedpack);
        f.Method("ShowProfit", &ButtonRedPacket::ShowProfit);
        f.Method("ShowThree", &ButtonRedPacket::ShowThree);
        f.Method("ShowSignView", &ButtonRedPacket::ShowSignView);
        f.Method("ShowScratchCard", &ButtonRedPacket::ShowScratchCard);
        f.Method("ClickAchievement", &ButtonRedPacket::ClickAchievement);
        f.Method("ClickStarterPack", &ButtonRedPacket::ClickStarterPack);
        f.Method("OnPressVip", &ButtonRedPacket::OnPressVip);
        f.Method("OnPressPhone", &ButtonRedPacket::OnPressPhone);
        f.Method("ShowChallengeView", &ButtonRedPacket::ShowChallengeView);
        f.Method("ShowMonthSignView", &ButtonRedPacket::ShowMonthSignView);
        f.Method("RainClick", &ButtonRedPacket::RainClick);
        f.Method("ShowScoreVideo", &ButtonRedPacket::ShowScoreVideo);
        f.Method("ShowLevelRedImg", &ButtonRedPacket::ShowLevelRedImg);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine IconCycle();
    void OpenView(ENUM_VIEWS id, const ViewParams& params = {});
    static void OpenPopup(PopupType type);
    void StopRainTimer();

    engine::EventHandle taskRefresh_, profitRefresh_, scratchRefresh_, challengeRefresh_;
    // The client whose task list the rain follows while shown.
    engine::Ref<RedPacketData> taskSource_;
    int prizeCenterBack_ = 0;
};
