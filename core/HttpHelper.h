#pragma once
// The one HTTP entry of the reward-server client and of the WeChat open-platform calls.
//
// A caller gives a URL, a method ("get": the pairs become an unescaped query string; any
// other method: a POST form), the pairs, a callback and a reply kind ("text" or "byte").
// The helper takes the first idle runner of its pool (or makes a new one: an object
// "HttpHelperItem" kept across scenes), and the runner's routine "StartRequest" waits for
// the engine's web request, so the callback runs once, on the main thread, with the reply
// text, the reply bytes or the text "error" (any transport failure, an HTTP error status,
// or the engine's time limit, the setting "http.timeout"). The cause of an "error" (refused,
// timeout, "HTTP status 500", ...) is logged as a warning with the address (no query) and
// can be read inside the callback through HttpHelper::FailureCause; a caller that keeps its
// own account of failures (the reward layer's offline state) asks for no line. A reply kind other than "text"
// and "byte" finishes without a call. A runner is busy until its callback has returned, so
// a request started inside a callback takes another runner. A callback that throws is
// logged; the runner still becomes idle. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/platform/WebRequest.h"

struct MethodTypeInfo {
    static constexpr const char* GET = "get";
    static constexpr const char* POST = "post";
};

struct ResponseTypeInfo {
    static constexpr const char* TEXT = "text";
    static constexpr const char* BYTE = "byte";
};

// A parameter value: sent as its text form (integers in decimal, booleans "True"/"False"),
// a byte array as a binary form part.
using HttpFormValue = std::variant<std::string, int64_t, double, bool, std::vector<uint8_t>>;
// Pairs in the order they are sent.
using HttpFormData = std::vector<std::pair<std::string, HttpFormValue>>;
// The reply: text (or "error"), or bytes.
using HttpReply = std::variant<std::string, std::vector<uint8_t>>;
using HttpCallback = std::function<void(const HttpReply&)>;

// A server's URL prefix and a path under it, with exactly one "/" between them whether the
// prefix ends with one or the path starts with one; without a prefix the path alone, without
// a path the prefix as it is.
std::string JoinUrl(std::string_view prefix, std::string_view path);

class HttpHelperItem : public engine::Behaviour {
public:
    HttpCallback callback;
    std::string responseType;
    std::string url;
    std::optional<engine::WebForm> formData;  // none for a GET
    bool isDone = false;
    // Why the last request failed; empty when it succeeded.
    std::string failureCause;
    // A failure is logged here unless the caller logs it.
    bool logFailure = true;

    void Request(std::string url, std::optional<engine::WebForm> formData, HttpCallback callback,
                 std::string responseType, bool logFailure = true);

private:
    engine::Routine StartRequest();
};

class HttpHelper {
public:
    // Every runner made so far, in creation order.
    static inline std::vector<engine::Ref<HttpHelperItem>> poolItemList;

    static void Request(const std::string& url, const std::string& method, const HttpFormData& formData,
                        HttpCallback callback, const std::string& responseType, bool logFailure = true);

    // The first idle runner, else a new one.
    static HttpHelperItem* GetOrCreateItem();
    // url + "?" (or "&" when it holds a "?") + key=value pairs joined by "&", unescaped.
    static std::string CreateGetData(const std::string& url, const HttpFormData& formData);
    static engine::WebForm CreatePostData(const HttpFormData& formData);
    // The text form of a value (not used for byte arrays).
    static std::string TextOf(const HttpFormValue& value);
    // True while any runner waits for its reply.
    static bool IsBusy();
    // Inside a callback: why the request failed ("" when it succeeded); outside one, "".
    static const std::string& FailureCause();
    // A short text of a failed transfer: "refused", "timeout", "HTTP status N", else the
    // engine's error text.
    static std::string DescribeFailure(long responseCode, std::string_view error);
};
