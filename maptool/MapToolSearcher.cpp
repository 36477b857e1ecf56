/*
 * Turns a palette item's name into a search address, wraps that in a script call, and passes the
 * call to evaluateInHostPage or, if that is unset, to the log.
 */
#include "maptool/MapToolSearcher.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebRequest.h"

namespace vantrel::qm::maptool {

std::string MapToolSearcher::Address(const std::string& searchType, const std::string& itemName) {
    // Without a "." find returns npos and the whole name is kept: "O8.2" gives "O8", and "O8"
    // stays "O8".
    const std::string blockType = itemName.substr(0, itemName.find('.'));
    return engine::Settings::GetString("maptool.searcherUrl") + "MapToolSearcher/blockTypeSearch.php?searchType=" +
           engine::WebRequest::Escape(searchType) + "&blockType=" + engine::WebRequest::Escape(blockType) +
           "&isMobile=1";
}

std::string MapToolSearcher::OpenScript(const std::string& address) {
    std::string quoted;
    // Unsigned, so the bytes of non-ASCII text count as 128 and up, miss the control-character
    // test below and pass through unchanged.
    for (unsigned char c : address) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\'': quoted += "\\'"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '<': quoted += "\\x3C"; break;  // never closes a script element
            default:
                if (c < 0x20) {
                    char buf[8];
                    // A tab, byte 9, becomes \x09; the fixed two digits keep a character that
                    // follows from being read as part of the code.
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    quoted += buf;
                } else {
                    quoted += static_cast<char>(c);
                }
        }
    }
    return "window.open(\"" + quoted + "\")";
}

void MapToolSearcher::Open(const std::string& searchType, const std::string& itemName) {
    const std::string script = OpenScript(Address(searchType, itemName));
    if (evaluateInHostPage) {
        evaluateInHostPage(script);
        return;
    }
    engine::Log::Info("MapTool: no hosting page to open the block-type searcher: " + script);
}

}  // namespace vantrel::qm::maptool
