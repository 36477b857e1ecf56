// The size that covers a rectangle at a picture's aspect.
#include <gtest/gtest.h>

#include <vector>

#include "ui/components/AspectCover.h"

namespace {

TEST(AspectCover, CoversTheParentAtThePicturesAspect) {
    struct Case {
        engine::Vector2 parent, picture, expected;
    };
    const std::vector<Case> cases = {
        {{640, 1422}, {720, 1280}, {799.875f, 1422}},  // a taller screen: as high, wider than it
        {{852, 1136}, {720, 1280}, {852, 1514.67f}},  // a wider screen: as wide, higher than it
        {{640, 1137.78f}, {720, 1280}, {640, 1137.78f}},  // the picture's own shape
        {{640, 1136}, {0, 0}, {640, 1136}},         // no picture size: the parent's
        {{0, 0}, {720, 1280}, {0, 0}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 got = AspectCover::CoverSize(c.parent, c.picture);
        EXPECT_NEAR(got.x, c.expected.x, 0.05f) << c.parent.x << "x" << c.parent.y;
        EXPECT_NEAR(got.y, c.expected.y, 0.05f) << c.parent.x << "x" << c.parent.y;
    }
}

}  // namespace
