/*
 * Loads JSON text resources and turns failures into one-line messages that begin with the source's
 * label. Text passes cheap checks for blankness and nesting before the real parse. Only when that
 * parse meets a number beyond a double's range is the text read a second time, with a tracker that
 * finds the field's path. Failures that are reported rather than returned go through one
 * process-wide handler slot.
 */
#include "game/foundation/JsonTool.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/TextResources.h"

namespace {

// A function-local static is built at first use, so a handler can be installed even during static
// initialisation. It starts empty, which means the error log.
JsonTool::LoadErrorHandler& handlerSlot() {
    static JsonTool::LoadErrorHandler handler;
    return handler;
}

// The parser recurses per level; a hostile file nested thousands deep must not exhaust the stack.
constexpr int kMaxNesting = 200;

// Counts open brackets without parsing. Depth 200 passes and the 201st open bracket is refused.
// Brackets inside strings are text and do not count.
bool nestedTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that the quote in "a\"[" does not end the string
            // early.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Follows where the parser is, so that a number it cannot hold is named by its field:
// "levelsList[0].levelDifficulty", not a byte offset.
class PathTracker : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string path;   // where the overflow is, once found
    std::string token;  // the number as the file spells it
    bool overflow = false;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    // start_object has already pushed the frame. The key stays there until the next one replaces
    // it, so it names the member whose value is being read.
    bool key(string_t& k) override {
        if (!frames_.empty()) frames_.back().key = k;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string& lastToken, const nlohmann::json::exception& e) override {
        // 406: a number beyond a double's range.
        overflow = e.id == 406;
        // A number of a thousand digits is named by its start.
        token = lastToken.size() > 40 ? lastToken.substr(0, 37) + "..." : lastToken;
        // Joins the open frames from the outermost inwards: key levelsList, a list with 0 values
        // done, key levelDifficulty gives "levelsList[0].levelDifficulty".
        for (const Frame& f : frames_) {
            if (f.array) path += "[" + std::to_string(f.count) + "]";
            else path += (path.empty() ? "" : ".") + JsonRecordReader::printable(f.key);
        }
        return false;
    }

private:
    struct Frame {
        bool array;
        std::size_t count = 0;  // values done in a list: the index of the one being read
        std::string key;
    };
    // Runs after each finished value. Only lists count, since in an object the key already tells
    // the position.
    bool value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }
    bool open(bool array) {
        frames_.push_back({array, 0, {}});
        return true;
    }
    // The finished container is itself a value of the one around it, so pop first and then count.
    // In [[1],1e999] closing the inner list moves the outer count to 1, and the path reads "[1]".
    bool close() {
        frames_.pop_back();
        return value();
    }
    std::vector<Frame> frames_;
};

}  // namespace

// Falls back to the resource path when no file is found behind the resource, so a message still
// has a name to show.
std::string JsonTool::fileLabel(const std::string& fileName) {
    if (auto file = eng::TextResources::fileFor(resourcePath(fileName))) return *file;
    return resourcePath(fileName);
}

// The old handler is handed back so that a caller can put it in place again later. The slot is
// assigned straight after the move, as a moved-from function has no specified content.
JsonTool::LoadErrorHandler JsonTool::setLoadErrorHandler(LoadErrorHandler handler) {
    LoadErrorHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void JsonTool::reportLoadError(const DataError& error) {
    // Calling an empty std::function would throw, hence the test.
    if (handlerSlot()) handlerSlot()(error);
    else eng::Debug::LogError(error.message);
}

void JsonTool::exitOnLoadError() {
    setLoadErrorHandler([](const DataError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        std::fflush(stderr);
        std::exit(1);
    });
}

std::optional<std::string> JsonTool::readResource(const std::string& fileName, std::string* label, DataError* error) {
    // The label is set before loading, so the caller has it even when the load fails.
    if (label) *label = fileLabel(fileName);
    std::string reason;
    std::optional<std::string> text = eng::TextResources::load(resourcePath(fileName), &reason);
    // The loader's own reason is used whole, and the file is named here only when it gave none.
    if (!text && error) error->message = reason.empty() ? "cannot read " + fileLabel(fileName) : reason;
    return text;
}

std::optional<nlohmann::json> JsonTool::parseJson(const std::string& text, const std::string& sourceLabel,
                                                  DataError* error) {
    // Returns nullopt so that each failing path can fill the message and leave in one statement.
    // The error pointer may be null.
    auto fail = [&](const std::string& problem) {
        if (error) error->message = sourceLabel + ": " + problem;
        return std::nullopt;
    };
    bool blank = true;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
    if (blank) return fail("the file is empty");
    if (nestedTooDeep(text)) return fail("nested more than " + std::to_string(kMaxNesting) + " levels deep");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        if (e.id == 406) {
            PathTracker tracker;
            // The return value is not needed: the tracker keeps what it found, and without an
            // overflow the general message below is used.
            nlohmann::json::sax_parse(text, &tracker);
            if (tracker.overflow)
                return fail((tracker.path.empty() ? std::string("top level") : tracker.path) + ": " + tracker.token +
                            " is beyond the range of a number");
        }
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (!what.empty() && what.front() == '[') {
            if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        }
        return fail("invalid JSON: " + what);
    }
}
