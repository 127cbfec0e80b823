#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace eng
