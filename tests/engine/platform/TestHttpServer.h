#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform_test {

// What the server saw of one request.
struct ReceivedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
    std::string body;
    std::string header(const std::string& lowerName) const;
};

// A one-thread HTTP/1.1 server on 127.0.0.1 with a canned reply. It stops when destroyed, and
// by itself after a bounded time, so a failing test cannot leave it running.
class TestHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool neverAnswer = false;  // read the request, then hold the connection open without a word
    };

    explicit TestHttpServer(Reply reply, int lifetimeSeconds = 30);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;
    std::vector<ReceivedRequest> requests() const;

    // A loopback port that nothing listens on.
    static int closedPort();

private:
    void serve(int lifetimeSeconds);
    void handle(int client);

    Reply reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};

}  // namespace platform_test
