// The teleport lightning: its points follow both ends with bends between them, and it goes
// by itself once an end object does.
#include "board/mix/Lightning.h"
#include "engine/GameObject.h"
#include "engine/ui/LineRenderer.h"
#include "tests/board/BoardFixture.h"

TEST_F(BoardTest, ALightningFollowsItsEndsAndGoesWithThem) {
    engine::GameObject* from = engine::GameObject::Create("From");
    engine::GameObject* to = engine::GameObject::Create("To");
    from->transform()->SetPosition({0, 0, 0});
    to->transform()->SetPosition({300, 0, 0});
    engine::GameObject* obj = engine::GameObject::Create("Lightning");
    auto* line = obj->AddComponent<engine::LineRenderer>();
    auto* l = obj->AddComponent<Lightning>();
    l->bend = 3;
    l->start = from->transform();
    l->end = to->transform();
    engine::Ref<engine::GameObject> ref = obj;
    Frames(2);
    ASSERT_EQ(line->positionCount(), 5);
    EXPECT_EQ(line->GetPosition(0), engine::Vector3(0, 0, 0));
    EXPECT_EQ(line->GetPosition(4), engine::Vector3(300, 0, 0));
    for (int k = 1; k <= 3; ++k) {
        const engine::Vector3 p = line->GetPosition(k);
        EXPECT_NEAR(p.x, 75.0f * k, 30.0f + 1e-3f);  // a bend strays at most a tenth of the length
        EXPECT_LE(std::abs(p.y), 30.0f + 1e-3f);
    }
    to->transform()->SetPosition({0, 200, 0});
    Frame();
    EXPECT_EQ(line->GetPosition(4), engine::Vector3(0, 200, 0));
    to->SetActive(false);
    Frames(2);
    EXPECT_EQ(ref.Get(), nullptr);
}
