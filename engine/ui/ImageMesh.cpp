#include "engine/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One axis of the 3 x 3 grid: destination and source spans of the low border, the middle
// and the high border (source in sprite pixels).
struct Axis {
    float d[4];  // destination cuts
    float s[4];  // source cuts
};

// `low` is the border at the axis' start in destination order.
Axis MakeAxis(float length, float spriteLen, float low, float high) {
    low = std::clamp(low, 0.0f, spriteLen);
    high = std::clamp(high, 0.0f, spriteLen - low);
    float dl = low, dh = high;
    if (dl + dh > length && dl + dh > 0) {
        float k = length / (dl + dh);
        dl *= k;
        dh *= k;
    }
    return Axis{{0, dl, length - dh, length}, {0, low, spriteLen - high, spriteLen}};
}

void Add(std::vector<ImagePiece>& out, float dx0, float dx1, float dy0, float dy1, float sx0, float sx1, float sy0,
         float sy1, float spriteW, float spriteH) {
    if (dx1 - dx0 <= 1e-4f || dy1 - dy0 <= 1e-4f || sx1 - sx0 <= 1e-6f || sy1 - sy0 <= 1e-6f) return;
    out.push_back(ImagePiece{DrawBox{dx0, dy0, dx1 - dx0, dy1 - dy0},
                             DrawBox{sx0 / spriteW, sy0 / spriteH, (sx1 - sx0) / spriteW, (sy1 - sy0) / spriteH}});
}

}  // namespace

std::vector<ImagePiece> ImageMesh::Sliced(float width, float height, float spriteW, float spriteH,
                                          const SpriteBorder& border, bool fillCenter) {
    std::vector<ImagePiece> out;
    if (width <= 0 || height <= 0 || spriteW <= 0 || spriteH <= 0) return out;
    Axis x = MakeAxis(width, spriteW, border.left, border.right);
    Axis y = MakeAxis(height, spriteH, border.top, border.bottom);  // y down: the top first
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            Add(out, x.d[col], x.d[col + 1], y.d[row], y.d[row + 1], x.s[col], x.s[col + 1], y.s[row], y.s[row + 1],
                spriteW, spriteH);
        }
    return out;
}

std::vector<ImagePiece> ImageMesh::Tiled(float width, float height, float spriteW, float spriteH,
                                         const SpriteBorder& border, bool fillCenter) {
    std::vector<ImagePiece> out;
    if (width <= 0 || height <= 0 || spriteW <= 0 || spriteH <= 0) return out;
    Axis x = MakeAxis(width, spriteW, border.left, border.right);
    Axis y = MakeAxis(height, spriteH, border.top, border.bottom);
    // The repeated part of the sprite, and how far a tile reaches on screen.
    float tileW = x.s[2] - x.s[1], tileH = y.s[2] - y.s[1];
    float spanW = x.d[2] - x.d[1], spanH = y.d[2] - y.d[1];
    if (tileW <= 0 || tileH <= 0) return Sliced(width, height, spriteW, spriteH, border, fillCenter);
    float stepW = tileW, stepH = tileH;
    auto count = [](float span, float step) { return step > 0 ? std::ceil(span / step - 1e-4f) : 0.0f; };
    while (count(spanW, stepW) * count(spanH, stepH) > kMaxTiles) {
        stepW *= 2;
        stepH *= 2;
    }
    // Tiles run from the bottom-left: columns left to right, rows bottom to top, the last
    // ones showing the part of the tile that fits (its left, its bottom).
    auto columns = [&](auto&& emit) {
        for (float c = 0; c < spanW - 1e-4f; c += stepW) {
            float w = std::min(stepW, spanW - c);
            emit(x.d[1] + c, x.d[1] + c + w, x.s[1], x.s[1] + tileW * (w / stepW));
        }
    };
    auto rows = [&](auto&& emit) {
        for (float r = 0; r < spanH - 1e-4f; r += stepH) {
            float h = std::min(stepH, spanH - r);
            float bottom = y.d[2] - r;
            emit(bottom - h, bottom, y.s[2] - tileH * (h / stepH), y.s[2]);
        }
    };
    auto fixedCols = [&](int col, auto&& emit) { emit(x.d[col], x.d[col + 1], x.s[col], x.s[col + 1]); };
    auto fixedRows = [&](int row, auto&& emit) { emit(y.d[row], y.d[row + 1], y.s[row], y.s[row + 1]); };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            auto place = [&](float dx0, float dx1, float sx0, float sx1) {
                auto inRow = [&](float dy0, float dy1, float sy0, float sy1) {
                    Add(out, dx0, dx1, dy0, dy1, sx0, sx1, sy0, sy1, spriteW, spriteH);
                };
                if (row == 1) rows(inRow);
                else fixedRows(row, inRow);
            };
            if (col == 1) columns(place);
            else fixedCols(col, place);
        }
    return out;
}

}  // namespace engine
