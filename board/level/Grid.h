#pragma once
// A per-cell grid of a level, indexed (x, y) with x the first dimension. Cells outside the
// grid are a programming error and throw std::out_of_range rather than touch other memory.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

template <class T>
class Grid {
public:
    Grid() = default;
    Grid(int width, int height, const T& fill = T()) { Resize(width, height, fill); }

    Grid(const Grid& other) { *this = other; }
    Grid& operator=(const Grid& other) {
        if (this == &other) return *this;
        width_ = other.width_;
        height_ = other.height_;
        cells_.reset(Count() > 0 ? new T[Count()] : nullptr);
        std::copy(other.cells_.get(), other.cells_.get() + Count(), cells_.get());
        return *this;
    }
    Grid(Grid&&) noexcept = default;
    Grid& operator=(Grid&&) noexcept = default;

    // Replaces the grid by one of the given size, every cell set to fill.
    void Resize(int width, int height, const T& fill = T()) {
        width_ = std::max(0, width);
        height_ = std::max(0, height);
        cells_.reset(Count() > 0 ? new T[Count()] : nullptr);
        Fill(fill);
    }
    void Fill(const T& value) { std::fill(cells_.get(), cells_.get() + Count(), value); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return Count() == 0; }
    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    T& operator()(int x, int y) { return cells_[Index(x, y)]; }
    const T& operator()(int x, int y) const { return cells_[Index(x, y)]; }

    bool operator==(const Grid& other) const {
        return width_ == other.width_ && height_ == other.height_ &&
               std::equal(cells_.get(), cells_.get() + Count(), other.cells_.get());
    }
    bool operator!=(const Grid& other) const { return !(*this == other); }

private:
    std::size_t Count() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
    std::size_t Index(int x, int y) const {
        if (!InRange(x, y)) [[unlikely]]
            OutOfRange(x, y, width_, height_);
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
    }
    // Out of line, so that the look-up itself inlines.
    [[noreturn, gnu::cold, gnu::noinline]] static void OutOfRange(int x, int y, int width, int height) {
        throw std::out_of_range("grid cell (" + std::to_string(x) + ", " + std::to_string(y) + ") outside " +
                                std::to_string(width) + " x " + std::to_string(height));
    }

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<T[]> cells_;
};
