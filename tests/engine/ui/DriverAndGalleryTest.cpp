// The UI test driver (clicks, drags, the back key, simulated time), the screen gallery, scroll
// bars, text faces and the mixer's pitch.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Behaviour.h"
#include "engine/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SdlSoundOutput.h"
#include "engine/ui/UiDriver.h"

using namespace engine;

namespace {

// Kept at namespace scope because the entry's body runs with no test object to write into.
// GalleryTest compares it before and after one Show, so earlier runs of the entry do not matter.
int galleryRuns = 0;
// The macro puts the body into the gallery under the given name, with no call from a test. No size
// is passed, so the entry's size stays unset.
VEX_GALLERY_ENTRY(ShowTestCounter, "test/counter", "counts its runs") { ++galleryRuns; }

// Counts the frames in which Escape went down, not the frames in which it is held, so one long
// press still adds one.
class BackKeyWatcher : public Behaviour {
public:
    int presses = 0;

protected:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) ++presses;
    }
};

// Compared with exactly 1 in GalleryTest, unlike the counter above, so nothing else may show
// test/sized before that test does.
int sizedRuns = 0;
VEX_GALLERY_ENTRY_SIZED(ShowTestSized, "test/sized", "a landscape screen", 1280, 720) { ++sizedRuns; }

// Every pointer event it gets, with the button it carried.
class ButtonRecorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // Kept in order of arrival, so a test can read the last entry to see whether a click followed
    // the up.
    std::vector<std::string> events;

    void OnPointerDown(PointerEventData& e) override { events.push_back("down " + Name(e)); }
    void OnPointerUp(PointerEventData& e) override { events.push_back("up " + Name(e)); }
    void OnPointerClick(PointerEventData& e) override { events.push_back("click " + Name(e)); }

private:
    // Writes the button as its enum number: the tests read 0 as left, 1 as right and 2 as middle,
    // so "click 2" is a middle click.
    static std::string Name(const PointerEventData& e) { return std::to_string(static_cast<int>(e.button)); }
};

// Keys as behaviours see them, one entry per frame: held, went down, went up.
class KeyWatcher : public Behaviour {
public:
    KeyCode key = KeyCode::LeftShift;
    std::vector<std::string> frames;

protected:
    void Update() override {
        // Builds one string per Update, so the number of entries is also the number of frames that
        // ran. A release frame gives "- up": the key no longer counts as held in the frame that
        // reports it going up.
        frames.push_back(std::string(Input::GetKey(key) ? "held" : "-") + (Input::GetKeyDown(key) ? " down" : "") +
                         (Input::GetKeyUp(key) ? " up" : ""));
    }
};

class UiDriverTest : public UiTest {
protected:
    UiDriver driver;
};

TEST_F(UiDriverTest, ClicksAnObjectWhereItsCanvasDrawsIt) {
    // A camera canvas whose camera is moved: the object's point follows the camera.
    GameObject* camObj = GameObject::Create("UICamera");
    // Off centre on purpose. The canvas follows the camera to x 200, so the left button lies at
    // world x 50 but is drawn at screen x 320 - 150 = 170. A click aimed at the world position
    // would miss it.
    camObj->transform()->SetPosition({200, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // Half of the 1136-pixel screen height, which makes one world unit one pixel and keeps the
    // button offsets readable as pixels.
    cam->orthographicSize = 568;
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->GetComponent<Canvas>()->worldCamera = cam;
    int left = 0, right = 0;
    Button* a = MakeButton("Left", canvas, {-150, 0}, {120, 80}, &left);
    MakeButton("Right", canvas, {150, 0}, {120, 80}, &right);
    // Places the canvas in front of the moved camera before the driver asks where the buttons are.
    Frame();
    EXPECT_TRUE(driver.Click(a->gameObject()));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    EXPECT_TRUE(driver.Click("Canvas/Right"));
    EXPECT_EQ(right, 1);

    // An inactive object and an unknown path are both refused: Click returns false, no handler
    // runs, and each refusal leaves one entry in errors, hence the count of 2 below.
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(driver.Click(a->gameObject()));
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(driver.Click("Canvas/Nowhere"));
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(UiDriverTest, RightAndMiddleButtonsReachTheHandlerWithTheirButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* a = MakeImage("A", canvas, {-150, 0}, {120, 80});
    Image* b = MakeImage("B", canvas, {150, 0}, {120, 80});
    // The images carry no Button, so what arrives here is the raw down, up and click with the
    // button number the driver sent.
    auto* ra = a->gameObject()->AddComponent<ButtonRecorder>();
    auto* rb = b->gameObject()->AddComponent<ButtonRecorder>();
    Frame();
    // The second argument is the point as a fraction of the rect, here its middle, and the third
    // is the mouse button.
    EXPECT_TRUE(driver.Click(a->gameObject(), {0.5f, 0.5f}, 1));
    EXPECT_EQ(ra->events, (std::vector<std::string>{"down 1", "up 1", "click 1"}));
    EXPECT_TRUE(driver.Click(a->gameObject(), {0.5f, 0.5f}, 2));
    EXPECT_EQ(ra->events.back(), "click 2");
    // Pressed on one object and let go over another: the press gets its up, nobody a click.
    driver.PressAt(*UiDriver::ScreenPoint(a->gameObject()), 1);
    driver.ReleaseAt(*UiDriver::ScreenPoint(b->gameObject()), 1);
    // A click would come after the up, as in the full sequence above, so an up in last place shows
    // that none was sent.
    EXPECT_EQ(ra->events.back(), "up 1");
    EXPECT_TRUE(rb->events.empty());
    // The left button still carries Left, and a right press does not disturb it.
    EXPECT_TRUE(driver.Click(b->gameObject()));
    EXPECT_EQ(rb->events, (std::vector<std::string>{"down 0", "up 0", "click 0"}));
    // Input switched off while the right button is down: the press is let go, without a click.
    driver.PressAt(*UiDriver::ScreenPoint(b->gameObject()), 1);
    // The up arrives inside this call: it is checked on the next line with no frame in between.
    EventSystem::current()->SetEnabled(false);
    EXPECT_EQ(rb->events.back(), "up 1");
    // EventSystem::current() is null while the system is off, so it has to be looked up, with true
    // to include one that is switched off.
    EventSystem* off = Object::FindObjectOfType<EventSystem>(true);
    ASSERT_NE(off, nullptr);
    off->SetEnabled(true);
    // The press was already let go by the lockout, so this late release finds nothing to finish
    // and must add neither a second click nor any other event after the "up 1".
    driver.ReleaseAt(*UiDriver::ScreenPoint(b->gameObject()), 1);
    EXPECT_EQ(rb->events.back(), "up 1");
    // Searches the whole list, since the last entry alone would not show a click that came
    // earlier.
    EXPECT_EQ(std::count(rb->events.begin(), rb->events.end(), "click 1"), 0);
}

TEST_F(UiDriverTest, HeldKeysLastUntilReleasedAndAKeyPressTakesTwoFrames) {
    auto* watcher = GameObject::Create("Keys")->AddComponent<KeyWatcher>();
    Frame();
    // Drops the idle frame recorded during set-up, so the lists below start at the driver's first
    // call.
    watcher->frames.clear();
    driver.HoldKey(KeyCode::LeftShift);
    driver.Frames(2);
    driver.ReleaseKey(KeyCode::LeftShift);
    driver.Frames(1);
    // HoldKey and ReleaseKey each run one frame of their own: 1 for the hold, 2 from Frames, 1 for
    // the release and 1 idle make the five entries.
    EXPECT_EQ(watcher->frames, (std::vector<std::string>{"held down", "held", "held", "- up", "-"}));
    watcher->frames.clear();
    driver.PressKey(KeyCode::LeftShift);
    EXPECT_EQ(watcher->frames, (std::vector<std::string>{"held down", "- up"}));
}

TEST_F(UiDriverTest, PointWithinTheRectFollowsTheFractionGiven) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Bar", canvas, {0, 100}, {200, 50});
    Frame();
    auto centre = UiDriver::ScreenPoint(img->gameObject());
    // Fractions count from the bottom left, so {0, 1} is the top left corner. The image's centre
    // is at 320, 568 + 100 = 668; half its size of 200 x 50 away lies 220, 693.
    auto corner = UiDriver::ScreenPoint(img->gameObject(), {0, 1});
    ASSERT_TRUE(centre && corner);
    EXPECT_FLOAT_EQ(centre->x, 320);
    EXPECT_FLOAT_EQ(centre->y, 668);
    EXPECT_FLOAT_EQ(corner->x, 220);
    EXPECT_FLOAT_EQ(corner->y, 693);
}

TEST_F(UiDriverTest, WorldObjectsAreFoundThroughTheFrontCameraThatSeesThem) {
    auto makeCam = [](const char* name, float depth, int mask, float x) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({x, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = 568;
        cam->depth = depth;
        cam->cullingMask = mask;
        return cam;
    };
    // A mask of -1 has all bits set, so this camera sees layer 8 as well. Once the piece is on
    // that layer both cameras see it and depth decides.
    makeCam("Back", 0, -1, 0);
    makeCam("Front", 1, 1 << 8, 100);  // sees layer 8 only
    GameObject* piece = GameObject::Create("Piece");
    piece->transform()->SetPosition({0, 0, 0});
    auto p = UiDriver::ScreenPoint(piece);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 320) << "layer 0: the back camera";
    // The front camera stands at x 100, so the piece at x 0 appears 100 pixels left of the
    // screen's middle: 320 - 100 = 220. A result of 320 would mean the back camera had been
    // chosen.
    piece->SetLayer(8);
    p = UiDriver::ScreenPoint(piece);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 220) << "layer 8: the front camera, moved right";
}

TEST_F(UiDriverTest, DragsScrollTheViewAndTheBackKeyIsSeenOnce) {
    auto view = MakeMaskedView({300, 400});
    view.content->SetSizeDelta({0, 1200});
    auto* scroll = view.view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = view.content;
    scroll->horizontal = false;
    // Without inertia the content stops where the drag leaves it, so the distance moved can be
    // compared with the pointer's.
    scroll->inertia = false;
    Frame();
    float before = view.content->anchoredPosition().y;
    EXPECT_TRUE(driver.Drag(view.view->gameObject(), {0, 150}, 6));
    // The tolerance of 25 is one of the six steps of the drag, 150 / 6.
    EXPECT_NEAR(view.content->anchoredPosition().y - before, 150, 25) << "content follows the pointer";

    auto* watcher = GameObject::Create("Watcher")->AddComponent<BackKeyWatcher>();
    // The press spans more than one frame, but the watcher counts the key going down, so it must
    // see exactly one.
    driver.PressBack();
    EXPECT_EQ(watcher->presses, 1);

    float t = Time::time();
    // Moves the engine's own clock, which is why the check reads Time::time and does not measure
    // real time.
    driver.Advance(1.0);
    EXPECT_NEAR(Time::time() - t, 1.0, 1e-6);
}

TEST_F(UiDriverTest, ScrollbarShowsTheViewAndScrollsItWhenDragged) {
    auto view = MakeMaskedView({300, 400});
    view.content->SetSizeDelta({0, 1600});
    auto* scroll = view.view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = view.content;
    scroll->horizontal = false;
    scroll->inertia = false;
    // A track along the view's right edge with a handle inside it.
    GameObject* canvas = view.view->transform()->parent()->gameObject();
    Image* track = MakeImage("Track", canvas, {170, 0}, {20, 400});
    GameObject* handle = GameObject::CreateUI("Handle", track->transform());
    handle->AddComponent<Image>();
    // With no size of its own the handle is as large as its anchors make it, and the scrollbar
    // sets those from its value and size.
    handle->rectTransform()->SetSizeDelta({0, 0});
    auto* bar = track->gameObject()->AddComponent<Scrollbar>();
    bar->handleRect = handle->rectTransform();
    bar->direction = Scrollbar::Direction::BottomToTop;
    scroll->verticalScrollbar = bar;
    Frame(2);
    EXPECT_NEAR(bar->size(), 0.25f, 1e-3f) << "400 of 1600 shown";
    EXPECT_NEAR(bar->value(), 1, 1e-3f) << "at the top";
    // The handle fills a quarter of the track and slides over the other three quarters: its lower
    // anchor is value x (1 - size) = 1 x 0.75.
    EXPECT_NEAR(handle->rectTransform()->anchorMin().y, 0.75f, 1e-3f);

    // Checks the path from view to bar; the drag further down checks the one from bar to view.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);

    // Dragging the handle to the bottom end scrolls the view to its end.
    float events = 0;
    scroll->onValueChanged.AddListener([&](Vector2 p) { events = p.y; });
    auto grip = UiDriver::ScreenPoint(handle);
    ASSERT_TRUE(grip);
    // The handle is 100 of the track's 400 units high and stands in the middle, so 150 pixels
    // would take it to the bottom. Dragging 400 overshoots, and the value must stop at 0.
    driver.DragAt(*grip, *grip + Vector2(0, -400), 4);
    EXPECT_NEAR(bar->value(), 0, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
    EXPECT_NEAR(events, 0, 1e-3f);
}

TEST(GalleryTest, EntriesRegisterBesideTheirCodeAndRunByName) {
    auto names = Gallery::List();
    EXPECT_NE(std::find(names.begin(), names.end(), "test/counter"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    ASSERT_NE(Gallery::Find("test/counter"), nullptr);
    EXPECT_EQ(Gallery::Find("test/counter")->description, "counts its runs");
    int before = galleryRuns;
    EXPECT_TRUE(Gallery::Show("test/counter"));
    EXPECT_EQ(galleryRuns, before + 1);

    // An entry without a size takes the portrait default; a sized one keeps its size.
    EXPECT_FALSE(Gallery::Find("test/counter")->size.has_value());
    ASSERT_NE(Gallery::Find("test/sized"), nullptr);
    ASSERT_TRUE(Gallery::Find("test/sized")->size.has_value());
    EXPECT_EQ(*Gallery::Find("test/sized")->size, (Gallery::Size{1280, 720}));
    EXPECT_TRUE(Gallery::Find("test/sized")->size->landscape());
    EXPECT_TRUE(Gallery::Show("test/sized"));
    EXPECT_EQ(sizedRuns, 1);

    // The calls below log errors on purpose. The console is kept quiet meanwhile, and the listener
    // collects the lines for the checks at the end.
    Log::SetConsole(false);
    std::vector<std::string> errs;
    int l = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errs.push_back(line);
    });
    // A size with a zero height is refused at registration, and the Find on the next line checks
    // that nothing was kept under the name.
    EXPECT_FALSE(Gallery::Register("test/flat", "no height", [] {}, Gallery::Size{640, 0}));
    EXPECT_EQ(Gallery::Find("test/flat"), nullptr);
    EXPECT_FALSE(Gallery::Register("test/counter", "again", [] {})) << "names are unique";
    EXPECT_FALSE(Gallery::Register("", "no name", [] {}));
    EXPECT_FALSE(Gallery::Show("test/none"));
    // Registering succeeds; the failure comes when it is shown. Show catches the exception,
    // returns false and logs its message. The entry is then removed so that it does not stay in
    // the shared gallery.
    ASSERT_TRUE(Gallery::Register("test/throws", "", [] { throw std::runtime_error("no data"); }));
    EXPECT_FALSE(Gallery::Show("test/throws"));
    EXPECT_TRUE(Gallery::Unregister("test/throws"));
    // The listener writes into the local errs, so it has to go before that vector does.
    Log::RemoveListener(l);
    Log::SetConsole(true);
    // Three refused registrations, one unknown name and one entry that threw. The last is errs[4],
    // which must carry the exception's own text.
    ASSERT_EQ(errs.size(), 5u);
    EXPECT_NE(errs[4].find("no data"), std::string::npos);
}

TEST(FontsTest, BodyAndDisplayFacesCoverTheTextsTheyDraw) {
    EXPECT_NE(Fonts::Resolve("Comfortaa").regular.find("Comfortaa"), std::string::npos);
    EXPECT_EQ(Fonts::Resolve("display").bold, Fonts::Resolve("Comfortaa").bold);
    EXPECT_EQ(Fonts::Resolve("NoSuchFace").regular, Fonts::Resolve("").regular) << "unknown names use the body face";
    // The line break in this text is not drawn as a glyph and must not be reported as missing.
    EXPECT_TRUE(Fonts::MissingGlyphs("Level 12 - 1,250 coins!\nWin x2", "Comfortaa", true).empty());
    EXPECT_TRUE(Fonts::MissingGlyphs("Héllo wörld: 100%", "").empty());
    // A CJK character is in neither face: reported once, in text order.
    auto missing = Fonts::MissingGlyphs("\xE7\xBA\xA2 a \xE7\xBA\xA2 \xE5\x8C\x85", "Comfortaa");
    // The first character stands twice in the text and appears once here, ahead of the one that
    // follows it. The spaces and the letter a are covered.
    EXPECT_EQ(missing, (std::vector<char32_t>{0x7EA2, 0x5305}));
    auto broken = Fonts::MissingGlyphs("ok\xFF", "");
    EXPECT_EQ(broken, (std::vector<char32_t>{0xFFFD})) << "a broken byte counts as missing";
    // The faces differ: the display face measures its own widths.
    EXPECT_NE(Fonts::Measure("Play now", 40, false, "Comfortaa"), Fonts::Measure("Play now", 40, false, ""));
    EXPECT_GT(Fonts::Measure("Play", 40, false, "", true), 0);
}

struct PitchCase {
    float pitch;
    // 100 divided by the pitch after it is limited to 0.25 to 4, rounded down: 1.5 gives 66, 10
    // counts as 4 and gives 25, 0.1 counts as 0.25 and gives 400.
    size_t frames;  // out of 100 input frames
};

class PitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchTest, ResampledClipPlaysFasterOrSlowerByThePitch) {
    const PitchCase& c = GetParam();
    // A stereo ramp: left 0, 100, 200, ...; right the negative.
    std::vector<int16_t> in;
    // On a straight ramp a value read between two frames is simply its position times 100, so
    // interpolated samples can be checked by formula. The largest, 9900, fits in 16 bits.
    for (int i = 0; i < 100; ++i) {
        in.push_back(static_cast<int16_t>(i * 100));
        in.push_back(static_cast<int16_t>(-i * 100));
    }
    // The length is in bytes, two per sample. The false says the samples are 16-bit integers and
    // not floats, and the 2 is the channel count.
    auto out = PitchedSamples(reinterpret_cast<const uint8_t*>(in.data()), in.size() * 2, false, 2, c.pitch);
    ASSERT_EQ(out.size(), c.frames * 4);
    std::vector<int16_t> s(out.size() / 2);
    std::memcpy(s.data(), out.data(), out.size());
    float p = std::clamp(c.pitch, 0.25f, 4.0f);
    for (size_t f = 0; f < c.frames; ++f) {
        // Positions past the last input frame hold its value: at pitch 0.5, output frame 199 would
        // read position 99.5 and gets 99, so 9900.
        float expected = std::min(99.0f, f * p) * 100;
        EXPECT_NEAR(s[f * 2], expected, 1.0f) << "frame " << f;
        // The mirrored right channel would show samples taken from the wrong channel or frame.
        EXPECT_NEAR(s[f * 2 + 1], -expected, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{1.0f, 100}, PitchCase{2.0f, 50}, PitchCase{0.5f, 200},
                                           PitchCase{1.5f, 66}, PitchCase{10.0f, 25}, PitchCase{0.1f, 400}));

TEST(PitchSamplesTest, FloatSamplesAndUnusableInput) {
    std::vector<float> in{0.0f, 1.0f, 0.0f, -1.0f};
    // At half speed the 4 mono samples become 8, read at positions 0, 0.5, 1 and so on. Index 1
    // lies halfway between 0 and 1, and index 5, at position 2.5, halfway between 0 and -1.
    auto out = PitchedSamples(reinterpret_cast<const uint8_t*>(in.data()), in.size() * 4, true, 1, 0.5f);
    ASSERT_EQ(out.size(), 8u * 4);
    float v[8];
    std::memcpy(v, out.data(), sizeof v);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 1.0f);
    EXPECT_FLOAT_EQ(v[5], -0.5f);
    EXPECT_TRUE(PitchedSamples(nullptr, 0, false, 2, 2).empty());
    EXPECT_TRUE(PitchedSamples(out.data(), out.size(), false, 0, 2).empty());
    // A pitch of 0 is unusable and gives nothing; it is not raised to the lower limit of 0.25.
    EXPECT_TRUE(PitchedSamples(out.data(), out.size(), false, 2, 0).empty());
    // A stereo frame of 16-bit samples takes 4 bytes.
    EXPECT_TRUE(PitchedSamples(out.data(), 3, false, 2, 1).empty()) << "less than one frame";
}

}  // namespace
