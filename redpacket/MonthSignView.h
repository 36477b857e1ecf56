#pragma once
// The month sign-in (MonthSignView 55): the current month as a Sunday-first grid, the signed
// days marked, today's sign button, and a make-up sign of a missed day after a rewarded video,
// up to today's allowance. Everything is kept on the device (DataManager's month records).
#include <array>
#include <vector>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class CalendarItem;

class MonthSignView : public UIBaseView {
public:
    engine::Ref<engine::GameObject> headCn;
    engine::Ref<engine::GameObject> headEn;
    engine::Ref<engine::GameObject> headItem;
    engine::Ref<engine::GameObject> cellItem;
    engine::Ref<engine::Text> TextFillTitle;
    engine::Ref<engine::Text> TextFillNum;
    engine::Ref<engine::Text> TextSignNum;
    engine::Ref<engine::Text> TextSign;
    engine::Ref<engine::Text> TextSignGray;
    engine::Ref<engine::Text> TextTip;
    engine::Ref<engine::Text> TextGoalReceive;
    engine::Ref<engine::GameObject> shopCard;
    engine::Ref<engine::Button> ButtonSign;

    static constexpr std::array<int, 12> monthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<engine::Ref<CalendarItem>> calendarItemList;
    int year = 0, month = 0;
    float refreshSecs = 0;

    static inline engine::Ref<MonthSignView> instance;
    // Today's day of the month.
    static inline int day = 0;

    // The day numbers of the grid: the previous month's tail, the month, the next month's head.
    static std::vector<int> CreateMonthConfig(int year, int month);
    static bool IsLeapYear(int year);
    // Sunday 0 .. Saturday 6.
    static int WeekDay(int year, int month, int day);
    // Today on the session clock; false when it cannot be read.
    static bool Today(int& year, int& month, int& day);

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS eNUM) override;
    // Opened with a map (the hub passes one), it reads nothing of it.
    void InitView(ENUM_VIEWS eNUM, const ViewParams&) override { InitView(eNUM); }
    void CreateTitle();
    void UpdateParam();
    void RefreshNextDayState();
    void UpdateAllItemFillState();
    bool IsMonthChanged() const;
    void ClickSign();
    void ClickShowTip();
    // Make-ups left today, never below 0.
    static int RemainFillNum();

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("headCn", &MonthSignView::headCn);
        f.Field("headEn", &MonthSignView::headEn);
        f.Field("headItem", &MonthSignView::headItem);
        f.Field("cellItem", &MonthSignView::cellItem);
        f.Field("TextFillTitle", &MonthSignView::TextFillTitle);
        f.Field("TextFillNum", &MonthSignView::TextFillNum);
        f.Field("TextSignNum", &MonthSignView::TextSignNum);
        f.Field("TextSign", &MonthSignView::TextSign);
        f.Field("TextSignGray", &MonthSignView::TextSignGray);
        f.Field("TextTip", &MonthSignView::TextTip);
        f.Field("TextGoalReceive", &MonthSignView::TextGoalReceive);
        f.Field("shopCard", &MonthSignView::shopCard);
        f.Field("ButtonSign", &MonthSignView::ButtonSign);
        f.Method("ClickSign", &MonthSignView::ClickSign);
        f.Method("ClickShowTip", &MonthSignView::ClickShowTip);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

private:
    void ScheduleDayChange();
};
