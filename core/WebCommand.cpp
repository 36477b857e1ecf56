/*
 * The untyped half of a server command: it stores replies, fills in the address, time limit and
 * serial number, and turns a request record into JSON text. Setting a reply runs the virtual
 * UnPack at once, so a typed command can decode it there. PackRecord reports failure by its return
 * value and does not let standard exceptions from the JSON step escape.
 */
#include "core/WebCommand.h"

#include <exception>

void WebCommandBase::SetResponseStringData(std::string data) {
    ResponseStringData = std::move(data);
    // Runs after the store, so an override of UnPack finds the new data in place.
    UnPack(IsRetComressed);
}

void WebCommandBase::SetResponseByteData(std::vector<uint8_t> bytes) {
    ResponseByteData = std::move(bytes);
    UnPack(IsRetComressed);
}

void WebCommandBase::MakeKey() {
    std::lock_guard lock(GenKeyLock);
    ++GenKey;
    // Copied while the lock is still held; otherwise another thread could raise GenKey first and
    // two commands would share a number.
    CommandKey = GenKey;
}

void WebCommandBase::MakeParam(std::string url) {
    URL = std::move(url);
    TimeOut = DefaultTimeout;
    MakeKey();
}

void WebCommandBase::AES128(std::string key) { AES128Key = std::move(key); }

bool WebCommandBase::PackRecord(const ReqPacketBase* record, std::string& out, std::string* error) {
    // Cleared up front, so each failure path leaves the output empty and no earlier text can be
    // taken for this request.
    out.clear();
    if (!record) {
        if (error) *error = "no request record";
        return false;
    }
    if (!record->packError.empty()) {
        if (error) *error = record->packError;
        return false;
    }
    try {
        // Strict: a text that is not UTF-8 fails instead of going out altered.
        out = record->ToJson().dump(-1, ' ', false, engine::Json::error_handler_t::strict);
        return true;
    } catch (const std::exception& e) {
        out.clear();
        if (error) *error = e.what();
        return false;
    }
}

std::vector<uint8_t> WebCommandBase::GetBytes(const std::string& str) {
    std::vector<uint8_t> out;
    auto unit = [&out](uint32_t u) {
        out.push_back(static_cast<uint8_t>(u & 0xFF));
        out.push_back(static_cast<uint8_t>((u >> 8) & 0xFF));
    };
    auto cont = [&str](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(str[i]) & 0x3F); };
    size_t i = 0;
    while (i < str.size()) {
        const auto c = static_cast<unsigned char>(str[i]);
        uint32_t cp = 0xFFFD;  // a broken sequence counts as one replacement character
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < str.size()) {
            cp = ((c & 0x1Fu) << 6) | cont(i + 1);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < str.size()) {
            cp = ((c & 0x0Fu) << 12) | (cont(i + 1) << 6) | cont(i + 2);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < str.size()) {
            cp = ((c & 0x07u) << 18) | (cont(i + 1) << 12) | (cont(i + 2) << 6) | cont(i + 3);
            len = 4;
        }
        if (cp >= 0x10000) {
            // Code points past 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
            // giving 0xD83D and 0xDE00.
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
        i += len;
    }
    return out;
}
