// The window's game viewport: a portrait part of any window, centred, with bars on the other
// sides; the points of the window mapped into it; the window's picture framing the screen.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "UiFixture.h"
#include "engine/platform/Device.h"
#include "engine/ui/WindowFrontEnd.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct ViewportCase {
    int w, h;
    GameViewport expected;
};

TEST(GameViewportTest, WindowsOfEveryShapeKeepAPortraitScreen) {
    const ViewportCase cases[] = {
        {450, 800, {0, 0, 450, 800}},           // the default window
        {720, 1280, {0, 0, 720, 1280}},         // phone
        {720, 1600, {0, 0, 720, 1600}},         // the tallest shape, 9:20
        {768, 1024, {0, 0, 768, 1024}},         // the widest shape, 3:4
        {360, 640, {0, 0, 360, 640}},           // small
        {700, 700, {87, 0, 525, 700}},          // square: 3:4 with bars left and right
        {1280, 720, {370, 0, 540, 720}},        // landscape
        {1920, 1080, {555, 0, 810, 1080}},      // a full-HD desktop
        {769, 1024, {0, 0, 768, 1024}},         // a pixel too wide: the bar is the spare pixel
        {360, 1000, {0, 100, 360, 800}},        // taller than 9:20: bars above and below
        {1, 1, {0, 0, 1, 1}},                   // never narrower than a pixel
        {0, 800, {0, 0, 0, 0}},                 // no window
        {450, -1, {0, 0, 0, 0}},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(FitGameViewport(c.w, c.h), c.expected);
    }
}

TEST(GameViewportTest, AFixedShapeScalesIntoTheResizedWindow) {
    // The window opened at 450 x 800 keeps that shape when it is made square or wide.
    const double shape = 450.0 / 800.0;
    EXPECT_EQ(FitGameViewport(700, 700, shape, shape), (GameViewport{153, 0, 394, 700}));
    EXPECT_EQ(FitGameViewport(1920, 1080, shape, shape), (GameViewport{656, 0, 608, 1080}));
    EXPECT_EQ(FitGameViewport(450, 800, shape, shape), (GameViewport{0, 0, 450, 800}));
    EXPECT_EQ(FitGameViewport(450, 1000, shape, shape), (GameViewport{0, 100, 450, 800}));
    // No range to keep to: the whole window.
    EXPECT_EQ(FitGameViewport(700, 700, 0.75, 0.5), (GameViewport{0, 0, 700, 700}));
}

// Every window from 360 x 360 to 1920 x 1920: the viewport lies inside it, touches two opposite
// sides, is centred, and has a shape in the range up to the rounding of one pixel.
TEST(GameViewportTest, EveryWindowSizeGivesACentredViewportInRange) {
    for (int w = 360; w <= 1920; w += 37) {
        for (int h = 360; h <= 1920; h += 41) {
            GameViewport v = FitGameViewport(w, h);
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            ASSERT_GT(v.width, 0);
            ASSERT_GT(v.height, 0);
            EXPECT_GE(v.x, 0);
            EXPECT_GE(v.y, 0);
            EXPECT_LE(v.x + v.width, w);
            EXPECT_LE(v.y + v.height, h);
            EXPECT_TRUE(v.width == w || v.height == h);
            EXPECT_LE(std::abs(2 * v.x + v.width - w), 1);
            EXPECT_LE(std::abs(2 * v.y + v.height - h), 1);
            EXPECT_LE(v.width, kWidestScreen * v.height + 1);
            EXPECT_GE(v.width + 1, kTallestScreen * v.height);
        }
    }
}

TEST(GameViewportTest, WindowPointsMapIntoTheViewport) {
    const GameViewport v{370, 0, 540, 720};
    const Vector2 topLeft = WindowToScreen(v, 370, 0);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 720);
    const Vector2 centre = WindowToScreen(v, 640, 360);
    EXPECT_FLOAT_EQ(centre.x, 270);
    EXPECT_FLOAT_EQ(centre.y, 360);
    EXPECT_LT(WindowToScreen(v, 100, 360).x, 0) << "the left bar";
    EXPECT_GT(WindowToScreen(v, 1200, 360).x, 540) << "the right bar";
    const Vector2 below = WindowToScreen(GameViewport{0, 100, 360, 800}, 10, 899);
    EXPECT_FLOAT_EQ(below.x, 10);
    EXPECT_FLOAT_EQ(below.y, 1);
}

class WindowPictureTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dir = fs::temp_directory_path() / ("vex_ui_window_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A red screen, edge to edge.
        GameObject* canvas = MakeCanvas("Canvas");
        RectTransform* rt = GameObject::CreateUI("Fill", canvas->transform())->rectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        rt->gameObject()->AddComponent<Image>()->color = Color(1, 0, 0, 1);
        Frame();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        UiTest::TearDown();
    }
    // The PNG in RGBA32, or null.
    static SDL_Surface* Load(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }
    static uint32_t Pixel(SDL_Surface* s, int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    fs::path dir;
};

TEST_F(WindowPictureTest, ASquareWindowShowsTheScreenBetweenBlackBars) {
    fs::path file = dir / "square.png";
    ASSERT_TRUE(RenderWindowToPng(file.string(), 700, 700));
    SDL_Surface* png = Load(file);
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 700);
    EXPECT_EQ(png->h, 700);
    const uint32_t red = 0xFF0000, black = 0;
    for (int y : {0, 350, 699}) {
        EXPECT_EQ(Pixel(png, 0, y), black);
        EXPECT_EQ(Pixel(png, 86, y), black);
        EXPECT_EQ(Pixel(png, 87, y), red);
        EXPECT_EQ(Pixel(png, 611, y), red);
        EXPECT_EQ(Pixel(png, 612, y), black);
        EXPECT_EQ(Pixel(png, 699, y), black);
    }
    SDL_FreeSurface(png);
    // The screen keeps its own size.
    EXPECT_EQ(Device::ScreenWidth(), 640);
    EXPECT_EQ(Device::ScreenHeight(), 1136);
}

TEST_F(WindowPictureTest, AWindowOfAPortraitShapeIsTheScreenAlone) {
    fs::path framed = dir / "framed.png", plain = dir / "plain.png";
    ASSERT_TRUE(RenderWindowToPng(framed.string(), 720, 1280));
    ASSERT_TRUE(RenderToPng(plain.string(), 720, 1280));
    SDL_Surface* a = Load(framed);
    SDL_Surface* b = Load(plain);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    int differing = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) differing += Pixel(a, x, y) != Pixel(b, x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(Pixel(a, 0, 0), 0xFF0000u);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}

}  // namespace
