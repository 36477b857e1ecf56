/*
 * Ties three behaviours together, with QuizActivityManager in the lead. It holds the result panel
 * as a field and reaches the confirm window through the window host and a static Instance. The
 * confirm window receives its texts and its action from outside, so it knows nothing of the guess
 * it confirms. The result panel copies its data, while the quiz panel points at the stored data.
 * The DescribeFields functions list the wired members by name and leave out the state that code
 * fills in at run time.
 */
#pragma once
// The number quiz's panels over the points centre: the quiz panel (period, prize pool, the
// guess distribution, four digit rollers and the submit), its confirm window in the small-
// window host, and the previous period's result. The store and the requests are QuizData's;
// the points and the period are the server's, the panel only picks the guess.
#include <functional>
#include <string>
#include <vector>

#include "activities/QuizData.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "screens/views/CommonWindowManager.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// A forward declaration is enough here because the header just holds Refs to it; the code that
// calls it includes the full type.
class ScrollDragManager;

// The confirm window of a guess (WindowEnums QuizSubmitWin).
class QuizSubmitWindow : public BaseWindow {
public:
    // Set in Awake and cleared in OnDestroy, so it can be null and users check Get() first.
    static inline engine::Ref<QuizSubmitWindow> Instance;

    engine::Ref<engine::Text> _TextDes;
    engine::Ref<engine::Text> _TextBtnsub;
    // Written once in Awake, unlike the other two texts, which change with each OpenWindow.
    engine::Ref<engine::Text> _TextBtnCancel;
    engine::Ref<engine::Button> _ButtonSub;
    // Replaced by each OpenWindow. It may be empty, and the confirm button then does nothing.
    std::function<void()> _btnAction;

    // Also refreshes the button, so a window opened while a guess is pending starts inert.
    void OpenWindow(const std::string& des, const std::string& btnstring, std::function<void()> action) override;
    // Its confirm button.
    void BtnCallCall();
    // The confirm is inert while a guess is on its way.
    void RefreshButton();

    // _btnAction is missing from the list because OpenWindow supplies it.
    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextDes", &QuizSubmitWindow::_TextDes);
        f.Field("_TextBtnsub", &QuizSubmitWindow::_TextBtnsub);
        f.Field("_TextBtnCancel", &QuizSubmitWindow::_TextBtnCancel);
        f.Field("_ButtonSub", &QuizSubmitWindow::_ButtonSub);
        f.Method("BtnCallCall", &QuizSubmitWindow::BtnCallCall);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
};

// The previous period's result, a child panel of the quiz panel.
class LotteryResultManager : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _Textpriod;
    engine::Ref<engine::Text> _TextMoneyName;
    engine::Ref<engine::Text> _TextMoney;
    engine::Ref<engine::Text> _TextBeginTime;
    engine::Ref<engine::Text> _TextEndTime;
    engine::Ref<engine::Text> _TextResultName;
    engine::Ref<engine::Text> _TextResult;
    engine::Ref<engine::Text> _TextPlayerTitle;
    engine::Ref<engine::Text> _TextCountTitle;
    engine::Ref<engine::Text> _TextPlayerName;
    engine::Ref<engine::Text> _TextCount;
    // Shows the player's own picture when the result is theirs, otherwise the one named in the
    // result.
    engine::Ref<engine::Image> _ImageIcon;
    engine::Ref<engine::Text> _TextMyTitle;
    engine::Ref<engine::Text> _TextMyCount;
    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::Text> _TextButton;
    // Hidden when the result belongs to this player.
    engine::Ref<engine::Text> _TextDes;
    // A copy taken in UpdateView together with _bIdSuccess, so the flag always refers to this
    // data.
    QuizSettlepreModule _QuizSettlepreData;
    // True when the result's player id equals this player's. It stays false without a
    // RedPacketData instance.
    bool _bIdSuccess = false;

    // Writes the fixed captions, while UpdateView writes what depends on the result. OnEnable
    // calls both, so the captions are looked up anew at each opening.
    void InitOtherText();
    void UpdateView();
    // Its close and OK buttons.
    void ClosePanel();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_Textpriod", &LotteryResultManager::_Textpriod);
        f.Field("_TextMoneyName", &LotteryResultManager::_TextMoneyName);
        f.Field("_TextMoney", &LotteryResultManager::_TextMoney);
        f.Field("_TextBeginTime", &LotteryResultManager::_TextBeginTime);
        f.Field("_TextEndTime", &LotteryResultManager::_TextEndTime);
        f.Field("_TextResultName", &LotteryResultManager::_TextResultName);
        f.Field("_TextResult", &LotteryResultManager::_TextResult);
        f.Field("_TextPlayerTitle", &LotteryResultManager::_TextPlayerTitle);
        f.Field("_TextCountTitle", &LotteryResultManager::_TextCountTitle);
        f.Field("_TextPlayerName", &LotteryResultManager::_TextPlayerName);
        f.Field("_TextCount", &LotteryResultManager::_TextCount);
        f.Field("_ImageIcon", &LotteryResultManager::_ImageIcon);
        f.Field("_TextMyTitle", &LotteryResultManager::_TextMyTitle);
        f.Field("_TextMyCount", &LotteryResultManager::_TextMyCount);
        f.Field("_TextTitle", &LotteryResultManager::_TextTitle);
        f.Field("_TextButton", &LotteryResultManager::_TextButton);
        f.Field("_TextDes", &LotteryResultManager::_TextDes);
        f.Method("ClosePanel", &LotteryResultManager::ClosePanel);
    }

protected:
    void OnEnable() override;
};

// The panel is opened and closed by its active state: Awake does the one-time setup, and OnEnable
// the work of each opening.
class QuizActivityManager : public engine::Behaviour {
public:
    // Follows the same rule as the confirm window's: set in Awake, and cleared in OnDestroy if it
    // still points to this object.
    static inline engine::Ref<QuizActivityManager> Instance;
    // How far up a bar label rides at a full bar.
    static constexpr float kBarHeight = 150.0f;

    engine::Ref<engine::Text> _TextRule;
    engine::Ref<engine::Text> _TextPeriod;
    engine::Ref<engine::Text> _TextTime;
    engine::Ref<engine::Text> _TextMoneyTitle;
    engine::Ref<engine::Text> _TextMoney;
    engine::Ref<engine::Text> _TextPersonTitle;
    engine::Ref<engine::Text> _TextPerson;
    engine::Ref<engine::Text> _TextBtnMoney;
    engine::Ref<engine::Text> _TextMyQuize;
    engine::Ref<engine::Text> _TextQuizeNum;
    engine::Ref<engine::Text> _TextDes;
    engine::Ref<engine::Text> _TextBtnSend;
    engine::Ref<engine::Text> _TextCost;
    engine::Ref<engine::Button> _ButtonSubmit;
    engine::Ref<engine::Text> _TextDistributed;
    // Index i names the same bar here, in _ImageNum, in _textRectList and in the stored
    // distribution. The other lists may be shorter, so UpdateView checks each bound.
    std::vector<engine::Ref<engine::Text>> _TextNum;
    std::vector<engine::Ref<engine::Image>> _ImageNum;
    // Ordered from the thousands down to the units, four at most; reordering them changes the
    // number that is sent.
    std::vector<engine::Ref<ScrollDragManager>> _ScrollDragManager;
    engine::Ref<LotteryResultManager> _LotteryResultManager;
    // The winners' panels the buttons open.
    engine::Ref<engine::GameObject> _PanelHistory;
    engine::Ref<engine::GameObject> _PanelMyHistory;
    // Derived from _TextNum in Awake, so it is not described as a field. Entries can be null.
    std::vector<engine::Ref<engine::RectTransform>> _textRectList;
    // Not owned. Null until the first OnEnable or UpdateView fetches it.
    const QuizModule* _quizModule = nullptr;
    // Points needed for one guess: shown on the panel and compared with the score both before the
    // confirm window opens and before sending.
    int _quizCost = QuizData::QuizCost;

    // Redraws all texts and bars. True lets the bars climb from zero, false puts them straight at
    // their shares.
    void UpdateView(bool progressAnim);
    void InitNumber();
    // Reads the rollers each time; no chosen number is stored.
    int GetNumber() const;
    void SendButtonCallBack();
    // The confirm window's action for a guess; it is what sends the request.
    void WindowCallBack();
    void OpenLotteryResult();
    // The confirm window's action when no account is bound; it opens the RedGuide view.
    void WetchatBindCallBack();
    // Started once per bar by UpdateView. Both arguments are values, so the routine keeps its own
    // target even if the data changes meanwhile.
    engine::Routine ProgressAnimation(int index, float percent);
    // The submit is usable while no guess is on its way.
    void RefreshSubmitButton();
    // The entry's button and the panel's close button.
    void OpenPanel();
    void ClosePanel();
    void OpenHistory();
    void OpenMyHistory();

    // Leaves out _textRectList, _quizModule and _quizCost, which get their values from code.
    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextRule", &QuizActivityManager::_TextRule);
        f.Field("_TextPeriod", &QuizActivityManager::_TextPeriod);
        f.Field("_TextTime", &QuizActivityManager::_TextTime);
        f.Field("_TextMoneyTitle", &QuizActivityManager::_TextMoneyTitle);
        f.Field("_TextMoney", &QuizActivityManager::_TextMoney);
        f.Field("_TextPersonTitle", &QuizActivityManager::_TextPersonTitle);
        f.Field("_TextPerson", &QuizActivityManager::_TextPerson);
        f.Field("_TextBtnMoney", &QuizActivityManager::_TextBtnMoney);
        f.Field("_TextMyQuize", &QuizActivityManager::_TextMyQuize);
        f.Field("_TextQuizeNum", &QuizActivityManager::_TextQuizeNum);
        f.Field("_TextDes", &QuizActivityManager::_TextDes);
        f.Field("_TextBtnSend", &QuizActivityManager::_TextBtnSend);
        f.Field("_TextCost", &QuizActivityManager::_TextCost);
        f.Field("_ButtonSubmit", &QuizActivityManager::_ButtonSubmit);
        f.Field("_TextDistributed", &QuizActivityManager::_TextDistributed);
        f.Field("_TextNum", &QuizActivityManager::_TextNum);
        f.Field("_ImageNum", &QuizActivityManager::_ImageNum);
        f.Field("_ScrollDragManager", &QuizActivityManager::_ScrollDragManager);
        f.Field("_LotteryResultManager", &QuizActivityManager::_LotteryResultManager);
        f.Field("_PanelHistory", &QuizActivityManager::_PanelHistory);
        f.Field("_PanelMyHistory", &QuizActivityManager::_PanelMyHistory);
        // Methods are listed under their names as text, so renaming one means changing its string
        // too.
        f.Method("SendButtonCallBack", &QuizActivityManager::SendButtonCallBack);
        f.Method("OpenPanel", &QuizActivityManager::OpenPanel);
        f.Method("ClosePanel", &QuizActivityManager::ClosePanel);
        f.Method("OpenHistory", &QuizActivityManager::OpenHistory);
        f.Method("OpenMyHistory", &QuizActivityManager::OpenMyHistory);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    // Redraws the main draw screen however the panel gets disabled, not just through ClosePanel.
    void OnDisable() override;
};
