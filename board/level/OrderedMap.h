#pragma once
// A small map that keeps its entries in the order they were added. The level writer walks the
// generator maps in that order, so it is part of what a saved level looks like.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }

    V* Find(const K& key) {
        auto it = Position(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }

    // Adds the entry unless the key is present; returns false when it was present.
    bool Add(const K& key, V value) {
        if (ContainsKey(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // Adds the entry, or replaces the value of a present key in its place.
    void Set(const K& key, V value) {
        if (V* v = Find(key)) *v = std::move(value);
        else entries_.emplace_back(key, std::move(value));
    }
    bool Remove(const K& key) {
        auto it = Position(key);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void Clear() { entries_.clear(); }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }
    bool operator!=(const OrderedMap& other) const { return !(*this == other); }

private:
    typename std::vector<Entry>::iterator Position(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }

    std::vector<Entry> entries_;
};
