#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct HttpResponse {
    bool isNetworkError = false;  // the request did not complete (refused, timed out, TLS, reply too large)
    bool isHttpError = false;     // the server answered with a status of 400 or more
    long code = 0;                // HTTP status; 0 when there was no answer
    std::string text;             // the whole reply body
    std::string error;            // what went wrong, for the log; empty on success
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// HTTP POST over libcurl. HTTPS always verifies the peer's certificate and host name.
class HttpClient {
public:
    // Replies longer than this are cut off and reported as a network error.
    static constexpr size_t kMaxReplyBytes = 1 << 20;

    // Blocks until the exchange ends; timeoutSeconds 0 means no limit of our own.
    static HttpResponse post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                             long timeoutSeconds = 0);
    // Runs post on a worker thread and hands the reply to done on the main thread, through
    // MainThreadQueue, in the first drain after the exchange ends.
    static void postAsync(const std::string& url, const std::string& body, const HttpHeaders& headers,
                          std::function<void(HttpResponse)> done, long timeoutSeconds = 0);
};

}  // namespace eng
