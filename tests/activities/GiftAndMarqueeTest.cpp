// The gift view's progress of the 700 levels, and the marquee: its joined line, the time of a
// run, its place by screen shape and scene, one run from check to pause, and the one-shot bar.
#include <gtest/gtest.h>

#include "activities/MarqueeController.h"
#include "activities/UIHorseRace.h"
#include "core/LocalizeUtil.h"
#include "engine/RectTransform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "redpacket/GiftView.h"
#include "tests/activities/CalendarFixture.h"

namespace {

class GiftAndMarqueeTest : public CalendarViewTest {
protected:
    // The marquee as the persistent UI holds it: a strip 400 wide in its bar.
    MarqueeController* MakeMarquee() {
        engine::GameObject* canvas = engine::GameObject::CreateUI("MarqueeHolder", layer->centerContainer.Get());
        engine::GameObject* go = engine::GameObject::CreateUI("Marquee", canvas->transform());
        // The object stays inactive until bg and noticeCell are assigned, so the controller first
        // becomes active with both references in place.
        go->SetActive(false);
        auto* m = go->AddComponent<MarqueeController>();
        engine::GameObject* bg = engine::GameObject::CreateUI("bg", go->transform());
        bg->SetActive(false);
        engine::GameObject* cell = engine::GameObject::CreateUI("noticeCell", bg->transform());
        auto* text = cell->AddComponent<engine::Text>();
        // Without wrapping the joined notices stay on one line, which may grow wider than the
        // strip; the run's distance is taken from that width.
        text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        text->fontSize = 22;
        m->bg = bg;
        m->noticeCell = text;
        go->SetActive(true);
        return m;
    }
};

// Passed levels are one less than the current level number: level 1 shows 0, level 351 shows 350
// and fills 350/700 = 0.5, and 701 fills the bar.
TEST_F(GiftAndMarqueeTest, TheGiftShowsTheLevelsPassedOfSevenHundred) {
    struct Case {
        int current;
        const char* text;
        float fill;
    };
    for (Case c : {Case{1, "0/700", 0}, Case{351, "350/700", 0.5f}, Case{701, "700/700", 1}}) {
        SCOPED_TRACE(c.current);
        Player().CurrentLevelNo = c.current;
        // The hub opens it with a map of parameters; either form fills it.
        if (c.current == 351) layer->CreateView(ENUM_VIEWS::GiftView, ViewParams{});
        else layer->CreateView(ENUM_VIEWS::GiftView);
        GiftView* gift = Top<GiftView>();
        ASSERT_NE(gift, nullptr) << Errors();
        EXPECT_EQ(gift->TextProgress->GetText(), c.text);
        EXPECT_FLOAT_EQ(gift->imgPercent->fillAmount, c.fill);
        EXPECT_EQ(gift->TextButton->GetText(), LocalizeUtil::GetText("Redeem"));
        // Its button redeems nothing: it closes the view.
        gift->ClickRedeem();
        // The close is checked a frame later; the next case also relies on the layer being empty
        // before it opens its own view.
        Frames(1);
        EXPECT_TRUE(layer->views.empty());
    }
}

// Notices are joined by ten spaces, and a line break inside one is dropped with nothing put in its
// place. The run time is multiplied by the speed value, so a higher value means a slower line:
// width 300 takes 10 seconds at 1 and 20 at 2. A line narrower than the strip still takes 10
// seconds, not 7.5, while one of twice the strip's width takes 20.
TEST(MarqueeLineTest, NoticesJoinOnOneLineAndRunByTheirWidth) {
    EXPECT_EQ(MarqueeController::JoinNotices({"A", "B"}), "A          B");
    EXPECT_EQ(MarqueeController::JoinNotices({"first\nline", "x"}), "firstline          x");
    EXPECT_EQ(MarqueeController::JoinNotices({}), "");
    struct Case {
        float width, speed, seconds;
    };
    for (Case c : {Case{300, 1, 10}, Case{800, 1, 20}, Case{300, 2, 20}, Case{800, 0.5f, 10}})
        EXPECT_FLOAT_EQ(MarqueeController::RunSeconds(c.width, 400, c.speed), c.seconds) << c.width << " x" << c.speed;
    struct Place {
        float ratio;
        bool game;
        float y;
    };
    for (Place p : {Place{2340.0f / 1080.0f, true, -248}, Place{2340.0f / 1080.0f, false, -126}, Place{2.0f, true, -225},
                    Place{16.0f / 9.0f, false, -74}})
        EXPECT_FLOAT_EQ(MarqueeController::PositionY(p.ratio, p.game), p.y) << p.ratio << (p.game ? " game" : " other");
    // The figure fits a path of 500 + 1080 + 200 = 1780 units at 180 a second, about 9.89 seconds.
    EXPECT_NEAR(UIHorseRace::RunSeconds(500, 1080, 180), 9.9f, 0.05f);
}

// The line's x goes from the strip's width down to minus its own width, so the path is the sum of
// both. The list and the interval are set before the first check, and the later steps follow the
// clock from the end of that run.
TEST_F(GiftAndMarqueeTest, ARunShowsTheBarScrollsTheLineAndPausesForTheInterval) {
    MarqueeController* m = MakeMarquee();
    ASSERT_EQ(MarqueeController::instance.Get(), m);
    data->noticeList = {"Player 1 cashed out $10", "Player 2 cashed out $5"};
    data->marqueeSpeed = 1;
    data->marqueeInterval = 30;
    engine::Device::SetScreenSize(1080, 2340);
    scenes->CurrentSceneType = SceneType::Game;
    // The height is computed only when asked for, so the call is repeated after the scene changes:
    // at 2340/1080 the game gives -248 and the lobby -126.
    MarqueeController::UpdatePosition();
    EXPECT_FLOAT_EQ(m->gameObject()->rectTransform()->anchoredPosition().y, -248);
    scenes->CurrentSceneType = SceneType::Lobby;
    MarqueeController::UpdatePosition();
    EXPECT_FLOAT_EQ(m->gameObject()->rectTransform()->anchoredPosition().y, -126);
    EXPECT_FALSE(m->bg->activeSelf());

    m->JudgeMarquee();
    EXPECT_TRUE(m->bg->activeSelf());
    Frames(2);
    engine::RectTransform* cell = m->noticeCell->rectTransform();
    EXPECT_EQ(m->noticeCell->GetText(), MarqueeController::JoinNotices(data->noticeList));
    const float w = cell->sizeDelta().x;
    EXPECT_GT(w, 300);
    const float seconds = MarqueeController::RunSeconds(w, m->marqueeWidth, 1);
    // The two frames already run have moved the line a little, hence the wide tolerance.
    EXPECT_NEAR(cell->anchoredPosition().x, m->marqueeWidth, 20);
    // Had this check restarted the run, the line would be back near the right edge and the halfway
    // position below would not match.
    m->JudgeMarquee();  // a check during the run starts nothing
    RunFor(seconds / 2);
    EXPECT_NEAR(cell->anchoredPosition().x, m->marqueeWidth - (m->marqueeWidth + w) / 2, 25);
    RunFor(seconds / 2 + 0.1);
    EXPECT_FALSE(m->bg->activeSelf()) << "hidden once the line has crossed";
    EXPECT_NEAR(cell->anchoredPosition().x, -w, 1);
    data->noticeList.clear();
    // One second more than the interval, so a check falls due and finds the list empty. That check
    // must still lead to another one, or the new list below would never run.
    RunFor(31);
    EXPECT_FALSE(m->bg->activeSelf()) << "no notices: the bar stays hidden";
    data->noticeList = {"again"};
    // The second check falls about a second before the end of this wait, so the new run has only
    // begun and the bar is still up.
    RunFor(30);
    EXPECT_TRUE(m->bg->activeSelf()) << "the next check after the interval runs the new list";
}

// The bar starts with its left edge 100 beyond the parent's right edge: half the parent is 540,
// and w / 2 reaches from the bar's centre to its edge. Its height is 200 below the parent's top,
// which lies at 300, and its background is 60 wider than the text.
TEST_F(GiftAndMarqueeTest, TheOneShotBarCrossesItsParentAndGoes) {
    engine::GameObject* parent = engine::GameObject::CreateUI("Strip", layer->centerContainer.Get());
    parent->rectTransform()->SetSizeDelta({1080, 600});
    UIHorseRace* bar = UIHorseRace::CreateHorseRace("A notice", parent->transform());
    ASSERT_NE(bar, nullptr) << Errors();
    // The reference turns false when the bar is destroyed; the raw pointer must not be used after
    // the run, which is why w is read beforehand.
    engine::Ref<UIHorseRace> ref(bar);
    engine::RectTransform* rt = bar->gameObject()->rectTransform();
    const float w = rt->sizeDelta().x;
    EXPECT_GT(w, 0);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, w / 2 + 540 + 100);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 300 - 200);
    EXPECT_FLOAT_EQ(bar->imgBg->sizeDelta().x, w + 60);
    RunFor(UIHorseRace::RunSeconds(w, 1080, 180) + 0.2);
    EXPECT_FALSE(ref) << "destroyed after its run";
}

}  // namespace
