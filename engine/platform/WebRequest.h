#pragma once
// HTTP requests on libcurl's multi interface. Transfers move forward in frame step 2 (a
// FrameHooks hook), where a finished request is marked done, so every reply is handled on
// the main thread; a routine can `co_await` a sent request.
//
//     auto req = WebRequest::Get(url, {{"a", "1"}})->Send();
//     ... later: req->isDone(), req->error(), req->responseCode(), req->text()
//
// progress() follows the received bytes of a body whose length the reply announces (0 until
// done otherwise). error() is empty on success; a transport failure, a timeout, an abort or an HTTP status of
// 400 and above sets it (the status and reply of an HTTP error stay readable). TLS peers are
// verified; redirects are followed (http and https only). A transfer that takes longer than
// the setting "http.timeout" (seconds, default 30) ends with an error. With the traffic log
// on, each finished request logs its method, address without query, status and size.
// A reply body larger than the setting "http.maxReplyBytes" (default kDefaultMaxReplyBytes,
// counted after decompression) ends the transfer with an error naming the limit and leaves no
// body, so no server can make the client hold more than that.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AsyncOperation.h"

namespace engine {

using WebFields = std::vector<std::pair<std::string, std::string>>;

// A POST form of text fields and binary parts. Sent url-encoded while it holds text fields
// only, as multipart/form-data once it holds a binary part.
class WebForm {
public:
    struct Part {
        std::string name;
        std::string value;  // text, or the bytes of a binary part
        bool binary = false;
        std::string fileName;
        std::string mimeType;
    };

    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, std::vector<uint8_t> data, std::string fileName = "file.dat",
                       std::string mimeType = "application/octet-stream");
    bool HasBinaryData() const;
    const std::vector<Part>& Parts() const { return parts_; }

private:
    std::vector<Part> parts_;
};

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    // GET of the address as given.
    static std::shared_ptr<WebRequest> Get(std::string url);
    // GET with a query built from the pairs (URL-encoded), after "?" or "&".
    static std::shared_ptr<WebRequest> Get(std::string url, const WebFields& query);
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    static std::shared_ptr<WebRequest> PostUrlEncoded(std::string url, const WebFields& fields);
    // POST of a JSON body (Content-Type application/json) with extra headers.
    static std::shared_ptr<WebRequest> PostJson(std::string url, std::string json,
                                                const WebFields& headers = {});

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    void SetRequestHeader(std::string name, std::string value);
    // Starts the transfer (once; a second call is ignored). Returns this request.
    std::shared_ptr<WebRequest> Send();
    // Ends an unfinished transfer at once: done, with the error "Request aborted".
    void Abort();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    bool isSent() const { return sent_; }
    const std::string& error() const { return error_; }
    long responseCode() const { return status_; }
    const std::vector<uint8_t>& data() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // Case-insensitive; "" when absent. Repeated headers are joined with ", ".
    std::string GetResponseHeader(std::string_view name) const;
    // Lower-case names.
    const std::map<std::string, std::string>& responseHeaders() const { return headers_; }

    static constexpr int64_t kDefaultMaxReplyBytes = 8 * 1024 * 1024;
    // The limit of a reply body, from the settings.
    static int64_t MaxReplyBytes();

    // URL-encodes every byte but unreserved ones (letters, digits, "-._~").
    static std::string Escape(std::string_view text);
    static std::string EncodeFields(const WebFields& fields);

private:
    WebRequest(std::string method, std::string url);
    friend class HttpClient;
    static size_t OnBody(char* data, size_t size, size_t count, void* user);

    std::string method_;
    std::string url_;
    WebFields requestHeaders_;
    std::string requestBody_;
    std::string contentType_;
    std::vector<WebForm::Part> multipart_;
    bool isMultipart_ = false;

    bool sent_ = false;
    void* easy_ = nullptr;        // CURL*
    void* mime_ = nullptr;        // curl_mime*
    void* headerList_ = nullptr;  // curl_slist*
    char errorBuffer_[256] = {};

    std::string error_;
    long status_ = 0;
    std::vector<uint8_t> body_;
    int64_t maxBody_ = kDefaultMaxReplyBytes;
    bool bodyTooLarge_ = false;
    std::map<std::string, std::string> headers_;
};

}  // namespace engine
