#pragma once
// The number lottery's result-type panels: the detail panel of one record (opened from a row
// of the records panel) and the result panel of the settled previous period (opened by the
// settlement's reply). Both show the period, the winning number with its derivation from the
// first catch time and the end time, the winner, and the player's own numbers of that period.
#include <string>

#include "activities/RaidersData.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The four blocks the two panels share.
class RaidersResultPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _Textpriod, _TextMoneyName, _TextMoney, _TextBeginTime, _TextEndTime, _TextResultName,
        _TextResult, _TextNumDes, _TextPlayerTitle, _TextCountTitle, _TextPlayerName, _TextCount;
    engine::Ref<engine::Image> _ImageIcon;
    engine::Ref<engine::Text> _TextMyTitle, _TextMyCount, _TextTitle, _TextButton;
    engine::Ref<engine::GameObject> _ObjectMyPanel;
    engine::Ref<engine::RectTransform> _RectTransformContent, _RectTransformText;

    void UpdatePanel1(const RaidersSettlepreModule& record);
    void UpdatePanel2(const RaidersSettlepreModule& record);
    void UpdatePanel3(const RaidersSettlepreModule& record, const std::string& name, const std::string& headUrl);
    void UpdatePanel4(const RaidersSettlepreModule& record, bool shown);
    // The avatar: a new download on every filling; a failed one leaves the picture as it was.
    void GetImage(const std::string& url);

    template <class T, class F>
    static void DescribeResultFields(F& f) {
        using P = RaidersResultPanel;
        auto text = [&f](const char* name, engine::Ref<engine::Text> P::*member) {
            f.Field(name, static_cast<engine::Ref<engine::Text> T::*>(member));
        };
        text("_Textpriod", &P::_Textpriod);
        text("_TextMoneyName", &P::_TextMoneyName);
        text("_TextMoney", &P::_TextMoney);
        text("_TextBeginTime", &P::_TextBeginTime);
        text("_TextEndTime", &P::_TextEndTime);
        text("_TextResultName", &P::_TextResultName);
        text("_TextResult", &P::_TextResult);
        text("_TextNumDes", &P::_TextNumDes);
        text("_TextPlayerTitle", &P::_TextPlayerTitle);
        text("_TextCountTitle", &P::_TextCountTitle);
        text("_TextPlayerName", &P::_TextPlayerName);
        text("_TextCount", &P::_TextCount);
        text("_TextMyTitle", &P::_TextMyTitle);
        text("_TextMyCount", &P::_TextMyCount);
        text("_TextTitle", &P::_TextTitle);
        text("_TextButton", &P::_TextButton);
        f.Field("_ImageIcon", static_cast<engine::Ref<engine::Image> T::*>(&P::_ImageIcon));
        f.Field("_ObjectMyPanel", static_cast<engine::Ref<engine::GameObject> T::*>(&P::_ObjectMyPanel));
        f.Field("_RectTransformContent", static_cast<engine::Ref<engine::RectTransform> T::*>(&P::_RectTransformContent));
        f.Field("_RectTransformText", static_cast<engine::Ref<engine::RectTransform> T::*>(&P::_RectTransformText));
    }
};

class RaidersDetailManager : public RaidersResultPanel {
public:
    static inline engine::Ref<RaidersDetailManager> Instance;
    engine::Ref<engine::GameObject> _ObjectBackground;
    RaidersSettlepreModule _RaidersModule;

    void OpenDetailView(const RaidersSettlepreModule& module_);
    void InitOtherText();
    void UpdateView();
    // Its close button: hides the panel body.
    void CloseDetail();

    template <class F>
    static void DescribeFields(F& f) {
        DescribeResultFields<RaidersDetailManager>(f);
        f.Field("_ObjectBackground", &RaidersDetailManager::_ObjectBackground);
        f.Method("CloseDetail", &RaidersDetailManager::CloseDetail);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};

class RaidersLotteryResultManager : public RaidersResultPanel {
public:
    static inline engine::Ref<RaidersLotteryResultManager> Instance;
    engine::Ref<engine::Text> _TextDes;
    RaidersSettlepreModule _RaidersSettlepre;
    bool _bIdSuccess = false;

    void InitOtherText();
    void UpdateView();
    void CloseResult();

    template <class F>
    static void DescribeFields(F& f) {
        DescribeResultFields<RaidersLotteryResultManager>(f);
        f.Field("_TextDes", &RaidersLotteryResultManager::_TextDes);
        f.Method("CloseResult", &RaidersLotteryResultManager::CloseResult);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
};
