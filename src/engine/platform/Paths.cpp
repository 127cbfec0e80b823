#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {
std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // A service account started without HOME still has a home in the password database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}
}  // namespace

std::string Paths::userDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/gongde";
    return homeDir() + "/.local/share/gongde";
}

bool Paths::ensureDirectory(const std::string& path, std::string* error) {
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

}  // namespace eng
