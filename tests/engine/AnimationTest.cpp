// The clip player (played by the frame, or sampled by hand) and sending a message by name.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/RectTransform.h"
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

class Receiver : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void Ping() { if (log) log->push_back("ping " + gameObject()->name()); }
    void Boom() { throw std::runtime_error("boom"); }
    void Take(int v) { if (log) log->push_back("take " + std::to_string(v)); }

    template <class F>
    static void DescribeFields(F& f) {
        f.Method("Ping", &Receiver::Ping);
        f.Method("Boom", &Receiver::Boom);
        f.Method("Take", &Receiver::Take);
    }
};
VEX_REGISTER_COMPONENT(Receiver);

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
    ASSERT_TRUE(anim->Play("move"));
    Frames(10);  // 0.2 s
    const auto read = [&] { Vector3 v = c.scale ? go->transform()->localScale() : go->transform()->localPosition(); return v.*c.axis; };
    EXPECT_NEAR(read(), 4.0f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("move"));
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

TEST_F(AnimationTest, OnAUiObjectPositionIsTheAnchoredPositionAndAlphaGoesToTheFirstFader) {
    GameObject* go = GameObject::CreateUI("Panel");
    go->AddComponent<Fader>();
    auto* second = go->AddComponent<Fader>();
    auto* anim = go->AddComponent<Animation>();
    AnimationClip c = Clip("show", "position.y", -100, 0, 1);
    c.curves.push_back({"", "alpha", AnimationCurve::Linear(0, 0, 1, 1)});
    anim->AddClip(c);
    anim->Play("show");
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
    s->enabled = false;
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(s->time, 0.0f);
    s->time = 0.3f;
    s->enabled = true;
    anim->Sample();
    s->enabled = false;
    EXPECT_NEAR(go->transform()->localScale().x, 0.25f, 1e-4f);
}

TEST_F(AnimationTest, UnscaledClipsRunWhileTimeIsStoppedAndLoopingClipsWrap) {
    GameObject* go = GameObject::Create("Spinner");
    auto* anim = go->AddComponent<Animation>();
    anim->unscaledTime = true;
    AnimationClip c = Clip("pulse", "position.x", 0, 1, 0.1f);
    c.loop = true;
    anim->AddClip(c);
    anim->Play("pulse");
    Time::SetTimeScale(0);
    Frames(7);  // 0.14 s: 0.04 into the second round
    EXPECT_TRUE(anim->IsPlaying("pulse"));
    EXPECT_NEAR(go->transform()->localPosition().x, 0.4f, 1e-3f);
}

TEST_F(AnimationTest, PlayingAnotherClipStopsTheFirstAndAChildPathIsFollowed) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Title", root->transform());
    auto* anim = root->AddComponent<Animation>();
    anim->AddClip(Clip("a", "position.x", 0, 5, 0.2f));
    anim->AddClip(Clip("b", "scale.y", 1, 3, 0.2f, "Title"));
    anim->Play("a");
    Frames(2);
    anim->Play("b");
    Frames(20);
    EXPECT_FALSE(anim->IsPlaying("a"));
    EXPECT_NEAR(root->transform()->localPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(child->transform()->localScale().y, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(root->transform()->localScale().y, 1.0f);
}

TEST_F(AnimationTest, AClipIsMeasuredByItsLengthOrElseItsLastKey) {
    AnimationClip c = Clip("x", "alpha", 0, 1, 0.6f);
    c.curves.push_back({"", "scale.x", AnimationCurve::Linear(0, 0, 0.9f, 1)});
    EXPECT_FLOAT_EQ(c.Length(), 0.9f);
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
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing"), std::string::npos);
}

TEST_F(AnimationTest, ClipsComeFromATemplateAndPlayWhenTheObjectIsEnabled) {
    std::string error;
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
    Frames(30);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
}

class SendMessageTest : public EngineTest {};

TEST_F(SendMessageTest, EveryComponentWithTheMethodTakesItAndAThrowDoesNotStopTheOthers) {
    std::vector<std::string> log;
    GameObject* go = GameObject::Create("Button");
    go->AddComponent<Receiver>()->log = &log;
    go->AddComponent<Fader>();
    go->AddComponent<Receiver>()->log = &log;
    EXPECT_EQ(SendMessage(go, "Ping"), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"ping Button", "ping Button"}));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(SendMessage(go, "Boom"), 2);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(SendMessageTest, NoReceiverIsAnErrorOnlyWhenOneIsRequired) {
    std::vector<std::string> log;
    GameObject* go = GameObject::Create("Button");
    go->AddComponent<Receiver>()->log = &log;
    // A method that needs an argument does not take a message.
    EXPECT_EQ(SendMessage(go, "Take", SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_EQ(SendMessage(go, "Nothing", SendMessageOptions::DontRequireReceiver), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(SendMessage(go, "Nothing"), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nothing"), std::string::npos);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SendMessage(nullptr, "Ping"), 0);
}

}  // namespace
