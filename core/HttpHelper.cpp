/*
 * Runs web requests on reusable runners and hands the replies to callbacks. HttpHelper::Request
 * takes a runner and builds the query string or the form; the runner keeps the request in its
 * fields while StartRequest sends it, waits, sorts the outcome and calls back. The flag isDone
 * links the two sides, since a pooled runner is offered again once it is true. The failure cause
 * travels beside the reply in one variable shared by the runners, filled just before a callback
 * and emptied after it.
 */
#include "core/HttpHelper.h"

#include <algorithm>
#include <cctype>

#include "core/Format.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SafeCall.h"

namespace {

// The cause of the reply being handed over now, for the callback that reads it.
std::string& CurrentFailure() {
    static std::string cause;
    return cause;
}

// The address without its query: WeChat GETs carry their keys there.
std::string_view WithoutQuery(std::string_view url) { return url.substr(0, url.find('?')); }

bool Contains(std::string_view text, std::string_view part) {
    // The casts to unsigned char matter: tolower is undefined for a negative char, which a
    // non-ASCII byte in an error text can be.
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                      std::tolower(static_cast<unsigned char>(b)); });
    return it != text.end();
}

// A reset engine starts a new run: its runners are gone.
void ForgetRunnersOnReset() {
    // The initializer of a local static runs once, so calling this on every request still adds a
    // single hook.
    static const int hook = engine::Engine::AddResetHook([] { HttpHelper::poolItemList.clear(); });
    (void)hook;
}

}  // namespace

void HttpHelperItem::Request(std::string url_, std::optional<engine::WebForm> formData_, HttpCallback callback_,
                             std::string responseType_, bool logFailure_) {
    url = std::move(url_);
    logFailure = logFailure_;
    formData = std::move(formData_);
    callback = std::move(callback_);
    responseType = std::move(responseType_);
    // Marks the runner busy before its routine starts, so a request made meanwhile can't be given
    // the same runner. The fields above must also be set by then, because StartRequest reads them.
    isDone = false;
    StartCoroutine("StartRequest", StartRequest());
}

engine::Routine HttpHelperItem::StartRequest() {
    // The presence of a form is what chooses POST; an empty optional means GET, with the pairs
    // already in the url.
    std::shared_ptr<engine::WebRequest> request =
        formData ? engine::WebRequest::Post(url, *formData) : engine::WebRequest::Get(url);
    request->Send();
    co_await request;

    // The callback is moved into the routine, so the runner no longer holds it or what it
    // captured. The explicit null is needed because a moved-from std::function has an unspecified
    // state.
    HttpCallback done = std::move(callback);
    callback = nullptr;
    // Runners are reused, so the cause of an earlier request has to go first; from here on an
    // empty cause means success.
    failureCause.clear();
    if (!request->isDone())
        failureCause = "not finished";
    else if (!request->error().empty())
        failureCause = HttpHelper::DescribeFailure(request->responseCode(), request->error());
    if (!failureCause.empty() && logFailure)
        engine::Log::Warning("HttpHelper: " + std::string(WithoutQuery(url)) + " failed: " + failureCause);
    CurrentFailure() = failureCause;
    // SafeCall keeps an exception of the callback from skipping the cleanup below, without which
    // the runner would stay busy for good.
    engine::SafeCall("HttpHelper: a reply handler failed", [&] {
        if (!failureCause.empty()) {
            if (done) done(HttpReply(std::string("error")));
        } else if (responseType == ResponseTypeInfo::BYTE) {
            if (done) done(HttpReply(request->data()));
        } else if (responseType == ResponseTypeInfo::TEXT) {
            if (done) done(HttpReply(request->text()));
        }
    });
    CurrentFailure().clear();
    request.reset();
    formData.reset();
    StopCoroutine("StartRequest");
    // Set last, so the runner isn't offered again while its callback runs or its fields are being
    // cleared.
    isDone = true;
}

HttpHelperItem* HttpHelper::GetOrCreateItem() {
    ForgetRunnersOnReset();
    // Entries whose object is gone give null and are passed over. A new runner starts with isDone
    // false, so it counts as busy until its first request has ended.
    for (const auto& item : poolItemList)
        if (HttpHelperItem* runner = item.Get(); runner && runner->isDone) return runner;
    engine::GameObject* host = engine::GameObject::Create("HttpHelperItem");
    engine::Object::DontDestroyOnLoad(host);
    HttpHelperItem* runner = host->AddComponent<HttpHelperItem>();
    poolItemList.emplace_back(runner);
    return runner;
}

std::string JoinUrl(std::string_view prefix, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // Tested before the prefix is trimmed, so "a/" with the path "/" stays "a/", while "a/" with
    // "/b" gives "a/b".
    if (path.empty()) return std::string(prefix);
    while (!prefix.empty() && prefix.back() == '/') prefix.remove_suffix(1);
    if (prefix.empty()) return std::string(path);
    return std::string(prefix) + "/" + std::string(path);
}

void HttpHelper::Request(const std::string& url, const std::string& method, const HttpFormData& formData,
                         HttpCallback callback, const std::string& responseType, bool logFailure) {
    HttpHelperItem* runner = GetOrCreateItem();
    if (!runner) {
        engine::Log::Error("HttpHelper: no request runner could be made");
        return;
    }
    // The nullopt makes StartRequest send a GET; the pairs then travel in the address instead of a
    // form.
    if (method == MethodTypeInfo::GET)
        runner->Request(CreateGetData(url, formData), std::nullopt, std::move(callback), responseType, logFailure);
    else
        runner->Request(url, CreatePostData(formData), std::move(callback), responseType, logFailure);
}

std::string HttpHelper::TextOf(const HttpFormValue& value) {
    struct Visitor {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        // Goes through the game's formatter, so 0.5 is sent as "0.5", where std::to_string would
        // give "0.500000".
        std::string operator()(double v) const { return FormatArg(v).ToString(); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::vector<uint8_t>& bytes) const {
            return std::string(bytes.begin(), bytes.end());
        }
    };
    return std::visit(Visitor{}, value);
}

std::string HttpHelper::CreateGetData(const std::string& url, const HttpFormData& formData) {
    std::string pairs;
    for (const auto& [key, value] : formData) pairs += key + "=" + TextOf(value) + "&";
    while (!pairs.empty() && pairs.back() == '&') pairs.pop_back();
    // With the pairs a=1 and b=true, "p" becomes "p?a=1&b=True" and "p?x=1" becomes
    // "p?x=1&a=1&b=True". Without pairs the separator is still added: "p?".
    return url + (url.find('?') == std::string::npos ? "?" : "&") + pairs;
}

engine::WebForm HttpHelper::CreatePostData(const HttpFormData& formData) {
    engine::WebForm form;
    for (const auto& [key, value] : formData) {
        // Byte arrays are taken out before TextOf, which would turn them into an ordinary text
        // field.
        if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&value))
            form.AddBinaryData(key, *bytes);
        else
            form.AddField(key, TextOf(value));
    }
    return form;
}

bool HttpHelper::IsBusy() {
    for (const auto& item : poolItemList)
        if (const HttpHelperItem* runner = item.Get(); runner && !runner->isDone) return true;
    return false;
}

const std::string& HttpHelper::FailureCause() { return CurrentFailure(); }

std::string HttpHelper::DescribeFailure(long responseCode, std::string_view error) {
    // The status is tested first, so a reply of 500 gives "HTTP status 500" whatever the error
    // text says. Below 400 the text decides: "Connection refused" becomes "refused (Connection
    // refused)".
    if (responseCode >= 400) return "HTTP status " + std::to_string(responseCode);
    if (Contains(error, "refused") || Contains(error, "couldn't connect") || Contains(error, "could not connect"))
        return "refused (" + std::string(error) + ")";
    if (Contains(error, "timeout") || Contains(error, "timed out")) return "timeout (" + std::string(error) + ")";
    if (error.empty()) return "failed";
    return std::string(error);
}
