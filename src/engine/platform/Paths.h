#pragma once
#include <string>

namespace eng {

// Where the game keeps files of its own on this machine.
class Paths {
public:
    // $XDG_DATA_HOME/gongde, else $HOME/.local/share/gongde (an XDG_DATA_HOME that is not an
    // absolute path is ignored, as the XDG rules say). On the web, /gongde in the page's memory,
    // gone when the page closes: what must last goes to KeyValueStore, which lives in the
    // browser's storage.
    static std::string userDataDir();
    // Creates path and its missing parents. False, with the reason in error, when it cannot.
    static bool ensureDirectory(const std::string& path, std::string* error = nullptr);
    // The folder part of path ("" for a bare file name).
    static std::string parentOf(const std::string& path);
    // What stands at path when it is neither a regular file nor a folder ("a FIFO", "a
    // character device", "a block device", "a socket"): reading one may block for ever or never
    // end. Empty for a file, a folder, or nothing at all.
    static std::string specialKind(const std::string& path);
};

}  // namespace eng
