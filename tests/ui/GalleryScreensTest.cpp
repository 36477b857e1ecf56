// Every screen of the gallery as the executable's --show opens it, at 720x1280 (an entry that
// declares its own size at that size, and a landscape one also at a 1024x768 screen): no template
// error, no stand-in box drawn where art belongs, no text spilling out of its rect and every
// button's centre reaching that button, every text drawn with all its glyphs in the face it
// names. The reward layer's hub buttons and the reborn view's amount keep clear of what lies
// under them on the three checked screens. The first level's board shows each chip in its hue,
// and every text of the shipped stores has its glyphs in the faces that draw it.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/LeanBoot.h"
#include "board/BoardManager.h"
#include "board/cells/Slot.h"
#include "board/chips/Chip.h"
#include "engine/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/Json.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiRuntime.h"
#include "engine/ui/WindowFrontEnd.h"
#include "redpacket/GainViews.h"
#include "redpacket/RewardButtons.h"
#include "screens/lobby/UILevelBallButtonEvent.h"
#include "tests/core/StoreFixture.h"
#include "tests/support/ScreenRect.h"
#include "core/RedPacketData.h"
#include "monetization/WechatManager.h"
#include "ui/PopupManager.h"
#include "ui/ViewContoller.h"

namespace {

class ScreenTest : public StoreTest {
protected:
    void Boot(int w, int h) {
        engine::detail::EnsureUiRuntime();
        engine::Device::SetScreenSize(w, h);
        std::string error;
        ASSERT_TRUE(app::BootLean(error)) << error << Errors();
    }
    void TearDown() override {
        engine::Device::SetScreenSize(640, 1136);
        // The Chinese entries switch the mode and bind a sample account.
        RedPacketData::SetChineseRedPacket(false);
        WechatManager::SetUserInfo("", "", "", "");
        StoreTest::TearDown();
    }
    std::string Errors() const {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }
};

class GalleryScreensTest : public ScreenTest, public ::testing::WithParamInterface<std::string> {};

using testsupport::IsInside;
using testsupport::ScreenRect;

// The point lies outside a clipping rect above the object: the list shows none of it there.
bool ClippedAway(engine::GameObject* go, engine::Vector2 point) {
    for (engine::Transform* t = go->transform()->parent(); t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<engine::RectMask2D>();
        if (mask && mask->isActiveAndEnabled() && t->gameObject()->rectTransform() &&
            !ScreenRect(t->gameObject()->rectTransform()).Contains(point))
            return true;
    }
    return false;
}

// The object lies in a popup of the group that dims the screen with a "Dim" of its own: what
// it covers behind the popup is held by that popup.
bool UnderDimmedPopup(engine::GameObject* go, engine::GameObject* popupGroup) {
    for (engine::Transform* t = go->transform(); t && t->parent(); t = t->parent()) {
        if (t->parent()->gameObject() != popupGroup) continue;
        engine::Transform* dim = t->Find("Dim");
        return dim && dim->gameObject()->activeInHierarchy();
    }
    return false;
}

// An entry, at 720x1280 or at the size after its "@" ("view:5@720x1600").
struct SizedEntry {
    std::string name;
    int w = 720, h = 1280;
};

SizedEntry ParseSizedEntry(const std::string& param) {
    SizedEntry e{param};
    const size_t at = param.rfind('@');
    if (at == std::string::npos) return e;
    e.name = param.substr(0, at);
    std::sscanf(param.c_str() + at + 1, "%dx%d", &e.w, &e.h);
    return e;
}

// Every entry at 720x1280, or at the size it declares; a landscape one also at 1024x768.
std::vector<std::string> EntriesAtTheirSize() {
    std::vector<std::string> out;
    for (const std::string& name : engine::Gallery::List()) {
        const engine::Gallery::Entry* entry = engine::Gallery::Find(name);
        if (!entry || !entry->size) {
            out.push_back(name);
            continue;
        }
        out.push_back(name + "@" + std::to_string(entry->size->width) + "x" + std::to_string(entry->size->height));
        if (entry->size->landscape()) out.push_back(name + "@1024x768");
    }
    return out;
}

// The entries also checked on a tall phone and a tablet.
std::vector<std::string> TallAndTabletEntries() {
    std::vector<std::string> out;
    for (const char* name : {"view:5", "view:5:done", "lobby:tickettip", "view:sign", "view:sign:locked", "lobby:hub",
                             "lobby:hub:chinese", "lobby:hub:banner", "view:1", "view:1:chinese",
                             "view:points", "view:points:chinese", "view:dial", "view:windows:wheelreward",
                             "view:windows:wheeladtip", "view:12", "view:13"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    for (const char* name : {"view:24", "view:24:moneypage", "view:23", "view:23:signing", "view:55", "view:51",
                             "view:50", "lobby:marquee"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    for (const char* name : {"view:41", "view:41:item", "view:41:double", "popup:40", "popup:40:turning", "hud:bubbles"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    // The dividend mine's views, their Chinese texts on the tall phone and the tablet too.
    for (int id = 25; id <= 32; ++id)
        for (const char* size : {"720x1600", "768x1024"}) out.push_back("view:" + std::to_string(id) + ":chinese@" + size);
    for (const char* name : {"view:56", "view:56:spin", "view:56:congratulation", "view:56:firstclose"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    for (const char* name : {"view:52:signed", "view:52:checkedin", "view:52:prize", "view:52:notomorrow", "view:53",
                             "view:53:chinese", "view:54"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    for (const char* name : {"view:lottery", "view:lottery:numbers", "view:lottery:records", "view:lottery:detail",
                             "view:lottery:result", "view:windows:raiderstip"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    // The scratch card and its double-reward view.
    for (const char* name : {"view:33", "view:33:half", "view:36", "view:36:moneypage"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    for (const char* name : {"view:phonedial", "view:phonedial:running"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    for (const char* name : {"view:quiz", "view:windows:quizsubmit", "view:quiz:result", "view:quiz:winners", "view:quiz:mywins"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    return out;
}

// The invite, commission and small-cash views of the Chinese mode on a tall phone and a tablet.
std::vector<std::string> InviteTallAndTabletEntries() {
    std::vector<std::string> out;
    for (const char* name : {"view:2:chinese", "view:6:chinese", "view:7:chinese", "view:19:chinese", "view:17:chinese",
                             "view:40:chinese"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    return out;
}

// The scratch-card main, rank, rule and withdrawal views on a tall phone and a tablet.
std::vector<std::string> ScratchMainTallAndTabletEntries() {
    std::vector<std::string> out;
    for (const char* name : {"view:34", "view:34:chinese", "view:35", "view:37", "view:38", "view:46:chinese", "view:39"})
        for (const char* size : {"720x1600", "768x1024"}) out.push_back(std::string(name) + "@" + size);
    return out;
}

TEST_P(GalleryScreensTest, OpensAtRestWithoutStandInsOverflowOrCoveredButtons) {
    const SizedEntry entry = ParseSizedEntry(GetParam());
    const int kW = entry.w, kH = entry.h;
    Boot(kW, kH);
    ASSERT_TRUE(engine::Gallery::Show(entry.name)) << Errors();
    engine::Engine::RunFor(4.5, 50.0);
    // The scratch store traces the clock it reads ("nowTime:") at error level, as the system
    // does: no fault of a screen.
    std::erase_if(errors, [](const std::string& line) { return line.find("nowTime:") != std::string::npos; });
    EXPECT_TRUE(errors.empty()) << Errors();

    engine::Canvas::ForceUpdateCanvases();
    engine::DrawList list;
    engine::SceneDrawer::BuildScreen(list, {static_cast<float>(kW), static_cast<float>(kH)});
    int pictures = 0;
    for (const engine::DrawItem& item : list.items) {
        const bool standIn = item.kind == engine::DrawKind::RoundPanel || item.kind == engine::DrawKind::Disc ||
                             item.kind == engine::DrawKind::LabelBox;
        EXPECT_FALSE(standIn) << "a stand-in is drawn for \"" << item.path << "\"";
        if (item.kind != engine::DrawKind::Picture) continue;
        ++pictures;
        if (engine::SpriteArt::IsVector(item.path)) {
            EXPECT_TRUE(engine::SpriteArt::NativeSize(item.path).has_value()) << item.path << " does not draw";
        }
    }
    EXPECT_GT(pictures, 0) << "the screen shows no art at all";

    for (engine::Text* text : engine::Object::FindObjectsOfType<engine::Text>()) {
        if (text->GetText().empty() || !text->isActiveAndEnabled()) continue;
        engine::Rect box = text->rectTransform()->rect();
        auto laid = text->Layout();
        EXPECT_LE(laid.width, box.width + 0.5f) << text->gameObject()->name() << " \"" << text->GetText() << "\"";
        EXPECT_LE(laid.height, box.height + 0.5f) << text->gameObject()->name() << " \"" << text->GetText() << "\"";
        // Drawn whole: no glyph of what shows is missing in the face the text names.
        const std::string shown = text->supportRichText ? engine::RichText::Strip(text->GetText()) : text->GetText();
        const bool bold = text->fontStyle == engine::FontStyle::Bold || text->fontStyle == engine::FontStyle::BoldAndItalic;
        std::string codes;
        for (char32_t c : engine::Fonts::MissingGlyphs(shown, text->font, bold)) codes += " U+" + std::to_string(static_cast<unsigned>(c));
        EXPECT_TRUE(codes.empty()) << text->gameObject()->name() << " \"" << shown << "\" in \"" << text->font << "\" lacks" << codes;
    }
    // The popup dimmer is meant to lie under the popups and over everything else: a button it
    // covers is held by the open popup, not hidden by a misplaced object.
    PopupManager* popups = PopupManager::instance.Get();
    engine::GameObject* blocker = popups ? popups->ObjBackBlocking.Get() : nullptr;
    engine::GameObject* popupGroup =
        popups && popups->ParentPopupGroup.Get() ? popups->ParentPopupGroup->gameObject() : nullptr;
    // A red-packet view covers the whole screen on purpose, the coin bar included.
    engine::GameObject* topView = nullptr;
    if (ViewContoller* layer = ViewContoller::_instance.Get(); layer && !layer->views.empty())
        topView = layer->views.back().Get();
    for (engine::Button* button : engine::Object::FindObjectsOfType<engine::Button>()) {
        if (!button->IsInteractable() || !button->isActiveAndEnabled()) continue;
        if (button->gameObject() == blocker) continue;
        // A ball of a level above the current one answers no press: the map scrolls under the
        // lobby's top rows, and a locked ball beneath them hides nothing the player can do.
        if (const auto* ball = button->GetComponent<UILevelBallButtonEvent>();
            ball && ball->level > PlayerDataManager::Instance()->CurrentLevelNo)
            continue;
        engine::Rect r = ScreenRect(button->gameObject()->rectTransform());
        engine::Vector2 centre(r.xMin() + r.width / 2, r.yMin() + r.height / 2);
        if (centre.x < 0 || centre.y < 0 || centre.x > kW || centre.y > kH) continue;  // parked off screen
        if (ClippedAway(button->gameObject(), centre)) continue;  // scrolled out of its list
        auto hits = engine::EventSystem::RaycastScreen(centre);
        ASSERT_FALSE(hits.empty()) << button->gameObject()->name() << " cannot be reached";
        engine::GameObject* top = hits.front().gameObject.Get();
        if (blocker && top && IsInside(top, blocker)) continue;
        // A button of the screen behind, under an open popup's frame or dim: held by that popup
        // too (the VIP window shows beside the stack with a dim of its own, not the blocker).
        if (popupGroup && top && IsInside(top, popupGroup) && !IsInside(button->gameObject(), popupGroup) &&
            ((blocker && blocker->activeInHierarchy()) || top->name() == "Dim" || UnderDimmedPopup(top, popupGroup)))
            continue;
        if (topView && top && IsInside(top, topView) && !IsInside(button->gameObject(), topView)) continue;
        // So does the layer's own filler above a view on a tall screen.
        if (topView && top && IsInside(top, ViewContoller::_instance->gameObject()) &&
            !IsInside(button->gameObject(), ViewContoller::_instance->gameObject()))
            continue;
        // So does a panel of the layer that is no view (the points centre's) over its own dim.
        if (ViewContoller* layer = ViewContoller::_instance.Get(); layer && top && IsInside(top, layer->gameObject()) &&
            !IsInside(button->gameObject(), layer->gameObject()) &&
            std::any_of(hits.begin(), hits.end(), [layer](const auto& hit) {
                engine::GameObject* go = hit.gameObject.Get();
                return go && go->name() == "Dim" && IsInside(go, layer->gameObject());
            }))
            continue;
        // And a panel of the layer over another one (a result over its activity): the panel
        // with a dim of its own holds the buttons of the panel beneath.
        if (ViewContoller* layer = ViewContoller::_instance.Get();
            layer && top && IsInside(top, layer->gameObject()) && IsInside(button->gameObject(), layer->gameObject())) {
            engine::GameObject* dimmed = nullptr;
            for (engine::Transform* t = top->transform(); t && t != layer->transform() && !dimmed; t = t->parent())
                if (engine::Transform* dim = t->Find("Dim"); dim && dim->gameObject()->activeInHierarchy()) dimmed = t->gameObject();
            if (dimmed && !IsInside(button->gameObject(), dimmed)) continue;
        }
        EXPECT_TRUE(IsInside(top, button->gameObject()))
            << button->gameObject()->name() << " is covered by " << hits.front().gameObject->name();
    }
}

std::string GalleryTestName(const ::testing::TestParamInfo<std::string>& entry) {
    std::string name;
    for (char c : entry.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Entries, GalleryScreensTest, ::testing::ValuesIn(EntriesAtTheirSize()), GalleryTestName);
INSTANTIATE_TEST_SUITE_P(TallAndTablet, GalleryScreensTest, ::testing::ValuesIn(TallAndTabletEntries()), GalleryTestName);
INSTANTIATE_TEST_SUITE_P(InviteTallAndTablet, GalleryScreensTest, ::testing::ValuesIn(InviteTallAndTabletEntries()),
                         GalleryTestName);
INSTANTIATE_TEST_SUITE_P(ScratchMainTallAndTablet, GalleryScreensTest, ::testing::ValuesIn(ScratchMainTallAndTabletEntries()),
                         GalleryTestName);

// The reward layer's buttons and the reborn view on the three checked screens.
struct RewardLayoutCase {
    const char* entry;
    int w, h;
};

class RewardLayoutTest : public ScreenTest, public ::testing::WithParamInterface<RewardLayoutCase> {
protected:
    void Show() {
        Boot(GetParam().w, GetParam().h);
        ASSERT_TRUE(engine::Gallery::Show(GetParam().entry)) << Errors();
        // Mid-countdown of the score-video offer; the views' openings are over.
        engine::Engine::RunFor(3.0, 50.0);
        engine::Canvas::ForceUpdateCanvases();
    }
    engine::Rect Screen() const { return engine::Rect(0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)); }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    static std::string Text(const engine::Rect& r) {
        std::ostringstream out;
        out << "(" << r.xMin() << ", " << r.yMin() << ")-(" << r.xMax() << ", " << r.yMax() << ")";
        return out.str();
    }
};

// A button the hub places over the lobby covers no level ball and no other button of the
// lobby on screen: what lies under it could not be pressed.
TEST_P(RewardLayoutTest, TheHubsButtonCoversNoLevelBallNorAButtonOfTheLobby) {
    Show();
    engine::GameObject* button = nullptr;
    if (auto* b = engine::Object::FindObjectOfType<ScoreVideoButton>()) button = b->gameObject();
    if (auto* b = engine::Object::FindObjectOfType<PackButtonGame>()) button = b->gameObject();
    ASSERT_NE(button, nullptr) << Errors();
    ASSERT_TRUE(button->activeInHierarchy());
    const engine::Rect at = ScreenRect(button);
    EXPECT_TRUE(Overlap(at, Screen())) << "on screen";
    auto shown = [this](engine::GameObject* go) {
        const engine::Rect r = ScreenRect(go);
        return Overlap(r, Screen()) && !ClippedAway(go, engine::Vector2(r.xMin() + r.width / 2, r.yMin() + r.height / 2));
    };
    int balls = 0;
    for (UILevelBallButtonEvent* ball : engine::Object::FindObjectsOfType<UILevelBallButtonEvent>()) {
        if (!ball->gameObject()->activeInHierarchy() || !shown(ball->gameObject())) continue;
        ++balls;
        const engine::Rect r = ScreenRect(ball->gameObject());
        EXPECT_FALSE(Overlap(at, r)) << "ball " << ball->level << " at " << Text(r) << " under the button at " << Text(at);
    }
    EXPECT_GE(balls, 4) << "the lobby's map shows its balls";
    for (engine::Button* other : engine::Object::FindObjectsOfType<engine::Button>()) {
        if (!other->isActiveAndEnabled() || IsInside(other->gameObject(), button) || !shown(other->gameObject())) continue;
        const engine::Rect r = ScreenRect(other->gameObject());
        EXPECT_FALSE(Overlap(at, r)) << other->gameObject()->name() << " at " << Text(r) << " under the button at " << Text(at);
    }
}

INSTANTIATE_TEST_SUITE_P(Hub, RewardLayoutTest,
                         ::testing::Values(RewardLayoutCase{"hub:scorevideo", 720, 1280}, RewardLayoutCase{"hub:scorevideo", 720, 1600},
                                           RewardLayoutCase{"hub:scorevideo", 768, 1024}, RewardLayoutCase{"hub:packbutton", 720, 1280},
                                           RewardLayoutCase{"hub:packbutton", 720, 1600}, RewardLayoutCase{"hub:packbutton", 768, 1024}),
                         [](const ::testing::TestParamInfo<RewardLayoutCase>& c) {
                             std::string name = std::string(c.param.entry).substr(4) + "_" + std::to_string(c.param.w) + "x" +
                                                std::to_string(c.param.h);
                             return name;
                         });

class RebornLayoutTest : public RewardLayoutTest {};

// The reborn view's amount and its money value sit under the envelope's coin, apart from it
// and from each other, inside the envelope.
TEST_P(RebornLayoutTest, TheAmountSitsUnderTheCoin) {
    Show();
    UIReborn* view = engine::Object::FindObjectOfType<UIReborn>();
    ASSERT_NE(view, nullptr) << Errors();
    engine::Transform* envelope = view->transform()->Find("Panel/Envelope");
    engine::Transform* coin = envelope ? envelope->Find("Coin") : nullptr;
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(view->_TextRed->text, "3000");
    const engine::Rect env = ScreenRect(envelope->gameObject()), c = ScreenRect(coin->gameObject());
    const engine::Rect amount = ScreenRect(view->_TextRed->gameObject()), money = ScreenRect(view->_TextMoney->gameObject());
    EXPECT_FALSE(Overlap(amount, c)) << Text(amount) << " on the coin " << Text(c);
    EXPECT_FALSE(Overlap(money, c)) << Text(money) << " on the coin " << Text(c);
    EXPECT_FALSE(Overlap(amount, money)) << Text(amount) << " on " << Text(money);
    // Screen points run from the bottom up: under is lower.
    EXPECT_LT(amount.yMax(), c.yMin() + 0.5f) << "under the coin";
    EXPECT_LT(money.yMax(), amount.yMin() + 0.5f) << "the money under the amount";
    for (const engine::Rect& r : {c, amount, money})
        EXPECT_TRUE(env.xMin() <= r.xMin() && r.xMax() <= env.xMax() && env.yMin() <= r.yMin() && r.yMax() <= env.yMax())
            << Text(r) << " outside the envelope " << Text(env);
}

INSTANTIATE_TEST_SUITE_P(View22, RebornLayoutTest,
                         ::testing::Values(RewardLayoutCase{"view:22", 720, 1280}, RewardLayoutCase{"view:22", 720, 1600},
                                           RewardLayoutCase{"view:22", 768, 1024}),
                         [](const ::testing::TestParamInfo<RewardLayoutCase>& c) {
                             return std::to_string(c.param.w) + "x" + std::to_string(c.param.h);
                         });

// Hue in degrees of a colour.
float Hue(engine::DrawColor c) {
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d < 1e-4f) return -1;
    float h = mx == r ? std::fmod((g - b) / d, 6.0f) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

float HueDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

TEST_F(ScreenTest, LevelOneShowsEveryCellsChipInItsHue) {
    constexpr int kW = 640, kH = 1136;
    Boot(kW, kH);
    std::string error;
    ASSERT_TRUE(app::OpenLevel(1, error)) << error;
    engine::Engine::RunFor(3.0, 50.0);
    EXPECT_TRUE(errors.empty()) << Errors();
    // The goals intro slides over the board as the level starts, and the tutorial hand points
    // at the first swap: the board alone is checked.
    PopupManager::instance->CloseAllPopup(false);
    BoardManager* board = BoardManager::main.Get();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->enabledTutorialOutlineEffect) << "level 1 frames its tutorial swap";
    board->RemoveTutorialOutlineEffect();
    engine::Engine::RunFor(0.1, 50.0);
    engine::Bitmap shot;
    ASSERT_TRUE(engine::RenderToBitmap(shot, kW, kH));
    // The palette's chip bases: red, orange, yellow, green, blue, purple.
    const float hues[6] = {356, 28, 46, 125, 211, 272};
    int checked = 0;
    for (int y = 0; y < MapData::MaxHeight; ++y) {
        for (int x = 0; x < MapData::MaxWidth; ++x) {
            Slot* slot = board->GetSlot(x, y);
            Chip* chip = slot ? slot->GetChip() : nullptr;
            if (!chip || chip->chipType != ChipType::SimpleChip) continue;
            auto at = engine::UiDriver::ScreenPoint(slot->gameObject());
            ASSERT_TRUE(at.has_value()) << x << "," << y;
            const int px = static_cast<int>(at->x), py = kH - 1 - static_cast<int>(at->y);
            ASSERT_TRUE(px >= 0 && px < kW && py >= 0 && py < kH) << "cell " << x << "," << y << " is off screen";
            ASSERT_TRUE(chip->id >= 0 && chip->id < 6);
            const engine::DrawColor c = shot.At(px, py);
            EXPECT_LE(HueDistance(Hue(c), hues[chip->id]), 22.0f)
                << "cell " << x << "," << y << " colour " << chip->id << " shows rgb(" << int(c.r) << "," << int(c.g)
                << "," << int(c.b) << ")";
            ++checked;
        }
    }
    EXPECT_GE(checked, 30);
}

// Every text the shipped stores hold: the language table, the English section of the
// localisation file and the UI string table.
std::vector<std::string> ShippedTexts() {
    std::vector<std::string> out;
    const std::string data = std::string(VEX_SOURCE_DIR) + "/data/";
    std::ifstream lang(data + "table/LangEN.json");
    std::stringstream text;
    text << lang.rdbuf();
    engine::Json table = engine::Json::parse(text.str(), nullptr, false);
    EXPECT_TRUE(table.is_array()) << "LangEN.json";
    if (table.is_array())
        for (const auto& e : table) out.push_back(e.value("lang_value", ""));
    pugi::xml_document localize;
    EXPECT_TRUE(localize.load_file((data + "LocalizeCN.xml").c_str()));
    for (pugi::xml_node n : localize.child("language").child("English").children()) out.push_back(n.text().get());
    pugi::xml_document strings;
    EXPECT_TRUE(strings.load_file((data + "Table/StrIndex.xml").c_str()));
    for (pugi::xml_node n : strings.child("table").children("StrIndex")) out.push_back(n.child("en").text().get());
    return out;
}

TEST(ShippedTextGlyphs, EveryStoreTextHasItsGlyphsInTheBodyAndDisplayFaces) {
    engine::detail::EnsureUiRuntime();
    ASSERT_TRUE(engine::Fonts::Available());
    const std::vector<std::string> texts = ShippedTexts();
    ASSERT_GT(texts.size(), 100u);
    for (const std::string& t : texts) {
        for (auto [family, bold] : {std::pair{"", false}, std::pair{"", true}, std::pair{"Comfortaa", true}}) {
            std::vector<char32_t> missing = engine::Fonts::MissingGlyphs(t, family, bold);
            std::string codes;
            for (char32_t c : missing) codes += " U+" + std::to_string(static_cast<unsigned>(c));
            EXPECT_TRUE(missing.empty()) << "\"" << t << "\" in " << (*family ? family : "the body face")
                                         << (bold ? " bold" : "") << " lacks" << codes;
        }
    }
}

}  // namespace
