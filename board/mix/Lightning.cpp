/*
 * Draws a jagged line between two transforms and keeps it joined to them as they move.
 * CreateLightning stores the ends, the colour and the bend count on the item; Start then sizes the
 * bend list and the renderer from them, so a bend count changed later has no effect. Update reads
 * the ends, rolls new offsets at a limited rate and lets Refresh write the points. A missing or
 * inactive end leads to Remove, which destroys the object.
 */
#include "board/mix/Lightning.h"

#include "board/ContentAssistant.h"
#include "board/PieceBoard.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(Lightning);

Lightning* Lightning::CreateLightning(int bend, engine::Transform* start, engine::Transform* end,
                                      const engine::Color& color) {
    ContentAssistant* items = ContentAssistant::main.Get();
    engine::GameObject* obj = items ? items->GetItem("Lightning") : nullptr;
    Lightning* l = obj ? obj->GetComponent<Lightning>() : nullptr;
    if (!l) return nullptr;
    if (PieceBoard* board = PieceBoard::Main(); board && board->slotGroup)
        obj->transform()->SetParent(board->slotGroup->transform(), false);
    engine::Vector3 p = obj->transform()->localPosition();
    obj->transform()->SetLocalPosition({p.x, p.y, p.z - 1});
    l->bend = bend;
    l->start = start;
    l->end = end;
    l->color = color;
    return l;
}

void Lightning::Start() {
    line = GetComponent<engine::LineRenderer>();
    // A negative count is taken as 0, which gives a straight line of two points; a bend of 2 gives
    // four.
    bendPoint.assign(static_cast<size_t>(std::max(0, bend)), engine::Vector3{});
    if (engine::LineRenderer* r = line.Get()) {
        r->startColor = r->endColor = color;
        r->SetPositionCount(static_cast<int>(bendPoint.size()) + 2);
        r->sortingOrder = sortingOrder;
    }
}

void Lightning::Update() {
    engine::Transform* s = start.Get();
    engine::Transform* e = end.Get();
    if (!s || !e || !s->gameObject()->activeInHierarchy() || !e->gameObject()->activeInHierarchy()) {
        Remove();
        return;
    }
    if (destroing) return;
    a = s->position();
    b = e->position();
    distance = (a - b).magnitude();
    const float now = engine::Time::time();
    // lastTime starts at -100, so the first pass rolls at once; at a frequency of 20 the next roll
    // waits for more than 0.05 s. Ends 50 apart bend by at most 5 either way in x and in y.
    if (now - lastTime > 1.0f / frequency) {
        for (auto& p : bendPoint)
            p = {distance * (2 * engine::Random::value() - 1) * 0.1f, distance * (2 * engine::Random::value() - 1) * 0.1f, 0};
        lastTime = now;
    }
    Refresh();
}

void Lightning::Refresh() {
    engine::LineRenderer* r = line.Get();
    if (!r) return;
    const int n = static_cast<int>(bendPoint.size());
    r->SetPositionCount(n + 2);
    r->SetPosition(0, a);
    // Two bends sit around 1/3 and 2/3 of the way. Point 0 is the end a, hence k - 1 for the
    // offset.
    for (int k = 1; k <= n; ++k)
        r->SetPosition(k, engine::Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(n + 1)) +
                              bendPoint[static_cast<size_t>(k - 1)]);
    r->SetPosition(n + 1, b);
    // Sparks sit where the bolt touches its two ends.
    if (engine::Transform* spark = transform()->Find("SparkA")) spark->SetPosition({a.x, a.y, a.z - 1});
    if (engine::Transform* spark = transform()->Find("SparkB")) spark->SetPosition({b.x, b.y, b.z - 1});
}

void Lightning::Remove() {
    if (destroing) return;
    destroing = true;
    // No fade animation is drawn for it yet: the line goes at once.
    Destroy(gameObject());
}
