// Vector sprites: drawing at the size shown, the PNG that replaces a drawing, broken files,
// the bitmap cache, slicing and tiling, and the effects that draw copies of a graphic.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "UiFixture.h"
#include "engine/Resources.h"
#include "engine/Instantiate.h"
#include "engine/Template.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/WindowFrontEnd.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A 100 x 50 drawing: a red field with a green block over its middle half.
const char* kBlockSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">
  <rect width="100" height="50" fill="#FF0000"/>
  <rect x="25" y="12.5" width="50" height="25" fill="#00FF00"/>
</svg>)";

// 96 x 96 with a 32-unit border: dark blue corners, light edges and a white centre, so that
// every part of a sliced image can be told from the others.
const char* kFrameSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
  <rect width="96" height="96" fill="#8080FF"/>
  <rect width="32" height="32" fill="#000080"/><rect x="64" width="32" height="32" fill="#000080"/>
  <rect y="64" width="32" height="32" fill="#000080"/><rect x="64" y="64" width="32" height="32" fill="#000080"/>
  <rect x="12" y="12" width="8" height="8" fill="#FFFF00"/>
  <rect x="32" y="32" width="32" height="32" fill="#FFFFFF"/>
</svg>)";

// Gives each test its own data folder, filled with Write and WritePng, and an empty bitmap cache.
// Both the cache and the data folder setting are static, so they are put back after the test.
class SpriteArtTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SpriteArt::Clear();
        // Process id and test name together keep test processes that run at the same time out of
        // each other's files.
        dir = fs::temp_directory_path() / ("vex_sprite_art_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left a folder behind, and its files would
        // change which sprite a name finds.
        fs::remove_all(dir);
        fs::create_directories(dir / "Art");
        Resources::SetDataFolder(dir.string());
    }
    void TearDown() override {
        SpriteArt::Clear();
        const char* env = std::getenv("VEX_DATA_DIR");
        // Back to the regular data folder before the temporary one is deleted. A variable that is
        // set but empty counts as not set.
        Resources::SetDataFolder(env && *env ? env : "data");
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not fail the test.
        fs::remove_all(dir, ec);
        UiTest::TearDown();
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk when the call returns.
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    void WritePng(const std::string& rel, DrawColor c, int w = 8, int h = 8) {
        Bitmap b(w, h);
        b.Fill(c);
        std::vector<uint8_t> png;
        // A failed ASSERT leaves only this helper: the test is marked as failed but its caller
        // carries on without the file.
        ASSERT_TRUE(EncodeBitmapPng(b, png));
        std::ofstream out(dir / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Counts messages that contain `what`, each once however often the text occurs in it.
    int ErrorsNaming(const std::string& what) const {
        int n = 0;
        for (const auto& e : errors)
            if (e.find(what) != std::string::npos) ++n;
        return n;
    }
    fs::path dir;
};

// Bounds of the pixels close to a colour.
struct Box {
    // The start values describe an empty box: any matching pixel replaces them, and with no match
    // x1 stays below x0. The ends are inclusive, so the width is x1 - x0 + 1.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
// Each channel may differ by up to `tol`, the limit included. Alpha is not compared, so callers
// that care about it check it themselves.
bool Close(DrawColor a, DrawColor b, int tol = 16) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
// Pixels with an alpha of 200 or less are passed over, so that faint edge pixels do not widen the
// box.
Box BoundsOf(const Bitmap& b, DrawColor c) {
    Box box;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.At(x, y).a > 200 && Close(b.At(x, y), c)) {
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x);
                box.y1 = std::max(box.y1, y);
            }
    return box;
}

TEST_F(SpriteArtTest, DrawingAtTwoSizesKeepsItsProportionsAndCentreColour) {
    Write("Art/block.svg", kBlockSvg);
    std::string file = (dir / "Art/block.svg").string();
    auto native = SpriteArt::NativeSize(file);
    ASSERT_TRUE(native.has_value());
    EXPECT_FLOAT_EQ(native->x, 100);
    EXPECT_FLOAT_EQ(native->y, 50);
    const DrawColor green{0, 255, 0, 255};
    Bitmap small, large;
    // The second size is exactly three times the first, so every expected position in the large
    // bitmap is the small one times three.
    ASSERT_TRUE(SpriteArt::Render(file, 100, 50, small));
    ASSERT_TRUE(SpriteArt::Render(file, 300, 150, large));
    ASSERT_EQ(large.width(), 300);
    ASSERT_EQ(large.height(), 150);
    EXPECT_TRUE(Close(small.At(50, 25), green));
    EXPECT_TRUE(Close(large.At(150, 75), green));
    Box a = BoundsOf(small, green), b = BoundsOf(large, green);
    // The block covers the middle half both ways at either size.
    EXPECT_NEAR(a.x0, 25, 1);
    // The block runs from x 25 to 75, which is pixels 25 to 74; at three times the size that
    // becomes 75 to 224. One pixel of slack allows for edge smoothing.
    EXPECT_NEAR(a.x1, 74, 1);
    EXPECT_NEAR(b.x0, 75, 1);
    EXPECT_NEAR(b.x1, 224, 1);
    // Width over height is 50 / 25 = 2 at both sizes; the tolerance covers a pixel lost or gained
    // at an edge.
    EXPECT_NEAR(float(b.x1 - b.x0 + 1) / float(b.y1 - b.y0 + 1), float(a.x1 - a.x0 + 1) / float(a.y1 - a.y0 + 1), 0.1f);
    EXPECT_TRUE(Close(large.At(5, 5), DrawColor{255, 0, 0, 255}));
}

TEST_F(SpriteArtTest, ShippedStarterSetDrawsWithItsCentreColourAtAnySize) {
    const char* env = std::getenv("VEX_DATA_DIR");
    // Reads the real data folder and not the test's own, since the files under test are the ones
    // shipped there.
    fs::path data = env && *env ? env : "data";
    for (const char* rel : {"Art/Icons/coin.svg", "Art/Icons/star.svg", "Art/Chips/chip_red.svg", "Art/UI/panel.svg",
                            "Art/UI/button_pill_green.svg", "Art/UI/button_close.svg", "Art/Backgrounds/lobby_gradient.svg"}) {
        std::string file = (data / rel).string();
        auto n = SpriteArt::NativeSize(file);
        ASSERT_TRUE(n.has_value()) << rel;
        Bitmap a, b;
        // Draws at half the native size and at one and a half times it, so neither bitmap has the
        // size the file itself names.
        int w = static_cast<int>(n->x / 2), h = static_cast<int>(n->y / 2);
        ASSERT_TRUE(SpriteArt::Render(file, w, h, a)) << rel;
        ASSERT_TRUE(SpriteArt::Render(file, w * 3, h * 3, b)) << rel;
        // The same relative point in both bitmaps. The colour tolerance below is wider than usual
        // because the two sizes do not sample a shaded drawing at quite the same spot.
        DrawColor ca = a.At(w / 2, h / 2), cb = b.At(w * 3 / 2, h * 3 / 2);
        EXPECT_GT(cb.a, 200) << rel << ": its centre is opaque";
        EXPECT_TRUE(Close(ca, cb, 40)) << rel;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SpriteArtTest, PngAtTheSamePathWinsOverTheDrawing) {
    Write("Art/coin.svg", kBlockSvg);
    // First without a PNG: the name finds the drawing with and without its extension. This shows
    // that the later answers come from the new file and not from the way names are read.
    EXPECT_EQ(fs::path(Sprite::Named("Art/coin")->file).filename(), "coin.svg");
    EXPECT_EQ(fs::path(Sprite::Named("Art/coin.svg")->file).filename(), "coin.svg");
    WritePng("Art/coin.png", DrawColor{0, 0, 255, 255});
    Resources::SetDataFolder(dir.string());  // drops the cached sprites
    for (const char* path : {"Art/coin", "Art/coin.svg", "Art/coin.png"}) {
        EXPECT_EQ(fs::path(Sprite::Named(path)->file).filename(), "coin.png") << path;
        auto loaded = Resources::LoadSprite(path);
        ASSERT_NE(loaded, nullptr) << path;
        EXPECT_EQ(fs::path(loaded->file).filename(), "coin.png") << path;
    }
    // Two files now share the base name, and listing the folder must merge them under the same
    // rule as a lookup by name.
    auto all = Resources::LoadAllSprites("Art");
    ASSERT_EQ(all.size(), 1u) << "one sprite per name";
    EXPECT_EQ(fs::path(all[0]->file).filename(), "coin.png");

    // Drawn: the picture's blue, not the drawing's red and green.
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage("Coin", canvas, {0, 0}, {100, 100})->sprite = Sprite::Named("Art/coin.svg");
    Frame();
    Bitmap shot;
    // The image sits in the middle of a 640 x 1136 screen, so its centre is pixel (320, 568).
    ASSERT_TRUE(RenderToBitmap(shot, 640, 1136));
    EXPECT_TRUE(Close(shot.At(320, 568), DrawColor{0, 0, 255, 255}));
}

TEST_F(SpriteArtTest, BrokenDrawingIsOneErrorAndALabelledBox) {
    Write("Art/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect</svg");
    GameObject* canvas = MakeCanvas("Canvas");
    Image* a = MakeImage("A", canvas, {-100, 0}, {160, 120});
    a->sprite = Sprite::Named("Art/broken");
    Image* b = MakeImage("B", canvas, {100, 0}, {160, 120});
    // The same file under its other name and drawn as a sliced image, so neither the spelling nor
    // the image type may bring a second error.
    b->sprite = Sprite::Named("Art/broken.svg");
    b->type = Image::Type::Sliced;
    Frame();
    Bitmap shot;
    ASSERT_TRUE(RenderToBitmap(shot, 640, 1136));
    // Rendered a second time on purpose: a failure that was not remembered would be reported again
    // here.
    ASSERT_TRUE(RenderToBitmap(shot, 640, 1136));
    EXPECT_EQ(ErrorsNaming("broken.svg"), 1) << "one error however often it is drawn";
    // Both stand as boxes: something other than the black background in their middles.
    for (int x : {220, 420}) {
        // The images are centred 100 to either side of x 320, hence 220 and 420. The row is 40
        // above their middle, still inside boxes that reach 60 up.
        DrawColor c = shot.At(x, 568 - 40);
        EXPECT_GT(c.r + c.g + c.b, 300) << "box at " << x;
    }
}

TEST_F(SpriteArtTest, CacheMakesABitmapOnceAndLetsGoOfTheLongestUnused) {
    Write("Art/block.svg", kBlockSvg);
    std::string file = (dir / "Art/block.svg").string();
    auto first = SpriteArt::Raster(file, 100, 50);
    ASSERT_NE(first, nullptr);
    // Compares pointers, not pixels: the second request has to return the very same bitmap.
    EXPECT_EQ(SpriteArt::Raster(file, 100, 50), first) << "made once per size";
    EXPECT_EQ(SpriteArt::CacheSize(33), 33);
    EXPECT_EQ(SpriteArt::CacheSize(100), 100);
    // Sizes up to 100 are kept as they are here. Larger ones round up, in coarser steps as they
    // grow: 101 becomes 102 and 300 becomes 304, a size that 297 and 303 share as well.
    EXPECT_EQ(SpriteArt::CacheSize(101), 102);
    EXPECT_EQ(SpriteArt::CacheSize(300), 304);
    EXPECT_EQ(SpriteArt::Raster(file, 297, 50), SpriteArt::Raster(file, 303, 50)) << "a tweened size reuses bitmaps";
    // A side of zero gives no bitmap, so callers have to expect null.
    EXPECT_EQ(SpriteArt::Raster(file, 0, 50), nullptr);

    SpriteArt::Clear();
    // Four bytes per pixel make 200 x 100 x 4 = 80000 bytes, and the budget below is two of these.
    // The heights used differ a little so that each request is an entry of its own.
    const size_t one = 200 * 100 * 4;
    SpriteArt::SetBudgetBytes(2 * one);
    SpriteArt::Raster(file, 200, 100);  // frame 0
    // Two steps, because bitmaps used in this frame or the last are kept whatever the budget;
    // after one step the first would still be held.
    SpriteArt::NextFrame();
    SpriteArt::NextFrame();
    SpriteArt::Raster(file, 200, 96);   // frame 2
    SpriteArt::NextFrame();
    SpriteArt::NextFrame();
    // Sizes of 80000, 76800 and 83200 bytes come to 240000 against a budget of 160000. Dropping
    // the oldest brings the total down to 160000, so the second one may stay although it is no
    // longer protected.
    SpriteArt::Raster(file, 200, 104);  // over budget: the oldest goes
    EXPECT_EQ(SpriteArt::CachedCount(), 2u);
    EXPECT_LE(SpriteArt::CachedBytes(), 2 * one + 200 * 8 * 4);
    // Bitmaps in use this frame and the last stay even over budget.
    SpriteArt::SetBudgetBytes(1);
    EXPECT_GE(SpriteArt::CachedCount(), 1u);
    // The budget is static and outlives this test, so the 1 byte set above is replaced by 96 MiB
    // for whatever runs next in the process.
    SpriteArt::SetBudgetBytes(size_t(96) << 20);
}

TEST_F(SpriteArtTest, PrerenderingATemplateFillsTheCacheTheFirstFrameUses) {
    Write("Art/block.svg", kBlockSvg);
    Write("Art/frame.svg", kFrameSvg);
    // The border is read from a file named after the sprite's own with .json added.
    Write("Art/frame.svg.json", R"({"border": [32, 32, 32, 32]})");
    std::string error;
    // Two images with sprites and one without: the plain one needs no bitmap, which is why 2 is
    // expected below.
    auto tmpl = Template::Parse(R"({"name": "Screen", "rect": {"sizeDelta": [640, 1136]}, "children": [
        {"name": "Block", "rect": {"sizeDelta": [200, 100]}, "components": [{"type": "Image", "sprite": "Art/block"}]},
        {"name": "Frame", "rect": {"sizeDelta": [300, 300]},
         "components": [{"type": "Image", "imageType": 1, "sprite": "Art/frame"}]},
        {"name": "Plain", "rect": {"sizeDelta": [50, 50]}, "components": [{"type": "Image"}]}]})",
                                 "Screen", &error);
    ASSERT_NE(tmpl, nullptr) << error;
    // The return value counts the bitmaps newly made and not those needed, so the same call right
    // after it gives 0.
    EXPECT_EQ(SpriteArt::Prerender(*tmpl, 1.0f), 2);
    EXPECT_EQ(SpriteArt::Prerender(*tmpl, 1.0f), 0) << "made already";

    // The live screen asks for exactly these bitmaps.
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* screen = Instantiate(*tmpl, canvas->transform());
    ASSERT_NE(screen, nullptr) << (errors.empty() ? "" : errors.back());
    Frame();
    DrawList list;
    // Built at the size the template was laid out for. Another size or scale would ask for other
    // bitmaps and miss the ones made ahead.
    SceneDrawer::BuildScreen(list, Vector2(640, 1136));
    EXPECT_EQ(SpriteArt::Prerender(list), 0);
    // The count must still be 2: a live image that asked for a slightly different size would have
    // added an entry.
    EXPECT_EQ(SpriteArt::CachedCount(), 2u);
}

TEST_F(SpriteArtTest, SlicedCornersKeepTheirPixelsAsTheImageGrows) {
    Write("Art/frame.svg", kFrameSvg);
    Write("Art/frame.svg.json", R"({"border": [32, 32, 32, 32]})");
    EXPECT_EQ(SpriteArt::Border(Sprite::Named("Art/frame").get()).left, 32);
    GameObject* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Frame", canvas, {0, 0}, {100, 100});
    img->sprite = Sprite::Named("Art/frame");
    img->type = Image::Type::Sliced;
    struct Size {
        float w, h;
    };
    // Stays empty until the first size has been drawn; its 32 x 32 corner is then what the larger
    // sizes are compared with.
    Bitmap reference;
    for (Size s : {Size{100, 100}, Size{200, 120}, Size{400, 300}}) {
        img->rectTransform()->SetSizeDelta({s.w, s.h});
        Frame();
        Bitmap shot;
        ASSERT_TRUE(RenderToBitmap(shot, 640, 1136));
        // At 100 x 100 the image begins at (270, 518). `right` and `bottom` mark where the far
        // corner piece starts, here 270 + 100 - 32 = 338 across.
        int left = static_cast<int>(320 - s.w / 2), top = static_cast<int>(568 - s.h / 2);
        int right = left + static_cast<int>(s.w) - 32, bottom = top + static_cast<int>(s.h) - 32;
        // The yellow mark stays 12 pixels in from the corner, 8 pixels wide.
        EXPECT_TRUE(Close(shot.At(left + 15, top + 15), DrawColor{255, 255, 0, 255})) << s.w;
        // The mark covers 12 to 20 from the left, so 15 lies in it while 22 and 10 lie in the
        // corner on either side. A stretched corner would move the mark onto one of them.
        EXPECT_TRUE(Close(shot.At(left + 22, top + 15), DrawColor{0, 0, 128, 255})) << s.w;
        EXPECT_TRUE(Close(shot.At(left + 10, top + 15), DrawColor{0, 0, 128, 255})) << s.w;
        EXPECT_TRUE(Close(shot.At(right + 16, bottom + 16), DrawColor{0, 0, 128, 255})) << s.w;
        EXPECT_TRUE(Close(shot.At(320, 568), DrawColor{255, 255, 255, 255})) << "the centre stretches";
        EXPECT_TRUE(Close(shot.At(320, top + 16), DrawColor{128, 128, 255, 255})) << "the top edge stretches";
        if (reference.width() == 0) {
            reference.Resize(32, 32);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) reference.Set(x, y, shot.At(left + x, top + y));
        } else {
            int same = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) same += Close(reference.At(x, y), shot.At(left + x, top + y), 8);
            // Allows 8 of the 1024 pixels to differ, for smoothing where the corner meets the
            // stretched edges.
            EXPECT_GE(same, 32 * 32 - 8) << "corner at " << s.w << " x " << s.h;
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST(ImageMeshTest, SlicedBordersShrinkTogetherWhenTheImageIsSmallerThanThem) {
    SpriteBorder b{30, 10, 10, 30};
    // The left and right borders need 40 together but the image is only 20 wide, so both are
    // scaled by a half: 30 becomes 15 and 10 becomes 5.
    auto pieces = ImageMesh::Sliced(20, 200, 96, 96, b, true);
    float minX = 1e9f, maxCornerW = 0;
    for (const ImagePiece& p : pieces) {
        minX = std::min(minX, p.dest.x);
        // The top row holds the corner pieces, and the widest of them is the left one.
        if (p.dest.y == 0) maxCornerW = std::max(maxCornerW, p.dest.w);
    }
    EXPECT_FLOAT_EQ(minX, 0);
    EXPECT_FLOAT_EQ(maxCornerW, 15) << "left 30 of 40 scaled into 20";
    // Nine pieces less the centre, which the last argument leaves out.
    EXPECT_EQ(ImageMesh::Sliced(100, 100, 96, 96, SpriteBorder{32, 32, 32, 32}, false).size(), 8u) << "no centre";
}

// One image size and tile size with the pieces expected from them. A row with no pieces has 0 for
// both of its last values, which is what the test starts from.
struct TiledCase {
    float w, h;         // image
    float tw, th;       // sprite
    int pieces;
    float lastW, lastU; // width and uv width of the right-most column
};

class TiledTest : public ::testing::TestWithParam<TiledCase> {};

TEST_P(TiledTest, RepeatsTheSpriteAtItsSizeAndCutsTheLastTiles) {
    const TiledCase& c = GetParam();
    auto pieces = ImageMesh::Tiled(c.w, c.h, c.tw, c.th, SpriteBorder{}, true);
    ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
    float area = 0, rightmost = -1, lastW = 0, lastU = 0;
    for (const ImagePiece& p : pieces) {
        area += p.dest.w * p.dest.h;
        EXPECT_LE(p.dest.w, c.tw + 1e-3f);
        // A cut tile must show a smaller part of the sprite: a piece 20 wide from a tile of 40
        // takes 0.5 of its width. The whole picture squeezed into 20 would give 1.
        EXPECT_NEAR(p.uv.w, p.dest.w / c.tw, 1e-4f) << "cut, not squeezed";
        EXPECT_NEAR(p.uv.h, p.dest.h / c.th, 1e-4f);
        // Starts at -1 so that a column at x 0 counts. Pieces further down the same column do not
        // replace the first, as they share its x.
        if (p.dest.x > rightmost) {
            rightmost = p.dest.x;
            lastW = p.dest.w;
            lastU = p.uv.w;
        }
    }
    // Overlaps would make the sum too large and gaps too small.
    EXPECT_NEAR(area, c.w * c.h, 0.01f) << "covers the image once";
    EXPECT_NEAR(lastW, c.lastW, 1e-3f);
    EXPECT_NEAR(lastU, c.lastU, 1e-4f);
    // Rows start at the bottom: the bottom row is whole, a cut row shows the tile's bottom.
    for (const ImagePiece& p : pieces)
        if (p.dest.y + p.dest.h >= c.h - 1e-3f) {
            // In the 45 high image with tiles of 30, the bottom row keeps its 30 and the cut row
            // of 15 is at the top.
            EXPECT_NEAR(p.dest.h, std::min(c.h, c.th), 1e-3f);
        }
    // A cut takes away from the top of the picture, so each piece still ends at the sprite's
    // bottom edge, v = 1.
    for (const ImagePiece& p : pieces) EXPECT_NEAR(p.uv.y + p.uv.h, 1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TiledTest,
                         ::testing::Values(TiledCase{40, 30, 40, 30, 1, 40, 1},     // exactly one
                                           TiledCase{80, 30, 40, 30, 2, 40, 1},     // two whole
                                           TiledCase{100, 30, 40, 30, 3, 20, 0.5f}, // a half column
                                           TiledCase{100, 45, 40, 30, 6, 20, 0.5f}, // and a half row
                                           TiledCase{20, 10, 40, 30, 1, 20, 0.5f},  // smaller than one tile
                                           TiledCase{0, 30, 40, 30, 0, 0, 0}));     // nothing

TEST(ImageMeshTest, TinyTilesGrowSoThatNoImageHasTooManyPieces) {
    // Uncapped, this would be 8000 x 8000, or 64 million tiles, for a single image.
    auto pieces = ImageMesh::Tiled(4000, 4000, 0.5f, 0.5f, SpriteBorder{}, true);
    EXPECT_LE(static_cast<int>(pieces.size()), ImageMesh::kMaxTiles);
    EXPECT_FALSE(pieces.empty());
}

TEST(ImageMeshTest, TiledWithABorderKeepsCornersAndRepeatsTheMiddle) {
    auto pieces = ImageMesh::Tiled(200, 100, 70, 70, SpriteBorder{20, 20, 20, 20}, true);
    int corners = 0;
    for (const ImagePiece& p : pieces)
        if (p.dest.w == 20 && p.dest.h == 20) ++corners;
    // The exact size picks out the corners: the edge pieces are 30 long, or 10 where they are cut,
    // and the centre pieces are 30 high.
    EXPECT_EQ(corners, 4);
    // Middle span 160 x 60 in tiles of 30 x 30: 6 x 2 centre (the last column 10 wide),
    // 2 x 6 top and bottom, 2 x 2 left and right.
    EXPECT_EQ(pieces.size(), 4u + 12u + 12u + 4u);
}

// Items drawn for a graphic: its shadows and outline copies first, then itself.
class EffectsTest : public UiTest {};

TEST_F(EffectsTest, ShadowAndOutlineCopiesStandAtTheirOffsetsInScreenPixels) {
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {320, 568};  // two screen pixels per unit
    Image* img = MakeImage("Icon", canvas, {0, 0}, {50, 50});
    auto* shadow = img->gameObject()->AddComponent<Shadow>();
    shadow->effectDistance = {3, -4};
    shadow->effectColor = Color(0, 0, 0, 0.5f);
    Frame();
    DrawList list;
    SceneDrawer::BuildScreen(list, Vector2(640, 1136));
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& s = list.items[0];
    const DrawItem& body = list.items[1];
    EXPECT_FLOAT_EQ(s.box.x - body.box.x, 6) << "right by 3 units";
    EXPECT_FLOAT_EQ(s.box.y - body.box.y, 8) << "down by 4 units (screen y grows down)";
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(s.color.a, 128);

    // Switched off but left on the object, so the next list also shows that a disabled effect adds
    // no items.
    shadow->SetEnabled(false);
    auto* outline = img->gameObject()->AddComponent<Outline>();
    outline->effectDistance = {2, -2};
    Frame();
    SceneDrawer::BuildScreen(list, Vector2(640, 1136));
    // Four outline copies and the image itself. The list is used again without being cleared, so
    // BuildScreen has to replace the old items and not add to them.
    ASSERT_EQ(list.items.size(), 5u);
    std::set<std::pair<float, float>> offsets;
    for (int i = 0; i < 4; ++i)
        offsets.insert({list.items[i].box.x - list.items[4].box.x, list.items[i].box.y - list.items[4].box.y});
    // A set merges equal offsets and ignores their order, so equality means four different copies,
    // one for each diagonal at 2 * 2 = 4 pixels.
    EXPECT_EQ(offsets, (std::set<std::pair<float, float>>{{4, 4}, {4, -4}, {-4, 4}, {-4, -4}}));
}

TEST_F(EffectsTest, OutlinedTextIsOneRingInTheFacesOwnOutline) {
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {320, 568};
    auto* text = MakeRect("Title", canvas, {0, 0}, {300, 60})->AddComponent<Text>();
    text->text = "Level 12";
    text->fontSize = 30;
    text->font = "Comfortaa";
    text->fontStyle = FontStyle::BoldAndItalic;
    auto* outline = text->gameObject()->AddComponent<Outline>();
    outline->effectDistance = {1.5f, -1};
    outline->effectColor = Color(0.2f, 0.1f, 0, 1);
    Frame();
    DrawList list;
    SceneDrawer::BuildScreen(list, Vector2(640, 1136));
    // Text differs from the image above: its outline is one item drawn with a pen width, not four
    // shifted copies.
    ASSERT_EQ(list.items.size(), 2u);
    const DrawItem& ring = list.items[0];
    const DrawItem& run = list.items[1];
    // The larger of 1.5 and 1, times two screen pixels per unit, gives 3.
    EXPECT_FLOAT_EQ(ring.outlinePixels, 3) << "the larger distance, in screen pixels";
    EXPECT_FLOAT_EQ(ring.box.x, run.box.x);
    EXPECT_FLOAT_EQ(ring.box.y, run.box.y);
    EXPECT_EQ(run.outlinePixels, 0);
    EXPECT_TRUE(run.bold);
    EXPECT_TRUE(run.italic);
    EXPECT_EQ(run.font, "Comfortaa");

    // Drawn: the ring's dark pixels reach beyond the white letters.
    text->color = Color::white();
    // The colour was changed after the last frame, so another one runs before the picture is
    // taken.
    Frame();
    Bitmap shot;
    ASSERT_TRUE(RenderToBitmap(shot, 640, 1136));
    int dark = 0, light = 0;
    // A band around the screen's middle at y 568, where the title stands.
    for (int y = 500; y < 640; ++y)
        for (int x = 0; x < 640; ++x) {
            DrawColor c = shot.At(x, y);
            if (c.r > 200 && c.g > 200) ++light;
            // The outline's red of 0.2 is 51 as a byte and its blue is 0. The lower bound of 30
            // keeps the black background out of the count.
            if (c.r > 30 && c.r < 80 && c.b < 20) ++dark;
        }
    EXPECT_GT(light, 100);
    EXPECT_GT(dark, 100);
}

struct GradientCase {
    float offset;
    Color top, bottom;  // expected edges for topColor white, bottomColor black
};

// UiTest is already a test fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class GradientTest : public UiTest, public ::testing::WithParamInterface<GradientCase> {};

// By the expected values the top edge blends to offset + 0.5 and the bottom to offset - 0.5, each
// held within 0 to 1. An offset of 0.25 gives 0.75 at the top, and -0.25, held at 0, at the
// bottom.
TEST_P(GradientTest, EdgesTakeTheBlendOfTheirOffset) {
    const GradientCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Bar", canvas, {0, 0}, {100, 40}, Color(1, 0, 0, 1));
    auto* g = img->gameObject()->AddComponent<Gradient>();
    // Only the offset is set; the white top and black bottom that the table expects are the
    // component's defaults.
    g->Offset = c.offset;
    Frame();
    DrawList list;
    SceneDrawer::BuildScreen(list, Vector2(640, 1136));
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_TRUE(item.gradient);
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    EXPECT_NEAR(item.color.r, byte(c.top.r), 1);
    EXPECT_NEAR(item.colorBottom.r, byte(c.bottom.r), 1);
    // The image is pure red, so multiplying the colours would leave no green. Equal red and green
    // show that the gradient's grey stands alone.
    EXPECT_EQ(item.color.g, item.color.r) << "the graphic's own red is replaced";
}

INSTANTIATE_TEST_SUITE_P(Offsets, GradientTest,
                         ::testing::Values(GradientCase{0.5f, Color::white(), Color::black()},
                                           GradientCase{0.25f, Color(0.75f, 0.75f, 0.75f), Color::black()},
                                           GradientCase{0.0f, Color(0.5f, 0.5f, 0.5f), Color::black()},
                                           GradientCase{0.75f, Color::white(), Color(0.25f, 0.25f, 0.25f)},
                                           GradientCase{1.5f, Color::white(), Color::white()}));

TEST_F(EffectsTest, GradientTextIsDrawnLightAtTheTopAndDarkAtTheBottom) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* text = MakeRect("Moves", canvas, {0, 0}, {400, 120})->AddComponent<Text>();
    // Upright strokes have ink from the top of the letters to the bottom, so a row near either
    // edge has pixels to measure.
    text->text = "IIIIIIII";
    text->fontSize = 100;
    text->fontStyle = FontStyle::Bold;
    auto* g = text->gameObject()->AddComponent<Gradient>();
    // Both ends have full red and differ only in green: red finds the letters on every row while
    // green tells how far down the gradient a row is.
    g->topColor = Color(1, 1, 0, 1);
    g->bottomColor = Color(1, 0, 0, 1);
    Frame();
    Bitmap shot;
    ASSERT_TRUE(RenderToBitmap(shot, 640, 1136));
    int top = -1, bottom = -1;
    for (int y = 0; y < 1136; ++y)
        for (int x = 0; x < 640; ++x)
            if (shot.At(x, y).r > 200) {
                if (top < 0) top = y;
                bottom = y;
            }
    // Stops here if the letters were not drawn at a fair height, as the rows sampled below would
    // then be meaningless.
    ASSERT_GT(bottom - top, 40);
    // Takes the strongest green among the row's clearly red pixels, so dim pixels at the letter
    // edges do not count. A row without letters gives 0.
    auto greenAt = [&](int y) {
        int best = 0;
        for (int x = 0; x < 640; ++x)
            if (shot.At(x, y).r > 200) best = std::max(best, int(shot.At(x, y).g));
        return best;
    };
    // Sampled three rows in from each end, away from the smoothed edge rows.
    EXPECT_GT(greenAt(top + 3), greenAt(bottom - 3) + 80);
}

}  // namespace
