/*
 * Gives the platform tests a throwaway folder and a recorder for the debug log. Both work by
 * scope: the constructor creates the folder or installs the log sink, and the destructor removes
 * the folder or puts the previous sink back.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace platform_test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gongde-platform-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards pattern
        // holds the real path.
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Owner rights come back first, since a folder a test made read-only could not be emptied.
        // The error_code forms keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct LogLine {
    eng::LogLevel level;
    std::string text;
};

// Collects the debug log for the life of the object.
class LogCapture {
public:
    LogCapture() {
        previous_ = eng::Debug::setSink([this](eng::LogLevel level, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    // The installed sink points at this object, so it is replaced here, before lines_ is
    // destroyed.
    ~LogCapture() { eng::Debug::setSink(std::move(previous_)); }

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& l : lines_)
            if (l.level == eng::LogLevel::Warning) out.push_back(l.text);
        return out;
    }
    void clear() { lines_.clear(); }

private:
    eng::Debug::Sink previous_;
    std::vector<LogLine> lines_;
};

}  // namespace platform_test
