/*
 * Checks how object trees are built from JSON templates and copied from live trees. Test
 * components list their fields and methods in DescribeFields and are registered under a type name;
 * Template::Parse or Resources::LoadTemplate gives a template, and Instantiate creates the
 * objects, binds values, references and event calls, and lets Awake run on active ones. A failed
 * build returns null and adds a message to the fixture's errors list, which the tests count, so
 * those with several rounds clear it in between. Tests that need files point the engine's data
 * folder at a temporary one and restore it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/TypeRegistry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

enum class Kind { None = 0, Big = 2 };

// One field for each kind of plain value, with defaults that differ from the values in kPopup, so
// a field that was not read shows up in the test.
class Label : public Behaviour {
public:
    std::string text;
    Color color = Color::white();
    int size = 10;
    float ratio = 1.0f;
    bool bold = false;
    Vector2 offset;
    Vector3 anchor;
    Kind kind = Kind::None;
    std::shared_ptr<const Sprite> icon;

    // Lists the fields for whatever visitor is passed in; the strings are the keys a template may
    // use. A key that is not listed is an error when the template is instantiated, and a copy made
    // through this table leaves unlisted members at their defaults.
    template <class F>
    static void DescribeFields(F& f) {
        f.Field("text", &Label::text);
        f.Field("color", &Label::color);
        f.Field("size", &Label::size);
        f.Field("ratio", &Label::ratio);
        f.Field("bold", &Label::bold);
        f.Field("offset", &Label::offset);
        f.Field("anchor", &Label::anchor);
        f.Field("kind", &Label::kind);
        f.Field("icon", &Label::icon);
    }
};
VEX_REGISTER_COMPONENT(Label);

// The two shapes of event: onClick passes no argument, so a bound method that needs one must get a
// constant from the template, while onValue can hand its own bool to the method.
class ClickSource : public Behaviour {
public:
    BoundEvent<> onClick;
    BoundEvent<bool> onValue;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("onClick", &ClickSource::onClick);
        f.Field("onValue", &ClickSource::onValue);
    }
};
VEX_REGISTER_COMPONENT(ClickSource);

// A record inside a list, not a component: it is described the same way but not registered. A key
// missing from an entry leaves the default, here a delay of 0.25.
struct TweenEntry {
    float delay = 0.25f;
    Ref<GameObject> obj;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("delay", &TweenEntry::delay);
        f.Field("obj", &TweenEntry::obj);
    }
};

// Not registered itself; its field and method reach templates through Panel, whose DescribeFields
// calls this one. Without that call, frame would be an unknown field there.
class PanelBase : public Behaviour {
public:
    Ref<GameObject> frame;
    int closes = 0;
    void OnClose() { ++closes; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("frame", &PanelBase::frame);
        f.Method("OnClose", &PanelBase::OnClose);
    }
};

// Holds the kinds of references a template can bind: to a component, a transform, a list of
// objects with empty entries, records that hold references, and another template. The members not
// in the table record what the engine called and with which values.
class Panel : public PanelBase {
public:
    Ref<Label> title;
    Ref<Transform> closeTransform;
    std::vector<Ref<GameObject>> items;
    std::vector<TweenEntry> tweens;
    std::shared_ptr<const Template> itemTemplate;
    std::vector<int> picks;
    std::vector<bool> toggles;
    bool titleBoundAtAwake = false;
    int awakes = 0, starts = 0;

    void OnPick(int i) { picks.push_back(i); }
    void OnToggle(bool on) { toggles.push_back(on); }

    template <class F>
    static void DescribeFields(F& f) {
        PanelBase::DescribeFields(f);
        f.Field("title", &Panel::title);
        f.Field("closeTransform", &Panel::closeTransform);
        f.Field("items", &Panel::items);
        f.Field("tweens", &Panel::tweens);
        f.Field("itemTemplate", &Panel::itemTemplate);
        f.Method("OnPick", &Panel::OnPick);
        f.Method("OnToggle", &Panel::OnToggle);
    }

protected:
    void Awake() override {
        ++awakes;
        // Notes the state at the moment of Awake, since a look after Instantiate could not tell
        // whether binding came first. The title itself is tested before its text because some
        // templates here have a Panel without one.
        titleBoundAtAwake = title && title->text == "Hello";
    }
    void Start() override { ++starts; }
};
VEX_REGISTER_COMPONENT(Panel);

// A type copied by its copy constructor; its reference is moved to the copy by the table.
class Follower : public Behaviour {
public:
    Ref<GameObject> leader;
    // Not in the table, but the copy constructor takes it along, unlike closes in PanelBase, which
    // a copied Panel starts again at 0.
    int value = 0;
    VEX_COMPONENT_CLONE(Follower)

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("leader", &Follower::leader);
    }
};
VEX_REGISTER_COMPONENT(Follower);

// Not registered and not copyable.
class Opaque : public Behaviour {};

// Paths in events start at the template's root, even deep in the tree: those on Frame/Close use an
// empty path to reach the root's Panel. The string ":Panel.OnClose" holds path, component and
// method; the object form gives them apart and can add a constant. "..OnToggle" names no component
// and still ends at that Panel. The second tween leaves out its delay, so the default has to show.
const char* kPopup = R"({
    "name": "Popup",
    "rect": {"anchoredPosition": [0, 100], "sizeDelta": [400, 300]},
    "components": [{
        "type": "Panel",
        "frame": "Frame",
        "title": "Frame/TextTitle",
        "closeTransform": "Frame/Close",
        "items": ["Frame", "Frame/Close", null],
        "tweens": [{"obj": "Frame/Close", "delay": 0.1}, {"obj": "Frame"}]
    }],
    "children": [{
        "name": "Frame",
        "children": [
            {"name": "TextTitle",
             "components": [{"type": "Label", "text": "Hello", "color": "#ff000080", "size": 24,
                             "ratio": 0.5, "bold": true, "offset": [1, 2], "anchor": [1, 2, 3],
                             "kind": 2, "icon": "UI/title_icon"}]},
            {"name": "Close", "transform": {"position": [10, 20, 0], "rotation": [0, 0, 90]},
             "components": [{"type": "ClickSource",
                             "onClick": [":Panel.OnClose",
                                         {"target": "", "component": "Panel", "method": "OnPick",
                                          "arg": 3}],
                             "onValue": ["..OnToggle"]}]}
        ]
    }]
})";

// Reports bad JSON as a test failure and still returns, so callers check for null. The path given
// here shows up in error messages, and its last part, Test, names a root that has no name of its
// own.
std::shared_ptr<Template> Parse(const char* text) {
    std::string error;
    auto t = Template::Parse(text, "Prefabs/Test", &error);
    EXPECT_NE(t, nullptr) << error;
    return t;
}

class TemplateTest : public EngineTest {};

TEST_F(TemplateTest, InstantiateBindsValuesReferencesAndButtonMethods) {
    auto t = Parse(kPopup);
    ASSERT_NE(t, nullptr);
    GameObject* go = Instantiate(*t);
    ASSERT_NE(go, nullptr) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(go->name(), "Popup");
    ASSERT_NE(go->rectTransform(), nullptr);
    EXPECT_EQ(go->rectTransform()->sizeDelta(), Vector2(400, 300));
    EXPECT_EQ(go->rectTransform()->anchoredPosition(), Vector2(0, 100));

    auto* panel = go->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    GameObject* frame = go->transform()->Find("Frame")->gameObject();
    GameObject* close = go->transform()->Find("Frame/Close")->gameObject();
    EXPECT_EQ(panel->frame.Get(), frame);
    ASSERT_NE(panel->title.Get(), nullptr);
    EXPECT_EQ(panel->title->gameObject()->name(), "TextTitle");
    EXPECT_EQ(panel->closeTransform.Get(), close->transform());
    ASSERT_EQ(panel->items.size(), 3u);
    EXPECT_EQ(panel->items[1].Get(), close);
    EXPECT_EQ(panel->items[2].Get(), nullptr);
    ASSERT_EQ(panel->tweens.size(), 2u);
    EXPECT_FLOAT_EQ(panel->tweens[0].delay, 0.1f);
    EXPECT_FLOAT_EQ(panel->tweens[1].delay, 0.25f);
    EXPECT_EQ(panel->tweens[1].obj.Get(), frame);

    // Values of every kind.
    Label* label = panel->title;
    EXPECT_EQ(label->text, "Hello");
    // #ff000080 is red 255/255 = 1, green and blue 0, and alpha 0x80 = 128, so 128/255 or about
    // 0.5.
    EXPECT_EQ(label->color, Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(label->size, 24);
    EXPECT_FLOAT_EQ(label->ratio, 0.5f);
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(label->offset, Vector2(1, 2));
    EXPECT_EQ(label->anchor, Vector3(1, 2, 3));
    EXPECT_EQ(label->kind, Kind::Big);
    ASSERT_NE(label->icon, nullptr);
    EXPECT_EQ(label->icon->name, "title_icon");
    EXPECT_EQ(close->transform()->localPosition(), Vector3(10, 20, 0));
    EXPECT_NEAR(close->transform()->localEulerAngles().z, 90.0f, 1e-4f);

    // Awake ran inside Instantiate with the references already bound; Start waits a frame.
    EXPECT_EQ(panel->awakes, 1);
    EXPECT_TRUE(panel->titleBoundAtAwake);
    EXPECT_EQ(panel->starts, 0);
    Frame();
    EXPECT_EQ(panel->starts, 1);

    // Bound calls: no argument, a constant, the event's own argument; then listeners.
    auto* click = close->GetComponent<ClickSource>();
    std::vector<std::string> order;
    click->onClick.AddListener([&] { order.push_back("listener:" + std::to_string(panel->closes)); });
    click->onClick.Invoke();
    EXPECT_EQ(panel->closes, 1);
    EXPECT_EQ(panel->picks, std::vector<int>{3});
    // The listener read closes as 1, so the calls bound by the template ran before it; a listener
    // run first would have noted 0.
    EXPECT_EQ(order, std::vector<std::string>{"listener:1"});
    click->onValue.Invoke(true);
    EXPECT_EQ(panel->toggles, std::vector<bool>{true});

    // A call whose target is gone is skipped.
    Object::DestroyImmediate(panel);
    click->onClick.Invoke();
    EXPECT_EQ(order.size(), 2u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TemplateTest, ParentPlacementAndActiveFlags) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition(Vector3(100, 0, 0));
    auto t = Parse(R"({"name": "Item", "transform": {"position": [5, 0, 0]},
                       "components": [{"type": "Panel"}],
                       "children": [{"name": "Hidden", "active": false,
                                     "components": [{"type": "Panel"}]}]})");
    // The third argument decides how the template's position is read: without it, x = 5 is
    // relative to the parent at 100 and gives 105; with true, 5 is the world position.
    GameObject* local = Instantiate(*t, parent->transform());
    GameObject* world = Instantiate(*t, parent->transform(), true);
    EXPECT_EQ(local->transform()->parent(), parent->transform());
    EXPECT_EQ(local->transform()->position(), Vector3(105, 0, 0));
    EXPECT_EQ(world->transform()->parent(), parent->transform());
    EXPECT_EQ(world->transform()->position(), Vector3(5, 0, 0));
    GameObject* hidden = local->transform()->Find("Hidden")->gameObject();
    EXPECT_FALSE(hidden->activeSelf());
    // Awake is held back while the object is inactive, and SetActive runs it before returning.
    EXPECT_EQ(hidden->GetComponent<Panel>()->awakes, 0);
    hidden->SetActive(true);
    EXPECT_EQ(hidden->GetComponent<Panel>()->awakes, 1);

    auto off = Parse(R"({"name": "Off", "active": false, "components": [{"type": "Panel",
                         "enabled": false}]})");
    GameObject* o = Instantiate(*off);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->GetComponent<Panel>()->awakes, 0);
    EXPECT_FALSE(o->GetComponent<Panel>()->enabled());
    EXPECT_TRUE(errors.empty());
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique. The json has to be well-formed, and mentions is a piece of the expected
// error.
struct BadCase {
    const char* name;
    const char* json;
    const char* mentions;
};

class BadTemplateTest : public EngineTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplateTest, GivesNullOneErrorAndLeavesNothingBehind) {
    const BadCase& c = GetParam();
    // Parsing succeeds for these cases: types, fields, paths and methods are only looked up when
    // the template is instantiated.
    auto t = Parse(c.json);
    ASSERT_NE(t, nullptr);
    int before = Engine::activeScene()->rootCount();
    EXPECT_EQ(Instantiate(*t), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Prefabs/Test"), std::string::npos) << errors[0];
    // Lets destroys deferred to the end of a frame happen before the roots are counted again.
    Frame();
    EXPECT_EQ(Engine::activeScene()->rootCount(), before);
}

// Errors give the place in the JSON, such as children[0].components[0].title for the first
// component of the first child. In WrongComponent the empty path does find an object, the root
// itself, but it has no Label. MethodNeedsArgument fails because onClick has nothing to pass and
// the string form gives no constant; BadConstant gives one of the wrong type, a text for an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadCase{"UnknownType", R"({"components": [{"type": "NoSuchThing"}]})", "NoSuchThing"},
        BadCase{"UnknownField", R"({"components": [{"type": "Label", "txt": "x"}]})", "txt"},
        BadCase{"WrongKind", R"({"components": [{"type": "Label", "size": "big"}]})",
                "components[0].size: expected an integer"},
        BadCase{"BadColour", R"({"components": [{"type": "Label", "color": "#12"}]})", "colour"},
        BadCase{"MissingPath",
                R"({"children": [{"name": "A", "components": [{"type": "Panel",
                    "title": "Nope/Text"}]}]})",
                "children[0].components[0].title: no object at path \"Nope/Text\""},
        BadCase{"WrongComponent", R"({"components": [{"type": "Panel", "title": ""}]})",
                "components[0].title: \"Test\" has no Label"},
        BadCase{"MissingMethod",
                R"({"components": [{"type": "Panel"}, {"type": "ClickSource",
                    "onClick": [":Panel.Explode"]}]})",
                "Explode"},
        BadCase{"MethodNeedsArgument",
                R"({"components": [{"type": "Panel"}, {"type": "ClickSource",
                    "onClick": [":Panel.OnPick"]}]})",
                "arguments"},
        BadCase{"BadConstant",
                R"({"components": [{"type": "Panel"}, {"type": "ClickSource",
                    "onClick": [{"target": "", "method": "OnPick", "arg": "x"}]}]})",
                "argument of OnPick"},
        BadCase{"RecordField",
                R"({"components": [{"type": "Panel", "tweens": [{"delay": 1, "wait": 2}]}]})",
                "tweens: [0]: unknown field \"wait\""}),
    [](const ::testing::TestParamInfo<BadCase>& c) { return c.param.name; });

// Points the engine at a temporary data folder, so Prefabs/Button means Prefabs/Button.json below
// it. The data folder is a global setting, so the old value is saved before it is replaced and put
// back in TearDown.
class TemplateFilesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = fs::temp_directory_path() / ("vex_tpl_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "Prefabs");
        previous_ = Resources::DataFolder();
        Resources::SetDataFolder(root_.string());
    }
    void TearDown() override {
        Resources::SetDataFolder(previous_);
        fs::remove_all(root_);
        EngineTest::TearDown();
    }
    // The path is relative to the data folder. A stream does not create folders, so the one named
    // must exist already; SetUp makes Prefabs.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }
    fs::path root_;
    std::string previous_;
};

TEST_F(TemplateFilesTest, NestedTemplatesKeepTheirOwnPathsAndTemplateFieldsLoad) {
    Write("Prefabs/Button.json", R"({"name": "Button", "components": [{"type": "Panel",
        "title": "Caption"}], "children": [{"name": "Caption", "components": [{"type": "Label",
        "text": "Hello"}]}]})");
    // Bar holds Button twice. The first entry overrides the name and the position, the second only
    // the active flag, and so keeps the name Button. Bar's own path "First" relies on the
    // overriding name.
    Write("Prefabs/Bar.json", R"({"name": "Bar", "components": [{"type": "Panel",
        "frame": "First", "itemTemplate": "Prefabs/Button"}],
        "children": [{"name": "First", "template": "Prefabs/Button",
                      "transform": {"position": [3, 0, 0]}},
                     {"template": "Prefabs/Button", "active": false}]})");
    auto bar = Resources::LoadTemplate("Prefabs/Bar");
    ASSERT_NE(bar, nullptr);
    GameObject* go = Instantiate(bar);
    ASSERT_NE(go, nullptr) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(go->transform()->childCount(), 2);
    GameObject* first = go->transform()->GetChild(0)->gameObject();
    GameObject* second = go->transform()->GetChild(1)->gameObject();
    EXPECT_EQ(first->name(), "First");
    EXPECT_EQ(second->name(), "Button");
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(first->transform()->localPosition(), Vector3(3, 0, 0));
    // "Caption" inside the nested copy is found from that copy's own root.
    EXPECT_EQ(first->GetComponent<Panel>()->title->gameObject()->transform()->parent(),
              first->transform());
    auto* panel = go->GetComponent<Panel>();
    EXPECT_EQ(panel->frame.Get(), first);
    ASSERT_NE(panel->itemTemplate, nullptr);
    GameObject* extra = Instantiate(panel->itemTemplate, go->transform());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetComponent<Panel>()->title->text, "Hello");
    EXPECT_TRUE(errors.empty());
}

// Values read once per template entry (texts, sprites, sprite lists) next to a reference
// read for each instance.
class IconStrip : public Behaviour {
public:
    std::string caption;
    std::vector<std::shared_ptr<const Sprite>> icons;
    std::shared_ptr<const Sprite> badge;
    // Bound to the empty path, so it is a different object for each instance and cannot be kept
    // with the values read once.
    Ref<GameObject> self;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("caption", &IconStrip::caption);
        f.Field("icons", &IconStrip::icons);
        f.Field("badge", &IconStrip::badge);
        f.Field("self", &IconStrip::self);
    }
};
VEX_REGISTER_COMPONENT(IconStrip);

// A template keeps what it read from sprite paths until what those paths find may have
// changed: each change in the table is followed by the next instance, and an instance made
// without one gets the very sprites the one before it got.
TEST_F(TemplateFilesTest, ValuesReadOncePerTemplateFollowEveryChangeOfTheFiles) {
    auto t = Parse(R"({"components": [{"type": "IconStrip", "caption": "Hi",
        "icons": ["UI/a", "UI/b"], "badge": "UI/late", "self": ""}]})");
    const fs::path other = root_ / "other";
    for (const fs::path& folder : {root_, other}) {
        fs::create_directories(folder / "UI");
        std::ofstream(folder / "UI/a.svg") << "<svg/>";
        std::ofstream(folder / "UI/b.svg") << "<svg/>";
    }
    struct Case {
        const char* change;
        std::function<void()> apply;
        fs::path wantA, wantLate;  // empty: no file
        bool sameAsBefore;
    };
    // The cases build on each other, so their order matters. The second adds late.svg without
    // telling Resources, and only the badge changes. The third adds a.png beside a.svg, and after
    // ForgetFiles the png is the one found. The other folder has no late file, so the badge's file
    // is empty again, and switching back finds what the earlier cases left in the first folder.
    const std::vector<Case> cases = {
        {"first instance", [] {}, root_ / "UI/a.svg", {}, false},
        {"a missing file placed by other means is looked for again",
         [&] { std::ofstream(root_ / "UI/late.svg") << "<svg/>"; }, root_ / "UI/a.svg",
         root_ / "UI/late.svg", true},
        {"a file written and the look-ups forgotten, as every write through Files does",
         [&] {
             std::ofstream(root_ / "UI/a.png") << "png";
             Resources::ForgetFiles();
         },
         root_ / "UI/a.png", root_ / "UI/late.svg", false},
        {"data folder switched", [&] { Resources::SetDataFolder(other.string()); },
         other / "UI/a.svg", {}, false},
        {"data folder switched back", [&] { Resources::SetDataFolder(root_.string()); },
         root_ / "UI/a.png", root_ / "UI/late.svg", false},
    };
    // Shared pointers keep the previous sprites alive, so a new one cannot turn up at an old
    // address and look unchanged.
    std::shared_ptr<const Sprite> lastA, lastB;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        GameObject* go = Instantiate(*t);
        ASSERT_NE(go, nullptr) << (errors.empty() ? "" : errors[0]);
        auto* strip = go->GetComponent<IconStrip>();
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->caption, "Hi");
        EXPECT_EQ(strip->self.Get(), go);
        ASSERT_EQ(strip->icons.size(), 2u);
        // A sprite whose file is missing is still an object with its name; only its file is empty.
        ASSERT_NE(strip->badge, nullptr);
        EXPECT_EQ(fs::path(strip->icons[0]->file), c.wantA);
        EXPECT_EQ(fs::path(strip->badge->file), c.wantLate);
        EXPECT_EQ(strip->badge->name, "late");
        // Found files are shared: what a fresh read gives now.
        EXPECT_EQ(strip->icons[0], Sprite::Named("UI/a"));
        EXPECT_EQ(strip->icons[1], Sprite::Named("UI/b"));
        // One changed icon is enough for false: after a.png appears, the first differs whatever
        // the second does. The first case is false because the last pointers are still null.
        EXPECT_EQ(strip->icons[0] == lastA && strip->icons[1] == lastB, c.sameAsBefore);
        lastA = strip->icons[0];
        lastB = strip->icons[1];
        strip->caption = "changed";  // an instance's copy is its own
    }
    EXPECT_TRUE(errors.empty());
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The error names the loop where it closes, each template of the way down once.
TEST_F(TemplateFilesTest, ATemplateThatContainsItselfIsRefusedWithOneShortError) {
    Write("Prefabs/Loop.json", R"({"children": [{"template": "Prefabs/Loop"}]})");
    // Outer holds Inner and Inner holds Outer, so the loop closes one level below Outer, at the
    // first child of Inner.
    Write("Prefabs/Outer.json", R"({"children": [{"name": "Keep"},
        {"template": "Prefabs/Inner"}]})");
    Write("Prefabs/Inner.json", R"({"children": [{"template": "Prefabs/Outer"}]})");
    struct Case {
        const char* path;
        const char* where;
    };
    for (const Case& c :
         {Case{"Prefabs/Loop", "root.children[0]: template \"Prefabs/Loop\" contains itself"},
          Case{"Prefabs/Outer", "root.children[1] (Prefabs/Inner).children[0]: template "
                                "\"Prefabs/Outer\" contains itself"}}) {
        errors.clear();
        EXPECT_EQ(Instantiate(Resources::LoadTemplate(c.path)), nullptr);
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_NE(errors[0].find(c.where), std::string::npos) << errors[0];
        // Two mentions: once for the template being built and once where the loop closes. A
        // message that listed every round of the loop would have more.
        EXPECT_EQ(Occurrences(errors[0], c.path), 2u) << errors[0];
        // Keep comes before the failing entry in Outer, and it must not stay behind either.
        EXPECT_EQ(Engine::activeScene()->rootCount(), 0) << c.path;
    }
}

TEST_F(TemplateFilesTest, DeepNestingWithoutALoopIsRefusedAtTheLimit) {
    // 20 distinct templates, each holding the next.
    for (int i = 0; i < 20; ++i) {
        // File i holds file i + 1, and Deep19 is a plain leaf; for i = 0 the pieces join to one
        // child with the template Prefabs/Deep1.
        Write("Prefabs/Deep" + std::to_string(i) + ".json",
              i == 19 ? std::string(R"({"name": "Leaf"})")
                      : R"({"children": [{"template": "Prefabs/Deep)" + std::to_string(i + 1) +
                            R"("}]})");
    }
    // Deep0 has 19 templates nested below it, Deep10 only 9, so the test places the limit between
    // the two without fixing its exact value.
    EXPECT_EQ(Instantiate(Resources::LoadTemplate("Prefabs/Deep0")), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("templates nested too deeply"), std::string::npos) << errors[0];
    errors.clear();
    GameObject* go = Instantiate(Resources::LoadTemplate("Prefabs/Deep10"));
    EXPECT_NE(go, nullptr) << "nine levels are fine";
    EXPECT_TRUE(errors.empty());
}

TEST_F(TemplateTest, CloneOfALiveTreeMovesInnerReferencesToTheCopies) {
    auto t = Parse(kPopup);
    GameObject* outside = GameObject::Create("Outside");
    GameObject* original = Instantiate(*t);
    ASSERT_NE(original, nullptr);
    // Two Followers cover both sides: the one on Frame points at Close inside the tree, the one on
    // the root points at an object outside it.
    auto* follower = original->transform()->Find("Frame")->gameObject()->AddComponent<Follower>();
    follower->leader = original->transform()->Find("Frame/Close")->gameObject();
    follower->value = 7;
    auto* outer = original->AddComponent<Follower>();
    outer->leader = outside;
    original->GetComponent<Panel>()->closes = 5;

    GameObject* parent = GameObject::Create("List");
    parent->transform()->SetPosition(Vector3(0, 50, 0));
    GameObject* copy = Instantiate(original, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_EQ(copy->rectTransform()->anchoredPosition(), Vector2(0, 100));

    auto* panel = copy->GetComponent<Panel>();
    GameObject* frame = copy->transform()->Find("Frame")->gameObject();
    GameObject* close = copy->transform()->Find("Frame/Close")->gameObject();
    EXPECT_EQ(panel->frame.Get(), frame);
    EXPECT_EQ(panel->title->gameObject()->transform()->parent(), frame->transform());
    EXPECT_EQ(panel->closes, 0);  // not in the table: a fresh value
    EXPECT_EQ(panel->items[1].Get(), close);
    EXPECT_EQ(panel->tweens[0].obj.Get(), close);
    EXPECT_EQ(panel->title->text, "Hello");
    EXPECT_EQ(panel->awakes, 1);

    // Copy-constructed component: fields copied, inner reference moved, outer one kept.
    auto* f2 = frame->GetComponent<Follower>();
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f2->value, 7);
    EXPECT_EQ(f2->leader.Get(), close);
    EXPECT_EQ(copy->GetComponent<Follower>()->leader.Get(), outside);

    // Bound calls of the copy reach the copy's panel.
    close->GetComponent<ClickSource>()->onClick.Invoke();
    EXPECT_EQ(panel->closes, 1);
    EXPECT_EQ(original->GetComponent<Panel>()->closes, 5);

    // Cloning by a component returns the copy's counterpart; a root copy keeps the
    // original's world placement.
    Label* label = Instantiate(panel->title.Get());
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label, panel->title.Get());
    EXPECT_EQ(label->gameObject()->transform()->parent(), nullptr);
    EXPECT_EQ(label->text, "Hello");
    EXPECT_TRUE(errors.empty());
}

// Opaque is neither registered nor given a clone macro, so it is dropped with one error while the
// rest of the object is copied.
TEST_F(TemplateTest, CloneLeavesOutAComponentItCannotCopy) {
    GameObject* go = GameObject::Create("Thing");
    go->AddComponent<Opaque>();
    go->AddComponent<Label>()->text = "kept";
    GameObject* copy = Instantiate(go);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Opaque>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Label>()->text, "kept");
    EXPECT_EQ(errors.size(), 1u);
    // The cast picks the overload for objects. Null gives null and one more error, which adds to
    // the one above for a total of 2.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(errors.size(), 2u);
}

TEST(TypeRegistryTest, NamesAreUniqueAndSpecsSplitOnASingleColon) {
    EXPECT_NE(TypeRegistry::Find("Panel"), nullptr);
    EXPECT_EQ(TypeRegistry::Find("Opaque"), nullptr);
    Log::SetConsole(false);
    // The first call repeats a name, the second offers a new name for a type that already has one;
    // both are refused.
    EXPECT_FALSE(TypeRegistry::Register<Label>("Label"));
    EXPECT_FALSE(TypeRegistry::Register<Label>("AnotherLabel"));
    Log::SetConsole(true);
    std::string path, type;
    detail::SplitComponentSpec("Frame/Text:Shop::UIText", path, type);
    EXPECT_EQ(path, "Frame/Text");
    EXPECT_EQ(type, "Shop::UIText");
    // Without a colon all of it is the path, and type is emptied instead of keeping its former
    // value.
    detail::SplitComponentSpec("Frame/Text", path, type);
    EXPECT_EQ(path, "Frame/Text");
    EXPECT_EQ(type, "");
}

}  // namespace

namespace {

// Throws from its constructors while `g_fragileThrows` says so (0: no, 1: a std exception,
// 2: something else).
int g_fragileThrows = 0;
class Fragile : public Behaviour {
public:
    // Building from a template goes through this constructor and cloning a live object through the
    // copy constructor, so each way of building gets its own throw.
    Fragile() { Throw(); }
    Fragile(const Fragile& other) : Behaviour(other) { Throw(); }
    VEX_COMPONENT_CLONE(Fragile)

private:
    static void Throw() {
        if (g_fragileThrows == 1) throw std::runtime_error("out of memory");
        // An int is no std::exception, so a handler for std::exception alone would let it through.
        if (g_fragileThrows == 2) throw 42;
    }
};
VEX_REGISTER_COMPONENT(Fragile);

TEST_F(TemplateTest, AComponentThatThrowsWhileBuiltLeavesNoHalfBuiltCopy) {
    // Fragile sits two levels down, so a failure there must take back the objects above it as
    // well.
    auto t = Parse(R"({"name": "Popup", "components": [{"type": "Label"}],
        "children": [{"name": "Frame", "children": [{"name": "Part",
        "components": [{"type": "Fragile"}]}]}]})");
    ASSERT_NE(t, nullptr);
    GameObject* live = Instantiate(*t);
    ASSERT_NE(live, nullptr);
    const size_t objects = Object::FindObjectsOfType<Transform>(true).size();
    for (int mode : {1, 2}) {
        errors.clear();
        // The switch is global: it is on just for the two builds and off again before the checks.
        // EXPECT_NO_THROW does not end the test on failure, so the reset is still reached.
        g_fragileThrows = mode;
        GameObject* fromTemplate = nullptr;
        GameObject* fromLive = nullptr;
        EXPECT_NO_THROW(fromTemplate = Instantiate(*t)) << mode;
        EXPECT_NO_THROW(fromLive = Instantiate(live)) << mode;
        g_fragileThrows = 0;
        EXPECT_EQ(fromTemplate, nullptr) << mode;
        EXPECT_EQ(fromLive, nullptr) << mode;
        EXPECT_EQ(errors.size(), 2u) << mode;
        // Counted without a Frame in between, so the remains have to be gone when Instantiate
        // returns.
        EXPECT_EQ(Object::FindObjectsOfType<Transform>(true).size(), objects) << mode;
    }
}

}  // namespace

namespace {

TEST_F(TemplateTest, ACopyPlacedInsideItsOwnOriginalCopiesTheTreeAsItWas) {
    GameObject* list = GameObject::Create("List");
    GameObject* row = GameObject::Create("Row", *list);
    GameObject::Create("Icon", *row)->AddComponent<Label>()->text = "gem";
    row->transform()->SetLocalPosition(Vector3(0, -40, 0));
    // The first round copies the list into itself, the second the row into itself. A copy that
    // read the children while already attached among them would meet itself; each must hold just
    // the tree from before the call.
    for (Transform* parent : {list->transform(), row->transform()}) {
        GameObject* copy = Instantiate(parent == list->transform() ? list : row, parent);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform()->parent(), parent);
        Transform* icon = copy->transform()->Find(parent == list->transform() ? "Row/Icon" : "Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetComponent<Label>()->text, "gem");
        // Removes the copy at once, so the next round starts from the original tree and the counts
        // at the end come out as 1.
        Object::DestroyImmediate(copy);
    }
    EXPECT_EQ(list->transform()->childCount(), 1);
    EXPECT_EQ(row->transform()->childCount(), 1);
    EXPECT_EQ(Object::FindObjectsOfType<Label>().size(), 1u);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
