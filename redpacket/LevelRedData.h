#pragma once
// The level-prize table. Until the level-prize replies are read it holds nothing, so the
// view layer's poll keeps asking for it.
class LevelRedData {
public:
    // Any level-prize type stored or a prize list received.
    static bool IsHaveLevelRedData() { return hasData_; }

private:
    static inline bool hasData_ = false;
};
