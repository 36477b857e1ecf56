#pragma once
// A scratch list for work done many times a frame: lent from a spare that keeps its room
// between uses, so a warm use allocates nothing. A use nested in another of the same site (a
// call back into the same code) gets an empty list of its own; the roomier one is kept.
#include <vector>

namespace engine::detail {

// `Site` tells the uses apart: each site has a spare of its own.
template <class T, class Site>
class LentList {
public:
    LentList() { list_.swap(Spare()); }
    ~LentList() {
        list_.clear();
        if (Spare().capacity() < list_.capacity()) list_.swap(Spare());
    }
    LentList(const LentList&) = delete;
    LentList& operator=(const LentList&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    static std::vector<T>& Spare() {
        static std::vector<T> spare;
        return spare;
    }
    std::vector<T> list_;
};

}  // namespace engine::detail
