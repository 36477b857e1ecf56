// The lobby asks the cross-promotion list of a server on loopback, the pictures come through
// the image cache, and the icon and the promotion popup show what the list named.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>

#include "core/NetCommonData.h"
#include "core/PlayerDataManager.h"
#include "core/ServerDataTable.h"
#include "engine/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture.h"
#include "monetization/XQ_main.h"
#include "tests/core/LoopbackServer.h"
#include "tests/screens/lobby/LobbyFixture.h"
#include "ui/Popup.h"

namespace {

// Runs the lobby against a loopback server that serves the promotion list and small pictures made
// here, then checks what was asked, what was stored and what the lobby shows. Opening the lobby
// sends the list request; the reply names two pictures, and the results land in static fields of
// XQ_main that the icon and the promotion popup use. Those fields, the host setting and the
// enabling switch outlive a test, so SetUp and TearDown reset them. A test must set listReply
// before it opens the lobby, because the handler answers with whatever it holds then.
std::string Png(int w, int h) {
    engine::Texture2D texture(w, h);
    // The content hardly matters: the tests tell the pictures apart by size, 4 by 4 for the icon
    // and 8 by 3 for the banner.
    texture.SetPixel(0, 0, engine::Color(0.2f, 0.6f, 1, 1));
    auto png = texture.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

class LobbyCrossPromotionTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // Results left by an earlier test would make the waits for success end at once.
        Forget();
        // The list handler keeps the query it was asked with.
        server.server().Get(XQ_main::ListPath, [this](const httplib::Request& req, httplib::Response& res) {
            // This handler is registered directly on the inner server, so it counts its own hits;
            // the checks on ListPath depend on that.
            server.Count(req.path);
            // The handler runs on a thread of the server while the test reads the query on its
            // own.
            std::lock_guard lock(mutex);
            query.clear();
            for (const auto& [k, v] : req.params) query[k] = v;
            res.set_content(listReply, "application/json");
        });
        server.Start();
        server.Put("/icon.png", Png(4, 4));
        server.Put("/banner.png", Png(8, 3));
        engine::Settings::Set("crossPromotion.host", server.Url());
        // The profile reads the shipped tables when it starts: the switch goes on after that.
        PlayerDataManager::Instance();
        Frames(2);
        ServerDataTable::Instance()->EnableVantrelCrossPromotion = true;
    }
    void TearDown() override {
        ServerDataTable::Instance()->EnableVantrelCrossPromotion = false;
        engine::Settings::Set("crossPromotion.host", "");
        server.Stop();
        Forget();
        LobbyTest::TearDown();
    }
    // Returns the static results to the state before any list was loaded and lets go of both
    // pictures.
    static void Forget() {
        XQ_main::isCrossPromotionSuceess = false;
        XQ_main::XQ_SmallIcon = XQ_main::XQ_LageBanner = nullptr;
        XQ_main::TargetProjectCode = XQ_main::TargetAppUrl = XQ_main::TargetSmallIconUrl =
            XQ_main::TargetLargeBannerUrl = "";
    }
    // Builds one element of the list as JSON text, turning the two server paths into full
    // addresses. The parts are inserted unescaped, so the paths must hold no quotes.
    std::string Entry(const std::string& icon, const std::string& banner) const {
        return R"({"destination_app":"Brambleway","store_url":"https://store.test/brambleway","icon_url":")" +
               server.Url(icon) + R"(","image_url":")" + server.Url(banner) + R"("})";
    }
    // Finds the button even while it is switched off, which the test for hidden icons needs. Gives
    // null only if the path does not exist.
    engine::GameObject* IconButton() const {
        engine::Transform* t = lobby->transform()->Find("LobbyCanvas/SideRight/ButtonCrossPromotion");
        return t ? t->gameObject() : nullptr;
    }
    // Goes into the failure message of a wait that ran out, to show how far the exchange came.
    std::string AllLines() const {
        std::string out = "list asked " + std::to_string(server.Hits(XQ_main::ListPath)) + " times\n";
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    // Lets one test open a lobby several times. Destroy does not take effect at once, so a frame
    // runs before the next lobby is opened.
    void LeaveLobby() {
        popups->CloseAllPopup(false);
        scenes->RemoveCurrentScene();
        engine::Object::Destroy(lobby->gameObject());
        Frame();
    }
    // Returns a copy made under the lock, so the caller can compare it while the server thread
    // goes on.
    std::map<std::string, std::string> Query() {
        std::lock_guard lock(mutex);
        return query;
    }

    LoopbackServer server;
    std::mutex mutex;
    std::map<std::string, std::string> query;
    std::string listReply;
};

}  // namespace

TEST_F(LobbyCrossPromotionTest, TheLobbyShowsTheListedGameAndItsIconOpensThePromotion) {
    // The list names two games and the second has no pictures. The checks below expect the first
    // one to be promoted.
    listReply = "[" + Entry("/icon.png", "/banner.png") + R"(,{"destination_app":"Other","store_url":"x"}])";
    OpenLobby(12);
    ASSERT_TRUE(LoopbackServer::PumpUntil([] { return XQ_main::isCrossPromotionSuceess; })) << AllLines();
    Frame();
    EXPECT_EQ(server.Hits(XQ_main::ListPath), 1);
    // Comparing whole maps also fails on a parameter too many, not only on a missing or wrong one.
    EXPECT_EQ(Query(), (std::map<std::string, std::string>{{"from", "Qorvab"},
                                                           {"display", "all"},
                                                           {"platform", NetCommonData::GetStoreMarket()},
                                                           {"data", "json"}}));
    EXPECT_EQ(XQ_main::TargetProjectCode, "Brambleway");
    EXPECT_EQ(server.Hits("/icon.png"), 1);
    EXPECT_EQ(server.Hits("/banner.png"), 1);

    // The icon appears without waiting for the next lobby show, with the listed picture.
    engine::GameObject* button = IconButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    auto* icon = lobby->ImageVantrelCrossPromotionButtonIcon.Get();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->texture, nullptr);
    // A width of 4 proves that this is the icon and not the banner, which is 8 wide.
    EXPECT_EQ(icon->texture->width(), 4);

    // Pressed: the promotion popup shows the listed banner; its download opens the store link.
    Click(button);
    ASSERT_EQ(popups->CurrentPopupType, PopupType::PopupVantrelCrossPromotion) << Errors();
    Frames(30);
    Popup* promo = popups->CurrentPopup();
    ASSERT_NE(promo, nullptr);
    auto* banner = Child(promo, "ImageBanner")->GetComponent<engine::Image>();
    // The popup must show the very sprite that was loaded for the list, not another picture of the
    // same size.
    EXPECT_EQ(banner->sprite, XQ_main::XQ_LageBanner);
    EXPECT_EQ(engine::Sprites::PixelSize(banner->sprite.get()), engine::Vector2(8, 3));
    Click(Child(promo, "ButtonDownload"));
    Frames(10);
    EXPECT_EQ(engine::Application::lastOpenedUrl(), "https://store.test/brambleway");
}

TEST_F(LobbyCrossPromotionTest, WithoutBothPicturesOrWithAnEmptyListNothingIsPromoted) {
    struct Case {
        const char* name;
        std::string reply;
        const char* logged;  // a line the case leaves, "" for none
    };
    // Each picture fails once while the other is available, which shows that one alone is not
    // enough. The other two cases fail at the list itself.
    const Case cases[] = {
        {"empty list", "[]", ""},
        {"icon missing", "[" + Entry("/nothing.png", "/banner.png") + "]", "icon did not load"},
        {"banner is no picture", "[" + Entry("/icon.png", "/page.html") + "]", "banner did not load"},
        {"no array", R"({"destination_app":"g"})", "no array"},
    };
    // The page is delivered without error, so the banner fails because it cannot be read as a
    // picture and not because it is missing.
    server.Put("/page.html", "<html>not a picture</html>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listReply = c.reply;
        lines.clear();
        // Hits add up over the cases, so each one compares with the count taken just before its
        // own lobby opens.
        const int asked = server.Hits(XQ_main::ListPath);
        OpenLobby(12);
        // The hit is counted as the request arrives, before the lobby has handled the reply, so a
        // second wait follows. The empty list logs nothing to wait for, and that case uses the
        // full two seconds.
        ASSERT_TRUE(LoopbackServer::PumpUntil([&] { return server.Hits(XQ_main::ListPath) > asked; }));
        // Long enough for the reply and both picture transfers on loopback.
        LoopbackServer::PumpUntil([&] { return *c.logged && Logged(c.logged); }, 2.0);
        Frames(10);
        EXPECT_FALSE(XQ_main::isCrossPromotionSuceess);
        EXPECT_FALSE(IconButton()->activeSelf());
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
        // The promotion popup asked for anyway closes at once.
        popups->Open(PopupType::PopupVantrelCrossPromotion);
        Frames(2);
        EXPECT_FALSE(popups->IsOpenPopupNow());
        LeaveLobby();
    }
}

TEST_F(LobbyCrossPromotionTest, TheListIsAskedOnlyOfAnHttpsOrLoopbackHostAndOnlyWhenEnabled) {
    struct Case {
        std::string host;
        bool enabled;
        bool asked;
        const char* logged;
    };
    listReply = "[]";
    // Only the last case meets every condition. The first has the same host but is switched off,
    // and the ftp case shows that a loopback address does not help with the wrong scheme.
    const Case cases[] = {
        {server.Url(), false, false, ""},
        {"", true, false, "no cross-promotion host"},
        {"http://xpromo.example.org", true, false, "not https"},
        {"ftp://127.0.0.1", true, false, "not https"},
        {server.Url(), true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + (c.enabled ? " enabled" : " off"));
        // Host and switch are set before the lobby opens, because opening it is what sends the
        // request.
        engine::Settings::Set("crossPromotion.host", c.host);
        ServerDataTable::Instance()->EnableVantrelCrossPromotion = c.enabled;
        lines.clear();
        const int asked = server.Hits(XQ_main::ListPath);
        OpenLobby(12);
        // Where a request is expected, 60 s is only an upper limit and the wait ends with the hit.
        // Where none is expected, the full 0.3 s pass to give a wrong request time to arrive.
        LoopbackServer::PumpUntil([&] { return server.Hits(XQ_main::ListPath) > asked; }, c.asked ? 60.0 : 0.3);
        // The difference must be exactly one, so a lobby that asked twice would fail as well.
        EXPECT_EQ(server.Hits(XQ_main::ListPath) - asked, c.asked ? 1 : 0);
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
        LeaveLobby();
    }
}
