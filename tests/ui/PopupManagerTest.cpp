// The popup stack, the blocker, the close paths and the opening animation of the popup layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalSetting.h"
#include "core/PlayerDataManager.h"
#include "core/SoundSFX.h"
#include "engine/Time.h"
#include "monetization/PopupShopCoin.h"
#include "tests/ui/UiFixture.h"
#include "screens/popups/PopupCombination.h"
#include "screens/popups/PopupGameMessage.h"
#include "screens/popups/PopupGameOver.h"
#include "screens/popups/PopupGameQuit.h"
#include "screens/popups/PopupGameStart.h"
#include "screens/popups/PopupLiteTutorial.h"
#include "screens/popups/PopupRewardItems.h"
#include "screens/popups/PopupSetting.h"

namespace {

// Each case drives the popup manager through Open, the close calls or simulated input, then reads
// back the stack, the blocker, the recorded sound calls and the logged errors. Time moves when a
// case steps frames, so a check before a frame step and one after it look at two different states.
// Sound calls pile up in one list, which is why several cases clear it just before the action they
// measure.
class PopupManagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (const auto& [index, clip] : SoundSFX::dicString) engine::SoundManager::RegisterClip(clip);
        // Clearing comes last, so sound calls recorded during the base set-up don't count in a
        // case.
        engine::SoundManager::ClearCalls();
    }
    // The index must have a clip name, because the looked-up result is dereferenced unchecked.
    static std::string Clip(SFXIndex i) { return *SoundSFX::ClipName(i); }
    static int Played(SFXIndex i) { return UiTest::Played(Clip(i)); }

    // Seconds from now until the clip is asked for (by a routine or a delayed start), or -1.
    static double TimeUntilPlayed(SFXIndex i, double limit = 3.0) {
        double start = engine::Time::timeAsDouble();
        // A call already in the list answers with its own delay, however long ago it was recorded.
        // A clip that played earlier and was not cleared therefore gives its old delay at once,
        // and no frame is stepped.
        for (const auto& c : engine::SoundManager::Calls())
            if (c.name == Clip(i)) return c.delay;
        // The whole list is scanned again after each frame, so the answer is the time of the first
        // frame that shows the call plus that call's delay. It is exact to one frame step.
        while (engine::Time::timeAsDouble() - start < limit) {
            Frame();
            for (const auto& c : engine::SoundManager::Calls())
                if (c.name == Clip(i)) return engine::Time::timeAsDouble() - start + c.delay;
        }
        return -1;
    }
    std::vector<PopupType> Stack() const {
        std::vector<PopupType> out;
        // Walks the list from the bottom popup to the top one. Empty references are left out, so
        // the result can be shorter than the list itself.
        for (const auto& p : popups->listOpenedPopupObject)
            if (p) out.push_back(p->m_PopupType);
        return out;
    }
};

TEST_F(PopupManagerTest, EveryListedTypeOpensFromItsTemplateAsItsClass) {
    struct Case {
        PopupType type;
        // A plain function pointer is enough here because the lambdas in the table capture
        // nothing.
        bool (*isClass)(Popup*);
    };
    // Several types share a class: both coin shops are PopupShopCoin and both game-over types are
    // PopupGameOver. The type check in the loop is what tells such pairs apart. Rows that test for
    // non-null make no claim about the class.
    const Case cases[] = {
        {PopupType::PopupCommonYesNo, [](Popup* p) { return dynamic_cast<PopupCommonYesNo*>(p) != nullptr; }},
        {PopupType::PopupCommonInfo, [](Popup* p) { return dynamic_cast<PopupCommonInfo*>(p) != nullptr; }},
        {PopupType::PopupCommonAlarm, [](Popup* p) { return dynamic_cast<PopupCommonAlarm*>(p) != nullptr; }},
        {PopupType::PopupInAppPurchaseFailed, [](Popup* p) { return p != nullptr; }},
        {PopupType::PopupShopCoin, [](Popup* p) { return dynamic_cast<PopupShopCoin*>(p) != nullptr; }},
        {PopupType::PopupConnectionLost, [](Popup* p) { return p != nullptr; }},
        {PopupType::PopupAppQuit, [](Popup* p) { return dynamic_cast<PopupAppQuit*>(p) != nullptr; }},
        {PopupType::PopupSetting, [](Popup* p) { return dynamic_cast<PopupSetting*>(p) != nullptr; }},
        {PopupType::PopupRewardItems, [](Popup* p) { return dynamic_cast<PopupRewardItems*>(p) != nullptr; }},
        {PopupType::PopupVantrelCrossPromotion,
         [](Popup* p) { return dynamic_cast<PopupCrossPromotion*>(p) != nullptr; }},
        {PopupType::PopupCoinDoubleShop, [](Popup* p) { return dynamic_cast<PopupShopCoin*>(p) != nullptr; }},
        {PopupType::PopupAppQuitCrossPromotion, [](Popup* p) { return p != nullptr; }},
        {PopupType::PopupGameStart, [](Popup* p) { return dynamic_cast<PopupGameStart*>(p) != nullptr; }},
        {PopupType::PopupGameMessageStart, [](Popup* p) { return dynamic_cast<PopupGameMessageStart*>(p) != nullptr; }},
        {PopupType::PopupGameOver, [](Popup* p) { return dynamic_cast<PopupGameOver*>(p) != nullptr; }},
        {PopupType::PopupGameOverCollectInfo, [](Popup* p) { return dynamic_cast<PopupGameOver*>(p) != nullptr; }},
        {PopupType::PopupGameQuit, [](Popup* p) { return dynamic_cast<PopupGameQuit*>(p) != nullptr; }},
        {PopupType::PopupLiteTutorial, [](Popup* p) { return dynamic_cast<PopupLiteTutorial*>(p) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Popup* popup = popups->Open(c.type);
        // This has to stop the case, since the checks below dereference the popup.
        ASSERT_NE(popup, nullptr) << Errors();
        EXPECT_TRUE(c.isClass(popup));
        EXPECT_EQ(popup->m_PopupType, c.type);
        EXPECT_EQ(popup->transform()->parent(), popups->ParentPopupGroup.Get());
        // A few frames let the popup's start code run, so an error it logs reaches the check after
        // the loop.
        Frames(3);
        // Closing without actions and stepping a frame gives the next type an empty stack to open
        // on.
        popups->CloseAllPopup(false);
        Frame();
    }
    EXPECT_TRUE(errors.empty()) << Errors();
}

TEST_F(PopupManagerTest, OpeningTheTopTypeReturnsItAndADeeperTypeMakesASecondCopy) {
    int closes = 0;
    // The two close actions add 1 and 100, so the final total names the one that ran: 1 for the
    // first, 100 for the second, 101 for both.
    Popup* info = popups->Open(PopupType::PopupCommonInfo, true, [&] { ++closes; });
    ASSERT_NE(info, nullptr);
    // Drops the first opening's zoom sound, so the count of 0 below speaks for the second call
    // alone.
    engine::SoundManager::ClearCalls();
    Popup* again = popups->Open(PopupType::PopupCommonInfo, true, [&] { closes += 100; });
    EXPECT_EQ(again, info);
    EXPECT_EQ(Played(SFXIndex::ZoomPopupShow), 0);
    EXPECT_EQ(popups->listOpenedPopupObject.size(), 1u);

    // With the alarm on top, the info popup is no longer the top type, and the next Open of that
    // type has to build a new object instead of returning the old one.
    Popup* alarm = popups->Open(PopupType::PopupCommonAlarm);
    Popup* second = popups->Open(PopupType::PopupCommonInfo);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, info);
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::PopupCommonInfo, PopupType::PopupCommonAlarm,
                                               PopupType::PopupCommonInfo}));
    EXPECT_EQ(popups->CurrentPopup(), second);
    // Removes the second info popup, which was opened without a close action and so leaves the
    // counter alone. The next Close takes the alarm and uncovers the first info popup.
    popups->Close();
    EXPECT_EQ(popups->CurrentPopup(), alarm);
    popups->Close();
    // The first opening's close action stands.
    info->OnEventClose();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(popups->IsOpenPopupNow());
}

TEST_F(PopupManagerTest, BlockerFollowsTheStack) {
    struct Case {
        const char* name;
        // Passed as the lower popup's own blocking argument; it has no effect in rows where
        // withBelow is false.
        bool firstBlocking;  // the popup below, when there is one
        bool withBelow;
        bool blocking;
        bool overlap;
        bool shownAfterOpen;
        bool underNewPopup;  // the blocker lies directly under the new popup
    };
    // In the second row the new popup asks for no blocking, yet the blocker stays shown because
    // the popup below asked for it. The last row is the one where the blocker leaves the bottom
    // and moves up between the two popups.
    const Case cases[] = {
        {"alone, no blocking", true, false, false, false, false, false},
        {"over a blocked popup, no blocking", true, true, false, false, true, false},
        {"alone, blocking", true, false, true, false, true, false},
        {"overlap over a popup", true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withBelow) {
            ASSERT_NE(popups->Open(PopupType::PopupCommonAlarm, true, nullptr, nullptr, nullptr, false, false, false,
                                   false, false, c.firstBlocking),
                      nullptr);
        }
        // The ninth argument carries the overlap choice and the eleventh the blocking choice; the
        // others are the same for both popups.
        Popup* top = popups->Open(PopupType::PopupCommonInfo, true, nullptr, nullptr, nullptr, false, false, false,
                                  c.overlap, false, c.blocking);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(Blocker()->activeSelf(), c.shownAfterOpen);
        int blockerAt = Blocker()->transform()->GetSiblingIndex();
        int topAt = top->transform()->GetSiblingIndex();
        if (c.underNewPopup) {
            // Directly under the new popup and above at least one sibling: the lowest pair that
            // passes is blocker at 1 and popup at 2.
            EXPECT_EQ(blockerAt, topAt - 1);
            EXPECT_GT(blockerAt, 0);
        } else {
            EXPECT_EQ(blockerAt, 0);
        }
        popups->Close();
        // Back under every popup, still shown while one is open.
        EXPECT_EQ(Blocker()->transform()->GetSiblingIndex(), 0);
        // With a popup left below, the blocker keeps the state it had; in the rows without one,
        // the stack is now empty and the blocker must be off.
        EXPECT_EQ(Blocker()->activeSelf(), c.withBelow && c.shownAfterOpen);
        // Rows without a lower popup reach this call with an empty stack, so it also checks that
        // an extra Close does no harm.
        popups->Close();
        EXPECT_FALSE(Blocker()->activeSelf());
        EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupNone);
        EXPECT_EQ(popups->CurrentPopup(), nullptr);
        Frame();
    }
    // Closing an empty stack changes nothing.
    popups->Close();
    EXPECT_FALSE(Blocker()->activeSelf());
    // Neither of these two types yields a popup, so callers of Open must be ready for null.
    EXPECT_EQ(popups->Open(PopupType::PopupNone), nullptr);
    EXPECT_EQ(popups->Open(PopupType::PopopVip), nullptr);
}

TEST_F(PopupManagerTest, BlockerTapClosesTheTopUnlessItRefuses) {
    int closed = 0;
    Popup* popup = popups->Open(PopupType::PopupCommonInfo, true, [&] { ++closed; });
    Frames(30);
    // The flag is changed on a popup that is already open, so it has to be read at the moment of
    // the tap and not when the popup opens.
    popup->UseClosingByBlocker = false;
    ClickAt(engine::Vector2(40, 40));  // a corner: the blocker, not the popup
    EXPECT_TRUE(popups->IsOpenPopupNow());
    popup->UseClosingByBlocker = true;
    ClickAt(engine::Vector2(40, 40));
    EXPECT_FALSE(popups->IsOpenPopupNow());
    // A count of 1 covers both taps: the refused one ran no close action, and the accepted one ran
    // it once.
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupManagerTest, ButtonsRunTheirActionAfterThePopupLeftAndHoldKeepsItOpen) {
    int ok = 0;
    // The sixth argument is the hold flag. With it set, OK runs the action and the popup stays on
    // the stack.
    Popup* popup = popups->Open(PopupType::PopupCommonInfo, true, nullptr, [&] { ++ok; }, nullptr, true);
    Frames(40);
    // Cleared after the opening has played, so the single button sound counted below belongs to
    // the click.
    engine::SoundManager::ClearCalls();
    Click(Child(popup, "ButtonOK"));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Played(SFXIndex::ButtonClick), 1);
    EXPECT_EQ(popups->CurrentPopup(), popup);

    // Without hold an OK that opens a popup puts it where the closed one was.
    popup->holdEventOK = false;
    // The action is swapped on the live popup, and the next click must use the new one. It
    // captures the fixture to reach the manager.
    popup->eventOK = [this] { popups->Open(PopupType::PopupCommonAlarm); };
    Click(Child(popup, "ButtonOK"));
    // Finding the alarm alone shows that the old popup was off the stack and the popup opened by
    // its action was not closed in its place.
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::PopupCommonAlarm});
    EXPECT_TRUE(Blocker()->activeSelf());
}

TEST_F(PopupManagerTest, CloseAllWithActionsKeepsThePopupAnActionOpens) {
    std::vector<int> order;
    // The three popups are closed from the top: the yes/no action throws, the info action records
    // 2 and opens another popup, and the alarm action records 1.
    popups->Open(PopupType::PopupCommonAlarm, true, [&] { order.push_back(1); });
    popups->Open(PopupType::PopupCommonInfo, true, [&] {
        order.push_back(2);
        popups->Open(PopupType::PopupConnectionLost);
    });
    // An exception from one close action must not stop the remaining popups from closing or their
    // actions from running.
    popups->Open(PopupType::PopupCommonYesNo, true, [&] { throw std::runtime_error("broken"); });
    popups->CloseAllPopup(true);
    // The order 2, 1 proves both points: closing runs from the top down, and it goes on after the
    // throw.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    // The popup opened in the middle of the sweep is not part of it. Sweeping until the stack is
    // empty would close this one too.
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::PopupConnectionLost});
    EXPECT_TRUE(Blocker()->activeSelf());
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupConnectionLost);
    // A frame later the popup must still be there, so clean-up left over from the closed ones
    // can't have taken it along.
    Frame();
    ASSERT_NE(popups->CurrentPopup(), nullptr);

    // Without actions nothing runs and the stack ends empty.
    order.clear();
    popups->CloseAllPopup(false);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_FALSE(Blocker()->activeSelf());
}

TEST_F(PopupManagerTest, AMissingTemplateLogsOnceAndRunsTheCloseActionNextFrame) {
    int closed = 0;
    // Open returns null, but the close action still runs later, so a caller that waits for the
    // popup to close is not left hanging.
    EXPECT_EQ(popups->Open(PopupType::PopupDailyBonusLevelGameMessageStart, true, [&] { ++closed; }), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    // The action has not run yet when Open returns; it waits for the next frame, so the caller can
    // deal with the null result first.
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(popups->IsOpenPopupNow());
    EXPECT_FALSE(Blocker()->activeSelf());
    Frame();
    EXPECT_EQ(closed, 1);
    // Extra frames make sure the delayed action is not repeated.
    Frames(3);
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupManagerTest, AKeptPopupIsShownAgainNotCopied) {
    Popup* first = popups->Open(PopupType::PopupConnectionLost);
    // The flag is set after opening, and Close honours it: the popup is switched off and kept for
    // the next opening of its type.
    first->DontDestroy = true;
    popups->Close();
    Frame();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // Holds the kept object through the second opening, so the comparison below is with that same
    // object.
    engine::Ref<Popup> kept = first;
    Popup* again = popups->Open(PopupType::PopupConnectionLost);
    EXPECT_EQ(again, kept.Get());
    EXPECT_TRUE(again->gameObject()->activeSelf());
    int copies = 0;
    // Looks at the direct children of the popup group and counts those with a Popup component. The
    // blocker is a sibling of the popups, and the expected count of 1 leaves it out.
    for (engine::Transform* child : popups->ParentPopupGroup->children())
        if (child->gameObject()->GetComponent<Popup>()) ++copies;
    EXPECT_EQ(copies, 1);
}

TEST_F(PopupManagerTest, OpeningAnimationTimesItsPartsAndSounds) {
    Popup* popup = popups->Open(PopupType::PopupInAppPurchaseFailed);
    ASSERT_NE(popup, nullptr);
    // The zoom sound is requested inside Open itself, before any frame has run.
    EXPECT_EQ(Played(SFXIndex::ZoomPopupShow), 1);
    Frame();  // the start hook
    EXPECT_EQ(popup->tweeningMaxDelay, 0.25f);
    // The default buttons' sound at once; the parts' after the first one's delay; the close
    // buttons' after the greatest delay + 0.2 s.
    EXPECT_EQ(Played(SFXIndex::PopupOpenEffectLow), 1);
    // If the sound comes from a routine, this call itself moves the clock by about 0.25 s, and the
    // waits below start from there. The tolerance covers the stepping in whole frames.
    EXPECT_NEAR(TimeUntilPlayed(SFXIndex::PopupOpenEffectMid), 0.25, 0.021);
    engine::GameObject* close = Child(popup, "ButtonClose");
    EXPECT_EQ(close->transform()->localScale().x, 0.0f);
    RunFor(0.2);  // 0.25 + 0.1 + 0.2 s after the start: the close button starts growing
    // At most about 0.25 + 0.2 = 0.45 s have passed here, short of the 0.55 s at which the button
    // starts to grow. The next wait brings the total to at least 0.8 s, enough for full size.
    EXPECT_EQ(close->transform()->localScale().x, 0.0f);
    RunFor(0.6);
    EXPECT_NEAR(close->transform()->localScale().x, 1.0f, 1e-4);
    EXPECT_EQ(Played(SFXIndex::PopupOpenEffectHigh), 1);
}

TEST_F(PopupManagerTest, ListPartsPopInATenthApartAndSkipInactiveOnes) {
    auto* popup = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
    ASSERT_NE(popup, nullptr);
    // Switched off after Open but before the first frame, so the start code that times the parts
    // already finds it inactive.
    Child(popup, "RowSound")->SetActive(false);
    // Removes the sounds of Open itself, leaving what the start code asks for in the next frame.
    engine::SoundManager::ClearCalls();
    Frame();
    // No timed parts: the list starts 0.1 s in; two live parts, the last with the low sound.
    std::vector<std::pair<std::string, float>> delayed;
    // Keeps the delayed calls and drops the immediate ones, which don't belong to the list parts.
    for (const auto& c : engine::SoundManager::Calls())
        if (c.delay > 0) delayed.emplace_back(c.name, c.delay);
    // The size has to hold before the entries are read by index.
    ASSERT_EQ(delayed.size(), 2u);
    EXPECT_EQ(delayed[0].first, Clip(SFXIndex::PopupOpenEffectHigh));
    EXPECT_NEAR(delayed[0].second, 0.1f, 1e-5);
    EXPECT_EQ(delayed[1].first, Clip(SFXIndex::PopupOpenEffectLow));
    // One step of 0.1 s after the first part. The low sound goes to the last live part.
    EXPECT_NEAR(delayed[1].second, 0.2f, 1e-5);
    EXPECT_EQ(Child(popup, "RowMusic")->transform()->localScale().x, 0.0f);
    RunFor(1.0);
    EXPECT_NEAR(Child(popup, "PanelPush")->transform()->localScale().x, 1.0f, 1e-4);
}

TEST_F(PopupManagerTest, FrameRateRisesWhileAPopupScalesInAndDropsInTheGame) {
    for (SceneType scene : {SceneType::Game, SceneType::Lobby}) {
        SCOPED_TRACE(static_cast<int>(scene));
        scenes->CurrentSceneType = scene;
        // Starts from the low rate in both scenes, so the higher rate seen while the popup scales
        // in must come from the opening.
        engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
        Popup* popup = popups->Open(PopupType::PopupCommonInfo);
        Frame();
        EXPECT_EQ(engine::Time::targetFrameRate(), GlobalSetting::FPS);
        // Confirms that the rate was read while the popup was still growing.
        EXPECT_EQ(popup->transform()->localScale().x < 1.0f, true);
        RunFor(0.45);
        EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1.0f);
        // Once the scale reaches 1, the game scene returns to the low rate, while the lobby keeps
        // the high one.
        EXPECT_EQ(engine::Time::targetFrameRate(),
                  scene == SceneType::Game ? GlobalSetting::LOW_FPS : GlobalSetting::FPS);
        popups->CloseAllPopup(false);
        Frame();
    }
}

TEST_F(PopupManagerTest, TheRewardPopupOpensWithoutTheZoomSound) {
    popups->Open(PopupType::PopupRewardItems, true, nullptr, nullptr, nullptr, false, false, false, true);
    EXPECT_EQ(Played(SFXIndex::ZoomPopupShow), 0);
    // The sounds are not cleared in between, so a count of 1 means the first opening was silent
    // and the second was not.
    popups->Open(PopupType::PopupCommonInfo);
    EXPECT_EQ(Played(SFXIndex::ZoomPopupShow), 1);
}

TEST_F(PopupManagerTest, TheCoinShopOpensOnEveryCall) {
    // The rounds follow each other with no frame in between, so opening the shop can't depend on
    // the previous one having been cleaned up first.
    for (int i = 0; i < 3; ++i) {
        popups->OpenPopupShopCoin();
        EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupShopCoin) << i;
        popups->Close();
    }
    // The same call picks the other shop type once this player flag is set, which is why it is set
    // after the plain rounds.
    PlayerDataManager::Instance()->EnabledDoubleShopCoin = true;
    popups->OpenPopupShopCoin();
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupCoinDoubleShop);
}

TEST_F(PopupManagerTest, APopupDestroyedFromOutsideLeavesTheStack) {
    popups->Open(PopupType::PopupCommonAlarm);
    Popup* top = popups->Open(PopupType::PopupCommonInfo);
    // Destroying the object goes around Close, so the manager has to notice the loss by itself;
    // the frames below give it time.
    engine::Object::Destroy(top->gameObject());
    Frames(2);
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::PopupCommonAlarm});
    // The recorded type must fall back together with the stack, and the blocker stays on for the
    // alarm that is left.
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupCommonAlarm);
    EXPECT_TRUE(Blocker()->activeSelf());
}

TEST_F(PopupManagerTest, CommonPopupGetsItsTextsOnlyWhenItIsOne) {
    PopupCommon* common = popups->OpenCommonPopup(PopupType::PopupCommonYesNo, "Title", "Message");
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->TextTitle->GetText(), "Title");
    EXPECT_EQ(common->TextMessage->GetText(), "Message");
    EXPECT_TRUE(Blocker()->activeSelf());
    // Empty texts keep the template's.
    popups->Close();
    common = popups->OpenCommonPopup(PopupType::PopupCommonInfo, "", "Only message");
    EXPECT_EQ(common->TextTitle->GetText(), "Notice");
    // Null here means the popup is not a common one, not that nothing opened: the next line finds
    // it on top of the stack.
    EXPECT_EQ(popups->OpenCommonPopup(PopupType::PopupSetting, "T", "M"), nullptr);
    EXPECT_EQ(popups->CurrentPopupType, PopupType::PopupSetting);
}

TEST_F(PopupManagerTest, ChangeLayoutShowsTheVariantsOfItsTypeOnly) {
    Popup* popup = popups->Open(PopupType::PopupCommonYesNo);
    engine::GameObject* yes = Child(popup, "ButtonYes");
    engine::GameObject* no = Child(popup, "ButtonNo");
    // The layout switch works on these objects: of the two, the one registered for the chosen type
    // is shown and the other is hidden.
    popup->layoutObjects = {yes, no};
    popup->SetLayout(LayoutType::Login_FreeLife_FullLife, yes, engine::Vector2(0, -120), engine::Vector2(300, 90));
    // No position or size is given, so this variant relies on the default placement.
    popup->SetLayout(LayoutType::Logout_FreeLife_FullLife, no);
    popup->ChangeLayout(LayoutType::Login_FreeLife_FullLife);
    EXPECT_TRUE(yes->activeSelf());
    EXPECT_FALSE(no->activeSelf());
    EXPECT_FLOAT_EQ(yes->transform()->localPosition().y, -120);
    EXPECT_FLOAT_EQ(yes->rectTransform()->sizeDelta().x, 300);
    // A zero placement keeps the template's.
    engine::Vector3 at = no->transform()->localPosition();
    popup->ChangeLayout(LayoutType::Logout_FreeLife_FullLife);
    EXPECT_FALSE(yes->activeSelf());
    EXPECT_TRUE(no->activeSelf());
    EXPECT_FLOAT_EQ(no->transform()->localPosition().x, at.x);
}

TEST_F(PopupManagerTest, HundredSettingsCyclesLeaveNoObject) {
    // The argument makes the search include inactive objects, so popups that were hidden instead
    // of destroyed count as leftovers too.
    auto count = [] { return engine::Object::FindObjectsOfType<engine::Transform>(true).size(); };
    // One full cycle runs before the count is taken, so objects created once on first use are not
    // mistaken for leftovers.
    popups->Open(PopupType::PopupSetting);
    Frames(5);
    popups->Close();
    RunFor(1.5);  // past the UI manager's start
    size_t before = count();
    for (int i = 0; i < 100; ++i) {
        auto* popup = dynamic_cast<PopupSetting*>(popups->Open(PopupType::PopupSetting));
        ASSERT_NE(popup, nullptr);
        popup->SetPopup(UIOptionButton::OptionMenuType::Game);
        Frames(5);
        // Closes the popup by the back key, so the cycle goes through the input path and not
        // through a direct Close.
        BackKey();
        Frame();
    }
    // An exact match is needed: a single object left behind in each cycle would end at before +
    // 100.
    EXPECT_EQ(count(), before);
    EXPECT_TRUE(errors.empty()) << Errors();
}

}  // namespace
