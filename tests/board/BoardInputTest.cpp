// The board input: swipe length and direction, the tap-then-neighbour swap, the gates that
// drop a press, the frozen clock, and a swipe of the mouse through the camera.
#include "board/ControlAssistant.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Input.h"
#include "tests/board/BoardFixture.h"

class InputTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        input = game->gameObject()->AddComponent<ControlAssistant>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        BoardTest::TearDown();
    }
    // Builds a resting board whose swap (0,0) to its right makes a match.
    void Ready(const std::vector<std::string>& rows = {"N1 N2 N1 N1"}) {
        ASSERT_TRUE(Build(rows));
        Frames(3);
        ASSERT_TRUE(Settle());
    }
    ControlAssistant* input = nullptr;
};

TEST_F(InputTest, SwipeLengthAndDirectionPickTheSide) {
    struct Case {
        const char* name;
        engine::Vector2 move;
        bool swaps;
        int toX, toY;
    };
    const Case cases[] = {
        {"29 px", {29, 0}, false, 0, 0},
        {"30 px right", {30, 0}, true, 1, 0},
        {"45 degrees goes up", {30, 30}, true, 0, 1},
        {"steep left", {-40, 10}, false, 0, 0},  // no cell on the left: nothing swaps
    };
    for (const Case& c : cases) {
        Ready({"N3 N4", "N1 N2 N1 N1"});
        Chip* a = C(0, 0);
        const engine::Vector3 cell = S(0, 0)->transform()->position();
        const int events = game->eventCount;
        input->Press(a, {100, 100});
        input->CheckSwap(c.move);
        // A short swipe is a tap: the chip stays selected.
        EXPECT_EQ(input->pressedChip.Get() == nullptr, c.move.x * c.move.x + c.move.y * c.move.y >= 900) << c.name;
        EXPECT_EQ(anim->Swaping(), c.swaps) << c.name;
        EXPECT_EQ(game->eventCount, events + (c.swaps ? 1 : 0)) << c.name;
        if (c.swaps) {
            Frames(5);
            const engine::Vector3 p = a->transform()->position();
            EXPECT_EQ(p.x > cell.x + 1, c.toX == 1) << c.name;
            EXPECT_EQ(p.y > cell.y + 1, c.toY == 1) << c.name;
        }
    }
}

TEST_F(InputTest, ATapThenANeighbourWithinASecondSwaps) {
    Ready();
    const engine::Vector2 p{100, 100}, right{200, 100};
    input->Press(C(0, 0), p);
    input->CheckSwap({0, 0});  // a tap: the chip stays selected
    EXPECT_EQ(input->pressedChip.Get(), C(0, 0));
    RunFor(0.5);
    input->Press(C(1, 0), right);
    EXPECT_TRUE(anim->Swaping());
    RunFor(2.0);
    // After more than a second of play the second tap only selects.
    Ready({"N1 N2 N3 N4"});
    input->Press(C(0, 0), p);
    RunFor(1.1);
    EXPECT_EQ(input->pressedChip.Get(), nullptr);
    input->Press(C(1, 0), right);
    EXPECT_FALSE(anim->Swaping());
    EXPECT_EQ(input->pressedChip.Get(), C(1, 0));
}

TEST_F(InputTest, APressWhileChipsFallIsDropped) {
    Ready();
    game->gravity = 1;
    const int events = game->eventCount;
    input->Press(C(0, 0), {100, 100});
    input->CheckSwap({40, 0});
    EXPECT_EQ(input->pressedChip.Get(), nullptr);
    EXPECT_EQ(game->eventCount, events);
    game->gravity = 0;
}

TEST_F(InputTest, TimeScaleZeroFreezesTheSelection) {
    Ready();
    input->Press(C(0, 0), {100, 100});
    engine::Time::SetTimeScale(0);
    RunFor(2.0);
    EXPECT_EQ(input->pressedChip.Get(), C(0, 0));
    engine::Time::SetTimeScale(1);
    RunFor(1.2);
    EXPECT_EQ(input->pressedChip.Get(), nullptr);
}

TEST_F(InputTest, TheMouseSwipesAChipThroughTheCamera) {
    Ready();
    engine::GameObject* camObj = engine::GameObject::Create("BoardCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 600;
    const engine::Vector3 centre = S(1, 0)->transform()->position();
    camObj->transform()->SetPosition({centre.x, centre.y, -100});
    input->controlCamera = cam;
    const engine::Vector3 s = cam->WorldToScreenPoint(S(0, 0)->transform()->position());
    Chip* hit = nullptr;
    ASSERT_TRUE(input->HitTest({s.x, s.y}, &hit, nullptr));
    EXPECT_EQ(hit, C(0, 0));
    Chip* a = C(0, 0);
    engine::Input::QueueMouseMove({s.x, s.y});
    engine::Input::QueueMouseButton(0, true);
    Frame();
    EXPECT_EQ(input->pressedChip.Get(), a);
    engine::Input::QueueMouseMove({s.x + 40, s.y});
    Frame();
    engine::Input::QueueMouseButton(0, false);
    RunFor(1.0);
    EXPECT_EQ(C(1, 0), a);
    EXPECT_EQ(game->moveCount, 19);
}

// A flick whose release lands in the frame of its last move has no held frame: the release
// point decides between a swipe, a tap and a drop.
TEST_F(InputTest, AFlickReleasedInTheFrameOfItsLastMoveStillSwipes) {
    struct Case {
        const char* name;
        double cells;  // how far right of the pressed cell it lets go, in cells
        bool swaps, staysSelected;
    };
    const Case cases[] = {
        {"one cell right", 1.0, true, false},
        {"a short tap", 0.05, false, true},
        {"off the board", -2.0, false, false},
    };
    for (const Case& c : cases) {
        Ready();
        engine::GameObject* camObj = engine::GameObject::Create("BoardCamera");
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 600;
        const engine::Vector3 a0 = S(0, 0)->transform()->position(), a1 = S(1, 0)->transform()->position();
        camObj->transform()->SetPosition({a1.x, a1.y, -100});
        input->controlCamera = cam;
        const engine::Vector3 from = cam->WorldToScreenPoint(a0);
        const float step = cam->WorldToScreenPoint(a1).x - from.x;
        Chip* a = C(0, 0);
        engine::Input::QueueMouseMove({from.x, from.y});
        engine::Input::QueueMouseButton(0, true);
        Frame();
        ASSERT_EQ(input->pressedChip.Get(), a) << c.name;
        engine::Input::QueueMouseMove({from.x + static_cast<float>(c.cells) * step, from.y});
        engine::Input::QueueMouseButton(0, false);
        Frame();
        EXPECT_FALSE(engine::Input::GetMouseButton(0)) << c.name;
        EXPECT_EQ(anim->Swaping(), c.swaps) << c.name;
        EXPECT_EQ(input->pressedChip.Get() == a, c.staysSelected) << c.name;
        RunFor(1.0);
        EXPECT_EQ(C(1, 0) == a, c.swaps) << c.name;
        EXPECT_EQ(game->moveCount, c.swaps ? 19 : 20) << c.name;
        input->controlCamera = nullptr;
        engine::GameObject::Destroy(camObj);
    }
}
