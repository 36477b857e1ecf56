/*
 * Builds a text bar from a template, fits it to its text and slides it across its parent at
 * constant speed until it destroys itself. CreateHorseRace puts the bar under the container before
 * InitView runs, because the path is computed from the parent's size.
 */
#include "activities/UIHorseRace.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(UIHorseRace);

// The 200 is the 100 units of margin on each side. A bar 160 wide in a parent 720 wide at speed
// 180 takes 1080 / 180 = 6 seconds.
float UIHorseRace::RunSeconds(float width, float parentWidth, float speedPerSecond) {
    return speedPerSecond > 0 ? (width + parentWidth + 200.0f) / speedPerSecond : 0.0f;
}

UIHorseRace* UIHorseRace::CreateHorseRace(const std::string& text, engine::Transform* container) {
    auto prefab = engine::Resources::LoadTemplate("Prefabs/UIHorseRace");
    if (!prefab) {
        engine::Log::Error("UIHorseRace: the template Prefabs/UIHorseRace does not load");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(prefab, container, false);
    UIHorseRace* bar = go ? go->GetComponent<UIHorseRace>() : nullptr;
    if (bar) bar->InitView(text);
    return bar;
}

void UIHorseRace::InitView(const std::string& text) {
    engine::RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    float p = 0;
    if (engine::Text* label = labContent.Get()) {
        label->SetText(text);
        // Measured after SetText, so the width belongs to the new text.
        p = label->preferredWidth();
    }
    rt->SetSizeDelta({p, 50});
    if (engine::RectTransform* back = imgBg.Get()) back->SetSizeDelta({p + 60, 50});
    const float w = rt->rect().width;
    float W = 0, H = 0;
    if (engine::Transform* parent = transform()->parent())
        if (engine::RectTransform* prt = parent->gameObject()->rectTransform()) {
            W = prt->rect().width;
            H = prt->rect().height;
        }
    const float y = H / 2 - afterHeight;
    // With widths 160 and 720 the bar goes from x = 540 to -540, the 1080 units RunSeconds counts.
    rt->SetAnchoredPosition({w / 2 + W / 2 + 100, y});
    engine::GameObject* self = gameObject();
    engine::Tweens::AnchorPos(rt, {-W / 2 - w / 2 - 100, y}, RunSeconds(w, W, speed))
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] { engine::Object::Destroy(self); });
}
