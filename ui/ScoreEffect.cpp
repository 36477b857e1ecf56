#include "ui/ScoreEffect.h"

#include "board/GameMain.h"
#include "board/spawn/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/PoolManager.h"
#include "engine/Tween.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Texture.h"

VEX_REGISTER_COMPONENT(ScoreEffect);

void ScoreEffect::SetScoreEffect(int score, const engine::Vector3& position, int colorId) {
    engine::GameObject* go = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ScoreEffect);
    if (!go) return;
    engine::Camera* effect = nullptr;
    if (GameMain* game = GameMain::main.Get()) effect = game->GameEffectCamera.Get();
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

namespace {
// Pixel sizes of the digit sprites met so far, shared by all pop-ups. A sprite's size never
// changes; an entry counts only while its sprite lives, as a new sprite may take the address.
struct KnownDigitSize {
    const engine::Sprite* sprite;
    std::weak_ptr<const engine::Sprite> alive;
    engine::Vector2 size;
};
std::vector<KnownDigitSize>& KnownDigitSizes() {
    static std::vector<KnownDigitSize> known;
    return known;
}
engine::Vector2 ScoreDigitSize(const std::shared_ptr<const engine::Sprite>& sprite) {
    auto& known = KnownDigitSizes();
    for (const KnownDigitSize& k : known)
        if (k.sprite == sprite.get() && !k.alive.expired()) return k.size;
    std::erase_if(known, [](const KnownDigitSize& k) { return k.alive.expired(); });
    const engine::Vector2 size = engine::Sprites::PixelSize(sprite.get());
    if (sprite) known.push_back({sprite.get(), sprite, size});
    return size;
}
}  // namespace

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
                const engine::Vector2 size = ScoreDigitSize(font[d]);
                le->preferredWidth = size.x;
                le->preferredHeight = size.y;
            }
    }
    // The row is laid out once, here: it does not change while the pop-up rises, and a group
    // left on is laid out again on every frame, for each of the many pop-ups on the board.
    // A pooled pop-up whose next score has the same digit count and widths would get the
    // same layout again, so it is laid out only when one of its inputs differs.
    engine::Image* first = ImageScoresDigit.empty() ? nullptr : ImageScoresDigit.front().Get();
    engine::Transform* rowObject = first ? first->transform()->parent() : nullptr;
    if (engine::LayoutGroup* row = rowObject ? rowObject->gameObject()->GetComponent<engine::LayoutGroup>() : nullptr) {
        engine::RectTransform* rowRect = rowObject->gameObject()->rectTransform();
        LayoutInputs inputs{};
        std::size_t k = 0;
        const engine::Rect r = rowRect ? rowRect->rect() : engine::Rect{};
        inputs[k++] = r.width;
        inputs[k++] = r.height;
        inputs[k++] = static_cast<float>(row->padding.left);
        inputs[k++] = static_cast<float>(row->padding.right);
        inputs[k++] = static_cast<float>(row->padding.top);
        inputs[k++] = static_cast<float>(row->padding.bottom);
        inputs[k++] = static_cast<float>(row->childAlignment);
        if (auto* line = dynamic_cast<engine::HorizontalOrVerticalLayoutGroup*>(row)) {
            inputs[k++] = line->spacing;
            inputs[k++] = line->childForceExpandWidth ? 1.0f : 0.0f;
            inputs[k++] = line->childForceExpandHeight ? 1.0f : 0.0f;
            inputs[k++] = line->childControlWidth ? 1.0f : 0.0f;
            inputs[k++] = line->childControlHeight ? 1.0f : 0.0f;
        } else {
            k += 5;
        }
        for (std::size_t j = 0; j < static_cast<std::size_t>(MaxDigits); ++j) {
            engine::Image* image = j < ImageScoresDigit.size() ? ImageScoresDigit[j].Get() : nullptr;
            engine::LayoutElement* le = j < LayoutElementScoreDigit.size() ? LayoutElementScoreDigit[j].Get() : nullptr;
            inputs[k++] = image && image->gameObject()->activeSelf() ? 1.0f : 0.0f;
            inputs[k++] = le ? le->preferredWidth : -1.0f;
            inputs[k++] = le ? le->preferredHeight : -1.0f;
        }
        // The group must be the one the last layout came from, with only the listed digits
        // under it, or the inputs above do not describe the row.
        const bool same = laidOut_ && inputs == laidOutFrom_ && row == laidOutRow_.Get() &&
                          static_cast<std::size_t>(rowObject->childCount()) == ImageScoresDigit.size();
        if (!same) {
            row->SetEnabled(true);
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rowRect);
            row->SetEnabled(false);
            laidOutFrom_ = inputs;
            laidOutRow_ = row;
            laidOut_ = true;
        }
    }
    engine::Transform* t = transform();
    engine::Tweens::Kill(t);
    engine::Tweens::LocalMoveY(t, t->localPosition().y + TweenPosYValue, TweenTimeValue).SetEase(engine::Ease::OutBack);
}
