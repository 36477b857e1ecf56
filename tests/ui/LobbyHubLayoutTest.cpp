// The lobby with its red-packet hub as the gallery shows it, on the three checked screens: the
// map rests with the current level's ball (and its marker) clear of the hub's top rows, every
// shown side button with its label has a place of its own above the play bar (also with the
// banner up, which raises the bar), and the score-video offer stays on the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "app/LeanBoot.h"
#include "core/PlayerDataManager.h"
#include "core/RedPacketData.h"
#include "engine/Engine.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"
#include "monetization/DemoAds.h"
#include "monetization/WechatManager.h"
#include "redpacket/ButtonRedPacket.h"
#include "screens/lobby/LobbyManager.h"
#include "screens/lobby/SceneLobby.h"
#include "screens/lobby/UILevelBallButtonEvent.h"
#include "tests/core/StoreFixture.h"
#include "tests/support/ScreenRect.h"

namespace {

using testsupport::ScreenRect;

// The entry is a gallery key whose suffix picks the lobby variant; w and h are the screen size
// Show sets before the boot.
struct HubLayoutCase {
    const char* entry;
    int w, h;
};

class LobbyHubLayoutTest : public StoreTest, public ::testing::WithParamInterface<HubLayoutCase> {
protected:
    // Screen size, red-packet mode, user info and banner are set through static calls and so
    // outlast the test object. Each is put back here, before the base teardown, so the next case
    // does not inherit a variant or a screen shape.
    void TearDown() override {
        engine::Device::SetScreenSize(640, 1136);
        RedPacketData::SetChineseRedPacket(false);
        WechatManager::SetUserInfo("", "", "", "");
        DemoBannerStrip::Show(false);
        StoreTest::TearDown();
    }
    // Returns void because the ASSERT macros need it. A failed ASSERT ends only this method, so
    // the test body still checks its own pointers before it measures anything. The screen size is
    // set before the boot and the gallery entry, so both run with the size under test.
    void Show() {
        engine::detail::EnsureUiRuntime();
        engine::Device::SetScreenSize(GetParam().w, GetParam().h);
        std::string error;
        ASSERT_TRUE(app::BootLean(error)) << error;
        ASSERT_TRUE(engine::Gallery::Show(GetParam().entry));
        // The lobby gets time to run before it is measured, and the forced canvas update then
        // brings pending layout up to date for the rects read afterwards.
        engine::Engine::RunFor(3.0, 50.0);
        engine::Canvas::ForceUpdateCanvases();
    }
    // The comparisons are strict, so rects that only share an edge do not overlap: with x ranges 0
    // to 100 and 100 to 200, the test 100 < 100 fails and the result is false.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    // The smallest rect around both, including any gap between them, so a button and a label set
    // apart from it also claim the space in between.
    static engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
        return engine::Rect::MinMaxRect(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                                        std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
    }
    static std::string Text(const engine::Rect& r) {
        std::ostringstream out;
        out << "(" << r.xMin() << ", " << r.yMin() << ")-(" << r.xMax() << ", " << r.yMax() << ")";
        return out.str();
    }
    // An object with every shown child of it: a button with its label, a label as wide as
    // its laid-out text (centred, as the side labels are).
    static engine::Rect Reach(engine::GameObject* go) {
        // ScreenRect gives screen units while the text layout and the box are in the object's own
        // units, so only their ratio is carried over below.
        engine::Rect r = ScreenRect(go);
        if (engine::Text* text = go->GetComponent<engine::Text>()) {
            const float box = go->rectTransform()->rect().width;
            const float shown = std::min(box, text->Layout().width);
            // Trims half of the unused width from each side. With a box of 200, text of 120 and a
            // screen width of 100, the cut is 100 * (1 - 0.6) / 2 = 20, leaving 60. Text wider
            // than its box is capped by the min and cuts nothing; a box of no width skips the
            // division.
            const float cut = box > 0 ? r.width * (1 - shown / box) / 2 : 0;
            r = engine::Rect::MinMaxRect(r.xMin() + cut, r.yMin(), r.xMax() - cut, r.yMax());
        }
        // Recurses through the whole shown subtree. A child that is inactive or has no rect
        // transform is left out with everything below it. The object passed in is not checked for
        // being active, so callers filter it first.
        for (int i = 0; i < go->transform()->childCount(); ++i) {
            engine::GameObject* child = go->transform()->GetChild(i)->gameObject();
            if (child->activeInHierarchy() && child->rectTransform()) r = Union(r, Reach(child));
        }
        return r;
    }
};

// Pairs a measured rect with the object's name for the failure messages; the top-row items use it
// as well as the side buttons.
struct SideButton {
    std::string name;
    engine::Rect reach;
};

TEST_P(LobbyHubLayoutTest, TheCurrentBallAndEverySideButtonHaveTheirOwnPlace) {
    Show();
    SceneLobby* lobby = SceneLobby::instance.Get();
    ButtonRedPacket* hub = ButtonRedPacket::instance.Get();
    LobbyManager* map = LobbyManager::instance.Get();
    ASSERT_TRUE(lobby && hub && map && map->panelMenu) << (errors.empty() ? "" : errors.front());
    const engine::Rect bar = ScreenRect(map->panelMenu.Get());

    // The hub's top rows against the current ball with its marker.
    std::vector<SideButton> topRows;
    // These items are measured by their own rect alone, without the children that Reach would add.
    for (const char* row : {"Top", "Pills"})
        for (int i = 0; i < hub->transform()->Find(row)->childCount(); ++i) {
            engine::GameObject* go = hub->transform()->Find(row)->GetChild(i)->gameObject();
            if (go->activeInHierarchy()) topRows.push_back({go->name(), ScreenRect(go)});
        }
    // Without a minimum count, an empty list would let the overlap loops below pass without
    // comparing anything.
    ASSERT_GE(topRows.size(), 3u);
    UILevelBallButtonEvent* current = nullptr;
    for (UILevelBallButtonEvent* ball : engine::Object::FindObjectsOfType<UILevelBallButtonEvent>())
        if (ball->gameObject()->activeInHierarchy() && ball->level == PlayerDataManager::Instance()->CurrentLevelNo)
            current = ball;
    ASSERT_NE(current, nullptr);
    // Reach takes in the ball's shown children, so a marker hanging below or above the ball counts
    // too.
    const engine::Rect ball = Reach(current->gameObject());
    // Screen y grows upwards here: the ball's lower edge has to be at or above the bar's upper
    // edge, and touching is allowed.
    EXPECT_GE(ball.yMin(), bar.yMax()) << "the current ball " << Text(ball) << " above the bar " << Text(bar);
    for (const SideButton& top : topRows)
        EXPECT_FALSE(Overlap(ball, top.reach)) << "the current ball " << Text(ball) << " under " << top.name;

    // The side columns: the lobby's and the hub's shown buttons, none on another or on the bar.
    std::vector<SideButton> side;
    for (engine::Transform* column : {lobby->transform()->Find("LobbyCanvas/SideLeft"), lobby->transform()->Find("LobbyCanvas/SideRight"),
                                      hub->transform()->Find("Left"), hub->transform()->Find("Right")}) {
        ASSERT_NE(column, nullptr);
        for (int i = 0; i < column->childCount(); ++i) {
            engine::GameObject* go = column->GetChild(i)->gameObject();
            // The button may sit on the item or on a child of it. An item without an active button
            // is not collected; one that has it is measured whole, label included.
            auto* button = go->GetComponentInChildren<engine::Button>(false);
            if (go->activeInHierarchy() && button && button->gameObject()->activeInHierarchy())
                side.push_back({go->name(), Reach(go)});
        }
    }
    // Guards the loops below against passing on a list that is too short.
    EXPECT_GE(side.size(), 7u);
    for (size_t i = 0; i < side.size(); ++i) {
        EXPECT_FALSE(Overlap(side[i].reach, bar)) << side[i].name << " " << Text(side[i].reach) << " on the bar " << Text(bar);
        for (const SideButton& top : topRows) EXPECT_FALSE(Overlap(side[i].reach, top.reach)) << side[i].name << " under " << top.name;
        // Starting at i + 1 compares each pair once and no button with itself; seven buttons give
        // 21 pairs.
        for (size_t j = i + 1; j < side.size(); ++j)
            EXPECT_FALSE(Overlap(side[i].reach, side[j].reach)) << side[i].name << " " << Text(side[i].reach) << " on "
                                                               << side[j].name << " " << Text(side[j].reach);
    }

    // The score-video offer on the bar, clear of a banner.
    engine::GameObject* offer = hub->scoreVideo.Get();
    ASSERT_NE(offer, nullptr);
    const engine::Rect at = ScreenRect(offer);
    // Unlike the side buttons, the offer has to overlap the bar. The next check then keeps its
    // lower edge from hanging below the bar, where a banner would be.
    EXPECT_TRUE(Overlap(at, bar)) << "the offer " << Text(at) << " rides on the bar " << Text(bar);
    EXPECT_GE(at.yMin(), bar.yMin()) << "and reaches no lower than the bar";
}

INSTANTIATE_TEST_SUITE_P(Lobby, LobbyHubLayoutTest,
                         ::testing::Values(HubLayoutCase{"lobby:hub", 720, 1280}, HubLayoutCase{"lobby:hub", 720, 1600},
                                           HubLayoutCase{"lobby:hub", 768, 1024}, HubLayoutCase{"lobby:hub:chinese", 720, 1280},
                                           HubLayoutCase{"lobby:hub:chinese", 720, 1600},
                                           HubLayoutCase{"lobby:hub:chinese", 768, 1024},
                                           HubLayoutCase{"lobby:hub:banner", 720, 1280},
                                           HubLayoutCase{"lobby:hub:banner", 720, 1600},
                                           HubLayoutCase{"lobby:hub:banner", 768, 1024}),
                         [](const ::testing::TestParamInfo<HubLayoutCase>& c) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, so the size is appended to the
                             // entry: "lobby:hub" at 720 by 1280 becomes lobby_hub_720x1280. The
                             // cast keeps isalnum defined where char is signed.
                             std::string name;
                             for (const char* p = c.param.entry; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_" + std::to_string(c.param.w) + "x" + std::to_string(c.param.h);
                         });

}  // namespace
