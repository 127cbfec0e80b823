// The web build's HTTP client against a stand-in XMLHttpRequest (xhr-shim.js), under node:
// what emscripten_fetch makes of each answer, and that the reply comes through MainThreadQueue.
// Prints a PASS or FAIL line for each check and a count at the end; exits 1 on a failure.
// tools/web-store-test.sh builds and runs it.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThreadQueue.h"

// Sends requests through HttpClient to a scripted XMLHttpRequest and checks what the caller gets
// back. The shim functions script the answer for an address, before a request goes to it, and read
// back the requests that were recorded. Tests that use send park a reply slot and its check in
// pending. After main has returned, a timer runs frame, which drains MainThreadQueue until the
// slots are filled or the wait runs out, then runs the parked checks, prints the count and exits.
EM_JS(void, shim_answer, (const char* url, int status, const char* body), {
    gongdeTestHttp.answers[UTF8ToString(url)] = {status: status, body: UTF8ToString(body)};
});
// The body is built in JavaScript from ASCII letters, so its length in characters is also its
// length in bytes.
EM_JS(void, shim_answer_bytes, (const char* url, int status, int bytes), {
    gongdeTestHttp.answers[UTF8ToString(url)] = {status: status, body: 'x'.repeat(bytes)};
});
// Scripts an exchange that ends without a status; how is "error" or "timeout" in these tests.
EM_JS(void, shim_fail, (const char* url, const char* how), {
    gongdeTestHttp.answers[UTF8ToString(url)] = {fail: UTF8ToString(how)};
});
// Comparing this count before and after a call shows whether the call handed a request to the
// browser.
EM_JS(int, shim_requests, (), { return gongdeTestHttp.requests.length; });
// A field of the last request ("method", "url", "body", "timeout", or a header's lower-case
// name) as UTF-8 in out; its byte count.
EM_JS(int, shim_last, (const char* field, char* out, int capacity), {
    var request = gongdeTestHttp.requests[gongdeTestHttp.requests.length - 1];
    var name = UTF8ToString(field);
    var value = name in request ? request[name] : request.headers[name];
    var bytes = new TextEncoder().encode(value === undefined ? '(none)' : String(value));
    if (bytes.length > capacity) return -1;
    HEAPU8.set(bytes, out);
    return bytes.length;
});

using eng::HttpClient;
using eng::HttpResponse;
using eng::MainThreadQueue;

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what.c_str());
    // The conditional yields the counter itself and not a copy, so exactly one of the two goes up.
    ++(ok ? passed : failed);
}

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The bytes come without a closing zero, so the string is built from the returned count. A field
// over 4096 bytes gives "(too long)" and an absent one "(none)", and neither matches an expected
// value.
std::string last(const char* field) {
    std::vector<char> buffer(4096);
    const int n = shim_last(field, buffer.data(), int(buffer.size()));
    return n < 0 ? "(too long)" : std::string(buffer.data(), size_t(n));
}

const eng::HttpHeaders kJsonHeader = {{"Content-Type", "application/json;charset=utf-8"}};

// A request sent, with what should be checked once its reply is delivered.
struct Pending {
    std::string label;
    // Shared with the reply callback, which fills it in. The optional stays empty until a reply is
    // delivered, which is how frame tells a missing reply from an empty one.
    std::shared_ptr<std::optional<HttpResponse>> got = std::make_shared<std::optional<HttpResponse>>();
    std::function<void(const HttpResponse&)> verify;
};
// Filled by send and read by frame. It is separate from MainThreadQueue::pending(), which counts
// what waits in the queue.
std::vector<Pending> pending;

// Sends the request now and leaves verify for frame to run once the replies are in. Requests that
// the client refuses take the same path, so they too must answer through the queue.
void send(std::string label, const std::string& url, const std::string& body, const eng::HttpHeaders& headers,
          std::function<void(const HttpResponse&)> verify, long timeoutSeconds = 0) {
    Pending p{std::move(label), std::make_shared<std::optional<HttpResponse>>(), std::move(verify)};
    // The callback holds its own pointer to the slot, so it does not matter that p is moved into
    // the vector below.
    auto got = p.got;
    HttpClient::postAsync(url, body, headers, [got](HttpResponse r) { *got = std::move(r); }, timeoutSeconds);
    check(!got->has_value(), p.label + ": nothing is delivered before postAsync returns");
    pending.push_back(std::move(p));
}

void blockingPostSaysItCannot() {
    const HttpResponse r = HttpClient::post("https://example.invalid/adCtrl/agd/conf", "{}", kJsonHeader);
    check(r.isNetworkError && !r.isHttpError && r.code == 0 && r.text.empty() &&
              mentions(r.error, "https://example.invalid/adCtrl/agd/conf") && mentions(r.error, "postAsync"),
          "the blocking post is a network error at once, naming the address and postAsync: " + r.error);
}

void aReplyArrivesOnlyThroughADrain() {
    // Starts from an empty queue, with nothing left over from before this test.
    MainThreadQueue::drain();
    const std::string url = "https://ads.example/adCtrl/agd/conf";
    shim_answer(url.c_str(), 200, "{\"code\":0,\"desc\":\"成功\"}");
    auto got = std::make_shared<std::optional<HttpResponse>>();
    const int before = shim_requests();
    const std::string body = "{\"id\":\"x\",\"sid\":\"\"}";
    HttpClient::postAsync(url, body, kJsonHeader, [got](HttpResponse r) { *got = std::move(r); }, 5);
    // The timeout is given as 5 seconds and has to reach the request as 5000 milliseconds.
    check(shim_requests() == before + 1 && last("method") == "POST" && last("url") == url && last("body") == body &&
              last("content-type") == "application/json;charset=utf-8" && last("timeout") == "5000",
          "the request carries method, address, body, header and timeout");
    // Once the browser has answered, the reply waits in the queue for the frame's drain.
    emscripten_set_timeout(
        [](void* data) {
            // The timer takes only a plain pointer, so a shared_ptr on the heap keeps the slot
            // alive after this function has returned.
            auto& got = *static_cast<std::shared_ptr<std::optional<HttpResponse>>*>(data);
            check(!got->has_value() && MainThreadQueue::pending() > 0,
                  "an answered exchange waits in the queue for the drain");
            // By now replies to the other tests may be queued as well. Draining them here only
            // fills their slots; their checks still run in frame.
            MainThreadQueue::drain();
            check(got->has_value() && !(*got)->isNetworkError && !(*got)->isHttpError && (*got)->code == 200 &&
                      (*got)->text == "{\"code\":0,\"desc\":\"成功\"}" && (*got)->error.empty(),
                  "the drain hands over the reply, body exact");
            // Frees the heap-held shared_ptr made for this timer, which runs once.
            delete &got;
        },
        20, new std::shared_ptr<std::optional<HttpResponse>>(got));
}

// The line between the two kinds is tested on both sides, at 399 and 400. A redirect status such
// as 302 counts as no error.
void statusesOf400AndAboveAreHttpErrors() {
    const struct {
        int status;
        bool isHttpError;
    } cases[] = {{200, false}, {204, false}, {302, false}, {399, false},
                 {400, true},  {404, true},  {500, true},  {503, true}};
    for (const auto& c : cases) {
        const std::string url = "https://ads.example/status/" + std::to_string(c.status);
        // 204 means no content, so its body is empty.
        const std::string body = c.status == 204 ? "" : "reply " + std::to_string(c.status);
        shim_answer(url.c_str(), c.status, body.c_str());
        send("HTTP " + std::to_string(c.status), url, "{}", kJsonHeader, [c, body](const HttpResponse& r) {
            // The error text must be filled for an HTTP error and empty otherwise, while the body
            // comes through in both cases. c and body are captured by value because the check runs
            // long after this loop has ended.
            check(!r.isNetworkError && r.isHttpError == c.isHttpError && r.code == c.status && r.text == body &&
                      r.error.empty() == !c.isHttpError,
                  "HTTP " + std::to_string(c.status) + (c.isHttpError ? " is an HTTP error" : " is no error") +
                      ", with its body");
        });
    }
}

void failedExchangesAreNetworkErrors() {
    // The lambda keeps only the pointer how, which stays valid because it points to a string
    // literal.
    for (const char* how : {"error", "timeout"}) {
        const std::string url = std::string("https://down.example/") + how;
        shim_fail(url.c_str(), how);
        send(std::string("an exchange ending in ") + how, url, "{}", {}, [url, how](const HttpResponse& r) {
            check(r.isNetworkError && !r.isHttpError && r.code == 0 && r.text.empty() && mentions(r.error, url),
                  std::string("an exchange ending in ") + how + " is a network error naming the address");
        }, 1);
    }
}

void repliesAreCappedInSize() {
    // Answers are stored by address, so the two sizes need an address each.
    const std::string fits = "https://big.example/fits", over = "https://big.example/over";
    shim_answer_bytes(fits.c_str(), 200, int(HttpClient::kMaxReplyBytes));
    shim_answer_bytes(over.c_str(), 200, int(HttpClient::kMaxReplyBytes) + 1);
    send("a reply of the largest size", fits, "{}", {}, [](const HttpResponse& r) {
        check(!r.isNetworkError && r.text.size() == HttpClient::kMaxReplyBytes, "a reply of the largest size is read");
    });
    send("a reply one byte too large", over, "{}", {}, [](const HttpResponse& r) {
        // An oversized reply must arrive with no text at all, not cut down to the limit.
        check(r.isNetworkError && r.text.empty() && mentions(r.error, "larger than"),
              "a reply one byte larger is a network error: " + r.error);
    });
}

// The stand-in throws for each of these as a browser would; the client must not let it.
void unusableRequestsNeverReachTheBrowser() {
    // Taken before the first request and compared right after the last. A request that is handed
    // over is counted before postAsync returns, as the first exchange test also relies on.
    const int before = shim_requests();
    for (const char* url : {"", "not a url", "/adCtrl/agd/conf", "file:///etc/passwd", "ftp://127.0.0.1/", "http://",
                            "javascript:alert(1)"}) {
        send(std::string("address \"") + url + "\"", url, "{}", {}, [url](const HttpResponse& r) {
            check(r.isNetworkError && r.text.empty() && !r.error.empty(),
                  std::string("address \"") + url + "\" is a network error: " + r.error);
        });
    }
    // In turn: a space in the name, an empty name, a line break in the value that would start a
    // second header, and characters outside Latin-1.
    const eng::HttpHeaders badHeaders[] = {{{"Bad Name", "x"}}, {{"", "x"}}, {{"X-Line", "a\r\nInjected: 1"}},
                                           {{"X-Text", "功德"}}};
    for (const auto& headers : badHeaders) {
        // A good answer is scripted on purpose: if the request did go out, the reply would be a
        // success and the check below would fail.
        shim_answer("https://ads.example/header", 200, "never");
        send("header \"" + headers[0].first + "\"", "https://ads.example/header", "{}", headers,
             [](const HttpResponse& r) {
                 check(r.isNetworkError && mentions(r.error, "header"),
                       "an unsendable header is a network error: " + r.error);
             });
    }
    check(shim_requests() == before, "none of them was handed to the browser");
}

// Its reply is dropped when it comes: the last check finds the queue empty.
void aReplyWithoutAReceiverIsDropped() {
    shim_answer("https://ads.example/nobody", 200, "ok");
    // Refused requests from the test before may already have replies waiting, so the count is
    // compared with this one and not with zero.
    const size_t queued = MainThreadQueue::pending();
    HttpClient::postAsync("https://ads.example/nobody", "{}", {}, nullptr);
    HttpClient::postAsync("not a url", "{}", {}, nullptr);
    check(MainThreadQueue::pending() == queued, "a refused request without a receiver queues nothing");
}

int frames = 0;

// The frame loop's part: drain, then look at what came.
void frame(void*) {
    MainThreadQueue::drain();
    bool all = true;
    for (const auto& p : pending) all = all && p.got->has_value();
    // Looks again every 10 ms and gives up at the 300th look with a slot still empty, after about
    // 3 seconds. The slots still empty then fail one by one below.
    if (!all && ++frames < 300) {
        // The timer fires once, so each look has to set the next.
        emscripten_set_timeout(frame, 10, nullptr);
        return;
    }
    for (const auto& p : pending) {
        if (p.got->has_value())
            p.verify(**p.got);
        else
            check(false, p.label + ": a reply arrives");
    }
    check(MainThreadQueue::pending() == 0, "nothing is left in the queue");
    std::printf("%d passed, %d failed\n", passed, failed);
    // Ends the program with the result of the checks; the 0 that main returns came before they had
    // run.
    emscripten_force_exit(failed == 0 ? 0 : 1);
}

}  // namespace

int main() {
    blockingPostSaysItCannot();
    aReplyArrivesOnlyThroughADrain();
    statusesOf400AndAboveAreHttpErrors();
    failedExchangesAreNetworkErrors();
    repliesAreCappedInSize();
    unusableRequestsNeverReachTheBrowser();
    aReplyWithoutAReceiverIsDropped();
    // Set later than the 20 ms timer of the first exchange test, which has to find its reply still
    // undrained.
    emscripten_set_timeout(frame, 40, nullptr);
    return 0;
}
