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

// HTTP POST to an http or https address. HTTPS always verifies the peer's certificate and host
// name. Desktop: libcurl. Web: the browser's request (emscripten_fetch), under the page's rules:
// a server that does not allow the page's origin (CORS) is a network error.
class HttpClient {
public:
    // Replies longer than this are cut off and reported as a network error. (The browser
    // receives the whole reply before it is refused.)
    static constexpr size_t kMaxReplyBytes = 1 << 20;

    // Blocks until the exchange ends; timeoutSeconds 0 means no limit of our own. On the web it
    // cannot block the page's only thread: a network error at once, saying so.
    static HttpResponse post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                             long timeoutSeconds = 0);
    // Runs the exchange in the background (a worker thread; on the web, the browser) and hands
    // the reply to done on the main thread, through MainThreadQueue, in the first drain after
    // the exchange ends; never before postAsync returns.
    static void postAsync(const std::string& url, const std::string& body, const HttpHeaders& headers,
                          std::function<void(HttpResponse)> done, long timeoutSeconds = 0);
};

}  // namespace eng
