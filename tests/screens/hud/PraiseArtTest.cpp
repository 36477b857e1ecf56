// The praise words pop in by widening from nothing: each picture, drawn squeezed to a fraction
// of its width, still shows its whole word in the middle of its box.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/Bitmap.h"
#include "engine/ui/SpriteArt.h"
#include "tests/screens/hud/HudFixture.h"

namespace {

struct Ink {
    int left = -1, right = -1;
};

Ink InkColumns(const engine::Bitmap& b) {
    Ink ink;
    for (int x = 0; x < b.width(); ++x)
        for (int y = 0; y < b.height(); ++y)
            if (b.At(x, y).a > 8) {
                if (ink.left < 0) ink.left = x;
                ink.right = x;
                break;
            }
    return ink;
}

TEST_F(HudTest, PraiseWordsStayWholeAndCentredWhileTheyWiden) {
    ASSERT_EQ(hud->amazeingSprs.size(), 4u);
    for (const auto& sprite : hud->amazeingSprs) {
        ASSERT_NE(sprite, nullptr);
        auto native = engine::SpriteArt::NativeSize(sprite->file);
        ASSERT_TRUE(native.has_value()) << sprite->file;
        const int h = static_cast<int>(native->y);
        for (float widthShare : {1.0f, 0.5f, 0.25f}) {
            const int w = static_cast<int>(native->x * widthShare);
            engine::Bitmap shot;
            ASSERT_TRUE(engine::SpriteArt::Render(sprite->file, w, h, shot)) << sprite->file;
            const Ink ink = InkColumns(shot);
            ASSERT_GE(ink.left, 0) << sprite->file << " draws nothing at " << w << " wide";
            const int leftMargin = ink.left, rightMargin = w - 1 - ink.right;
            // A word cut at an edge touches it; a word pushed aside leaves one margin far wider.
            EXPECT_GT(leftMargin, 0) << sprite->file << " at " << w << " wide";
            EXPECT_GT(rightMargin, 0) << sprite->file << " at " << w << " wide";
            EXPECT_LE(std::abs(leftMargin - rightMargin), 2 + w / 20) << sprite->file << " at " << w << " wide";
        }
    }
}

}  // namespace
