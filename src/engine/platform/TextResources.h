#pragma once
#include <optional>
#include <string>

namespace eng {

// Text files shipped with the game, addressed by resource path: "Data/prop" is
// <dataDir>/prop.json, "Data/levels/level3" is <dataDir>/levels/level3.json.
class TextResources {
public:
    // The folder behind "Data/"; the app passes its source tree's data folder or --data DIR.
    static void setDataDir(std::string dir);
    // "data" (relative to the working folder) until set.
    static const std::string& dataDir();
    // The file a resource path names, or nullopt with the reason in error. Paths that would
    // leave the data folder ("..", absolute parts) are refused.
    static std::optional<std::string> fileFor(const std::string& resourcePath, std::string* error = nullptr);
    // The whole file as text (a leading UTF-8 byte-order mark removed), or nullopt with an error
    // naming the file: "cannot read data/prop.json: No such file or directory".
    static std::optional<std::string> load(const std::string& resourcePath, std::string* error = nullptr);

    // Files of text from outside the game (tables, scripts) are far smaller than this.
    static constexpr size_t largestText = 4 << 20;
    // The bytes of the file at path, or nullopt with the reason in error ("No such file or
    // directory", "it is a FIFO, not a file", "it is larger than 4 MiB"). Never waits on a
    // FIFO or reads a device without end.
    static std::optional<std::string> readFile(const std::string& path, std::string* error = nullptr);
};

}  // namespace eng
