#include "engine/platform/HttpClient.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "engine/platform/MainThreadQueue.h"

// The browser's own URL parser, the one its request will use. Only an absolute http or https
// address is accepted: anything else would throw inside the request's start, or quietly go to
// an address relative to the page.
EM_JS(int, gongde_http_url_usable, (const char* url), {
    try {
        var parsed = new URL(UTF8ToString(url));
        return parsed.protocol === 'http:' || parsed.protocol === 'https:' ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

namespace eng {

namespace {

// One exchange in flight; the fetch's userData owns it until the reply is handed on.
struct Exchange {
    std::string url;
    std::string body;
    // name, value, name, value…, then a null: the list emscripten_fetch reads.
    std::vector<std::string> headerText;
    std::vector<const char*> headerList;
    std::function<void(HttpResponse)> done;
    long timeoutSeconds = 0;
    double startedMs = 0;
};

HttpResponse networkError(std::string message) {
    HttpResponse r;
    r.isNetworkError = true;
    r.error = std::move(message);
    return r;
}

void deliver(std::function<void(HttpResponse)> done, HttpResponse response) {
    if (!done) return;
    MainThreadQueue::post([done = std::move(done), response = std::move(response)]() mutable {
        done(std::move(response));
    });
}

bool isTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// What the browser's setRequestHeader accepts without throwing: a token for the name, and
// (kept to plain ASCII, as the game's headers are) no control characters in the value.
bool sendable(const std::pair<std::string, std::string>& header) {
    const auto& [name, value] = header;
    return !name.empty() && std::all_of(name.begin(), name.end(), isTokenChar) &&
           std::all_of(value.begin(), value.end(), [](char c) { return c == '\t' || (c >= 0x20 && c < 0x7f); });
}

HttpResponse responseOf(const Exchange& exchange, const emscripten_fetch_t& fetch) {
    HttpResponse r;
    r.code = fetch.status;
    if (fetch.status == 0) {
        r.isNetworkError = true;
        const double elapsedMs = emscripten_get_now() - exchange.startedMs;
        const bool timedOut = exchange.timeoutSeconds > 0 && elapsedMs >= exchange.timeoutSeconds * 1000.0;
        r.error = "POST " + exchange.url + " failed: " +
                  (timedOut ? "no answer within " + std::to_string(exchange.timeoutSeconds) + " s"
                            : std::string("no answer (the server is unreachable, refused the connection, or does "
                                          "not let this page call it)"));
        return r;
    }
    if (fetch.numBytes > HttpClient::kMaxReplyBytes) {
        r.isNetworkError = true;
        r.error = "reply from " + exchange.url + " is larger than " + std::to_string(HttpClient::kMaxReplyBytes) +
                  " bytes";
        return r;
    }
    if (fetch.data) r.text.assign(fetch.data, size_t(fetch.numBytes));
    if (r.code >= 400) {
        r.isHttpError = true;
        r.error = "POST " + exchange.url + " answered HTTP " + std::to_string(r.code);
    }
    return r;
}

// Both the success and the error callback: the status tells them apart.
void finished(emscripten_fetch_t* fetch) {
    // Closing a fetch the browser does not count as done calls its error callback again: that
    // second call finds no exchange and leaves.
    std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(fetch->userData));
    if (!exchange) return;
    fetch->userData = nullptr;
    HttpResponse response = responseOf(*exchange, *fetch);
    emscripten_fetch_close(fetch);
    deliver(std::move(exchange->done), std::move(response));
}

}  // namespace

HttpResponse HttpClient::post(const std::string& url, const std::string&, const HttpHeaders&, long) {
    return networkError("POST " + url + " cannot wait for its reply in the browser: the page has one thread, "
                        "and waiting would freeze it; postAsync is the way here");
}

void HttpClient::postAsync(const std::string& url, const std::string& body, const HttpHeaders& headers,
                           std::function<void(HttpResponse)> done, long timeoutSeconds) {
    if (url.find('\0') != std::string::npos || !gongde_http_url_usable(url.c_str())) {
        deliver(std::move(done), networkError("POST " + url + " failed: not an http or https address"));
        return;
    }
    for (const auto& header : headers) {
        if (!sendable(header)) {
            deliver(std::move(done), networkError("POST " + url + " failed: the browser cannot send the header \"" +
                                                  header.first + "\""));
            return;
        }
    }

    auto exchange = std::make_unique<Exchange>();
    exchange->url = url;
    exchange->body = body;
    for (const auto& [name, value] : headers) {
        exchange->headerText.push_back(name);
        exchange->headerText.push_back(value);
    }
    for (const std::string& text : exchange->headerText) exchange->headerList.push_back(text.c_str());
    exchange->headerList.push_back(nullptr);
    exchange->done = std::move(done);
    exchange->timeoutSeconds = timeoutSeconds;
    exchange->startedMs = emscripten_get_now();

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    // REPLACE: straight to the network, never through the fetch library's IndexedDB cache.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.requestHeaders = exchange->headerList.data();
    attr.requestData = exchange->body.data();
    attr.requestDataSize = exchange->body.size();
    attr.timeoutMSecs =
        timeoutSeconds <= 0 ? 0 : (unsigned long)std::min<long long>(timeoutSeconds * 1000LL, ULONG_MAX);
    attr.onsuccess = finished;
    attr.onerror = finished;
    attr.userData = exchange.get();

    // A failure in the request's start reaches finished at once, which takes the exchange.
    Exchange* const inFlight = exchange.release();
    if (!emscripten_fetch(&attr, url.c_str())) {
        std::unique_ptr<Exchange> back(inFlight);
        deliver(std::move(back->done), networkError("cannot start POST " + url + " in the browser"));
    }
}

}  // namespace eng
