/*
 * Runs a small HTTP server on its own thread so that client code can be tested without a network.
 * The constructor binds and listens, then starts serve(), which accepts one connection at a time
 * and passes it to handle() to be read, recorded and answered. The request list is shared with the
 * test thread and guarded by a mutex, while an atomic flag asks the server thread to end. Waits
 * are cut into 50 ms slices so that the flag and the deadlines are noticed soon.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace platform_test {

namespace {

// Binds to port 0, which makes the system choose a free port, and reads the choice back with
// getsockname. The socket is not listening yet; that is left to the caller, who also owns the
// descriptor.
int loopbackListener(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) std::abort();
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) std::abort();
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Waits up to ms for fd to become readable; false on timeout or when told to stop.
bool waitReadable(int fd, int ms) {
    // The stop flag is not looked at here, so callers test it between short waits. A hang-up also
    // makes poll return a positive count, and the recv that follows then reports the end.
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

void sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole test process. send may take only part of the data, hence the
        // loop.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
    }
}

}  // namespace

std::string ReceivedRequest::header(const std::string& lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

TestHttpServer::TestHttpServer(Reply reply, int lifetimeSeconds) : reply_(std::move(reply)) {
    listener_ = loopbackListener(port_);
    // Listening starts before the thread does, so a client can connect as soon as the constructor
    // returns, even if the thread has not run yet.
    listen(listener_, 8);
    thread_ = std::thread([this, lifetimeSeconds] { serve(lifetimeSeconds); });
}

TestHttpServer::~TestHttpServer() {
    // The order matters: the flag ends the loops in serve() and handle(), the join waits for them,
    // and only then is the listener closed, when the thread no longer uses it.
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> TestHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int TestHttpServer::closedPort() {
    int port = 0;
    const int fd = loopbackListener(port);
    close(fd);  // bound, never listened on, now released: connecting is refused
    return port;
}

void TestHttpServer::serve(int lifetimeSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(lifetimeSeconds);
    std::vector<int> held;  // connections kept open without an answer
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        if (!waitReadable(listener_, 50)) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        handle(client);
        if (reply_.neverAnswer)
            held.push_back(client);
        else
            close(client);
    }
    for (int fd : held) close(fd);
}

void TestHttpServer::handle(int client) {
    std::string data;
    char buffer[8192];
    size_t headerEnd = std::string::npos;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The whole buffer is searched after each read, so a blank line split over two reads is still
    // found.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (stop_ || std::chrono::steady_clock::now() > deadline || !waitReadable(client, 50)) {
            // A slice that merely timed out is no reason to give up; only the stop flag or the
            // five-second deadline is.
            if (stop_ || std::chrono::steady_clock::now() > deadline) return;
            continue;
        }
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        data.append(buffer, size_t(n));
    }

    ReceivedRequest request;
    const std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    // The first and last spaces bound the target: in "GET /x HTTP/1.1" they are at 3 and 6, so the
    // target is the 2 characters from 4, "/x".
    const size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    request.method = requestLine.substr(0, sp1);
    request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t contentLength = 0;
    while (lineEnd != std::string::npos) {
        // lineEnd is the end of the line before, so 2 skips its CR LF. The head was cut before the
        // blank line, so the last header finds no further CR LF and the loop ends after it.
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        // For a value of spaces only, find_first_not_of gives npos and the erase leaves an empty
        // string.
        value.erase(0, value.find_first_not_of(' '));
        if (name == "content-length") contentLength = std::strtoul(value.c_str(), nullptr, 10);
        request.headers.emplace_back(std::move(name), std::move(value));
    }
    // The reads for the head may already have brought part of the body, which begins 4 bytes on,
    // after the CR LF CR LF.
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < contentLength && !stop_ && std::chrono::steady_clock::now() < deadline) {
        if (!waitReadable(client, 50)) continue;
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.body.append(buffer, size_t(n));
    }
    {
        // Recorded before the reply goes out, so a client that has its answer will find its
        // request in requests(). A body cut short by a timeout or a closed connection is recorded
        // as far as it came.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    // The connection stays open on return; serve() keeps it in held and closes it when its loop
    // ends.
    if (reply_.neverAnswer) return;
    sendAll(client, "HTTP/1.1 " + std::to_string(reply_.status) + " " + reason(reply_.status) +
                        "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply_.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + reply_.body);
}

}  // namespace platform_test
