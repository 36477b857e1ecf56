#pragma once
// The link from a palette item to the block-type searcher page of the level-design site. The
// page opens through the page that hosts the editor, as a script call of its window.open
// with the address as one quoted string; a build that runs in no web page logs the call.
#include <functional>
#include <string>

namespace vantrel::qm::maptool {

class MapToolSearcher {
public:
    // The address for an item: the setting "maptool.searcherUrl", then the search page with
    // the search type ("obs", "drop", "collect") and the block type, the item name up to its
    // first "." (URL-escaped).
    static std::string Address(const std::string& searchType, const std::string& itemName);
    // The script that opens an address: window.open("...") with the address escaped for a
    // quoted script string.
    static std::string OpenScript(const std::string& address);
    // Asks the hosting page to open the item's searcher page.
    static void Open(const std::string& searchType, const std::string& itemName);

    // Evaluates script text in the hosting web page; unset where there is none.
    static inline std::function<void(const std::string& script)> evaluateInHostPage;
};

}  // namespace vantrel::qm::maptool
