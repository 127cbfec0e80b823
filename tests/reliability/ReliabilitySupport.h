#pragma once
// Shared pieces of the fault-injection tests: scratch folders, a log catcher, byte-level file
// edits, a stand-in for a full disk, and a child process that reports through a pipe.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace reliability_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "gongde-reliability-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Collects the debug log while alive.
class LogCapture {
public:
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    LogCapture() {
        previous_ = eng::Debug::setSink(
            [this](eng::LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
    }
    ~LogCapture() { eng::Debug::setSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> at(eng::LogLevel level) const {
        std::vector<std::string> out;
        for (const Line& l : lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    std::vector<std::string> warnings() const { return at(eng::LogLevel::Warning); }
    std::vector<std::string> errors() const { return at(eng::LogLevel::Error); }
    void clear() { lines.clear(); }

    std::vector<Line> lines;

private:
    eng::Debug::Sink previous_;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Files in dir whose name contains `containing`.
inline std::vector<std::string> filesIn(const std::string& dir, const std::string& containing) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(containing) != std::string::npos) out.push_back(entry.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Stands in for a full disk: no file of this process may grow past `bytes` (writes beyond it
// fail with EFBIG instead of raising SIGXFSZ).
inline bool limitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A forked child that runs `body` with the write end of a pipe, and the parent's read end.
// The child never returns into the test framework: it ends with _exit when body returns.
class Child {
public:
    explicit Child(const std::function<void(int writeFd)>& body) {
        int fds[2];
        if (pipe(fds) != 0) std::abort();
        pid_ = fork();
        if (pid_ < 0) std::abort();
        if (pid_ == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        readFd_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (readFd_ >= 0) close(readFd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void killNow() { kill(pid_, SIGKILL); }
    // The wait status once the child has ended.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return status;
    }
    // Everything the child wrote, until it ended (call after it was killed or exited).
    std::string drain() {
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = read(readFd_, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
        return out;
    }
    // Blocks until the child wrote at least one byte or ended; what it wrote so far.
    std::string readSome() {
        char buffer[4096];
        const ssize_t n = read(readFd_, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, size_t(n)) : std::string();
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    bool reaped_ = false;
};

// One line to the parent; short lines through a pipe arrive whole.
inline void report(int fd, const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) _exit(9);
        done += size_t(n);
    }
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // a line cut by the kill is not a whole report
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

inline bool hasLine(const std::string& text, const std::string& line) {
    for (const std::string& l : splitLines(text))
        if (l == line) return true;
    return false;
}

}  // namespace reliability_test
