/*
 * Wraps std::filesystem, using error_code where the disk is touched so that its failures come back
 * as values.
 */
#include "engine/platform/Paths.h"

#include <filesystem>
#include <system_error>

namespace eng {

// userDataDir is the build's own: desktop/Paths.cpp, web/Paths.cpp.

bool Paths::ensureDirectory(const std::string& path, std::string* error) {
    // parentOf gives "" for a bare file name, which needs no folder made.
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec && std::filesystem::is_directory(path, ec)) return true;
    if (error) *error = "cannot create folder " + path + ": " + (ec ? ec.message() : "a file is in the way");
    return false;
}

std::string Paths::parentOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

std::string Paths::specialKind(const std::string& path) {
    std::error_code ec;
    // status follows symbolic links, so a link to a FIFO counts as one. A failed look falls to the
    // default.
    switch (std::filesystem::status(path, ec).type()) {
        case std::filesystem::file_type::fifo: return "a FIFO";
        case std::filesystem::file_type::character: return "a character device";
        case std::filesystem::file_type::block: return "a block device";
        case std::filesystem::file_type::socket: return "a socket";
        default: return "";
    }
}

}  // namespace eng
