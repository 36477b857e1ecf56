#pragma once
// The floating score of a scored cell: pooled, drawn with sprite digits in the chip's colour,
// rising for TweenTimeValue seconds before it goes back to its pool.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"

class ScoreEffect : public engine::Behaviour {
public:
    static constexpr float TweenTimeValue = 1.2f;
    static constexpr int MaxDigits = 6;
    float TweenPosYValue = 60.0f;
    std::vector<engine::Ref<engine::Image>> ImageScoresDigit;
    std::vector<engine::Ref<engine::LayoutElement>> LayoutElementScoreDigit;
    std::string m_strBuilder;
    using Font = std::vector<std::shared_ptr<const engine::Sprite>>;
    Font SpriteImageFontBlue, SpriteImageFontGreen, SpriteImageFontOrange, SpriteImageFontPurple, SpriteImageFontRed,
        SpriteImageFontYellow;

    // Shows `score` at a world position in the colour of `colorId`; nothing without a pooled
    // pop-up.
    static void SetScoreEffect(int score, const engine::Vector3& position, int colorId);
    void StartScoreEffect(int score, int colorId);

    // The font of a chip colour id (the board's colour order); red for any other id.
    const Font& FontFor(int colorId) const;
    static float ScaleFor(int score) { return score >= 2000 ? 1.4f : 1.0f; }

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("TweenPosYValue", &ScoreEffect::TweenPosYValue);
        f.Field("ImageScoresDigit", &ScoreEffect::ImageScoresDigit);
        f.Field("LayoutElementScoreDigit", &ScoreEffect::LayoutElementScoreDigit);
        f.Field("SpriteImageFontBlue", &ScoreEffect::SpriteImageFontBlue);
        f.Field("SpriteImageFontGreen", &ScoreEffect::SpriteImageFontGreen);
        f.Field("SpriteImageFontOrange", &ScoreEffect::SpriteImageFontOrange);
        f.Field("SpriteImageFontPurple", &ScoreEffect::SpriteImageFontPurple);
        f.Field("SpriteImageFontRed", &ScoreEffect::SpriteImageFontRed);
        f.Field("SpriteImageFontYellow", &ScoreEffect::SpriteImageFontYellow);
    }

private:
    // What the digit row was last laid out from: the row's size, the group's settings, then
    // per slot whether it is shown and its preferred size. Only this pop-up lays the row out.
    using LayoutInputs = std::array<float, 12 + 3 * MaxDigits>;
    LayoutInputs laidOutFrom_{};
    engine::Ref<engine::LayoutGroup> laidOutRow_;
    bool laidOut_ = false;
};
