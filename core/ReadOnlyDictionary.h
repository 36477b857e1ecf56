#pragma once
// A read-only view of a map: reads pass straight to the held map, every change fails with
// the error "This dictionary is read-only" and leaves the map as it was.
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

template <class TKey, class TValue, class Map = std::map<TKey, TValue>>
class ReadOnlyDictionary {
public:
    using value_type = std::pair<const TKey, TValue>;
    using const_iterator = typename Map::const_iterator;

    explicit ReadOnlyDictionary(std::shared_ptr<const Map> dictionary)
        : _dictionary(dictionary ? std::move(dictionary) : std::make_shared<const Map>()) {}
    explicit ReadOnlyDictionary(Map dictionary) : _dictionary(std::make_shared<const Map>(std::move(dictionary))) {}

    // The not-supported error of every change.
    static std::logic_error ReadOnlyException() { return std::logic_error("This dictionary is read-only"); }

    // Throws std::out_of_range for a missing key, as a map's checked read does.
    const TValue& operator[](const TKey& key) const { return _dictionary->at(key); }
    void Set(const TKey&, const TValue&) { throw ReadOnlyException(); }

    std::vector<TKey> Keys() const {
        std::vector<TKey> out;
        for (const auto& kv : *_dictionary) out.push_back(kv.first);
        return out;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> out;
        for (const auto& kv : *_dictionary) out.push_back(kv.second);
        return out;
    }
    int Count() const { return static_cast<int>(_dictionary->size()); }
    bool ContainsKey(const TKey& key) const { return _dictionary->find(key) != _dictionary->end(); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = _dictionary->find(key);
        if (it == _dictionary->end()) return false;
        value = it->second;
        return true;
    }
    bool Contains(const std::pair<TKey, TValue>& item) const {
        auto it = _dictionary->find(item.first);
        return it != _dictionary->end() && it->second == item.second;
    }
    // Copies the pairs into `array` from `arrayIndex` on, growing it when needed.
    void CopyTo(std::vector<std::pair<TKey, TValue>>& array, size_t arrayIndex) const {
        if (array.size() < arrayIndex + _dictionary->size()) array.resize(arrayIndex + _dictionary->size());
        for (const auto& kv : *_dictionary) array[arrayIndex++] = {kv.first, kv.second};
    }
    bool IsReadOnly() const { return true; }

    const_iterator begin() const { return _dictionary->begin(); }
    const_iterator end() const { return _dictionary->end(); }

    void Add(const TKey&, const TValue&) { throw ReadOnlyException(); }
    void Add(const std::pair<TKey, TValue>&) { throw ReadOnlyException(); }
    bool Remove(const TKey&) { throw ReadOnlyException(); }
    bool Remove(const std::pair<TKey, TValue>&) { throw ReadOnlyException(); }
    void Clear() { throw ReadOnlyException(); }

private:
    std::shared_ptr<const Map> _dictionary;
};
