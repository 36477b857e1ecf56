#pragma once
// One day cell of the month sign-in: the day number, its reward, and by state a signed mark,
// today's highlight or the make-up button of a missed day.
#include <memory>

#include "core/CsvUtil.h"
#include "core/ServerItemIndex.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
struct Sprite;
class Text;
}  // namespace engine

class CalendarItem : public engine::Behaviour {
public:
    static inline const engine::Color colorSigned{143 / 255.0f, 54 / 255.0f, 19 / 255.0f, 1};
    static inline const engine::Color colorNoBelong{252 / 255.0f, 187 / 255.0f, 62 / 255.0f, 1};
    static inline const engine::Color colorWillSign{10 / 255.0f, 1 / 255.0f, 134 / 255.0f, 1};

    engine::Ref<engine::Image> itemBg;
    engine::Ref<engine::GameObject> ImageSigned;
    engine::Ref<engine::Text> TextDay;
    engine::Ref<engine::GameObject> ButtonSign;
    engine::Ref<engine::Text> TextSign;
    engine::Ref<engine::Text> TextGray;
    engine::Ref<engine::Image> ImageReward;
    engine::Ref<engine::Text> TextRewardNum;

    int year = 0, month = 0, day = 0;
    RewardConfig rewardConfig;
    bool isGray = false;
    bool isPassed = false;
    // Whether the make-up button answers: it is inert once today's allowance is used.
    bool isRemainFillNum = false;

    void InitView(int year, int month, int day, bool isGray, bool isPassed, bool isRemainFillNum);
    void UpdateFillState(bool isRemainFillNum);
    // Grants the day and draws it signed.
    void ClickSigned();
    // The make-up button: a rewarded video, then the sign.
    void ClickFillSigned();
    void VideoComplectedForSigned();
    // The item a reward key grants.
    static ServerItemIndex GetRewardSprite(int index);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("itemBg", &CalendarItem::itemBg);
        f.Field("ImageSigned", &CalendarItem::ImageSigned);
        f.Field("TextDay", &CalendarItem::TextDay);
        f.Field("ButtonSign", &CalendarItem::ButtonSign);
        f.Field("TextSign", &CalendarItem::TextSign);
        f.Field("TextGray", &CalendarItem::TextGray);
        f.Field("ImageReward", &CalendarItem::ImageReward);
        f.Field("TextRewardNum", &CalendarItem::TextRewardNum);
        f.Method("ClickFillSigned", &CalendarItem::ClickFillSigned);
    }

private:
    void SetBackground(const char* sprite);
    void ShowReward(bool shown);
    std::shared_ptr<const engine::Sprite> defaultBg_;
    bool defaultBgKept_ = false;
};
