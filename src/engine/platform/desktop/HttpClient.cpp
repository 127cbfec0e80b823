/*
 * Sends POST requests with libcurl, blocking the caller or on a detached worker thread. post makes
 * a handle for each call, gathers the body through collect and turns curl's result into an
 * HttpResponse. postAsync runs that same post on its worker and queues the reply on
 * MainThreadQueue, so done runs in a drain.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/platform/MainThreadQueue.h"

namespace eng {

namespace {

// Requests may start on several threads at once; call_once makes the others wait until the setup
// has finished.
void initCurlOnce() {
    static std::once_flag once;
    // Never cleaned up: worker threads may still be inside curl while the process exits.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct ReplyBuffer {
    std::string text;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<ReplyBuffer*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so a reply of exactly kMaxReplyBytes passes and text never exceeds
    // it.
    if (reply->text.size() + bytes > HttpClient::kMaxReplyBytes) {
        reply->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    reply->text.append(data, bytes);
    return bytes;
}

// Header names are matched without regard to case, so a caller's "expect" counts. The casts matter
// because tolower is undefined for negative char values.
bool hasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
        return std::equal(h.first.begin(), h.first.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
    });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

HttpResponse networkError(std::string message) {
    HttpResponse r;
    r.isNetworkError = true;
    r.error = std::move(message);
    return r;
}

}  // namespace

HttpResponse HttpClient::post(const std::string& url, const std::string& body, const HttpHeaders& headers,
                              long timeoutSeconds) {
    initCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return networkError("cannot start an HTTP request to " + url);

    curl_slist* rawList = nullptr;
    // curl_slist_append copies the string, so the temporary may go at once.
    for (const auto& [name, value] : headers) rawList = curl_slist_append(rawList, (name + ": " + value).c_str());
    // Without this curl waits for a "100 Continue" that small servers never send.
    if (!hasHeader(headers, "Expect")) rawList = curl_slist_append(rawList, "Expect:");
    // curl keeps only the pointer to this list, so it must live until the transfer has ended.
    std::unique_ptr<curl_slist, CurlDeleter> headerList(rawList);

    ReplyBuffer reply;
    char errorText[CURL_ERROR_SIZE] = {0};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl does not copy the body; it stays valid because the transfer ends before this call
    // returns.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    // An explicit size lets the body contain zero bytes, where curl would otherwise stop at the
    // first.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // signals cannot be used from worker threads
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    if (timeoutSeconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutSeconds);

    const CURLcode rc = curl_easy_perform(c);
    HttpResponse response;
    // Read before rc is checked, so a transfer that breaks off after the status still reports it:
    // an oversized 200 reply is a network error with code 200.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.code);
    if (rc != CURLE_OK) {
        response.isNetworkError = true;
        if (reply.tooLarge) {
            response.error = "reply from " + url + " is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
        } else {
            // curl may leave errorText empty, and then its general text for rc is used.
            response.error = "POST " + url + " failed: " + (errorText[0] ? errorText : curl_easy_strerror(rc));
        }
        return response;
    }
    // Set before the status is judged, so an HTTP error keeps the server's body too.
    response.text = std::move(reply.text);
    if (response.code >= 400) {
        response.isHttpError = true;
        response.error = "POST " + url + " answered HTTP " + std::to_string(response.code);
    }
    return response;
}

void HttpClient::postAsync(const std::string& url, const std::string& body, const HttpHeaders& headers,
                           std::function<void(HttpResponse)> done, long timeoutSeconds) {
    // Holds its own copy of done, since the caller's may be gone when the worker finishes.
    auto deliver = [done](HttpResponse response) {
        if (!done) return;
        MainThreadQueue::post([done, response = std::move(response)]() mutable { done(std::move(response)); });
    };
    try {
        // Detached: a request never set a limit may outlast the game, which must still be able to quit.
        std::thread([url, body, headers, timeoutSeconds, deliver] {
            deliver(post(url, body, headers, timeoutSeconds));
        }).detach();
    } catch (const std::system_error& e) {
        // Even this failure goes through the queue, so done is not called from inside postAsync.
        deliver(networkError("cannot start a worker for POST " + url + ": " + e.what()));
    }
}

}  // namespace eng
