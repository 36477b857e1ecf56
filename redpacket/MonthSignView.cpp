/*
 * Shows the current month as a calendar, signs today and keeps the view in step with the date.
 * InitView reads the date through Today, builds the grid with CreateMonthConfig, turns each number
 * into a CalendarItem and then sets the counters and the timer for the next day. Cells of the
 * current month are kept in calendarItemList at index day - 1, which ClickSign and
 * UpdateAllItemFillState rely on. The year and month stored in the view are compared with a fresh
 * date on a sign click and on focus changes, and a different month closes the view.
 */
#include "redpacket/MonthSignView.h"

#include <charconv>
#include <string>

#include "core/DataManager.h"
#include "core/LocalizeUtil.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "monetization/OrvikAdManager.h"
#include "redpacket/CalendarItem.h"
#include "ui/ViewContoller.h"

VEX_REGISTER_COMPONENT(MonthSignView);

bool MonthSignView::IsLeapYear(int y) { return y % 400 == 0 || (y % 4 == 0 && y % 100 != 0); }

// Counts the days of whole years with their leap days, adds an offset for the month and takes the
// rest by 7. The month must be 1 to 12, as it indexes the table. For 1 March 2024: 2024 + 506 - 20
// + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
int MonthSignView::WeekDay(int y, int m, int d) {
    static constexpr int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so a leap day takes effect only from March
    // on.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + offsets[m - 1] + d) % 7;
}

// The grid is filled to whole weeks. March 2024 starts on a Friday, so it gets 25 to 29 from
// February, then 1 to 31, then 1 to 6, 42 cells in all. A month outside 1 to 12 gives an empty
// grid.
std::vector<int> MonthSignView::CreateMonthConfig(int y, int m) {
    std::vector<int> grid;
    if (m < 1 || m > 12) return grid;
    auto length = [](int yy, int mm) { return mm == 2 && IsLeapYear(yy) ? 29 : monthDays[mm - 1]; };
    // January looks back to December of the year before.
    const int previous = m == 1 ? length(y - 1, 12) : length(y, m - 1);
    const int leading = WeekDay(y, m, 1);
    // Counts down so that the tail comes out ascending: with 29 days and 5 leading cells, i = 4
    // gives 25 and i = 0 gives 29.
    for (int i = leading - 1; i >= 0; --i) grid.push_back(previous - i);
    const int days = length(y, m);
    for (int d = 1; d <= days; ++d) grid.push_back(d);
    for (int d = 1; grid.size() % 7 != 0; ++d) grid.push_back(d);
    return grid;
}

// Splits a text such as "2024-03-01" at the dashes into 2024, 3 and 1. The outputs are written
// only when all three parts have parsed, so on false the caller's values are unchanged.
bool MonthSignView::Today(int& y, int& m, int& d) {
    // The session clock starts with the first login reply.
    if (engine::PlayerPrefs::GetString(DataManager::FirstServerTimeKey).empty()) return false;
    const std::string text = DataManager::GetServerTodayTimeValue();
    int parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = i < 2 ? text.find('-', start) : text.size();
        if (end == std::string::npos) return false;
        auto res = std::from_chars(text.data() + start, text.data() + end, parts[i]);
        // Each part must be a number to its very end; an empty part or trailing characters make
        // the whole date unreadable.
        if (res.ec != std::errc() || res.ptr != text.data() + end) return false;
        start = end + 1;
    }
    y = parts[0];
    m = parts[1];
    d = parts[2];
    return true;
}

int MonthSignView::RemainFillNum() {
    int y = 0, m = 0, d = 0;
    if (!Today(y, m, d)) return 0;
    return std::max(0, DataManager::GetMonthDayRemainSign(y, m, d));
}

void MonthSignView::Awake() { instance = this; }

void MonthSignView::OnDestroy() {
    // Another view may have taken over instance in its own Awake; only the current holder clears
    // it.
    if (instance.Get() == this) instance = nullptr;
}

// The copies take the texts week1 to week6 while the template still has its own text. The template
// itself then becomes the seventh heading, and it must move to the end because the copies were
// added after it.
void MonthSignView::CreateTitle() {
    engine::GameObject* tmpl = headItem.Get();
    if (!tmpl) return;
    engine::Transform* parent = tmpl->transform()->parent();
    for (int i = 1; i <= 6; ++i) {
        engine::GameObject* copy = engine::Instantiate(tmpl, parent);
        if (!copy) continue;
        if (auto* t = copy->GetComponentInChildren<engine::Text>()) t->SetText(LocalizeUtil::GetText("week" + std::to_string(i)));
    }
    if (auto* t = tmpl->GetComponentInChildren<engine::Text>()) t->SetText(LocalizeUtil::GetText("week7"));
    tmpl->transform()->SetAsLastSibling();
}

void MonthSignView::InitView(ENUM_VIEWS eNUM) {
    int today = 0;
    // The date is read first, before any cell or heading is made, since everything below depends
    // on it.
    if (!Today(year, month, today)) {
        engine::Log::Warning("MonthSignView: no server date before the first login; the view closes");
        // Closed unheard: the opener played the click already.
        if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->CloseView(gameObject());
        else CloseView();
        return;
    }
    CreateTitle();
    auto set = [](const engine::Ref<engine::Text>& text, const char* key) {
        if (engine::Text* t = text.Get()) t->SetText(LocalizeUtil::GetText(key));
    };
    set(TextFillTitle, "today_fill_sign_num");
    set(TextSign, "sign");
    set(TextSignGray, "today_own_signd");
    set(TextTip, "month_sign_tip");
    set(TextGoalReceive, "day_to_receive");
    const bool chinese = LocalizeUtil::IsChineseChannel();
    if (engine::GameObject* go = headCn.Get()) go->SetActive(chinese);
    if (engine::GameObject* go = headEn.Get()) go->SetActive(!chinese);
    eNUM_ = eNUM;
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->OpenView(gameObject());
    else Register();

    // The static day is set before UpdateParam, which reads it for the sign button.
    day = today;
    const std::vector<int> grid = CreateMonthConfig(year, month);
    engine::GameObject* tmpl = cellItem.Get();
    if (!tmpl) return;
    engine::Transform* parent = tmpl->transform()->parent();
    const bool remain = RemainFillNum() > 0;
    int ones = 0;
    calendarItemList.clear();
    for (size_t i = 0; i < grid.size(); ++i) {
        const int number = grid[i];
        if (number == 1) ++ones;
        // The count of ones tells the months apart: 0 in the previous month's tail, 1 within the
        // month, 2 from the next month's first day. The tail has at most 6 days and so never holds
        // a 1 itself.
        const bool grey = ones != 1;
        // The last cell is the template itself, used up only after all copies are made, so that no
        // copy is taken from a filled cell and no blank one is left over.
        engine::GameObject* go = i + 1 == grid.size() ? tmpl : engine::Instantiate(tmpl, parent);
        if (!go) continue;
        if (i + 1 == grid.size()) go->transform()->SetAsLastSibling();
        CalendarItem* cell = go->GetComponent<CalendarItem>();
        if (!cell) continue;
        cell->InitView(year, month, number, grey, number < today, remain);
        // Grey cells stay out, so the first entry is day 1 of the month.
        if (!grey) calendarItemList.emplace_back(cell);
    }
    UpdateParam();
    ScheduleDayChange();
    OrvikAdManager::HideBannerAd(true);
}

void MonthSignView::ScheduleDayChange() {
    refreshSecs = static_cast<float>(DataManager::GetLocalTimeNextDayRemainSeconds());
    // The timer set earlier is dropped first, so repeated focus changes do not pile up calls. The
    // delay is worked out afresh each time.
    CancelInvoke("RefreshNextDayState");
    Invoke("RefreshNextDayState", refreshSecs, [this] { RefreshNextDayState(); });
}

void MonthSignView::UpdateParam() {
    if (engine::Text* t = TextFillNum.Get()) t->SetText(std::to_string(RemainFillNum()));
    if (engine::Text* t = TextSignNum.Get())
        t->SetText(LocalizeUtil::GetText("month_sign_num", std::to_string(DataManager::GetOwnMonthSignNum(year, month))));
    if (engine::GameObject* go = shopCard.Get()) go->SetActive(day < 28);
    // One signed state drives all three: the button greys and the two labels swap.
    const bool signedToday = DataManager::IsMonthDaySigned(year, month, day);
    Util::SetButtonGray(ButtonSign.Get(), signedToday);
    if (engine::Text* t = TextSign.Get()) t->gameObject()->SetActive(!signedToday);
    if (engine::Text* t = TextSignGray.Get()) t->gameObject()->SetActive(signedToday);
}

void MonthSignView::UpdateAllItemFillState() {
    const bool remain = RemainFillNum() > 0;
    for (const engine::Ref<CalendarItem>& cell : calendarItemList)
        if (CalendarItem* c = cell.Get()) {
            // A day counts as passed only within the stored year and month. The refs may be empty,
            // so each cell is checked first.
            c->isPassed = c->day < day && c->year == year && c->month == month;
            c->UpdateFillState(remain);
        }
}

bool MonthSignView::IsMonthChanged() const {
    int y = 0, m = 0, d = 0;
    // An unreadable date counts as a change, which makes the focus handler close the view.
    if (!Today(y, m, d)) return true;
    return y != year || m != month;
}

void MonthSignView::RefreshNextDayState() {
    int y = 0, m = 0, d = 0;
    // Nothing is redrawn if the timer fires while the date still reads as the same day.
    if (!Today(y, m, d) || d == day) return;
    year = y;
    month = m;
    day = d;
    UpdateParam();
    UpdateAllItemFillState();
}

// The date is read again because midnight may have passed since the view opened. In another month
// the grid no longer fits, so the view closes without signing.
void MonthSignView::ClickSign() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    int y = 0, m = 0, d = 0;
    if (!Today(y, m, d)) return;
    day = d;
    if (y != year || m != month) {
        CloseView();
        return;
    }
    // Signed already: the grey button answers nothing.
    if (DataManager::IsMonthDaySigned(year, month, day)) return;
    // The list counts from 0: on the 15th, index 14 is today's cell and index 15 the cell of the
    // 16th, whose fill state is refreshed too. On the month's last day there is no next cell.
    if (day >= 1 && day <= static_cast<int>(calendarItemList.size())) {
        if (CalendarItem* cell = calendarItemList[day - 1].Get()) cell->ClickSigned();
        if (day < static_cast<int>(calendarItemList.size()))
            if (CalendarItem* next = calendarItemList[day].Get()) next->UpdateFillState(true);
    }
    // Runs after the cell's click so that the counters and the button are read anew.
    UpdateParam();
}

void MonthSignView::ClickShowTip() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (ViewContoller* layer = ViewContoller::_instance.Get()) layer->ShowTip(LocalizeUtil::GetText("fill_sign_reward_tip"));
}

// Runs on gaining and on losing focus alike, as the flag is not looked at.
void MonthSignView::OnApplicationFocus(bool /*focus*/) {
    if (IsMonthChanged()) {
        CloseView();
        return;
    }
    ScheduleDayChange();
}
