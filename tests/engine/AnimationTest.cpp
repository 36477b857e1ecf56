// The clip player (played by the frame, or sampled by hand), its keyframe tracks, events and
// clip files, and sending a message by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SendMessage.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/TweenAccess.h"
#include "engine/TypeRegistry.h"

using namespace engine;

namespace {

// Something with an alpha, as a canvas group or a graphic has.
class Fader : public Behaviour, public AlphaAccess {
public:
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

// Something with a colour, as a graphic or a sprite renderer has.
class Tinter : public Behaviour, public ColorAccess {
public:
    Color color{1, 1, 1, 0.5f};
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

// Records the calls that reach it by name, either from SendMessage or from an event bound in a
// template. Its three methods cover a normal call, one that throws, and one that needs an argument
// and so cannot take a plain message.
class Receiver : public Behaviour {
public:
    // Not owned: it points at a vector local to the test, which must outlive the calls. While it
    // is null, Ping and Take do nothing, so a Receiver built from a template can wake before the
    // test sets it.
    std::vector<std::string>* log = nullptr;
    void Ping() { if (log) log->push_back("ping " + gameObject()->name()); }
    void Boom() { throw std::runtime_error("boom"); }
    void Take(int v) { if (log) log->push_back("take " + std::to_string(v)); }

    // Ties the method names to the member functions. SendMessage and a binding such as
    // ".:Receiver.Ping" find a method by the string given here, so renaming a function alone does
    // not change what callers must write.
    template <class F>
    static void DescribeFields(F& f) {
        f.Method("Ping", &Receiver::Ping);
        f.Method("Boom", &Receiver::Boom);
        f.Method("Take", &Receiver::Take);
    }
};
// Makes the type known by name, which the "Receiver" entry in the template further down needs.
// Fader and Tinter are not registered, as the tests add them directly in code.
VEX_REGISTER_COMPONENT(Receiver);

// Builds a clip with one straight curve from v0 at time 0 to v1 at `length`. The clip's own length
// field is left unset, so its duration comes from that last key. An empty path means the object
// that carries the Animation.
AnimationClip Clip(const std::string& name, const std::string& property, float v0, float v1, float length = 1,
                   const std::string& path = "") {
    AnimationClip c;
    c.name = name;
    c.curves.push_back({path, property, AnimationCurve::Linear(0, v0, length, v1)});
    return c;
}

class AnimationTest : public EngineTest {
protected:
    // Frames of 0.02 s.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

// One row per property a curve can drive on a plain object. The member pointer picks the axis to
// read back, so one test body serves position and scale alike.
struct PropertyCase {
    const char* property;
    float Vector3::*axis;  // of the local position or scale
    bool scale;
};

class AnimationPropertyTest : public AnimationTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(AnimationPropertyTest, APlayedClipMovesItsPropertyAndEndsAtItsLastValue) {
    const PropertyCase& c = GetParam();
    GameObject* go = GameObject::Create("Panel");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("move", c.property, 0, 10, 0.5f));
    // Asserted, because a clip that was not found would leave the object still and make the later
    // readings misleading.
    ASSERT_TRUE(anim->Play("move"));
    Frames(10);  // 0.2 s
    const auto read = [&] { Vector3 v = c.scale ? go->transform()->localScale() : go->transform()->localPosition(); return v.*c.axis; };
    // 0.2 s of a 0.5 s clip is 0.4 of the way from 0 to 10.
    EXPECT_NEAR(read(), 4.0f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("move"));
    // 30 frames make 0.6 s, past the end at 0.5 s. The value must rest on the last key, not
    // overshoot to 12, and the clip must count as stopped.
    Frames(20);
    EXPECT_NEAR(read(), 10.0f, 1e-4f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Properties, AnimationPropertyTest,
                         ::testing::Values(PropertyCase{"position.x", &Vector3::x, false},
                                           PropertyCase{"position.y", &Vector3::y, false},
                                           PropertyCase{"position.z", &Vector3::z, false},
                                           PropertyCase{"scale.x", &Vector3::x, true},
                                           PropertyCase{"scale.y", &Vector3::y, true},
                                           PropertyCase{"scale.z", &Vector3::z, true}));

// On a UI object the same property name writes the anchored position instead of the local one. Two
// faders are added to show that the alpha goes to the first and leaves the second at 1.
TEST_F(AnimationTest, OnAUiObjectPositionIsTheAnchoredPositionAndAlphaGoesToTheFirstFader) {
    GameObject* go = GameObject::CreateUI("Panel");
    go->AddComponent<Fader>();
    auto* second = go->AddComponent<Fader>();
    auto* anim = go->AddComponent<Animation>();
    AnimationClip c = Clip("show", "position.y", -100, 0, 1);
    c.curves.push_back({"", "alpha", AnimationCurve::Linear(0, 0, 1, 1)});
    anim->AddClip(c);
    anim->Play("show");
    // Moving the state's time and calling Sample writes the pose at once, with no frame run. At a
    // quarter of the clip, y is -100 + 0.25 * 100 = -75 and alpha is 0.25.
    anim->GetState("show")->time = 0.25f;
    anim->Sample();
    EXPECT_NEAR(go->rectTransform()->anchoredPosition().y, -75.0f, 1e-3f);
    EXPECT_NEAR(go->GetComponent<Fader>()->alpha, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(second->alpha, 1.0f);
}

TEST_F(AnimationTest, SampledByHandTheClipStandsStillBetweenSamplesEvenWithTimeStopped) {
    GameObject* go = GameObject::Create("Panel");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("hide", "scale.x", 1, 0, 0.4f));
    anim->Play("hide");
    AnimationState* s = anim->GetState("hide");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->length, 0.4f);
    // A disabled state is not advanced by the frames, so its time stays where the caller puts it.
    // It is switched on just around Sample below and off again afterwards, which leaves the caller
    // in charge of the clock.
    s->enabled = false;
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(s->time, 0.0f);
    // 0.3 of 0.4 s is three quarters of the way from 1 down to 0, so the scale becomes 0.25. The
    // time scale is still 0, which must not matter to a clip sampled by hand.
    s->time = 0.3f;
    s->enabled = true;
    anim->Sample();
    s->enabled = false;
    EXPECT_NEAR(go->transform()->localScale().x, 0.25f, 1e-4f);
}

TEST_F(AnimationTest, UnscaledClipsRunWhileTimeIsStoppedAndLoopingClipsWrap) {
    GameObject* go = GameObject::Create("Spinner");
    auto* anim = go->AddComponent<Animation>();
    // Has to be set for this clip to move at all here, as the time scale is put to 0 below and
    // scaled time then stands still.
    anim->unscaledTime = true;
    AnimationClip c = Clip("pulse", "position.x", 0, 1, 0.1f);
    c.loop = true;
    anim->AddClip(c);
    anim->Play("pulse");
    Time::SetTimeScale(0);
    Frames(7);  // 0.14 s: 0.04 into the second round
    EXPECT_TRUE(anim->IsPlaying("pulse"));
    // The time wraps from 0.14 to 0.04 s, which is 0.4 of the 0.1 s clip. Starting over at 0 on
    // the wrap, without the remainder, would give a smaller value.
    EXPECT_NEAR(go->transform()->localPosition().x, 0.4f, 1e-3f);
}

TEST_F(AnimationTest, PlayingAnotherClipStopsTheFirstAndAChildPathIsFollowed) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Title", root->transform());
    auto* anim = root->AddComponent<Animation>();
    anim->AddClip(Clip("a", "position.x", 0, 5, 0.2f));
    anim->AddClip(Clip("b", "scale.y", 1, 3, 0.2f, "Title"));
    anim->Play("a");
    // Two frames take clip "a" to 0.04 of its 0.2 s, so x = 5 * 0.2 = 1. Playing "b" freezes it
    // there: x is neither reset nor carried on to 5 in the frames that follow.
    Frames(2);
    anim->Play("b");
    Frames(20);
    EXPECT_FALSE(anim->IsPlaying("a"));
    EXPECT_NEAR(root->transform()->localPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(child->transform()->localScale().y, 3.0f, 1e-4f);
    // Clip "b" names the child in its path, so the root's own scale must stay as it was.
    EXPECT_FLOAT_EQ(root->transform()->localScale().y, 1.0f);
}

TEST_F(AnimationTest, AClipIsMeasuredByItsLengthOrElseItsLastKey) {
    AnimationClip c = Clip("x", "alpha", 0, 1, 0.6f);
    // Without a set length the latest key over all curves counts, here 0.9 from the second curve
    // and not 0.6 from the first.
    c.curves.push_back({"", "scale.x", AnimationCurve::Linear(0, 0, 0.9f, 1)});
    EXPECT_FLOAT_EQ(c.Length(), 0.9f);
    // A set length wins even when it is shorter than the last key.
    c.length = 0.5f;
    EXPECT_FLOAT_EQ(c.Length(), 0.5f);
}

TEST_F(AnimationTest, BadNamesAreErrorsThatChangeNothing) {
    GameObject* go = GameObject::Create("Panel");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip(Clip("show", "position.x", 0, 1));
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_EQ(anim->GetState("missing"), nullptr);
    EXPECT_FALSE(anim->isPlaying());
    // One error for both calls: Play reports the unknown name, while GetState just returns null. A
    // caller can therefore use GetState to ask whether a clip exists without filling the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing"), std::string::npos);
}

TEST_F(AnimationTest, ClipsComeFromATemplateAndPlayWhenTheObjectIsEnabled) {
    std::string error;
    // Curve keys are pairs of time and value. "rotation.z" is fit for a keyframe track but not for
    // a curve, so it is used here as the curve that has to be refused.
    auto t = Template::Parse(R"({"name": "Panel", "components": [{"type": "Animation", "clip": "show",
        "playAutomatically": true, "clips": [
          {"name": "show", "curves": [{"property": "scale.x", "curve": [[0, 0], [0.5, 1]]},
                                      {"property": "rotation.z", "curve": [[0, 0], [0.5, 90]]}]}]}]})",
                             "Prefabs/Test", &error);
    ASSERT_NE(t, nullptr) << error;
    GameObject* go = Instantiate(t);
    ASSERT_NE(go, nullptr);
    auto* anim = go->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    // One line names the curve no clip can drive; the others play.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("rotation.z"), std::string::npos);
    EXPECT_TRUE(anim->IsPlaying("show"));
    // 30 frames make 0.6 s, beyond the last key at 0.5 s, so the scale has reached 1. It started
    // at 1 too, but the curve's first key is 0.
    Frames(30);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(AnimationTest, ATemplatesOwnClipTakesTracksAndAnUnfitTrackIsOneErrorAndNotPlayed) {
    std::string error;
    // Two of the three tracks are unfit: one names an unknown property and one has keys of
    // different sizes. They share a single error, which names the first of them, and the third
    // track plays on.
    auto t = Template::Parse(R"({"name": "Cat", "components": [{"type": "Animation", "clip": "idle",
        "playAutomatically": true, "clips": [{"name": "idle", "loop": true, "tracks": [
          {"property": "skew", "keys": [{"time": 0, "value": [0]}, {"time": 1, "value": [5]}]},
          {"property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [3]}]},
          {"property": "position.x", "keys": [{"time": 0, "value": [0], "ease": "InQuad"}, {"time": 1, "value": [8]}]}]}]}]})",
                             "Prefabs/Test", &error);
    ASSERT_NE(t, nullptr) << error;
    GameObject* go = Instantiate(t);
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("skew"), std::string::npos) << errors[0];
    Frames(25);  // 0.5 s
    // Halfway through its second, InQuad gives 0.5 * 0.5 = 0.25, and 0.25 * 8 = 2.
    EXPECT_NEAR(go->transform()->localPosition().x, 2.0f, 1e-3f);
    // The scale track's second key has one number where the first has two: it is left alone.
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    // Counted again after 25 frames: the bad tracks are reported when the player wakes, not on
    // each frame it plays.
    EXPECT_EQ(errors.size(), 1u);
}

// ---- keyframe tracks ------------------------------------------------------------------

// A case's name as a test name: letters and digits, the rest as '_'.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string out = param.param.name;
    // Googletest accepts letters, digits and underscores in a parameterized test's name and needs
    // the names to differ, so two case names must not become equal once their other characters are
    // replaced. The cast keeps isalnum defined for characters with a negative value.
    for (char& ch : out)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return out;
}

// A key is written as {time, values, ease}. An empty ease is linear, and a key's ease shapes the
// stretch from that key to the next one.
ClipTrack Track(const std::string& property, std::vector<ClipKey> keys, const std::string& path = "") {
    return ClipTrack{path, property, std::move(keys)};
}

// A row holds the track, the moment to sample and the numbers to find. `expected` must have as
// many entries as `read` returns, including the axes the track does not touch, so that a stray
// write to those is caught as well.
struct TrackCase {
    const char* name;
    bool ui;  // on a UI object
    ClipTrack track;
    // In seconds, within the clip length of 2 that the test sets, so that no case is sampled past
    // the end of its clip.
    float time;
    std::vector<float> expected;
    std::function<std::vector<float>(GameObject*)> read;
};

std::vector<float> LocalPosition(GameObject* go) {
    const Vector3 p = go->transform()->localPosition();
    return {p.x, p.y, p.z};
}
// For a UI object the first two numbers come from the anchored position, but z has no anchored
// form and is read from the local position.
std::vector<float> AnchoredAndZ(GameObject* go) {
    const Vector2 a = go->rectTransform()->anchoredPosition();
    return {a.x, a.y, go->transform()->localPosition().z};
}
std::vector<float> LocalScale(GameObject* go) {
    const Vector3 s = go->transform()->localScale();
    return {s.x, s.y, s.z};
}
// The angles come back in the range from 0 up to 360, so a rotation of -45 degrees is expected as
// 315 in the table.
std::vector<float> Euler(GameObject* go) {
    const Vector3 e = go->transform()->localEulerAngles();
    return {e.x, e.y, e.z};
}
// Reads the Fader, not the Tinter's colour. An alpha track and the fourth number of a colour track
// go to different components.
std::vector<float> Alpha(GameObject* go) { return {go->GetComponent<Fader>()->alpha}; }
std::vector<float> Tint(GameObject* go) {
    const Color c = go->GetComponent<Tinter>()->color;
    return {c.r, c.g, c.b, c.a};
}

class AnimationTrackTest : public AnimationTest, public ::testing::WithParamInterface<TrackCase> {};

// Every object starts at position (1, 2, 7), scale 1, rotation (0, 0, 0), alpha 1 and
// colour (1, 1, 1, 0.5); what a track does not name keeps those.
TEST_P(AnimationTrackTest, ATrackSampledAtATimeGivesItsEasedValue) {
    const TrackCase& c = GetParam();
    GameObject* go = c.ui ? GameObject::CreateUI("Figure") : GameObject::Create("Figure");
    if (c.ui) go->rectTransform()->SetAnchoredPosition({1, 2});
    else go->transform()->SetLocalPosition({1, 2, 7});
    go->AddComponent<Fader>();
    go->AddComponent<Tinter>();
    auto* anim = go->AddComponent<Animation>();
    AnimationClip clip;
    clip.name = "c";
    // Longer than the keys of most rows, so a time after the last key can be sampled while the
    // clip itself has not ended.
    clip.length = 2;
    clip.tracks.push_back(c.track);
    std::string error;
    // Checked before it is added, so that a mistake in a row shows its reason here instead of a
    // track that silently does not play.
    ASSERT_TRUE(clip.Check(&error)) << error;
    anim->AddClip(clip);
    ASSERT_TRUE(anim->Play("c"));
    AnimationState* s = anim->GetState("c");
    s->time = c.time;
    // Writes the pose for the time just set. No frame is run, so the clock adds nothing to
    // `c.time`.
    anim->Sample();
    const std::vector<float> got = c.read(go);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-4f) << c.name << " [" << i << "]";
    EXPECT_TRUE(errors.empty());
}

// At half a segment OutQuad gives 0.75, InQuad 0.25, InCubic 0.125 and InOutSine 0.5. So
// position.y is 7.5 of 10, and scale.x at 1.5 s is 1 + 0.125 * 2 = 1.25, using the second key's
// ease. A full turn is not shortened to nothing: three quarters of 360 is 270. Three colour
// numbers leave the alpha at 0.5. Where two keys share a time, the later one holds, which makes a
// hard step.
INSTANTIATE_TEST_SUITE_P(
    Tracks, AnimationTrackTest,
    ::testing::Values(
        TrackCase{"position xy, linear", false, Track("position", {{0, {0, 0}, ""}, {1, {10, 20}, ""}}), 0.25f,
                  {2.5f, 5, 7}, LocalPosition},
        TrackCase{"position xyz on a UI object", true, Track("position", {{0, {0, 0, 0}, ""}, {1, {10, 20, 30}, ""}}),
                  0.5f, {5, 10, 15}, AnchoredAndZ},
        TrackCase{"position.y, OutQuad", false, Track("position.y", {{0, {0}, "OutQuad"}, {1, {10}, ""}}), 0.5f,
                  {1, 7.5f, 7}, LocalPosition},
        TrackCase{"uniform scale, InQuad", false, Track("scale", {{0, {1}, "InQuad"}, {1, {2}, ""}}), 0.5f,
                  {1.25f, 1.25f, 1.25f}, LocalScale},
        TrackCase{"scale.x, the second key's ease shapes the second segment", false,
                  Track("scale.x", {{0, {0}, "InQuad"}, {1, {1}, "InCubic"}, {2, {3}, ""}}), 1.5f, {1.25f, 1, 1},
                  LocalScale},
        TrackCase{"rotation z, taken literally past 180", false, Track("rotation", {{0, {0}, ""}, {1, {360}, ""}}),
                  0.75f, {0, 0, 270}, Euler},
        TrackCase{"rotation.z backwards, InOutSine", false,
                  Track("rotation.z", {{0, {0}, "InOutSine"}, {1, {-90}, ""}}), 0.5f, {0, 0, 315}, Euler},
        TrackCase{"alpha before the first key holds it", false, Track("alpha", {{0.5f, {0.2f}, ""}, {1, {0}, ""}}),
                  0.1f, {0.2f}, Alpha},
        TrackCase{"alpha after the last key holds it", false, Track("alpha", {{0, {1}, "OutBack"}, {0.5f, {0.4f}, ""}}),
                  1.5f, {0.4f}, Alpha},
        TrackCase{"colour rgb keeps alpha, InCubic", false,
                  Track("color", {{0, {1, 0, 0}, "InCubic"}, {1, {0, 0, 1}, ""}}), 0.5f, {0.875f, 0, 0.125f, 0.5f}, Tint},
        TrackCase{"colour rgba", false, Track("color", {{0, {0, 0, 0, 0}, ""}, {1, {1, 1, 1, 1}, ""}}), 0.5f,
                  {0.5f, 0.5f, 0.5f, 0.5f}, Tint},
        TrackCase{"two keys at one time step at it", false, Track("position.x", {{0, {0}, ""}, {0.5f, {0}, ""},
                  {0.5f, {10}, ""}, {1, {10}, ""}}), 0.5f, {10, 2, 7}, LocalPosition}),
    CaseName<TrackCase>);

// Event tests compare times for equality, which frames of 0.02 s could miss by a rounding error;
// hence a frame length of their own.
class AnimationEventTest : public AnimationTest {
protected:
    // Frames of 0.25 s: exact in binary, so the play head lands on the event times.
    static void Quarter(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::RunFrame(0.25);
    }
};

TEST_F(AnimationEventTest, ALoopRaisesEachEventOncePerPassAlsoAtItsWrap) {
    GameObject* go = GameObject::Create("Figure");
    auto* anim = go->AddComponent<Animation>();
    AnimationClip c;
    c.name = "idle";
    c.loop = true;
    c.tracks.push_back(Track("position.x", {{0, {0}, ""}, {1, {1}, ""}}));
    // Listed out of time order on purpose: they must be raised by time, not by their place in the
    // list.
    c.events = {{1, "end"}, {0, "start"}, {0.5f, "mid"}};
    anim->AddClip(c);
    std::vector<std::string> log;
    anim->onClipEvent.AddListener([&](const std::string& e) { log.push_back(e); });
    anim->Play("idle");
    // The log is cut up per frame, so the test shows in which step an event came and not just that
    // it came.
    std::vector<std::vector<std::string>> perFrame;
    for (int i = 0; i < 6; ++i) {
        Quarter();
        perFrame.push_back(log);
        log.clear();
    }
    using V = std::vector<std::string>;
    // The first step raises the event at 0 along with its move to 0.25. The fourth lands on 1,
    // which is both the end of one pass and the start of the next, so "end" comes before "start".
    // The fifth must not raise "start" again.
    EXPECT_EQ(perFrame, (std::vector<V>{{"start"}, {"mid"}, {}, {"end", "start"}, {}, {"mid"}}));
    EXPECT_NEAR(go->transform()->localPosition().x, 0.5f, 1e-5f);
    EXPECT_TRUE(anim->IsPlaying("idle"));

    // A step longer than the clip runs whole passes, each with its events.
    anim->GetState("idle")->speed = 7;  // 0.5 on to 2.25: the end of this pass, a whole one, a start
    // The step is 0.25 * 7 = 1.75. "mid" at 0.5 was raised by the step that landed on it, so the
    // list opens with "end" and has "mid" once, from the whole pass in between.
    Quarter();
    EXPECT_EQ(log, (V{"end", "start", "mid", "end", "start"}));
    EXPECT_NEAR(go->transform()->localPosition().x, 0.25f, 1e-5f);
}

TEST_F(AnimationEventTest, AHandlerThatStopsTheClipDropsTheEventsLeftOfThatStep) {
    GameObject* go = GameObject::Create("Figure");
    auto* anim = go->AddComponent<Animation>();
    AnimationClip c;
    c.name = "idle";
    c.loop = true;
    c.length = 1;
    c.events = {{1, "end"}, {0, "start"}};
    anim->AddClip(c);
    std::vector<std::string> log;
    anim->onClipEvent.AddListener([&](const std::string& e) {
        log.push_back(e);
        // Stopping from inside the handler happens while the step still has the next pass's
        // "start" to raise. That event must be dropped, so the loop over the events has to notice
        // that the clip was stopped.
        if (e == "end") anim->Stop();
    });
    anim->Play("idle");
    // Two steps more than the clip needs, to show that nothing restarts it after the stop.
    Quarter(6);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationEventTest, AOnceClipEndsAtItsLastValuesRaisesItsEndEventsAndStops) {
    GameObject* go = GameObject::Create("Booster");
    auto* anim = go->AddComponent<Animation>();
    AnimationClip c;
    c.name = "pop";
    c.length = 1;
    // This track ends at 0.8 s, before the clip does, and holds its last value of 3 until the end.
    c.tracks.push_back(Track("scale.x", {{0, {1}, "OutBack"}, {0.8f, {3}, ""}}));
    c.tracks.push_back(Track("rotation", {{0, {0}, ""}, {1, {90}, ""}}));
    // An event set later than the clip's length is not lost: it is raised at the end, after those
    // due by then.
    c.events = {{5, "late"}, {1, "done"}};
    anim->AddClip(c);
    std::vector<std::string> log;
    anim->onClipEvent.AddListener([&](const std::string& e) {
        // The end pose is written before the end events are raised.
        log.push_back(e + " " + std::to_string(static_cast<int>(go->transform()->localEulerAngles().z + 0.5f)));
    });
    anim->Play("pop");
    Quarter(3);
    // At 0.75 s the clip still runs and no event is due, so both events must come from the fourth
    // step.
    EXPECT_TRUE(anim->IsPlaying("pop"));
    EXPECT_TRUE(log.empty());
    Quarter();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"done 90", "late 90"}));
    EXPECT_NEAR(go->transform()->localScale().x, 3.0f, 1e-5f);
    // Stopped: nothing is written or raised any more.
    go->transform()->SetLocalScale({9, 1, 1});
    Quarter(4);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 9.0f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimationEventTest, TracksFollowChildPathsAndAMissingChildLeavesTheOthersPlaying) {
    GameObject* root = GameObject::Create("Cat");
    GameObject* body = GameObject::Create("Body", root->transform());
    GameObject* eye = GameObject::Create("Eye", body->transform());
    eye->AddComponent<Tinter>();
    auto* anim = root->AddComponent<Animation>();
    AnimationClip c;
    c.name = "idle";
    // No length is set, so the clip lasts until its latest key at 1 s, and the two steps below
    // stop it halfway.
    c.tracks.push_back(Track("position.y", {{0, {0}, ""}, {1, {6}, ""}}, "Body"));
    c.tracks.push_back(Track("color", {{0, {1, 1, 1, 1}, ""}, {1, {0, 0, 0, 1}, ""}}, "Body/Eye"));
    // There is no child of this name. The track is passed over without an error, and must not fall
    // back on another object, which the scale check on the body below confirms.
    c.tracks.push_back(Track("scale", {{0, {1}, ""}, {1, {2}, ""}}, "Tail"));
    c.tracks.push_back(Track("rotation.z", {{0, {0}, ""}, {1, {40}, ""}}));
    anim->AddClip(c);
    anim->Play("idle");
    Quarter(2);
    EXPECT_NEAR(body->transform()->localPosition().y, 3.0f, 1e-5f);
    EXPECT_NEAR(eye->GetComponent<Tinter>()->color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(root->transform()->localEulerAngles().z, 20.0f, 1e-4f);
    // The root has a rotation track of its own but no position track, so the move meant for the
    // body must not show up here.
    EXPECT_FLOAT_EQ(root->transform()->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(body->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(errors.empty());
}

// ---- clip files -----------------------------------------------------------------------

class AnimationClipFileTest : public AnimationTest {
protected:
    // Points Resources at an empty folder of the test's own, so that clip files can be written and
    // broken freely. The process id keeps test processes running side by side apart, and the
    // counter does the same for tests within one process.
    void SetUp() override {
        AnimationTest::SetUp();
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("vex_clip_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A folder left by an earlier process with the same id would bring its old files along.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previous_ = Resources::DataFolder();
        Resources::SetDataFolder(root_.string());
    }
    // The old data folder is put back first, so that Resources does not point at a folder that is
    // gone while the base class cleans up.
    void TearDown() override {
        Resources::SetDataFolder(previous_);
        std::filesystem::remove_all(root_);
        AnimationTest::TearDown();
    }
    // Takes a path relative to the data folder and creates the folders on the way. The stream is a
    // temporary that closes at the end of its statement, so the text is on disk before ForgetFiles
    // is called; without that call a later load could still be given the earlier text.
    void Write(const std::string& rel, const std::string& text) {
        const std::filesystem::path p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        Resources::ForgetFiles();
    }

    std::filesystem::path root_;
    // The data folder in use before SetUp, kept for TearDown.
    std::string previous_;
};

// A good clip shared by several tests. The text has no name in it, because a clip file takes its
// name from the file. The body rises to 6 and comes back, while the object itself grows from 1 to
// 2.
constexpr const char* kCatIdle = R"({"loop": true, "length": 1,
    "tracks": [{"path": "Body", "property": "position.y",
                "keys": [{"time": 0, "value": [0], "ease": "InOutSine"}, {"time": 0.5, "value": [6], "ease": "InOutSine"},
                         {"time": 1, "value": [0]}]},
               {"property": "scale", "keys": [{"time": 0, "value": [1]}, {"time": 1, "value": [2]}]}],
    "events": [{"time": 0.5, "name": "Blink"}]})";

TEST_F(AnimationClipFileTest, AClipFileBesideTheTemplatesLoadsAndATemplatePlaysItWithItsEventsBound) {
    Write("Prefabs/Board/CatIdle.clip.json", kCatIdle);
    auto clip = AnimationClip::Load("Prefabs/Board/CatIdle");
    ASSERT_NE(clip, nullptr);
    // The name is the last part of the path, without ".clip.json". The template below uses the
    // whole path in `clipFiles` but this short name in `clip`.
    EXPECT_EQ(clip->name, "CatIdle");
    EXPECT_TRUE(clip->loop);
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_EQ(clip->tracks[0].keys[1].ease, "InOutSine");

    std::vector<std::string> log;
    std::string error;
    // In the binding ".:Receiver.Ping" the dot stands for the object that carries the player. Ping
    // takes no argument, so the event's name "Blink" is not passed on, and the log shows the
    // object's name instead.
    auto t = Template::Parse(R"({"name": "Cat", "components": [
          {"type": "Animation", "clipFiles": ["Prefabs/Board/CatIdle"], "clip": "CatIdle", "playAutomatically": true,
           "onClipEvent": [".:Receiver.Ping"]},
          {"type": "Receiver"}],
        "children": [{"name": "Body"}]})",
                             "Prefabs/Board/Cat", &error);
    ASSERT_NE(t, nullptr) << error;
    GameObject* go = Instantiate(t);
    ASSERT_NE(go, nullptr);
    // The clip is already playing at this point, but no frame has run, so no event can have been
    // missed.
    go->GetComponent<Receiver>()->log = &log;
    auto* anim = go->GetComponent<Animation>();
    EXPECT_TRUE(anim->IsPlaying("CatIdle"));
    Engine::RunFrame(0.25);
    // 0.25 s is half of the first 0.5 s segment, where InOutSine is exactly 0.5, so y is 3.
    EXPECT_NEAR(go->transform()->Find("Body")->localPosition().y, 3.0f, 1e-4f);
    EXPECT_TRUE(log.empty());
    Engine::RunFrame(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"ping Cat"}));
    // The scale track has one segment over the full second and is linear, so it stands at 1.5.
    EXPECT_NEAR(go->transform()->localScale().y, 1.5f, 1e-5f);
    EXPECT_TRUE(errors.empty());
}

// `named` is a piece of text the error line must contain, so that whoever wrote the file can find
// the fault. The file's path is checked separately, in the same way for all rows.
struct BadClipCase {
    const char* name;
    const char* text;  // null: no file
    const char* named;  // what the error line names
};

class BadClipFileTest : public AnimationClipFileTest, public ::testing::WithParamInterface<BadClipCase> {};

TEST_P(BadClipFileTest, IsOneErrorAndNoClipAndAPlayerNamingItKeepsItsOtherClips) {
    const BadClipCase& c = GetParam();
    // For the row without text no file is written, and the load must fail in the same way as for a
    // bad one.
    if (c.text) Write("Prefabs/Board/Bad.clip.json", c.text);
    EXPECT_EQ(AnimationClip::Load("Prefabs/Board/Bad"), nullptr);
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find("Prefabs/Board/Bad"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];

    // Starts the count again, so that the check below sees just the error the player itself
    // causes.
    errors.clear();
    Write("Prefabs/Board/Good.clip.json", kCatIdle);
    GameObject* go = GameObject::Create("Cat");
    go->SetActive(false);  // so that the player wakes with its files named
    auto* anim = go->AddComponent<Animation>();
    anim->clipFiles = {"Prefabs/Board/Bad", "Prefabs/Board/Good"};
    go->SetActive(true);
    EXPECT_EQ(errors.size(), 1u);
    // The bad file comes first in the list and must not keep the good one from being added.
    EXPECT_EQ(anim->GetClipCount(), 1);
    EXPECT_TRUE(anim->Play("Good"));
}

// Each row breaks one rule of the format. Keys are counted from 0 in the messages, so "key 1" is
// the second key, the one whose size differs. "rotation.z" fails because it stands under `curves`,
// while a track may use it. For broken JSON just the file's name is looked for, as the parser's
// wording is not fixed here.
INSTANTIATE_TEST_SUITE_P(
    Files, BadClipFileTest,
    ::testing::Values(
        BadClipCase{"missing", nullptr, "missing"},
        BadClipCase{"not JSON", R"({"loop": tru)", "Bad"},
        BadClipCase{"unknown key", R"({"loop": true, "speed": 2})", "speed"},
        BadClipCase{"unknown key in a key", R"({"tracks": [{"property": "alpha", "keys": [{"tim": 0, "value": [1]}]}]})",
                    "tim"},
        BadClipCase{"wrong kind", R"({"loop": "yes"})", "loop"},
        BadClipCase{"unknown property", R"({"tracks": [{"property": "skew", "keys": [{"time": 0, "value": [1]}]}]})",
                    "skew"},
        BadClipCase{"unknown axis", R"({"tracks": [{"property": "scale.w", "keys": [{"time": 0, "value": [1]}]}]})",
                    "scale.w"},
        BadClipCase{"unknown curve property",
                    R"({"curves": [{"property": "rotation.z", "curve": [[0, 0], [1, 90]]}]})", "rotation.z"},
        BadClipCase{"unknown ease",
                    R"({"tracks": [{"property": "alpha", "keys": [{"time": 0, "value": [1], "ease": "OutWobble"}]}]})",
                    "OutWobble"},
        BadClipCase{"too few numbers",
                    R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [1]}]}]})", "position"},
        BadClipCase{"sizes differ", R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1]},
                    {"time": 1, "value": [1, 2]}]}]})", "key 1"},
        BadClipCase{"out of time order", R"({"tracks": [{"property": "alpha", "keys": [{"time": 1, "value": [1]},
                    {"time": 0.5, "value": [0]}]}]})", "order"},
        BadClipCase{"no keys", R"({"tracks": [{"property": "alpha", "keys": []}]})", "no keys"},
        BadClipCase{"an event without a name", R"({"events": [{"time": 1}]})", "event"}),
    CaseName<BadClipCase>);

// A clip read is kept for the players that wake after it, until its file is written again: the
// new text is read then, and a file that fails is reported on every load, not kept as missing.
TEST_F(AnimationClipFileTest, AClipWrittenAgainIsReadAgainAndABadOneIsReportedEachTime) {
    Write("Prefabs/Board/CatIdle.clip.json", kCatIdle);
    auto first = AnimationClip::Load("Prefabs/Board/CatIdle");
    ASSERT_NE(first, nullptr);
    // The same pointer, not merely an equal clip: players that load one file share one clip
    // object.
    EXPECT_EQ(AnimationClip::Load("Prefabs/Board/CatIdle"), first);
    Write("Prefabs/Board/CatIdle.clip.json",
          R"({"length": 2, "tracks": [{"property": "alpha", "keys": [{"time": 0, "value": [1]}, {"time": 2, "value": [0]}]}]})");
    auto second = AnimationClip::Load("Prefabs/Board/CatIdle");
    ASSERT_NE(second, nullptr);
    // The new length shows that the second load read the new text. `first` still holds the old
    // clip, as the test keeps its own pointer to it.
    EXPECT_FLOAT_EQ(second->Length(), 2.0f);
    ASSERT_EQ(second->tracks.size(), 1u);
    EXPECT_EQ(second->tracks[0].property, "alpha");

    Write("Prefabs/Board/CatIdle.clip.json", R"({"loop": tru)");
    EXPECT_EQ(AnimationClip::Load("Prefabs/Board/CatIdle"), nullptr);
    EXPECT_EQ(AnimationClip::Load("Prefabs/Board/CatIdle"), nullptr);
    // Two loads, two errors: a failure is not remembered, so it does not turn into a silent null
    // later on.
    EXPECT_EQ(errors.size(), 2u);
    // Writing a good text over the broken one is enough to recover, with no restart or other
    // reset.
    Write("Prefabs/Board/CatIdle.clip.json", kCatIdle);
    auto mended = AnimationClip::Load("Prefabs/Board/CatIdle");
    ASSERT_NE(mended, nullptr);
    EXPECT_EQ(mended->tracks.size(), 2u);
}

class SendMessageTest : public EngineTest {};

TEST_F(SendMessageTest, EveryComponentWithTheMethodTakesItAndAThrowDoesNotStopTheOthers) {
    std::vector<std::string> log;
    GameObject* go = GameObject::Create("Button");
    go->AddComponent<Receiver>()->log = &log;
    // Sits between the two receivers without having the method: it must be passed over and not
    // counted, and must not end the search.
    go->AddComponent<Fader>();
    go->AddComponent<Receiver>()->log = &log;
    EXPECT_EQ(SendMessage(go, "Ping"), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"ping Button", "ping Button"}));
    EXPECT_TRUE(errors.empty());
    // A call that throws still counts as taken, so the result is 2. Each exception is caught and
    // becomes one error of its own, which is how the second receiver still gets the message.
    EXPECT_EQ(SendMessage(go, "Boom"), 2);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SendMessageTest, NoReceiverIsAnErrorOnlyWhenOneIsRequired) {
    std::vector<std::string> log;
    GameObject* go = GameObject::Create("Button");
    go->AddComponent<Receiver>()->log = &log;
    // A method that needs an argument does not take a message.
    EXPECT_EQ(SendMessage(go, "Take", SendMessageOptions::DontRequireReceiver), 0);
    // An unknown name behaves like the unfit method above: 0 takers, and no error because the
    // caller allowed it.
    EXPECT_EQ(SendMessage(go, "Nothing", SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_TRUE(errors.empty());
    // Left out, the option defaults to requiring a receiver, so the same call now also reports an
    // error that names the method.
    EXPECT_EQ(SendMessage(go, "Nothing"), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nothing"), std::string::npos);
    EXPECT_TRUE(log.empty());
    // A null object is allowed and has no takers.
    EXPECT_EQ(SendMessage(nullptr, "Ping"), 0);
}

}  // namespace
