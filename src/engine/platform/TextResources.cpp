/*
 * Maps resource paths to JSON files under a data folder and reads them whole. load chains the
 * steps: fileFor checks the path by its text alone, readFile fetches the bytes through POSIX
 * calls, and load then strips a byte-order mark or adds the file name to the reason for failure.
 * The folder is one process-wide string with no lock, so set it before other threads load.
 */
#include "engine/platform/TextResources.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/platform/Paths.h"

namespace eng {

namespace {
std::string& dataDirRef() {
    static std::string dir = "data";
    return dir;
}

constexpr std::string_view kRoot = "Data/";

void fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}
}  // namespace

void TextResources::setDataDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The loop above spares a lone "/", so the root folder stays itself.
    dataDirRef() = dir.empty() ? "." : std::move(dir);
}

const std::string& TextResources::dataDir() { return dataDirRef(); }

std::optional<std::string> TextResources::fileFor(const std::string& resourcePath, std::string* error) {
    if (resourcePath.compare(0, kRoot.size(), kRoot) != 0) {
        fail(error, "resource path \"" + resourcePath + "\" does not begin with Data/");
        return std::nullopt;
    }
    const std::string rest = resourcePath.substr(kRoot.size());
    // Each part must be a plain name: no empty part (an absolute or doubled slash), no "." or "..".
    size_t start = 0;
    // "levels/level3" is checked as "levels", then "level3". A bare "Data/" leaves rest empty, and
    // its single empty part is refused.
    while (true) {
        const size_t end = rest.find('/', start);
        const std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos ||
            part.find('\0') != std::string::npos) {
            fail(error, "resource path \"" + resourcePath + "\" leaves the data folder or names no file");
            return std::nullopt;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return dataDir() + "/" + rest + ".json";
}

std::optional<std::string> TextResources::readFile(const std::string& path, std::string* error) {
    if (const std::string kind = Paths::specialKind(path); !kind.empty()) {
        fail(error, "it is " + kind + ", not a file");
        return std::nullopt;
    }
    // Non-blocking, should a FIFO take the file's place between the look and the opening.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(error, std::strerror(errno));
        return std::nullopt;
    }
    std::string content;
    char buffer[16384];
    // Ends at end of file or on an error. A read interrupted by a signal (EINTR) matches no branch
    // and is simply tried again.
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Tested before appending, so content never grows past the limit; a file of exactly 4
            // MiB still passes.
            if (content.size() + size_t(n) > largestText) {
                ::close(fd);
                fail(error, "it is larger than " + std::to_string(largestText >> 20) + " MiB");
                return std::nullopt;
            }
            content.append(buffer, size_t(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // A folder where the file should be opens, then fails here with EISDIR.
            const int err = errno;
            ::close(fd);
            fail(error, std::strerror(err));
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}

std::optional<std::string> TextResources::load(const std::string& resourcePath, std::string* error) {
    const auto file = fileFor(resourcePath, error);
    if (!file) return std::nullopt;
    std::string why;
    std::optional<std::string> content = readFile(*file, &why);
    if (!content) {
        fail(error, "cannot read " + *file + ": " + why);
        return std::nullopt;
    }
    // compare clips to the text's length, so a file shorter than three bytes just fails to match.
    if (content->compare(0, 3, "\xEF\xBB\xBF") == 0) content->erase(0, 3);
    return content;
}

}  // namespace eng
