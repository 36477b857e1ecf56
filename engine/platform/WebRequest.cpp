/*
 * Runs HTTP transfers through one shared libcurl multi handle. A factory method builds a request,
 * Send turns it into an easy handle, and HttpClient holds a reference to it until it finishes or
 * is aborted. A frame hook calls Poll, which moves the transfers forward; during that call curl
 * hands header lines and body pieces to OnHeader and OnBody, which store them in the request.
 * Finish then settles the status and error, frees the curl objects and marks the request done.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

// The address without credentials or query, which may carry secrets.
std::string LoggableUrl(const std::string& url) {
    // The query goes first, so an '@' inside it cannot be taken for the end of credentials.
    std::string out = url.substr(0, url.find_first_of("?#"));
    size_t scheme = out.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t at = out.find('@', hostStart);
    size_t slash = out.find('/', hostStart);
    // An '@' belongs to credentials only before the first slash of the path: "u:p@host/a?x=1"
    // becomes "host/a", while "host/@me" stays whole.
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
        out.erase(hostStart, at + 1 - hostStart);
    }
    return out;
}

}  // namespace

// The one multi handle of the app; lives for the whole run (it is never destroyed, so no
// transfer outlives it at exit).
class HttpClient {
public:
    static HttpClient& Instance() {
        static HttpClient* client = new HttpClient();
        return *client;
    }

    bool Start(const std::shared_ptr<WebRequest>& request) {
        if (!multi_) return false;
        CURL* easy = static_cast<CURL*>(request->easy_);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return false;
        // This reference keeps the request alive when the caller drops its own, since curl holds
        // raw pointers to its error buffer, headers and the object itself. The key is the easy
        // handle because that is what curl's messages name.
        active_[easy] = request;
        return true;
    }

    // Takes a running transfer out of the multi handle before its easy handle is freed, the order
    // curl requires. Without an easy handle there is nothing to stop.
    void Stop(WebRequest& request) {
        CURL* easy = static_cast<CURL*>(request.easy_);
        if (!easy) return;
        if (multi_) curl_multi_remove_handle(multi_, easy);
        std::shared_ptr<WebRequest> keep;  // the caller may hold the last other reference
        if (auto it = active_.find(easy); it != active_.end()) {
            keep = it->second;
            active_.erase(it);
        }
        Release(request);
    }

    // Frees the easy handle before the form and header list it refers to. The pointers are cleared
    // so that a later call, such as the destructor's after Finish, frees nothing twice.
    static void Release(WebRequest& request) {
        if (request.easy_) curl_easy_cleanup(static_cast<CURL*>(request.easy_));
        if (request.mime_) curl_mime_free(static_cast<curl_mime*>(request.mime_));
        if (request.headerList_) curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
        request.easy_ = nullptr;
        request.mime_ = nullptr;
        request.headerList_ = nullptr;
    }

    void Poll() {
        if (!multi_ || active_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Handle and result are copied out now because the message is no longer valid once the
            // handle is removed from the multi handle.
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            auto it = active_.find(easy);
            if (it == active_.end()) continue;
            // This copy holds the request through Finish after its map entry is gone. Erasing
            // first also keeps the progress loop below from meeting a freed handle.
            std::shared_ptr<WebRequest> request = it->second;
            active_.erase(it);
            curl_multi_remove_handle(multi_, easy);
            Finish(*request, result);
        }
        // Progress of the transfers still running: bytes of the body so far over its announced
        // length (a body of unknown length stays at 0 until done).
        for (auto& [easy, request] : active_) {
            curl_off_t got = 0, total = -1;
            curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &got);
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            // An unknown length is reported as -1, and an empty body has 0, so this also prevents
            // a division by zero. With 512 of 2048 bytes received, progress is 0.25.
            if (total > 0) {
                request->SetProgress(std::clamp(
                    static_cast<float>(static_cast<double>(got) / static_cast<double>(total)), 0.0f, 1.0f));
            }
        }
    }

private:
    // Runs on the first use of Instance and hooks Poll into the frame loop. If the multi handle
    // cannot be made, Start refuses each request and Send reports the failure there.
    HttpClient() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        if (!multi_) Log::Error("HTTP: cannot start the transfer engine");
        FrameHooks::Add([this] { Poll(); }, "web requests");
    }

    static void Finish(WebRequest& request, CURLcode result) {
        CURL* easy = static_cast<CURL*>(request.easy_);
        // Stays 0 when no response arrived. It must be read before Release frees the handle.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request.status_ = status;
        // Tested before the general failure, because a body stopped by OnBody reaches here as a
        // plain write error that would hide the real reason. The second condition covers a length
        // curl itself refused.
        if (request.bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            request.error_ = "the reply is larger than the limit of " + std::to_string(request.maxBody_) +
                             " bytes (setting http.maxReplyBytes)";
            request.body_.clear();
            request.body_.shrink_to_fit();
        } else if (result != CURLE_OK) {
            // The generic text for the code comes first, then curl's detail for this transfer when
            // it wrote one.
            request.error_ = curl_easy_strerror(result);
            if (request.errorBuffer_[0]) request.error_ += std::string(": ") + request.errorBuffer_;
        } else if (status >= 400) {
            // The transfer itself worked, so body and headers are kept for the caller to read.
            request.error_ = "HTTP error " + std::to_string(status);
        }
        Release(request);
        if (Log::Traffic() || Settings::GetBool("http.trafficLog", false)) {
            Log::Info("HTTP " + request.method_ + " " + LoggableUrl(request.url_) + " -> " +
                      (request.error_.empty() ? std::to_string(status) : request.error_) + " (" +
                      std::to_string(request.body_.size()) + " bytes)");
        }
        // Comes last so that error, status and body are final before the request counts as done.
        request.MarkDone();
    }

    CURLM* multi_ = nullptr;
    std::map<CURL*, std::shared_ptr<WebRequest>> active_;
};

// Called by curl for each piece of the body. A piece that would pass the limit is dropped whole:
// with a limit of 8388608 and 8388000 bytes held, 608 more fit and 609 do not.
size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const size_t n = size * count;
    if (static_cast<uint64_t>(request->body_.size()) + n > static_cast<uint64_t>(request->maxBody_)) {
        // A short count makes curl end the transfer.
        request->bodyTooLarge_ = true;
        return 0;
    }
    request->body_.insert(request->body_.end(), data, data + n);
    return n;
}

namespace {

// Called by curl once per header line. "Content-Type: text/html" is stored under "content-type"
// with the value "text/html"; a line without a colon, such as the blank one ending the headers, is
// skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();  // a new response (after a redirect or an interim reply)
    } else if (size_t colon = line.find(':'); colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        size_t start = line.find_first_not_of(" \t", colon + 1);
        std::string value = start == std::string::npos ? "" : line.substr(start);
        auto& slot = (*headers)[name];
        // A repeated name is joined to the earlier value, "a" then "b" giving "a, b"; an empty
        // earlier value is simply replaced.
        slot = slot.empty() ? value : slot + ", " + value;
    }
    // The full size must be returned even for skipped lines, since curl ends the transfer on any
    // other count.
    return size * count;
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
    parts_.push_back(Part{std::move(name), std::move(value), false, "", ""});
}

void WebForm::AddBinaryData(std::string name, std::vector<uint8_t> data, std::string fileName,
                            std::string mimeType) {
    // The string serves as a byte container here: it may hold zero bytes, so its size has to be
    // used, not a terminator.
    parts_.push_back(Part{std::move(name), std::string(data.begin(), data.end()), true, std::move(fileName),
                          std::move(mimeType)});
}

bool WebForm::HasBinaryData() const {
    return std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.binary; });
}

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)) {}

// Frees what is left of a request that is not running; a running one cannot get here, as
// HttpClient still holds a reference.
WebRequest::~WebRequest() {
    HttpClient::Release(*this);
}

int64_t WebRequest::MaxReplyBytes() {
    int64_t limit = Settings::GetInt64("http.maxReplyBytes", kDefaultMaxReplyBytes);
    // Zero or a negative setting falls back to the default, so the limit cannot be switched off
    // that way.
    return limit > 0 ? limit : kDefaultMaxReplyBytes;
}

std::string WebRequest::Escape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps values above 127 valid for isalnum and for indexing hex. A
    // space (0x20) becomes "%20", and a two-byte UTF-8 letter becomes two such groups.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WebRequest::EncodeFields(const WebFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least "=", so out is empty only before the first one. The pairs a=1
        // and b="x y" give "a=1&b=x%20y".
        if (!out.empty()) out += '&';
        out += Escape(name) + "=" + Escape(value);
    }
    return out;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const WebFields& query) {
    if (!query.empty()) {
        // Picks the separator from how the address ends: "p" gives "p?a=1", "p?x=2" gives
        // "p?x=2&a=1", and "p?" gives "p?a=1".
        if (url.find('?') == std::string::npos)
            url += '?';
        else if (url.back() != '?' && url.back() != '&')
            url += '&';
        url += EncodeFields(query);
    }
    return Get(std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    // One binary part switches the whole form to multipart, text fields included. The parts are
    // copied, so later changes to the form do not reach the request.
    if (form.HasBinaryData()) {
        request->isMultipart_ = true;
        request->multipart_ = form.Parts();
    } else {
        WebFields fields;
        for (const auto& part : form.Parts()) fields.emplace_back(part.name, part.value);
        request->requestBody_ = EncodeFields(fields);
        request->contentType_ = "application/x-www-form-urlencoded";
    }
    return request;
}

std::shared_ptr<WebRequest> WebRequest::PostUrlEncoded(std::string url, const WebFields& fields) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    request->requestBody_ = EncodeFields(fields);
    request->contentType_ = "application/x-www-form-urlencoded";
    return request;
}

std::shared_ptr<WebRequest> WebRequest::PostJson(std::string url, std::string json,
                                                 const WebFields& headers) {
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    request->requestBody_ = std::move(json);
    request->contentType_ = "application/json";
    for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
    return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    // Send copies the headers into curl's list, so one added afterwards would have no effect.
    if (sent_) {
        Log::Error("HTTP: a header was set after the request to " + LoggableUrl(url_) + " was sent; ignored");
        return;
    }
    requestHeaders_.emplace_back(std::move(name), std::move(value));
}

std::shared_ptr<WebRequest> WebRequest::Send() {
    // Needs the object to be owned by a shared_ptr, which the factory methods ensure, as the
    // constructor is private.
    auto self = shared_from_this();
    if (sent_) {
        Log::Error("HTTP: the request to " + LoggableUrl(url_) + " was already sent");
        return self;
    }
    sent_ = true;
    if (isDone()) return self;  // aborted before it was sent
    CURL* easy = curl_easy_init();
    easy_ = easy;
    if (!easy) {
        error_ = "cannot create a transfer";
        // Failures to start also end as a done request with an error, so callers handle them like
        // a failed transfer.
        MarkDone();
        return self;
    }
    double timeout = Settings::GetDouble("http.timeout", 30.0);
    // Written as a negated test so that NaN is caught along with zero and negative values. A
    // setting of 2.5 gives 2500 ms.
    if (!(timeout > 0)) timeout = 30.0;
    long timeoutMs = static_cast<long>(timeout * 1000.0);

    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Kept in the request, so a change of the setting does not affect a transfer already sent.
    maxBody_ = MaxReplyBytes();
    // An announced length over the limit is refused before any of the body arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody_));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &headers_);

    curl_slist* list = nullptr;
    if (method_ == "POST") {
        // No waiting for an interim "100 Continue" before the body.
        list = curl_slist_append(list, "Expect:");
        if (isMultipart_) {
            curl_mime* mime = curl_mime_init(easy);
            mime_ = mime;
            for (const auto& part : multipart_) {
                curl_mimepart* p = curl_mime_addpart(mime);
                curl_mime_name(p, part.name.c_str());
                // The size is passed explicitly because binary data may contain zero bytes; curl
                // copies the data.
                curl_mime_data(p, part.value.data(), part.value.size());
                if (part.binary) {
                    curl_mime_filename(p, part.fileName.c_str());
                    curl_mime_type(p, part.mimeType.c_str());
                }
            }
            curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        } else {
            // The size must be set before the copy below, or curl would measure the body up to its
            // first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(requestBody_.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, requestBody_.c_str());
            // Only this branch names a type; for a multipart body curl writes the header itself,
            // with the boundary.
            list = curl_slist_append(list, ("Content-Type: " + contentType_).c_str());
        }
    }
    for (const auto& [name, value] : requestHeaders_) {
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    // curl does not copy the list, so it is kept here until Release.
    headerList_ = list;
    if (list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (!HttpClient::Instance().Start(self)) {
        // The handle never joined the multi handle, so it can be freed without Stop.
        HttpClient::Release(*this);
        error_ = "cannot start the transfer";
        MarkDone();
    }
    return self;
}

// A finished request keeps its result. An unsent one is only marked done, and a later Send then
// starts no transfer. A running one is stopped first; its status stays 0, because only Finish sets
// it.
void WebRequest::Abort() {
    if (isDone()) return;
    if (sent_) HttpClient::Instance().Stop(*this);
    error_ = "Request aborted";
    MarkDone();
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    // OnHeader stores names in lower case, so the lookup lowers a copy of the name to match.
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = headers_.find(key);
    return it == headers_.end() ? "" : it->second;
}

}  // namespace engine
