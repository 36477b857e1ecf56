#pragma once
// One row of the timed sign-in panel: the slot's start time and amount, and by the server's
// status the sign button, the late-sign button or the signed mark (row dimmed).
#include <string>

#include "activities/SignData.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Selectable;
class Text;
}  // namespace engine

class UISignItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _TextTime;
    engine::Ref<engine::Text> _TextValue;
    engine::Ref<engine::Text> _TextMoney;
    engine::Ref<engine::Text> labSign;
    engine::Ref<engine::Text> labReSign;
    engine::Ref<engine::Text> labHadSign;
    engine::Ref<engine::GameObject> signObj;
    engine::Ref<engine::GameObject> ReSignObj;
    engine::Ref<engine::GameObject> HadSignObj;
    engine::Ref<engine::GameObject> hadSignLab;
    engine::Ref<engine::CanvasGroup> itemAlpha;
    SignModule _SignData;

    void UpdateItem(const SignModule& data);
    void SetPanelActive(bool getBtn, bool timeOut, bool getPanel);
    void RefreshItem(const SignModule& data);
    void GetRewardCallBack();
    void TimeOutCallBack();
    void SetWatchAdsState(bool visible);
    void UpdateAdsTimes(int lefttime);

    // "00:00" for 0 or less, else hours and minutes of the begin hour.
    static std::string StartTimeText(int beginHour);
    // The amount a status shows: prize, repPrize, or 0 for a status the panel does not know.
    static int AmountFor(const SignModule& data);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextTime", &UISignItem::_TextTime);
        f.Field("_TextValue", &UISignItem::_TextValue);
        f.Field("_TextMoney", &UISignItem::_TextMoney);
        f.Field("labSign", &UISignItem::labSign);
        f.Field("labReSign", &UISignItem::labReSign);
        f.Field("labHadSign", &UISignItem::labHadSign);
        f.Field("signObj", &UISignItem::signObj);
        f.Field("ReSignObj", &UISignItem::ReSignObj);
        f.Field("HadSignObj", &UISignItem::HadSignObj);
        f.Field("hadSignLab", &UISignItem::hadSignLab);
        f.Field("itemAlpha", &UISignItem::itemAlpha);
        f.Method("GetRewardCallBack", &UISignItem::GetRewardCallBack);
        f.Method("TimeOutCallBack", &UISignItem::TimeOutCallBack);
    }

protected:
    void Start() override;
};
