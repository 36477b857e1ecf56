/*
 * Draws small scenes without a real screen and checks the result, mostly by single pixels at
 * places worked out by hand. A test builds its objects, runs Frame() so that layout and updates
 * settle, then draws to a PNG, a bitmap or a camera's texture, or builds only the draw list to
 * look at its order. PNG files are read back and converted to RGBA32 before PixelAt may read them.
 * World and canvas y run up while picture rows run down, so on the 640 x 1136 screen a point (x,
 * y) from the centre is pixel (320 + x, 568 - y). Other tests cover what cut-out masks rely on: a
 * bitmap's record of changes and textures whose pixels are made late.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <string>

#include "UiFixture.h"
#include "engine/Resources.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Camera.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/WindowFrontEnd.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Alpha is left out, so two pixels that differ only in it compare as equal.
struct Rgb {
    int r, g, b;
};

// Pixel of a surface in RGBA32; y counts from the top.
Rgb PixelAt(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which can be more than w * 4. The surface must already be
    // RGBA32, whose bytes lie in the order R, G, B, A, and x and y must be inside it, as nothing
    // here checks them.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return Rgb{p[0], p[1], p[2]};
}

// Each channel has to be within the tolerance on its own: with 12, a red of 38 is near 26 but 39
// is not, however well green and blue agree.
bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class HeadlessRenderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps test runs going on at the same time out of each other's files;
        // TearDown removes the directory after each test.
        dir = fs::temp_directory_path() / ("vex_ui_render_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code given, a failed removal doesn't throw, so the base TearDown still
        // runs.
        std::error_code ec;
        fs::remove_all(dir, ec);
        UiTest::TearDown();
    }
    fs::path dir;
};

TEST_F(HeadlessRenderTest, SceneOfWidgetsAndSpritesIsDrawnWhereTheyStand) {
    const Rgb background{26, 51, 77};
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // The orthographic size is half the visible height: 568 * 2 = 1136 units over 1136 rows.
    cam->orthographicSize = 568;  // one world unit a pixel
    cam->backgroundColor = Color(26 / 255.0f, 51 / 255.0f, 77 / 255.0f, 1);

    // A red chip without a picture: a disc of 64 units at world (-200, -300).
    GameObject* chip = GameObject::Create("Chip");
    // This is pixel (320 - 200, 568 + 300) = (120, 868), the point that the disc's checks below
    // start from.
    chip->transform()->SetPosition({-200, -300, 0});
    auto* sr = chip->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Named("Sprites/Chip_R");

    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Green", canvas, {-200, 400}, {150, 100}, Color(0, 1, 0, 1));
    Image* bar = MakeImage("Bar", canvas, {100, 0}, {200, 100}, Color(0, 0, 1, 1));
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The bar covers columns 320 to 520, and half of it filled from the left ends at 420. That is
    // why column 360 must be blue and column 500 background.
    bar->fillAmount = 0.5f;
    Image* panel = MakeImage("Panel", canvas, {200, 300}, {120, 120});
    panel->sprite = Sprite::Named("UI/PanelFrame");
    auto* label = MakeRect("Label", canvas, {0, -400}, {400, 100})->AddComponent<Text>();
    label->text = "Hello";
    label->fontSize = 60;
    label->color = Color::white();
    label->alignment = TextAnchor::MiddleCenter;
    Frame();

    fs::path file = dir / "frame.png";
    ASSERT_TRUE(RenderToPng(file.string(), 640, 1136));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load keeps whatever pixel format the file has, so the picture is converted before its
    // bytes are read. The conversion makes a new surface, and the loaded one can be freed at once.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 1136);

    // Screen y from the top = 1136 - y from the bottom; the canvas centre is (320, 568).
    EXPECT_TRUE(Near(PixelAt(png, 5, 5), background));
    // Canvas point (-200, 400) is pixel (120, 568 - 400 = 168), the middle of the green image.
    EXPECT_TRUE(Near(PixelAt(png, 120, 168), {0, 255, 0}));            // green image
    EXPECT_TRUE(Near(PixelAt(png, 360, 568), {0, 0, 255}));            // filled half of the bar
    EXPECT_TRUE(Near(PixelAt(png, 500, 568), background));             // its empty half
    Rgb disc = PixelAt(png, 120, 868 + 10);                            // the chip, below its highlight
    // The disc is shaded, so the test asks for clearly red instead of one exact colour.
    EXPECT_GT(disc.r, 180);
    EXPECT_LT(disc.g, 100);
    // The disc's radius is 32, so 40 to the right of its centre is past the edge but would still
    // be inside a shape drawn too large.
    EXPECT_TRUE(Near(PixelAt(png, 120 + 40, 868), background)) << "outside the 64-unit disc";
    EXPECT_FALSE(Near(PixelAt(png, 520, 268), background)) << "the stand-in panel is drawn";

    // The label: some light pixels inside its box, none far outside.
    int light = 0;
    // The label's box is 400 x 100 around canvas point (0, -400): columns 120 to 519 and rows 918
    // to 1017. More than 50 light pixels means that letters were drawn, without tying the test to
    // the shapes of a font.
    for (int y = 918; y < 1018; ++y)
        for (int x = 120; x < 520; ++x) {
            Rgb p = PixelAt(png, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++light;
            // This leaves only the inner loop; each later row then looks at one pixel and stops
            // too, so the count may end a little above 51.
            if (light > 50) break;
        }
    EXPECT_GT(light, 50);
    SDL_FreeSurface(png);
}

TEST_F(HeadlessRenderTest, RenderToBitmapFollowsTheRequestedSize) {
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0;
    // A bar across the top 10% of the reference height.
    GameObject* barObj = GameObject::CreateUI("Top", canvas->transform());
    RectTransform* rt = barObj->rectTransform();
    // Both anchors lie on the top edge and span its width, so a size delta of 0 means full width
    // while 113.6 is the height itself. With the pivot at the top, the bar hangs down from the
    // edge.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 113.6f});
    barObj->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    Frame();
    Bitmap bmp;
    // The picture is half the screen's size each way, so the bar shrinks to 113.6 / 2 = 56.8 rows:
    // row 20 lies in it and row 80 below it.
    ASSERT_TRUE(RenderToBitmap(bmp, 320, 568));
    EXPECT_EQ(bmp.width(), 320);
    DrawColor top = bmp.At(160, 20), below = bmp.At(160, 80);
    EXPECT_EQ(top.r, 255);
    EXPECT_EQ(top.g, 0);
    EXPECT_EQ(below.r, 0);
    // The screen keeps its own size.
    EXPECT_EQ(Device::ScreenWidth(), 640);
    // The canvas was laid out at another scale for the picture; it has to be back at the screen's
    // scale afterwards, or the next frame would work with the wrong one.
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), 1, 1e-4f);
}

TEST_F(HeadlessRenderTest, RenderTextureCameraKeepsItsMarks) {
    GameObject* camObj = GameObject::Create("MaskCamera");
    camObj->transform()->SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // 50 * 2 = 100 units over 100 rows, so the texture has one pixel to a unit.
    cam->orthographicSize = 50;
    // Nothing wipes the texture between renders, which is what lets the first mark outlive the
    // second frame.
    cam->clearFlags = CameraClearFlags::Nothing;
    // The bit for layer 9 alone: the brush below is put on that layer, and objects on others stay
    // out of the texture.
    cam->cullingMask = 1 << 9;
    cam->targetTexture = std::make_shared<RenderTexture>(100, 100);
    int renders = 0;
    // Counts the camera's finished renders; one for each Frame() shows that it draws into its
    // texture without a picture being asked for.
    cam->onPostRender.Add([&renders] { ++renders; });

    GameObject* brush = GameObject::Create("Brush");
    brush->SetLayer(9);
    // World (-25, 25) is texture pixel (50 - 25, 50 - 25) = (25, 25), and the later (25, -25) is
    // (75, 75).
    brush->transform()->SetPosition({-25, 25, 0});
    auto* sr = brush->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Named("Brush");
    sr->size = {10, 10};
    Frame();
    EXPECT_EQ(renders, 1);
    brush->transform()->SetPosition({25, -25, 0});
    Frame();
    EXPECT_EQ(renders, 2);
    auto bmp = cam->targetTexture->bitmap();
    // Both marks are in the texture (rows from the top).
    EXPECT_EQ(bmp->At(25, 25).a, 255);
    EXPECT_EQ(bmp->At(75, 75).a, 255);
    // A place the brush never visited stays transparent, so the two marks are really marks and not
    // a texture filled all over.
    EXPECT_EQ(bmp->At(75, 25).a, 0);
}

TEST_F(HeadlessRenderTest, CutoutMaskOpensTheSurfaceWherePainted) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Made before the surface under the same canvas, so it is drawn first and lies beneath it.
    Image* under = MakeImage("Prize", canvas, {0, 0}, {200, 200}, Color(1, 1, 0, 1));
    (void)under;
    Image* surface = MakeImage("Surface", canvas, {0, 0}, {200, 200}, Color(0.5f, 0.5f, 0.5f, 1));
    auto mask = std::make_shared<RenderTexture>(100, 100);
    surface->cutoutMask = mask;
    // Alpha in the mask opens the surface instead of showing it. The mask is stretched over the
    // 200-wide image, so its columns 0 to 49 open screen columns 220 to 319.
    mask->bitmap()->StampRect(0, 0, 50, 100, DrawColor{255, 255, 255, 255});  // the left half scratched
    Frame();
    Bitmap bmp;
    ASSERT_TRUE(RenderToBitmap(bmp, 640, 1136));
    // Column 270 is in the opened half and 370 in the closed one, both well away from the border
    // at 320.
    DrawColor left = bmp.At(320 - 50, 568), right = bmp.At(320 + 50, 568);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.b, 0) << "the prize shows through the scratched half";
    // The surface's 0.5 is 127.5 of 255, so the tolerance leaves room for rounding either way.
    EXPECT_NEAR(right.r, 128, 2);
    EXPECT_NEAR(right.b, 128, 2);
}

// Stamps after a first composite are redone where they fell: the surface then draws as one
// composited afresh over the same mask.
TEST_F(HeadlessRenderTest, ACutoutRedrawnAfterStampsMatchesAFreshOne) {
    Bitmap shots[2];
    // Round 0 draws once between the stamps and so has a composite to bring up to date; round 1
    // draws only after the last stamp. The stamps are the same in both.
    for (int fresh = 0; fresh < 2; ++fresh) {
        GameObject* canvas = MakeCanvas("Canvas");
        MakeImage("Prize", canvas, {0, 0}, {200, 200}, Color(1, 1, 0, 1));
        Image* surface = MakeImage("Surface", canvas, {0, 0}, {200, 200}, Color(0.5f, 0.5f, 0.5f, 1));
        auto mask = std::make_shared<RenderTexture>(100, 100);
        surface->cutoutMask = mask;
        mask->bitmap()->StampEllipse(20, 20, 10, 10, DrawColor{255, 255, 255, 255});
        Bitmap first;
        if (!fresh) {
            Frame();
            ASSERT_TRUE(RenderToBitmap(first, 640, 1136));
        }
        mask->bitmap()->StampEllipse(70, 60, 12, 8, DrawColor{255, 255, 255, 255});
        // Alpha 128 opens the surface only in part, so the comparison also covers blended pixels
        // and not just open and shut ones.
        mask->bitmap()->StampRect(40, 85, 30, 10, DrawColor{255, 255, 255, 128});
        Frame();
        ASSERT_TRUE(RenderToBitmap(shots[fresh], 640, 1136));
        // The canvas has to be gone before the next round builds its own, or the second picture
        // would show both.
        GameObject::Destroy(canvas);
        Frame();
    }
    // Mask (70, 60) is screen (320 - 100 + 140, 568 - 100 + 120).
    EXPECT_EQ(shots[0].At(360, 588).b, 0) << "the later stamp opened the surface";
    ASSERT_EQ(shots[0].width(), shots[1].width());
    // The match is byte for byte, alpha included, over four bytes a pixel. Both pictures were
    // asked for at one size, so the first one's length holds for the second.
    EXPECT_TRUE(std::equal(shots[0].data(), shots[0].data() + shots[0].width() * shots[0].height() * 4, shots[1].data()));
}

TEST_F(HeadlessRenderTest, ABitmapKnowsTheRegionItsStampsChanged) {
    Bitmap b(50, 40);
    const uint64_t start = b.version();
    Bitmap::Region r;
    // True with an empty region means "nothing changed", which differs from false: there the
    // region can't be told and a user of the bitmap has to treat all of it as changed.
    ASSERT_TRUE(b.ChangedSince(start, r));
    EXPECT_TRUE(r.empty());
    // The rect covers columns 5 to 14 and rows 6 to 9, the ellipse columns 27 to 33 and rows 17 to
    // 23. The region is the box around both, with its far ends one past the last pixel: x 5 to 34,
    // y 6 to 24.
    b.StampRect(5, 6, 10, 4, DrawColor{255, 0, 0, 255});
    b.StampEllipse(30, 20, 3, 3, DrawColor{255, 0, 0, 255});
    ASSERT_TRUE(b.ChangedSince(start, r));
    EXPECT_EQ(r.x0, 5);
    EXPECT_EQ(r.y0, 6);
    EXPECT_EQ(r.x1, 34);
    EXPECT_EQ(r.y1, 24);
    b.Fill(DrawColor{0, 0, 0, 0});
    EXPECT_FALSE(b.ChangedSince(start, r)) << "a change of the whole bitmap";
    const uint64_t filled = b.version();
    // The record of stamps is limited: after 3000 of them the version noted before the loop is out
    // of reach, while one 10 back is still known.
    for (int i = 0; i < 3000; ++i) b.StampRect(1, 1, 1, 1, DrawColor{255, 0, 0, 255});
    EXPECT_FALSE(b.ChangedSince(filled, r)) << "too long ago";
    ASSERT_TRUE(b.ChangedSince(b.version() - 10, r));
    EXPECT_EQ(r.x1, 2);
}

// A deferred texture knows its size at once, makes its pixels once on their first use, and
// they are those LoadRawTextureData makes of the same bytes, in every format.
TEST_F(HeadlessRenderTest, DeferredTexturePixelsAreMadeOnFirstUseAsLoadedOnes) {
    // The use is a function so that the same step can be run on both textures, each case reaching
    // the pixels by another way in.
    struct Case {
        TextureFormat format;
        std::function<void(Texture2D&)> use;
        const char* name;
    };
    const Case cases[] = {
        {TextureFormat::Alpha8, [](Texture2D& t) { (void)t.bitmap(); }, "bitmap"},
        {TextureFormat::RGB24, [](Texture2D& t) { (void)t.GetPixel(0, 0); }, "GetPixel"},
        {TextureFormat::RGBA32, [](Texture2D& t) { (void)t.EncodeToPNG(); }, "EncodeToPNG"},
        {TextureFormat::Alpha8, [](Texture2D& t) { t.SetPixel(1, 1, Color(1, 0, 0, 1)); }, "SetPixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The format's numeric value is its bytes per pixel, which gives the length of raw data
        // that LoadRawTextureData accepts below.
        const int w = 5, h = 3, bpp = static_cast<int>(c.format);
        std::vector<uint8_t> raw(static_cast<size_t>(w * h * bpp));
        // Values wrap at 256, for example 7 * 37 + 11 = 270 becomes 14. Neighbouring bytes differ,
        // so swapped channels or shifted rows would show.
        for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 37 + 11);
        int made = 0;
        // The maker borrows raw and made by reference; both live until the end of this round, as
        // long as the texture does.
        auto deferred = Texture2D::Deferred(w, h, c.format, [&] {
            ++made;
            return raw;
        });
        EXPECT_EQ(deferred->width(), w);
        EXPECT_EQ(deferred->height(), h);
        // Asking for width and height must not count as a use of the pixels.
        EXPECT_EQ(made, 0) << "not made before its pixels are asked for";
        c.use(*deferred);
        EXPECT_EQ(made, 1);
        (void)deferred->bitmap();
        EXPECT_EQ(made, 1) << "made once";

        Texture2D loaded(w, h, c.format);
        ASSERT_TRUE(loaded.LoadRawTextureData(raw));
        // SetPixel changes the picture, so the loaded texture gets the same use before the two are
        // compared.
        c.use(loaded);
        const Bitmap& a = *deferred->bitmap();
        const Bitmap& b = *loaded.bitmap();
        ASSERT_EQ(a.width(), b.width());
        ASSERT_EQ(a.height(), b.height());
        // The bitmap has four bytes a pixel whatever the raw format was, hence w * h * 4 and not
        // the length of raw.
        EXPECT_TRUE(std::equal(a.data(), a.data() + w * h * 4, b.data()));
    }
    const size_t before = errors.size();
    // The maker gives 3 bytes where 4 x 4 pixels of one byte need 16. The texture stays usable,
    // and the failure is logged once.
    auto wrong = Texture2D::Deferred(4, 4, TextureFormat::Alpha8, [] { return std::vector<uint8_t>(3, 255); });
    EXPECT_EQ(wrong->bitmap()->At(0, 0).a, 0) << "raw pixels of the wrong size leave it transparent";
    EXPECT_EQ(errors.size(), before + 1);
    // Takes the expected error off again, so the list holds only what was there before.
    errors.resize(before);
}

// A cut-out through a mask made on first draw shows as through one made at once.
TEST_F(HeadlessRenderTest, ADeferredCutoutMaskDrawsAsAnEagerOne) {
    // One alpha byte a pixel, row after row: columns 0 to 49 are opaque and open the left half of
    // the surface.
    std::vector<uint8_t> raw(100 * 100, 0);
    for (int row = 0; row < 100; ++row)
        for (int x = 0; x < 50; ++x) raw[static_cast<size_t>(row * 100 + x)] = 255;
    Bitmap shots[2];
    for (int deferred = 0; deferred < 2; ++deferred) {
        GameObject* canvas = MakeCanvas("Canvas");
        MakeImage("Prize", canvas, {0, 0}, {200, 200}, Color(1, 1, 0, 1));
        Image* surface = MakeImage("Surface", canvas, {0, 0}, {200, 200}, Color(0.5f, 0.5f, 0.5f, 1));
        if (deferred) {
            // The maker holds its own copy of the bytes, so it doesn't matter how late the first
            // draw calls it.
            surface->cutoutMask = Texture2D::Deferred(100, 100, TextureFormat::Alpha8, [raw] { return raw; });
        } else {
            auto mask = std::make_shared<Texture2D>(100, 100, TextureFormat::Alpha8);
            ASSERT_TRUE(mask->LoadRawTextureData(raw));
            surface->cutoutMask = mask;
        }
        Frame();
        ASSERT_TRUE(RenderToBitmap(shots[deferred], 640, 1136));
        GameObject::Destroy(canvas);
        Frame();
    }
    // Checked on the picture with the deferred mask before the comparison: two pictures that both
    // ignored their masks would match as well.
    EXPECT_EQ(shots[1].At(320 - 50, 568).b, 0) << "the prize shows through the open half";
    EXPECT_NEAR(shots[1].At(320 + 50, 568).b, 128, 2);
    ASSERT_EQ(shots[0].width(), shots[1].width());
    EXPECT_TRUE(std::equal(shots[0].data(), shots[0].data() + shots[0].width() * shots[0].height() * 4, shots[1].data()));
}

TEST_F(HeadlessRenderTest, FrontEndRunsItsFramesAndWritesTheScreenshot) {
    // A virtual display: the window path runs without a real screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The drivers are chosen before RunWindowed starts SDL, since SDL reads these variables when
    // it starts up. The last argument replaces a value already set.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Red", canvas, {0, 0}, {640, 1136}, Color(1, 0, 0, 1));
    int frames = 0;
    // Counts the updates the front end really runs, so the test doesn't have to take its word for
    // the number of frames.
    struct Counter : Behaviour {
        int* n = nullptr;
        void Update() override { ++*n; }
    };
    // The pointer is set before the first frame; Update follows it without a check.
    GameObject::Create("Counter")->AddComponent<Counter>()->n = &frames;
    // Both ways of running must give the same outcome: exit code 0, exactly the three frames asked
    // for, and a picture of the scene on disk.
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        frames = 0;
        FrontEndOptions o;
        o.headless = headless;
        o.frames = 3;
        o.screenshot = (dir / (headless ? "headless.png" : "window.png")).string();
        EXPECT_EQ(RunWindowed(o), 0);
        EXPECT_EQ(frames, 3);
        SDL_Surface* png = IMG_Load(o.screenshot.c_str());
        ASSERT_NE(png, nullptr);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        EXPECT_TRUE(Near(PixelAt(rgba, rgba->w / 2, rgba->h / 2), {255, 0, 0}));
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(png);
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(HeadlessRenderTest, DrawOrderFollowsCamerasLayersOrdersDepthAndCanvases) {
    // The names are listed from back to front, and a sprite's layer counts before its order.
    SortingLayer::SetLayers({"Background", "Default", "Foreground"});
    auto makeCam = [](const char* name, float depth, CameraClearFlags clear) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = 568;
        cam->depth = depth;
        cam->clearFlags = clear;
        return cam;
    };
    // Made in the reverse of their drawing order, so that creation order can't pass the test.
    Camera* upper = makeCam("Upper", 2, CameraClearFlags::Depth);
    Camera* lower = makeCam("Lower", 1, CameraClearFlags::SolidColor);
    // The two masks are complements, so each sprite belongs to exactly one camera and appears once
    // in the list.
    upper->cullingMask = 1 << 8;
    lower->cullingMask = ~(1 << 8);
    auto sprite = [](const char* name, const char* layer, int order, float z, int objectLayer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(objectLayer);
        go->transform()->SetPosition({0, 0, z});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Named(std::string("Sprites/") + name);
        sr->sortingLayerName = layer;
        sr->sortingOrder = order;
    };
    // Each sprite's other values argue against its place. OnUpper has the rearmost layer and order
    // -100 yet follows all of the lower camera's sprites, because cameras come first; Front has
    // order -5 yet follows order 10, because its layer is higher.
    sprite("OnUpper", "Background", -100, 0, 8);
    sprite("Front", "Foreground", -5, 0);
    // Layer and order are equal for these three, so distance decides: from the camera at z -10
    // they are 9, 10 and 15 away, and the farthest is drawn first.
    sprite("NearOrder10", "Default", 10, -1);
    sprite("MidOrder10", "Default", 10, 0);
    sprite("FarOrder10", "Default", 10, 5);
    sprite("Order2", "Default", 2, -50);
    sprite("Back", "Background", 100, -9);

    // The overlay has the lower sorting order, -10 against 50, and still comes last: it lies over
    // every camera's picture, while the other canvas is drawn with its camera, after that camera's
    // sprites.
    GameObject* overlay = MakeCanvas("Overlay", -10);
    MakeImage("OverlayPanel", overlay, {0, 0}, {10, 10})->sprite = Sprite::Named("UI/OverlayPanel");
    GameObject* camCanvas = MakeCanvas("LowerCanvas", 50);
    camCanvas->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    camCanvas->GetComponent<Canvas>()->worldCamera = lower;
    MakeImage("LowerPanel", camCanvas, {0, 0}, {10, 10})->sprite = Sprite::Named("UI/LowerPanel");
    Frame();

    DrawList list;
    SceneDrawer::BuildScreen(list, Vector2(640, 1136));
    std::vector<std::string> drawn;
    // Items without a path are passed over, as only the named pictures matter for the order. The
    // path is the last part of the name: "Sprites/Back" is listed as "Back".
    for (const DrawItem& item : list.items)
        if (!item.path.empty()) drawn.push_back(item.path);
    std::vector<std::string> expected{"Back",        "Order2", "FarOrder10", "MidOrder10",  "NearOrder10",
                                      "Front",       "LowerPanel", "OnUpper", "OverlayPanel"};
    EXPECT_EQ(drawn, expected);
    // The layers are shared by the whole program, so the test leaves a plain list for those that
    // run after it.
    SortingLayer::SetLayers({"Default"});
}

TEST_F(HeadlessRenderTest, FilledImagesShowTheirPartByMethodOriginAndDirection) {
    struct FillCase {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<std::pair<float, float>> shown, hidden;  // points of the image, 0..1, y up
    };
    using M = Image::FillMethod;
    // Points lie clearly inside or outside the filled part. Horizontal from origin 1 fills from
    // the right, so 0.3 shows x above 0.7: 0.85 is in and 0.6 out. Radial360 from origin 2 starts
    // at the top, and a clockwise quarter is the upper right; from origin 0, the bottom, a
    // counter-clockwise quarter is the lower right.
    const FillCase cases[] = {
        {M::Horizontal, 1, true, 0.3f, {{0.85f, 0.5f}}, {{0.6f, 0.5f}, {0.1f, 0.5f}}},
        {M::Vertical, 1, true, 0.3f, {{0.5f, 0.85f}}, {{0.5f, 0.6f}}},
        {M::Radial360, 2, true, 0.25f, {{0.75f, 0.75f}}, {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
        {M::Radial360, 0, false, 0.25f, {{0.75f, 0.25f}}, {{0.25f, 0.25f}, {0.75f, 0.75f}}},
        {M::Radial360, 0, true, 0.75f, {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}}, {{0.75f, 0.25f}}},
        {M::Radial90, 0, true, 0.5f, {{0.2f, 0.8f}}, {{0.8f, 0.2f}}},
        {M::Radial90, 1, true, 0.5f, {{0.8f, 0.8f}}, {{0.2f, 0.2f}}},
        {M::Radial180, 0, true, 0.5f, {{0.25f, 0.3f}}, {{0.75f, 0.3f}}},
        {M::Radial180, 1, true, 0.5f, {{0.5f, 0.75f}}, {{0.5f, 0.25f}}},
        // Out of range amounts: above 1 is full, nothing-a-number is empty.
        {M::Radial360, 0, true, 1.7f, {{0.2f, 0.2f}, {0.8f, 0.8f}}, {}},
        {M::Radial360, 0, true, std::nanf(""), {}, {{0.2f, 0.2f}, {0.8f, 0.8f}, {0.5f, 0.9f}}},
        {M::Horizontal, 0, true, std::nanf(""), {}, {{0.2f, 0.5f}, {0.8f, 0.5f}}},
    };
    GameObject* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Fill", canvas, {0, 0}, {200, 200}, Color(1, 0, 0, 1));
    img->type = Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE("method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                     (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount));
        // One image serves all cases, so each sets all four fields and nothing carries over from
        // the case before.
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        Frame();
        Bitmap bmp;
        ASSERT_TRUE(RenderToBitmap(bmp, 640, 1136));
        auto at = [&bmp](std::pair<float, float> p) {
            // The image covers columns 220 to 420 and rows 468 to 668, and y is turned over: point
            // (0.25, 0.75) is pixel (270, 518).
            return bmp.At(static_cast<int>(220 + p.first * 200), static_cast<int>(668 - p.second * 200));
        };
        for (auto p : c.shown) EXPECT_EQ(at(p).r, 255) << p.first << ", " << p.second << " shown";
        // There is no camera and nothing else in the scene, so a hidden point shows red 0.
        for (auto p : c.hidden) EXPECT_EQ(at(p).r, 0) << p.first << ", " << p.second << " hidden";
    }
}

TEST_F(HeadlessRenderTest, ScreenshotOfNoSizeFailsWithOneLogLine) {
    errors.clear();
    // A size of zero is refused with a single error and before a file is made; the bitmap call
    // below does the same for a negative height.
    EXPECT_FALSE(RenderToPng((dir / "none.png").string(), 0, 100));
    EXPECT_EQ(errors.size(), 1u);
    Bitmap bmp;
    EXPECT_FALSE(RenderToBitmap(bmp, 320, -1));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(fs::exists(dir / "none.png"));
}

}  // namespace
