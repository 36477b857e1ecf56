/*
 * Checks point and ray queries against 2D colliders, the motion of 2D bodies, and camera rays
 * against 3D boxes. Static helpers put each 2D collider on a game object of its own. Queries are
 * made straight after a collider is created, moved or switched off, with no frame between, while
 * body tests run frames and then read the transform and velocity. Gravity is static state shared
 * by all tests, so the fixture restores it after each one.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/Time.h"
#include "engine/ui/Physics.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/SpriteRenderer.h"

using namespace engine;

namespace {

class Physics2DTest : public UiTest {
protected:
    void TearDown() override {
        // One test sets gravity to zero. Without this reset, bodies in later tests would not fall.
        Physics2D::gravity = {0, -9.81f};
        UiTest::TearDown();
    }

    static BoxCollider2D* Box(const char* name, Vector3 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size = size;
        return c;
    }
    static CircleCollider2D* Circle(const char* name, Vector3 pos, float radius) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = radius;
        return c;
    }
};

TEST_F(Physics2DTest, PointCastFindsTheFrontmostCollider) {
    // A board cell with its chip in front of it (smaller z), both 68 units wide.
    Box("Slot_3x4", {204, 272, 0}, {68, 68});
    Circle("Chip", {204, 272, -1}, 30);
    // A zero direction turns the ray into a test of the point itself. This point is 10 units from
    // the centre, inside both the circle and the cell.
    RaycastHit2D hit = Physics2D::Raycast({210, 280}, Vector2());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.transform()->gameObject()->name(), "Chip");
    // Outside the chip's circle but inside the cell.
    hit = Physics2D::Raycast({236, 304}, Vector2());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Slot_3x4");
    EXPECT_FALSE(Physics2D::Raycast({300, 272}, Vector2()));
    EXPECT_EQ(Physics2D::OverlapPointAll({210, 280}).size(), 2u);
}

TEST_F(Physics2DTest, SameDepthIsOrderedBySpriteSortingThenCreation) {
    BoxCollider2D* a = Box("A", {0, 0, 0}, {10, 10});
    BoxCollider2D* b = Box("B", {0, 0, 0}, {10, 10});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), b) << "the later one is in front";
    // Neither object had a sprite before, so creation order decided. Sorting order 5 now puts A in
    // front although it was made first.
    auto* ra = a->gameObject()->AddComponent<SpriteRenderer>();
    ra->sortingOrder = 5;
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
}

TEST_F(Physics2DTest, CollidersFollowTheirTransform) {
    BoxCollider2D* box = Box("Box", {100, 100, 0}, {20, 10});
    box->offset = {5, 0};
    // The offset moves the centre to x = 105, so the box spans 95 to 115 and x = 94 is just
    // outside.
    EXPECT_TRUE(box->OverlapPoint({114, 104}));
    EXPECT_FALSE(box->OverlapPoint({94, 100}));
    // The offset turns with the box: the centre becomes (100, 105), with x from 95 to 105 and y
    // from 95 to 115.
    box->transform()->SetEulerAngles({0, 0, 90});  // now 10 wide, 20 high, offset upwards
    EXPECT_TRUE(box->OverlapPoint({100, 114}));
    EXPECT_FALSE(box->OverlapPoint({114, 100}));
    // Scale applies to the offset as well as the size, so the centre is at y = 110 and the top at
    // 130.
    box->transform()->SetLocalScale({2, 2, 1});
    EXPECT_TRUE(box->OverlapPoint({100, 128}));
    CircleCollider2D* c = Circle("C", {0, 0, 0}, 1);
    c->transform()->SetLocalScale({3, 1, 1});
    // A circle stays a circle under uneven scale and takes the larger factor: the radius is 3 in y
    // too, although y is scaled by 1.
    EXPECT_TRUE(c->OverlapPoint({0, 2.9f}));
}

TEST_F(Physics2DTest, RayCastsAlongADirectionAndRespectsMasksAndEnabledState) {
    BoxCollider2D* near = Box("Near", {10, 0, 0}, {2, 2});
    BoxCollider2D* far = Box("Far", {20, 0, 0}, {2, 2});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    // The distance runs to the face of the box and not to its centre: 10 - 1 = 9. That is also why
    // a ray of length 5 finds nothing.
    EXPECT_NEAR(hit.distance, 9, 1e-4f);
    EXPECT_NEAR(hit.point.x, 9, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 5));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    near->gameObject()->SetLayer(8);
    // The mask has every bit except 8, so the ray passes through the nearer box and goes on to the
    // next.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, ~(1 << 8)).collider, far);
    near->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, far);
    far->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
}

TEST_F(Physics2DTest, BodyFallsOntoAFloorAndRests) {
    Box("Floor", {0, -5, 0}, {100, 2});  // top at y = -4
    CircleCollider2D* ball = Circle("Ball", {0, 10, 0}, 0.5f);
    auto* body = ball->gameObject()->AddComponent<Rigidbody2D>();
    Frame(20);
    EXPECT_LT(ball->transform()->position().y, 10) << "gravity pulls it down";
    // The ball has 13.5 units to fall, which takes about 1.7 seconds or 83 frames at 50 fps. The
    // rest of the frames let it settle with its centre one radius above the floor, at -4 + 0.5.
    Frame(200);
    EXPECT_NEAR(ball->transform()->position().y, -3.5f, 0.05f);
    EXPECT_NEAR(body->velocity.y, 0, 0.3f);
}

TEST_F(Physics2DTest, ABodyFallsThroughCollidersOutsideItsLayerMask) {
    Box("OtherScreen", {0, 0, 0}, {100, 2});  // layer 0, in the way
    BoxCollider2D* floor = Box("Floor", {0, -5, 0}, {100, 2});
    floor->gameObject()->SetLayer(8);
    CircleCollider2D* ball = Circle("Ball", {0, 10, 0}, 0.5f);
    ball->gameObject()->SetLayer(8);
    auto* body = ball->gameObject()->AddComponent<Rigidbody2D>();
    // The mask belongs to the body and names the layers it collides with. Without it the ball
    // would stop on the first box, at y = 1.5.
    body->collisionLayerMask = 1 << 8;
    Frame(300);
    EXPECT_NEAR(ball->transform()->position().y, -3.5f, 0.05f) << "passed the layer-0 box, rests on its own floor";
}

TEST_F(Physics2DTest, ImpulseAndBounceOfAWall) {
    Physics2D::gravity = {0, 0};
    Box("Wall", {5, 0, 0}, {1, 100});  // its left face at x = 4.5
    CircleCollider2D* ball = Circle("Ball", {0, 0, 0}, 0.5f);
    ball->bounciness = 1;
    ball->friction = 0;
    auto* body = ball->gameObject()->AddComponent<Rigidbody2D>();
    body->mass = 2;
    body->AddForce({20, 0}, ForceMode2D::Impulse);
    // An impulse changes the velocity at once, before any frame runs: 20 / 2 = 10.
    EXPECT_NEAR(body->velocity.x, 10, 1e-4f);
    // The ball touches the wall when its centre is at x = 4, after about 20 frames, so 25 leave
    // time for the way back. Full bounciness without friction keeps its speed.
    Frame(25);
    EXPECT_LT(body->velocity.x, 0) << "it came back off the wall";
    EXPECT_NEAR(std::fabs(body->velocity.x), 10, 0.01f);
    EXPECT_LE(ball->transform()->position().x, 4.0f + 1e-3f);
}

TEST_F(Physics2DTest, KinematicBodiesAndTimeScaleZeroStandStill) {
    CircleCollider2D* ball = Circle("Ball", {0, 10, 0}, 0.5f);
    auto* body = ball->gameObject()->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    Frame(10);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 10);
    body->bodyType = RigidbodyType2D::Dynamic;
    // The body is dynamic again and would fall, so only the stopped time can hold it in place now.
    Time::SetTimeScale(0);
    Frame(10);
    EXPECT_FLOAT_EQ(ball->transform()->position().y, 10);
}

TEST_F(Physics2DTest, CameraRayHitsTheNearest3DBox) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->transform()->SetPosition({0, 0, -100});
    auto* cam = camObj->AddComponent<Camera>();
    // Half the view's height is 568, so one pixel is one unit and screen point (320, 568) looks at
    // the world's origin.
    cam->orthographicSize = 568;
    GameObject* ad = GameObject::Create("nativeAds");
    ad->transform()->SetPosition({0, 100, 0});
    auto* box = ad->AddComponent<BoxCollider>();
    box->size = {647.5f, 360, 1};
    GameObject* front = GameObject::Create("front");
    front->transform()->SetPosition({300, 100, -5});
    front->AddComponent<BoxCollider>()->size = {100, 100, 1};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({320, 568 + 100, 0}), hit));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "nativeAds");
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    // At x = 300 the ray crosses both boxes, as the wide one reaches to 323.75. The small one's
    // face at z = -5.5 comes before the other's at -0.5.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({320 + 300, 568 + 100, 0}), hit));
    EXPECT_EQ(hit.transform()->gameObject()->name(), "front") << "the nearer box along the ray";
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({320, 568 + 300, 0}), hit));
    // The earlier hit is still in this variable, so a miss has to clear it.
    EXPECT_FALSE(hit);
    box->size = {10, 10, 1};
    EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({320 + 100, 568 + 100, 0}), hit));
}

}  // namespace
