// The board's animated pieces: which idle kind each is, whether it stands still until woken,
// and how its idle clip plays, repeats and comes back to rest.
#include <string>
#include <vector>

#include "board/RescueGingerMan.h"
#include "board/animation/AnimationController.h"
#include "board/animation/AnimationObjects.h"
#include "board/blocks/ChocolateJail.h"
#include "board/blocks/RescueFriend.h"
#include "engine/Animation.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"

namespace {

using Idle = AnimationController::IdleAnimationType;

// A default property brings no start delay: the clip is expected to play right after the call,
// without a frame in between.
AnimationProperty AllAtOnce() { return AnimationProperty{}; }

// A null piece gives null, which PlaysIdle reads as "not playing" instead of crashing.
engine::Animation* Clips(AnimationObject* o) { return o ? o->GetComponent<engine::Animation>() : nullptr; }

// Asks for the piece's own clip by name. The checks for stillness mostly use isPlaying() instead,
// which takes no name.
bool PlaysIdle(AnimationObject* o) {
    engine::Animation* c = Clips(o);
    return c && c->IsPlaying(c->clip);
}

}  // namespace

class AnimationObjectTest : public BoardTest {
protected:
    // A template of the board, built and given its first frame.
    template <class T>
    T* Piece(const std::string& name) {
        // The frame matters: a piece is stilled in its first one, so a test that must add parts
        // before that can't use this helper. The result may be null, for a missing template or
        // component, and callers assert on it.
        engine::GameObject* obj = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Board/" + name));
        if (!obj) return nullptr;
        Frame();
        return obj->GetComponent<T>();
    }
    // The goal queue of the started level, registered afresh and played by hand only.
    AnimationController* QueueByHand(CollectBlockType goal) {
        // Stopping the coroutines keeps the controller from waking pieces on its own schedule.
        // Call this after Build; the one goal registered then stands at index 0 of the goal queue.
        AnimationController* idle = AnimationController::Instance();
        idle->StopAllCoroutines();
        idle->RegistGoalAnimation({goal});
        return idle;
    }
    // A rescue figure as the board makes it (art in "Figure"), given its idle parts.
    AnimationGingermanUnderTile* Figure(bool lying) {
        // The art hangs in a child named "Figure" before Attach is called; the tests look that
        // child up by name to see its scale return to 1.
        engine::GameObject* obj = engine::GameObject::Create("RescueGingerMan");
        engine::GameObject* art = engine::GameObject::Create("Figure");
        art->transform()->SetParent(obj->transform(), false);
        art->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Named("Art/Board/rescue_figure");
        return AnimationGingermanUnderTile::Attach(obj, lying);
    }
};

// Each piece's template plays its own clip once when woken and stands at rest again after it.
TEST_F(AnimationObjectTest, EachStilledPieceIsStillUntilWokenThenPlaysItsClipOnceAndRests) {
    // A template, the idle kind it must report and the transform on which its clip can be seen.
    // For the milk layer that is the child "Sparkle", so watching the root would miss the
    // movement.
    struct Case {
        const char* templ;
        Idle kind;
        const char* animated;  // the child the clip moves, "" for the root
    };
    const std::vector<Case> cases = {
        {"LollimereGate", Idle::LollimereExit, ""},
        {"EffPotalB", Idle::RailPortal, ""},
        {"EffPotalY", Idle::RailPortal, ""},
        {"BringDownStartInfo", Idle::BringdownEntryExit, ""},
        {"BringDownEndInfo", Idle::BringdownEntryExit, ""},
        {"MilkLayer", Idle::MIlk, "Sparkle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        AnimationObject* piece = Piece<AnimationObject>(c.templ);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->aniType, c.kind);
        engine::Animation* clips = Clips(piece);
        ASSERT_NE(clips, nullptr);
        ASSERT_NE(clips->GetClip(clips->clip), nullptr) << "its clip file loads";
        EXPECT_FALSE(clips->isPlaying()) << "stilled from its first frame";
        engine::Transform* moved =
            *c.animated ? piece->transform()->Find(c.animated) : piece->transform();
        ASSERT_NE(moved, nullptr);
        // Taken before the play, since it is both what the clip must leave and what it must come
        // back to.
        const engine::Vector3 rest = moved->localScale();

        piece->PlayIdleAnimation(c.kind, AllAtOnce());
        EXPECT_TRUE(PlaysIdle(piece));
        // At 0.4 of the length the scale is caught off rest. Another full length brings the time
        // to 1.4 lengths: a clip played once is over, while a looping one would be in its second
        // round and still playing.
        RunFor(clips->GetClip(clips->clip)->Length() * 0.4);
        EXPECT_NE(moved->localScale(), rest) << "the clip moves it";
        RunFor(clips->GetClip(clips->clip)->Length());
        EXPECT_FALSE(clips->isPlaying()) << "once, not looping";
        EXPECT_EQ(moved->localScale(), rest) << "back at rest";
        // The piece is removed and a frame run before the next template is built, so that no two
        // cases share the board.
        engine::Object::Destroy(piece->gameObject());
        Frame();
    }
}

// The opposite of the stilled pieces: a kind registered as looping starts by itself in its first
// frame, and its particles keep their loop setting.
TEST_F(AnimationObjectTest, TheBoardLineLoopsItsClipFromTheStartAndKeepsItsParticles) {
    engine::GameObject* obj = engine::GameObject::Create("BoardLine");
    obj->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Named("Art/Board/Outline/outline_hb");
    auto* particles = obj->AddComponent<engine::ParticleSystem>();
    auto* clips = obj->AddComponent<engine::Animation>();
    auto clip = engine::AnimationClip::Load("Prefabs/Board/BoardLineIdle");
    ASSERT_NE(clip, nullptr);
    clips->clip = clip->name;
    clips->AddClip(*clip);
    // Added last, when the particles and the clip this component works with are already on the
    // object.
    auto* line = obj->AddComponent<AnimationBoardLine>();
    EXPECT_EQ(line->aniType, Idle::BoardLine);
    EXPECT_TRUE(AnimationController::Instance()->IsRegistedLoopAnimation(line->aniType));
    Frame();
    EXPECT_TRUE(PlaysIdle(line)) << "a loop kind plays from its first frame";
    EXPECT_TRUE(particles->loop) << "a loop kind's particles are left running";
    // After 2.5 lengths a clip that played once would long have stopped.
    RunFor(clip->Length() * 2.5);
    EXPECT_TRUE(PlaysIdle(line)) << "and it loops";
    // Stopped by hand, so that emitting again can only come from the play call that follows.
    particles->Stop();
    line->PlayIdleAnimation(Idle::BoardLine, AllAtOnce());
    EXPECT_TRUE(particles->isEmitting());
}

TEST_F(AnimationObjectTest, TheMilkStillsTheParticlesOfItsMilkObjectAndPlaysThemWhenWoken) {
    // Built directly and not through Piece, which would run the first frame too early: the
    // particles have to be on the milk object before that frame stills them.
    engine::GameObject* obj = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Board/MilkLayer"));
    ASSERT_NE(obj, nullptr);
    auto* milk = obj->GetComponent<AnimationMilk>();
    ASSERT_NE(milk, nullptr);
    ASSERT_NE(milk->milk.Get(), nullptr);
    auto* particles = milk->milk->AddComponent<engine::ParticleSystem>();
    Frame();
    // Stilling takes more than a stop: loop and playOnAwake are switched off too, so the particles
    // neither repeat nor start by themselves later.
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_FALSE(particles->loop);
    EXPECT_FALSE(particles->playOnAwake);
    milk->PlayIdleAnimation(Idle::MIlk, AllAtOnce());
    EXPECT_TRUE(particles->isEmitting());
}

TEST_F(AnimationObjectTest, TheBringDownMarkerRestartsEveryClipPlayerUnderIt) {
    auto* marker = Piece<AnimationBringdownEntry>("BringDownStartInfo");
    ASSERT_NE(marker, nullptr);
    engine::Animation* clips = Clips(marker);
    marker->PlayIdleAnimation(Idle::BringdownEntryExit, AllAtOnce());
    // Half a second in, the clip must still be running; otherwise the time of 0 below would show a
    // fresh start and not a restart.
    RunFor(0.5);
    ASSERT_TRUE(clips->IsPlaying(clips->clip));
    marker->PlayIdleAnimation(Idle::BringdownEntryExit, AllAtOnce());
    EXPECT_FLOAT_EQ(clips->GetState(clips->clip)->time, 0.0f) << "from its start again";
}

// Two friends woken with two plays each: the k-th play of the entry starts k x 0.1 s late, and
// a play asked for while the clip runs follows it.
TEST_F(AnimationObjectTest, TheGoalQueueWakesRescueFriendsStaggeredAndTheirSecondPlayFollowsTheFirst) {
    // The row puts the two friends at x = 1 and x = 3, and the goal asks for both.
    collect = "O5:2";
    ASSERT_TRUE(Build({"N1 O5 N2 O5"}));
    Frame();
    auto* a = dynamic_cast<RescueFriend*>(S(1, 0)->GetBlock());
    auto* b = dynamic_cast<RescueFriend*>(S(3, 0)->GetBlock());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(Clips(a)->isPlaying());
    AnimationController* idle = QueueByHand(CollectBlockType::RescueFriend);
    ASSERT_EQ(idle->animationQueueGoal[0].first, Idle::RescueFriend);
    const float length = Clips(a)->GetClip(Clips(a)->clip)->Length();
    // The call only schedules: four plays, due after 0.1, 0.2, 0.3 and 0.4 s. That is why neither
    // friend moves at once.
    idle->PlayAnimation(idle->animationQueueGoal[0]);
    EXPECT_EQ(idle->animationQueueGoal[0].second.aniCount, 4) << "two friends, two plays each";
    EXPECT_FALSE(PlaysIdle(a) || PlaysIdle(b)) << "the first play waits 0.1 s";
    // All four starts have passed by 0.5 s, so each friend has one play running and its second
    // waiting behind it.
    RunFor(0.5);
    EXPECT_TRUE(PlaysIdle(a));
    EXPECT_TRUE(PlaysIdle(b));
    // Past the end of the first plays the second ones run.
    RunFor(length + 0.2);
    // About 0.7 s plus one length has gone by. A first play starts by 0.4 s at the latest and is
    // over by then, so what runs now must be the second.
    EXPECT_TRUE(PlaysIdle(a));
    EXPECT_TRUE(PlaysIdle(b));
    // This brings the time to three lengths and 0.7 s, past the end of two plays in a row even for
    // the last start, so nothing may still be running or queued.
    RunFor(2 * length);
    EXPECT_FALSE(Clips(a)->isPlaying());
    EXPECT_FALSE(Clips(b)->isPlaying());
    EXPECT_EQ(a->transform()->localScale(), (engine::Vector3{1, 1, 1}));
    // A friend on its way out plays nothing more.
    a->Rescue();
    a->PlayIdleAnimation(Idle::RescueFriend, AllAtOnce());
    EXPECT_FALSE(Clips(a)->isPlaying());
}

// Both figures get the same build and the same call; the flag given to Attach alone decides
// whether the call does anything.
TEST_F(AnimationObjectTest, AStandingRescueFigureIdlesAndALyingOneKeepsStill) {
    for (bool lying : {false, true}) {
        SCOPED_TRACE(lying ? "lying" : "standing");
        AnimationGingermanUnderTile* figure = Figure(lying);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->aniType, Idle::GingermanUnderTile);
        Frame();
        AnimationProperty prop;
        prop.numOfAni = 2;
        prop.numOfAniObj = 5;
        figure->PlayIdleAnimation(Idle::GingermanUnderTile, prop);
        // Some time is allowed for a start delay, as this property is not the default one. The 5 s
        // further down then let the clip run out.
        RunFor(0.3);
        EXPECT_EQ(PlaysIdle(figure), !lying);
        engine::Transform* art = figure->transform()->Find("Figure");
        RunFor(5.0);
        EXPECT_FALSE(Clips(figure)->isPlaying());
        EXPECT_EQ(art->localScale(), (engine::Vector3{1, 1, 1}));
        engine::Object::Destroy(figure->gameObject());
    }
}

// The figures are found where the board keeps them, get their idle parts there, and a wide
// (lying) figure stays still.
TEST_F(AnimationObjectTest, TheGoalQueueFindsTheBoardsRescueFigures) {
    // Nine rows of nine plain cells; only row 1 is replaced, to hold the two figures.
    std::vector<std::string> rows(9, "R R R R R R R R R");
    rows[1] = "R R:RB12 R R R:RB21 R R R R";  // one 1x2 standing, one 2x1 lying
    ASSERT_TRUE(Build(rows, GoalTarget::RescueGingerMan));
    ASSERT_EQ(board->ObjRescueGingerMan.size(), 2u);
    AnimationController* idle = QueueByHand(CollectBlockType::RescueGingerMan);
    ASSERT_EQ(idle->animationQueueGoal[0].first, Idle::GingermanUnderTile);
    idle->PlayAnimation(idle->animationQueueGoal[0]);
    RunFor(0.5);
    int playing = 0;
    for (auto& [key, obj] : board->ObjRescueGingerMan) {
        auto* figure = obj->GetComponent<AnimationGingermanUnderTile>();
        ASSERT_NE(figure, nullptr) << key;
        const RescueGingerMan* size = obj->GetComponent<RescueGingerMan>();
        // Width against height decides: the 1x2 figure plays as 1 <= 2, the 2x1 one keeps still as
        // 2 > 1.
        EXPECT_EQ(PlaysIdle(figure), size->Width() <= size->Height()) << key;
        playing += PlaysIdle(figure);
    }
    // The loop compares each figure with its own size and would also pass if both had the same
    // shape. Exactly one playing shows that both kinds were on the board.
    EXPECT_EQ(playing, 1);
}

TEST_F(AnimationObjectTest, AMissingClipFileIsOneErrorAndItsPiecePlaysNothing) {
    engine::GameObject* obj = engine::GameObject::Create("Portal");
    // Inactive while it is put together, so the clip player does not wake before its file list is
    // filled. Switching it on afterwards is what triggers the load that fails.
    obj->SetActive(false);
    auto* clips = obj->AddComponent<engine::Animation>();
    clips->clipFiles = {"Prefabs/Board/NoSuchIdle"};
    clips->clip = "NoSuchIdle";
    auto* portal = obj->AddComponent<AnimationRailPortal>();
    obj->SetActive(true);
    Frame();
    EXPECT_TRUE(Logged("NoSuchIdle"));
    // The load error is already in the list; the size is kept to show that neither play call adds
    // another.
    const size_t logged = errors.size();
    portal->PlayIdleAnimation(Idle::RailPortal, AllAtOnce());
    EXPECT_FALSE(portal->PlayIdleClip());
    RunFor(0.5);
    EXPECT_FALSE(clips->isPlaying());
    EXPECT_EQ(errors.size(), logged) << "a play is no new error";
    // The error was expected, so it is taken off the list and nothing that reads it later counts
    // it.
    errors.clear();
}

// Who wakes is drawn from the controller's own source: the chips that fall next stay the same.
TEST_F(AnimationObjectTest, WakingGoalPiecesLeavesTheGamesRandomSourceAlone) {
    ASSERT_TRUE(Build({"N1:O1 N2:O1 N3:O1 N4:O1 N1:O1 N2:O1 N3:O1"}));
    AnimationController* idle = QueueByHand(CollectBlockType::ChocolateJail);
    // The same seed is set before the wake and again before the second draw. The two numbers agree
    // only if PlayAnimation took nothing from the shared source; the range up to 2^30 makes a
    // chance match very unlikely.
    engine::Random::InitState(99);
    idle->PlayAnimation(idle->animationQueueGoal[0]);
    const int after = engine::Random::Range(0, 1 << 30);
    engine::Random::InitState(99);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), after);
    int woken = 0;
    // Each of the seven cells must hold a jail, as the row above lays out, because the cast is not
    // checked. The plays add up to 5, fewer than the pieces, so a choice really was made while the
    // shared source stayed untouched.
    for (int x = 0; x < 7; ++x) woken += dynamic_cast<ChocolateJail*>(S(x, 0)->GetBlock())->idlePlays;
    EXPECT_EQ(woken, 5);
}
