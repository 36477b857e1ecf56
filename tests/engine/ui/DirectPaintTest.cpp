// Painting straight into the software renderer's surface gives the very frame the renderer
// paints on its own, byte for byte, whatever the number of bands.
#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Painter.h"
#include "engine/ui/PixelBlend.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kW = 203, kH = 157;  // odd sizes, so that bands and SIMD runs end mid-way

// A picture with every alpha value, colours that change across it, and transparent rows.
std::shared_ptr<Bitmap> Ramp(int w, int h, int seed) {
    auto b = std::make_shared<Bitmap>(w, h);
    uint8_t* p = b->MutableData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are packed with no padding, four bytes to a pixel; the cast makes the whole
            // index size_t arithmetic.
            uint8_t* q = p + (static_cast<size_t>(y) * w + x) * 4;
            q[0] = static_cast<uint8_t>(x * 7 + seed);
            q[1] = static_cast<uint8_t>(y * 13 + seed * 3);
            q[2] = static_cast<uint8_t>((x ^ y) * 5);
            // Rows 4, 13, 22 and so on get alpha 0. The opaque runs are set after this, so even
            // those rows keep opaque pixels at x 0 to 3, 17 to 20 and onwards.
            q[3] = y % 9 == 4 ? 0 : static_cast<uint8_t>((x * 11 + y * 3 + seed) % 256);
            if (x % 17 < 4) q[3] = 255;  // opaque runs
        }
    return b;
}

DrawItem PixelsAt(std::shared_ptr<Bitmap> b, float x, float y, DrawColor c = {}) {
    DrawItem it;
    it.kind = DrawKind::Pixels;
    it.pixels = std::move(b);
    // The size is read through it.pixels because b was moved from on the line before. The box
    // takes the bitmap's own size, so the picture is unscaled unless the caller changes the box.
    it.box = DrawBox{x, y, static_cast<float>(it.pixels->width()), static_cast<float>(it.pixels->height())};
    it.color = c;
    return it;
}

DrawItem TextAt(const std::string& text, float x, float y, float size, DrawColor c, float outline = 0) {
    DrawItem it;
    it.kind = DrawKind::Text;
    it.text = text;
    it.fontPixels = size;
    it.box = DrawBox{x, y, 100, size};
    it.color = c;
    it.outlinePixels = outline;
    it.font = "Comfortaa";
    it.bold = true;
    return it;
}

std::vector<uint8_t> Bytes(SDL_Surface* s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        // Rows are copied one by one because the pitch may be larger than the width times 4;
        // padding bytes must not enter the comparison. A 203 by 157 surface gives 127484 bytes.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

// The list painted by the renderer alone (threads < 0) or straight into its surface.
std::vector<uint8_t> PaintWith(const DrawList& list, int threads, int w = kW, int h = kH) {
    // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, which is
    // what makes the channel number in FirstDifference readable: 0 is red and 3 is alpha.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The painter lives in its own block so that it is destroyed before the renderer it was
        // given.
        std::unique_ptr<Painter> painter = threads < 0 ? std::make_unique<Painter>(renderer)
                                                       : std::make_unique<Painter>(renderer, surface, threads);
        // Twice: the second frame paints from what the first one cached.
        painter->Paint(list);
        // SDL may queue draw calls, so they are flushed into the surface before the next frame
        // starts and again before its bytes are read.
        SDL_RenderFlush(renderer);
        painter->Paint(list);
        SDL_RenderFlush(renderer);
    }
    // The bytes are copied out while the surface still exists. The renderer does not own the
    // surface, so each is released separately, the renderer first.
    std::vector<uint8_t> out = Bytes(surface);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return out;
}

// First differing pixel, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w) {
    // Equal sizes are needed before the loop, which indexes b by a's length.
    if (a.size() != b.size()) return "sizes differ";
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            // Four bytes make a pixel: with w 203, byte 1000 is pixel 250, reported as (47, 1),
            // channel 0. The message gives b's value first, so the reference belongs in a.
            size_t px = i / 4;
            char line[160];
            std::snprintf(line, sizeof line, "pixel (%zu, %zu) channel %zu: %d instead of %d", px % w, px / w, i % 4,
                          b[i], a[i]);
            return line;
        }
    return "";
}

class DirectPaintTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Initialising only when the count is zero keeps it from growing with each test; TearDown
        // leaves the library running for the next one.
        if (TTF_WasInit() == 0) TTF_Init();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("vex_direct_paint_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form reports a failed removal without throwing, so the base TearDown
        // still runs.
        fs::remove_all(dir, ec);
        UiTest::TearDown();
    }
    void ExpectSameForEveryBandCount(const DrawList& list, int w = kW, int h = kH) {
        // A negative thread count selects the painter without a surface, and that one frame is the
        // reference for every band count.
        std::vector<uint8_t> reference = PaintWith(list, -1, w, h);
        // 157 rows divide evenly by neither 2 nor 5, so bands of the default frame cannot all be
        // equally high.
        for (int threads : {1, 2, 5}) {
            std::vector<uint8_t> direct = PaintWith(list, threads, w, h);
            // Comparing inside EXPECT_TRUE keeps a failure from dumping whole frames; the first
            // differing pixel is looked up only when the check fails.
            EXPECT_TRUE(direct == reference) << threads << " bands: " << FirstDifference(reference, direct, w);
        }
    }
    fs::path dir;
};

TEST_F(DirectPaintTest, ItemsOfEveryKindMatchTheRenderersFrame) {
    auto ramp = Ramp(61, 47, 0);
    auto other = Ramp(40, 90, 77);
    // A PNG picture too, read from a file.
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeBitmapPng(*Ramp(33, 29, 5), png));
    std::string pngPath = (dir / "ramp.png").string();
    FILE* f = std::fopen(pngPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    const std::string svg = std::string(VEX_SOURCE_DIR) + "/data/Art/Icons/coin.svg";

    DrawList list;
    list.clear = DrawColor{30, 60, 90, 128};  // a half-transparent target: the alpha sums show
    auto& items = list.items;
    items.push_back(PixelsAt(ramp, 3, 2));
    items.push_back(PixelsAt(other, 20, 10));                           // over the first
    items.push_back(PixelsAt(ramp, -20, -15));                          // off the top-left
    // Only the top-left 25 by 30 pixels of this 40 by 90 picture fall inside the frame.
    items.push_back(PixelsAt(other, kW - 25, kH - 30));                 // off the bottom-right
    items.push_back(PixelsAt(ramp, 40.4f, 60.6f, {200, 100, 255, 255}));  // tinted, half-pixel place
    items.push_back(PixelsAt(other, 70, 50, {255, 255, 255, 90}));      // faded
    items.push_back(PixelsAt(ramp, 120, 5, {0, 0, 0, 0}));              // invisible
    DrawItem clipped = PixelsAt(ramp, 100, 90);
    clipped.clipped = true;
    // The clip runs from x 110.5 to 140.8, so both side edges fall inside a pixel, and its bottom
    // at 295.2 lies far below the frame.
    clipped.clip = DrawBox{110.5f, 95.2f, 30.3f, 200};
    items.push_back(clipped);
    DrawItem part = PixelsAt(other, 150, 100);  // a piece of the picture, as a sliced image draws
    // The uv box is in fractions of the picture: half of 40 by a quarter of 90 is 20 by 22.5
    // source pixels, which the 20 by 22 box squeezes slightly in height.
    part.uv = DrawBox{0.25f, 0.5f, 0.5f, 0.25f};
    part.box.w = 20;
    part.box.h = 22;
    items.push_back(part);
    DrawItem fill;  // a shape between pictures: the renderer's and the direct work interleave
    fill.kind = DrawKind::Fill;
    fill.box = DrawBox{10, 80, 120, 30};
    fill.color = DrawColor{250, 200, 10, 160};
    items.push_back(fill);
    items.push_back(PixelsAt(ramp, 15, 70));
    DrawItem flipped = PixelsAt(other, 160, 20);
    flipped.flipX = true;
    items.push_back(flipped);
    DrawItem turned = PixelsAt(ramp, 90, 110);
    turned.angle = 30;
    // The pivot repeats the box's position, so the picture turns about that corner and not its
    // centre.
    turned.pivot = DrawPoint{90, 110};
    items.push_back(turned);
    DrawItem scaled = PixelsAt(other, 5, 100);
    // Only the width changes, from 40 to 70, so the picture is stretched 1.75 times across and not
    // at all in height.
    scaled.box.w = 70;
    items.push_back(scaled);
    DrawItem picture;
    picture.kind = DrawKind::Picture;
    picture.path = pngPath;
    picture.box = DrawBox{130, 40, 33, 29};
    items.push_back(picture);
    // push_back stored a copy, so the same item can be altered and added again without touching
    // the first.
    picture.gray = true;
    picture.box.y = 120;
    items.push_back(picture);
    DrawItem vector;
    vector.kind = DrawKind::Picture;
    vector.path = svg;
    vector.box = DrawBox{60, 20, 54, 54};
    items.push_back(vector);
    vector.gray = true;
    vector.box.x = 100;
    vector.color = DrawColor{255, 255, 255, 200};
    items.push_back(vector);
    items.push_back(TextAt("Level 12", 8, 30, 22, {255, 255, 255, 255}));
    // The outlined text goes in first and the plain text at the same place after it, so the order
    // of the list decides which one ends on top.
    items.push_back(TextAt("Claim", 90, 130, 26, {20, 90, 30, 255}, 3));
    items.push_back(TextAt("Claim", 90, 130, 26, {255, 250, 200, 230}));
    items.push_back(TextAt("1,250", 150, 60, 31.6f, {255, 200, 40, 255}));  // a scaled face
    ExpectSameForEveryBandCount(list);
}

// The kernels against the renderer for every pair of source and target values.
TEST_F(DirectPaintTest, BlendRulesMatchTheRendererForEveryValue) {
    // In turn: no tint, colour only, alpha only, and both together.
    const DrawColor tints[] = {{255, 255, 255, 255}, {200, 100, 255, 255}, {255, 255, 255, 128}, {17, 250, 99, 201}};
    for (const DrawColor& tint : tints) {
        SCOPED_TRACE(testing::Message() << "tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << ","
                                        << int(tint.a));
        // Source: x is the colour, y the alpha; the target below varies with both.
        DrawList list;
        list.clear = DrawColor{0, 0, 0, 0};
        DrawItem under;
        under.kind = DrawKind::Pixels;
        auto target = std::make_shared<Bitmap>(256, 256);
        uint8_t* t = target->MutableData();
        for (int i = 0; i < 256 * 256; ++i) {
            t[i * 4] = static_cast<uint8_t>(i * 31);
            // i >> 8 is the row, so green falls from 255 at the top to 0 at the bottom, while red
            // and blue wrap modulo 256 along each row.
            t[i * 4 + 1] = static_cast<uint8_t>(255 - (i >> 8));
            t[i * 4 + 2] = static_cast<uint8_t>(i * 7);
            t[i * 4 + 3] = 255;
        }
        list.items.push_back(PixelsAt(target, 0, 0));
        auto veil = std::make_shared<Bitmap>(256, 256);  // target alpha of every value
        uint8_t* v = veil->MutableData();
        for (int i = 0; i < 256 * 256; ++i) {
            v[i * 4] = static_cast<uint8_t>(i >> 3);
            v[i * 4 + 1] = v[i * 4 + 2] = 0;
            // 13 is odd, so the 256 columns of a row take every alpha once: column 20 gives 260,
            // which wraps to 4.
            v[i * 4 + 3] = static_cast<uint8_t>(i * 13);
        }
        DrawList veiled = list;
        auto src = std::make_shared<Bitmap>(256, 256);
        uint8_t* s = src->MutableData();
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                uint8_t* q = s + (y * 256 + x) * 4;
                q[0] = static_cast<uint8_t>(x);
                q[1] = static_cast<uint8_t>(255 - x);
                q[2] = static_cast<uint8_t>(x / 2);
                q[3] = static_cast<uint8_t>(y);
            }
        list.items.push_back(PixelsAt(src, 0, 0, tint));
        // The size is passed because the default 203 by 157 frame would cut off source alphas
        // above 156 and colours above 202.
        ExpectSameForEveryBandCount(list, 256, 256);
        veiled.clear = DrawColor{0, 0, 0, 0};
        veiled.items.clear();
        // The veil replaces the opaque target and lies on a fully transparent clear, so the source
        // is blended over varying target alphas instead of 255 throughout.
        veiled.items.push_back(PixelsAt(veil, 0, 0));
        veiled.items.push_back(PixelsAt(src, 0, 0, tint));
        ExpectSameForEveryBandCount(veiled, 256, 256);
    }
}

TEST_F(DirectPaintTest, SceneOfSpritesAndLabelsMatchesTheRenderersFrame) {
    Device::SetScreenSize(720, 1280);
    GameObject* canvas = MakeCanvas("Canvas");
    // Matching the width scales 640 units to 720 pixels, a factor of 1.125, so a 48-unit sprite
    // covers 54 pixels.
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0;
    const char* icons[] = {"Art/Icons/coin", "Art/Icons/star", "Art/Chips/chip_red", "Art/UI/button_close"};
    for (int i = 0; i < 40; ++i) {
        // Eight columns by five rows; the 77.3 step puts sprites at fractional pixel positions.
        Image* img = MakeImage("Sprite", canvas, {-300.0f + (i % 8) * 77.3f, -500.0f + (i / 8) * 210.0f}, {48, 48});
        img->sprite = Sprite::Named(icons[i % 4]);
        if (i % 5 == 0) img->color = Color(1, 0.5f, 0.5f, 0.7f);
    }
    Image* panel = MakeImage("Panel", canvas, {0, 0}, {500, 300});
    panel->sprite = Sprite::Named("Art/UI/panel");
    panel->type = Image::Type::Sliced;
    for (int i = 0; i < 6; ++i) {
        auto* t = MakeRect("Label", canvas, {-200.0f + i * 80, 40.0f - i * 30}, {160, 40})->AddComponent<Text>();
        t->text = "Level " + std::to_string(i + 1);
        t->fontSize = 22 + i;
        t->color = i % 2 ? Color::white() : Color(0.1f, 0.3f, 0.6f, 1);
        if (i % 3 == 0) t->gameObject()->AddComponent<Outline>()->effectDistance = {2, -2};
    }
    // The canvas is placed and scaled during a frame, so frames must run before the draw list is
    // built.
    Frame(2);
    DrawList list;
    SceneDrawer::BuildScreen(list, Vector2(720, 1280));
    // Two blank frames would also match, so the list must hold more than the 40 sprites alone
    // could give.
    ASSERT_GT(list.items.size(), 40u);
    ExpectSameForEveryBandCount(list, 720, 1280);
}

TEST(BandPoolTest, EveryBandRunsOncePerCall) {
    BandPool pool(4);
    ASSERT_EQ(pool.bands(), 4);
    for (int round = 0; round < 3; ++round) {
        std::vector<int> runs(4, 0);
        // Each band writes its own element, so the counts need no lock. They are read right after
        // Run and die with the round, so Run must not return before every band has finished; later
        // rounds check that the pool can be used again.
        pool.Run([&runs](int band) { ++runs[band]; });
        EXPECT_EQ(runs, std::vector<int>(4, 1));
    }
}

}  // namespace
