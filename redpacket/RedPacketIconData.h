#pragma once
// The reward pictures by icon id (data/Table/RedPacketIconData.json): 1001 to 1009 the cycling
// red-packet icon, 100 the default piece; a prize type's own id, type + 1000 and piece type
// + 2000 as the prize screens add their art.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class RedPacketIconData {
public:
    static constexpr const char* kAsset = "Table/RedPacketIconData";
    struct IconProperty {
        int id = 0;
        std::string icon;  // sprite path
    };

    // The shipped table, read once; a missing or broken file is said once and leaves it empty.
    static const RedPacketIconData& Shipped();
    // Reads a table text; false (and an empty table) when it does not parse.
    bool Load(const std::string& text);
    // The sprite of the first entry with that id, or null.
    std::shared_ptr<const engine::Sprite> GetIcon(int id) const;

    std::vector<IconProperty> _IconProperties;
};
