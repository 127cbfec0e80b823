/*
 * Runs HttpClient against servers on the loopback address and checks how each outcome is sorted. A
 * status of 400 or above is an HTTP error that keeps its code and body; an exchange that yields no
 * usable reply is a network error instead. post() returns the response directly, while postAsync()
 * hands it to a callback that runs when MainThreadQueue is drained, so the asynchronous tests keep
 * draining until it arrives. The TLS test starts its own server process and is skipped if that
 * cannot be reached.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "PlatformTestSupport.h"
#include "TestHttpServer.h"
#include "engine/platform/MainThreadQueue.h"

using eng::HttpClient;
using eng::HttpResponse;
using eng::MainThreadQueue;
using platform_test::TestHttpServer;

namespace {

const eng::HttpHeaders kJsonHeader = {{"Content-Type", "application/json;charset=utf-8"}};

// Drains the queue, as the frame loop would, until done() or ten seconds pass.
template <class Done>
bool drainUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        MainThreadQueue::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more after the loop, so a result that lands in the last drain counts even when
    // the deadline has passed.
    return done();
}

}  // namespace

TEST(HttpClient, PostsBodyAndHeadersAndReadsTheReply) {
    TestHttpServer server({200, R"({"code":0,"desc":"成功","data":{"p1":"1"}})"});
    const std::string body = R"({"id":"0123456789abcdef01234567","sid":""})";
    const HttpResponse r = HttpClient::post(server.url("/adCtrl/agd/conf"), body, kJsonHeader);

    EXPECT_FALSE(r.isNetworkError) << r.error;
    EXPECT_FALSE(r.isHttpError);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.text, R"({"code":0,"desc":"成功","data":{"p1":"1"}})");
    EXPECT_TRUE(r.error.empty());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/adCtrl/agd/conf");
    EXPECT_EQ(requests[0].header("content-type"), "application/json;charset=utf-8");
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].header("expect"), "") << "no 100-continue handshake";
}

TEST(HttpClient, StatusesOf400AndAboveAreHttpErrorsWithTheirBody) {
    const struct {
        int status;
        bool isHttpError;
    } cases[] = {{200, false}, {204, false}, {302, false}, {399, false}, {400, true}, {404, true}, {500, true}, {503, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A 204 reply has no body in HTTP, so only that case expects empty text; the others carry
        // a text naming their status, such as "reply 404", which an HTTP error must keep.
        const std::string body = c.status == 204 ? "" : "reply " + std::to_string(c.status);
        TestHttpServer server({c.status, body});
        const HttpResponse r = HttpClient::post(server.url(), "{}", kJsonHeader);
        EXPECT_FALSE(r.isNetworkError) << r.error;
        EXPECT_EQ(r.isHttpError, c.isHttpError);
        EXPECT_EQ(r.code, c.status);
        EXPECT_EQ(r.text, body);
        // The error text is filled exactly when the status counts as an error: 399 leaves it
        // empty, 400 does not.
        EXPECT_EQ(r.error.empty(), !c.isHttpError);
    }
}

TEST(HttpClient, ARefusedConnectionIsANetworkError) {
    const std::string url = "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/adCtrl/agd/conf";
    const HttpResponse r = HttpClient::post(url, "{}", kJsonHeader);
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_FALSE(r.isHttpError);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(r.error.find(url), std::string::npos) << r.error;
}

TEST(HttpClient, MalformedAndNonHttpUrlsAreNetworkErrors) {
    // The list covers no URL at all, text without a scheme, two schemes other than HTTP, one of
    // which could otherwise read a local file, and an HTTP scheme with no host.
    for (const char* url : {"", "not a url", "file:///etc/passwd", "ftp://127.0.0.1/", "http://"}) {
        const HttpResponse r = HttpClient::post(url, "{}", {});
        EXPECT_TRUE(r.isNetworkError) << url;
        EXPECT_TRUE(r.text.empty()) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
}

TEST(HttpClient, RepliesAreCappedInSize) {
    {
        // The limit is inclusive: a body of exactly kMaxReplyBytes passes whole, while one byte
        // more fails the exchange and leaves text empty instead of cut short.
        TestHttpServer server({200, std::string(HttpClient::kMaxReplyBytes, 'x')});
        const HttpResponse r = HttpClient::post(server.url(), "{}", {});
        EXPECT_FALSE(r.isNetworkError) << r.error;
        EXPECT_EQ(r.text.size(), HttpClient::kMaxReplyBytes);
    }
    TestHttpServer server({200, std::string(HttpClient::kMaxReplyBytes + 1, 'x')});
    const HttpResponse r = HttpClient::post(server.url(), "{}", {});
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_TRUE(r.text.empty());
    EXPECT_NE(r.error.find("larger than"), std::string::npos) << r.error;
}

TEST(HttpClient, ATimeoutEndsASilentExchange) {
    TestHttpServer::Reply silent;
    silent.neverAnswer = true;
    TestHttpServer server(silent);
    const HttpResponse r = HttpClient::post(server.url(), "{}", {}, 1);
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_EQ(r.code, 0);
}

TEST(HttpClient, PostAsyncDeliversOnTheDrainingThread) {
    MainThreadQueue::drain();
    TestHttpServer server({500, "down"});
    std::optional<HttpResponse> got;
    std::thread::id where;
    HttpClient::postAsync(server.url("/adCtrl/agd/conf"), R"({"id":"x","sid":""})", kJsonHeader,
                          [&](HttpResponse r) {
                              got = std::move(r);
                              where = std::this_thread::get_id();
                          });
    // No race here even if the reply has already come in: the callback runs only inside a drain,
    // and this thread has not drained since posting.
    EXPECT_FALSE(got.has_value()) << "nothing is delivered before a drain";
    ASSERT_TRUE(drainUntil([&] { return got.has_value(); }));
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_TRUE(got->isHttpError);
    EXPECT_FALSE(got->isNetworkError);
    EXPECT_EQ(got->code, 500);
    EXPECT_EQ(got->text, "down");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, R"({"id":"x","sid":""})");
}

TEST(HttpClient, PostAsyncReportsANetworkErrorToo) {
    std::optional<HttpResponse> got;
    HttpClient::postAsync("http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/", "{}", {},
                          [&](HttpResponse r) { got = std::move(r); });
    ASSERT_TRUE(drainUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->isNetworkError);
}

// An HTTPS server with a self-signed certificate, run with the openssl tool for the test's life.
class SelfSignedTlsServer {
public:
    explicit SelfSignedTlsServer(const std::string& dir) {
        const std::string key = dir + "/key.pem", cert = dir + "/cert.pem";
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                                 " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        port_ = TestHttpServer::closedPort();
        pid_ = fork();
        if (pid_ == 0) {
            const std::string accept = "127.0.0.1:" + std::to_string(port_);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            // The timeout tool ends the server after 30 seconds even if the destructor never runs.
            execlp("timeout", "timeout", "30", "openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert",
                   cert.c_str(), "-key", key.c_str(), "-www", static_cast<char*>(nullptr));
            // Reached only if execlp fails; _exit leaves without running exit handlers or flushing
            // buffers copied from the test process.
            _exit(127);
        }
        // Ready once it accepts connections.
        for (int i = 0; i < 200 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~SelfSignedTlsServer() {
        if (pid_ > 0) {
            // SIGTERM goes to timeout, which passes it on to openssl; waitpid then collects the
            // child so that no zombie stays behind.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // A real connection is the probe, opened and closed at once. The constructor repeats it up to
    // 200 times, 25 ms apart, so it waits about five seconds before giving up.
    bool ready() const {
        if (pid_ <= 0) return false;
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(uint16_t(port_));
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int port_ = 0;
    pid_t pid_ = -1;
};

TEST(HttpClient, HttpsRefusesACertificateNoAuthoritySigned) {
    platform_test::TempDir dir;
    SelfSignedTlsServer tls(dir.path());
    if (!tls.ready()) GTEST_SKIP() << "the openssl tool is not available to run a TLS server";
    const HttpResponse r = HttpClient::post(tls.url(), "{}", kJsonHeader, 10);
    EXPECT_TRUE(r.isNetworkError);
    // Looking for the word certificate tells a refused handshake from a server that was just not
    // reachable.
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}
