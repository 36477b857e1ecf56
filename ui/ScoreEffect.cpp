#include "ui/ScoreEffect.h"

#include "board/GameMain.h"
#include "board/spawn/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Texture.h"
#include "ui/hud/HudAccess.h"

VEX_REGISTER_COMPONENT(ScoreEffect);

void ScoreEffect::SetScoreEffect(int score, const engine::Vector3& position, int colorId) {
    engine::GameObject* go = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ScoreEffect);
    if (!go) return;
    engine::Camera* effect = nullptr;
    if (GameMain* game = GameMain::main.Get()) effect = hud_access::GameEffectCamera(*game);
    if (effect) go->transform()->SetParent(effect->transform(), false);
    go->transform()->SetPosition(position);
    const float s = ScaleFor(score);
    go->transform()->SetLocalScale({s, s, 1});
    engine::PoolManager::Despawn(go, TweenTimeValue);
    if (ScoreEffect* e = go->GetComponent<ScoreEffect>()) e->StartScoreEffect(score, colorId);
}

const ScoreEffect::Font& ScoreEffect::FontFor(int colorId) const {
    switch (colorId) {
        case 1: return SpriteImageFontOrange;
        case 2: return SpriteImageFontYellow;
        case 3: return SpriteImageFontGreen;
        case 4: return SpriteImageFontBlue;
        case 5: return SpriteImageFontPurple;
        default: return SpriteImageFontRed;
    }
}

void ScoreEffect::StartScoreEffect(int score, int colorId) {
    for (auto& slot : ImageScoresDigit)
        if (engine::Image* image = slot.Get()) image->gameObject()->SetActive(false);
    m_strBuilder.clear();
    m_strBuilder += std::to_string(score);
    const Font& font = FontFor(colorId);
    const int len = static_cast<int>(m_strBuilder.size());
    for (int j = 0; j < len && j < MaxDigits && j < static_cast<int>(ImageScoresDigit.size()); ++j) {
        const char c = m_strBuilder[static_cast<std::size_t>(len - 1 - j)];
        if (c < '0' || c > '9') continue;
        const std::size_t d = static_cast<std::size_t>(c - '0');
        engine::Image* image = ImageScoresDigit[static_cast<std::size_t>(j)].Get();
        if (!image || d >= font.size()) continue;
        image->gameObject()->SetActive(true);
        image->sprite = font[d];
        if (static_cast<std::size_t>(j) < LayoutElementScoreDigit.size())
            if (engine::LayoutElement* le = LayoutElementScoreDigit[static_cast<std::size_t>(j)].Get()) {
                const engine::Vector2 size = engine::Sprites::PixelSize(font[d].get());
                le->preferredWidth = size.x;
                le->preferredHeight = size.y;
            }
    }
    // The row is laid out once, here: it does not change while the pop-up rises, and a group
    // left on is laid out again on every frame, for each of the many pop-ups on the board.
    engine::Image* first = ImageScoresDigit.empty() ? nullptr : ImageScoresDigit.front().Get();
    engine::Transform* rowObject = first ? first->transform()->parent() : nullptr;
    if (engine::LayoutGroup* row = rowObject ? rowObject->gameObject()->GetComponent<engine::LayoutGroup>() : nullptr) {
        row->SetEnabled(true);
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rowObject->gameObject()->rectTransform());
        row->SetEnabled(false);
    }
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    engine::Tweens::LocalMoveY(t, t->localPosition().y + TweenPosYValue, TweenTimeValue).SetEase(engine::Ease::OutBack);
}
