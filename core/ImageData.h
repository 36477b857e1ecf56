#pragma once
// Currency sprites by currency name (a data asset set up with the app's images).
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"

class ImageData {
public:
    struct Entry {
        std::string currencyName;
        std::shared_ptr<const engine::Sprite> coinImage;
    };
    std::vector<Entry> _ImageData;

    // The sprite of the first entry with that name; null when there is none.
    std::shared_ptr<const engine::Sprite> GetSprite(const std::string& currencyName) const {
        for (const Entry& e : _ImageData)
            if (e.currencyName == currencyName) return e.coinImage;
        return nullptr;
    }
};
