/*
 * Checks the lists of tweens a popup plays when it opens and when it closes. Building the popup
 * switches the listed tweens off and orders the open list by delay; playing a list then starts its
 * tweens from the beginning, delays included. Entries may be empty or point at destroyed objects.
 * A separate player passes the same two calls on to several lists, which is why the popup template
 * can be nested.
 */
#include "core/components/UITweenList.h"

#include "core/components/TweenPunchScale.h"
#include "core/components/UITweenListPlayer.h"
#include "engine/Transform.h"
#include "tests/core/components/ComponentFixture.h"

namespace {

// A popup whose frame and button punch in when it opens and whose close mark punches when
// it closes. The open list names the tweens in the order of rising delay. Paths start at the
// root of the whole template, so a popup nested in another gets its own path as `at`.
std::string PopupJson(const std::string& name = "Popup", const std::string& at = "") {
    // `at` goes in front of the tween paths, not of the object names: with at = "Left/" the first
    // entry becomes "Left/Frame:TweenPunchScale". The null at the end of the open list is a slot
    // left empty.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "UITweenList",
         "m_listTweenOpen": [")" + at + R"(Frame:TweenPunchScale", ")" + at + R"(Frame/Button:TweenPunchScale", null],
         "m_listTweenClose": [")" + at + R"(Frame/Close:TweenPunchScale"]}],
      "children": [
        {"name": "Frame", "components": [
            {"type": "TweenPunchScale", "from": [1, 1, 1], "to": [1.2, 1.2, 1], "duration": 0.5, "delay": 0.1}],
         "children": [
            {"name": "Button", "components": [
                {"type": "TweenPunchScale", "from": [1, 1, 1], "to": [1.3, 1.3, 1], "duration": 0.5, "delay": 0.3}]},
            {"name": "Close", "components": [
                {"type": "TweenPunchScale", "from": [1, 1, 1], "to": [0.8, 0.8, 1], "duration": 0.2}]}]}]})";
}

class UITweenListTest : public ComponentTest {
protected:
    // Gives null when the path leads nowhere or the object has no such tween. The tests
    // dereference the result, so their paths must exist in PopupJson.
    static TweenPunchScale* TweenAt(engine::GameObject* root, const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<TweenPunchScale>() : nullptr;
    }
};

TEST_F(UITweenListTest, ListsAreHeldByDelayLargestFirstAndEveryTweenWaits) {
    engine::GameObject* popup = Build(PopupJson());
    ASSERT_NE(popup, nullptr);
    auto* list = popup->GetComponent<UITweenList>();
    ASSERT_NE(list, nullptr);
    TweenPunchScale* frame = TweenAt(popup, "Frame");
    TweenPunchScale* button = TweenAt(popup, "Frame/Button");
    TweenPunchScale* close = TweenAt(popup, "Frame/Close");

    // The empty slot is kept as an entry and sorts behind the real tweens. The size is asserted
    // first because the next lines index the list.
    ASSERT_EQ(list->listTweenOpen().size(), 3u);
    EXPECT_EQ(list->listTweenOpen()[0].Get(), button);  // delay 0.3
    EXPECT_EQ(list->listTweenOpen()[1].Get(), frame);   // delay 0.1
    EXPECT_EQ(list->listTweenOpen()[2].Get(), nullptr);
    for (TweenPunchScale* t : {frame, button, close}) {
        EXPECT_FALSE(t->enabled());
        EXPECT_EQ(t->tweenFactor(), 0.0f);
    }
    Frames(40);
    EXPECT_EQ(frame->transform()->localScale().x, 1.0f);
    EXPECT_EQ(button->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UITweenListTest, PlayingTheOpenListPlaysOnlyItFromTheStart) {
    engine::GameObject* popup = Build(PopupJson());
    ASSERT_NE(popup, nullptr);
    auto* list = popup->GetComponent<UITweenList>();
    TweenPunchScale* frame = TweenAt(popup, "Frame");
    TweenPunchScale* button = TweenAt(popup, "Frame/Button");
    TweenPunchScale* close = TweenAt(popup, "Frame/Close");
    Frame();

    list->PlayTweenListOpen();
    EXPECT_TRUE(frame->enabled());
    EXPECT_TRUE(button->enabled());
    EXPECT_FALSE(close->enabled());
    Frames(6);  // 0.12 s: the frame is past its delay, the button is not
    // The frame's tween is 0.02 s into its 0.5 s, factor 0.04, and so on its first upward swing.
    EXPECT_GT(frame->transform()->localScale().x, 1.0f);
    EXPECT_EQ(button->transform()->localScale().x, 1.0f);
    // Together 46 frames make 0.92 s, past the button's end at 0.3 + 0.5 = 0.8 s.
    Frames(40);
    EXPECT_FALSE(frame->enabled());
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(frame->transform()->localScale().x, 1.0f);

    // Played again, it starts over with the delays.
    list->PlayTweenListOpen();
    Frames(6);
    EXPECT_GT(frame->transform()->localScale().x, 1.0f);
    EXPECT_EQ(button->transform()->localScale().x, 1.0f);

    list->PlayTweenListClose();
    EXPECT_TRUE(close->enabled());
    Frame();
    // The close mark's target lies below its start, so its swing begins downwards: one frame of
    // its 0.2 s is factor 0.1, about 1 - 0.2 * 0.433 = 0.913.
    EXPECT_LT(close->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UITweenListTest, DestroyedTweensAreSkipped) {
    engine::GameObject* popup = Build(PopupJson());
    ASSERT_NE(popup, nullptr);
    auto* list = popup->GetComponent<UITweenList>();
    // The button has the largest delay and so is the first entry. It is destroyed at once, so the
    // entry is already dead when the list is played, and the frame's tween must start all the
    // same.
    engine::Object::DestroyImmediate(popup->transform()->Find("Frame/Button")->gameObject());
    list->PlayTweenListOpen();
    EXPECT_TRUE(TweenAt(popup, "Frame")->enabled());
    Frames(5);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UITweenListTest, PlayerPlaysEveryListInOrder) {
    // Both popups sit below the root of one template, so their tween paths have to carry the
    // popup's name in front.
    engine::GameObject* root = Build(R"({"name": "Panels", "components": [
        {"type": "UITweenListPlayer", "arrUITweenList": ["Left", "Right"]}],
      "children": [)" + PopupJson("Left", "Left/") + ", " + PopupJson("Right", "Right/") + "]}");
    ASSERT_NE(root, nullptr);
    auto* player = root->GetComponent<UITweenListPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->arrUITweenList.size(), 2u);
    player->PlayTweenListOpen();
    for (const char* side : {"Left/Frame", "Right/Frame", "Left/Frame/Button", "Right/Frame/Button"})
        EXPECT_TRUE(TweenAt(root, side)->enabled()) << side;
    // Opening must not reach the close lists; a close mark starts with the close call below.
    EXPECT_FALSE(TweenAt(root, "Left/Frame/Close")->enabled());
    player->PlayTweenListClose();
    EXPECT_TRUE(TweenAt(root, "Right/Frame/Close")->enabled());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
