#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace foundation_test {

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "foundation-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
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
        previous_ = eng::Debug::setSink([this](eng::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { eng::Debug::setSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t count(eng::LogLevel level) const {
        size_t n = 0;
        for (const Line& l : lines)
            if (l.level == level) ++n;
        return n;
    }
    bool has(eng::LogLevel level, const std::string& text) const {
        for (const Line& l : lines)
            if (l.level == level && l.text == text) return true;
        return false;
    }

    std::vector<Line> lines;

private:
    eng::Debug::Sink previous_;
};

// The shared save store on a file of its own for one test.
class ScratchStore {
public:
    ScratchStore() : path_(dir_.file("save.sqlite")) { eng::KeyValueStore::openShared(path_); }
    ~ScratchStore() { eng::KeyValueStore::shared().close(); }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    // What a new launch does: close the file and open it again.
    void reopen() {
        eng::KeyValueStore::shared().close();
        eng::KeyValueStore::openShared(path_);
    }
    eng::KeyValueStore& kv() { return eng::KeyValueStore::shared(); }

private:
    TempDir dir_;
    std::string path_;
};

}  // namespace foundation_test
