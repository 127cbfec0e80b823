#include "game/foundation/JsonTool.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/TextResources.h"

namespace {

JsonTool::LoadErrorHandler& handlerSlot() {
    static JsonTool::LoadErrorHandler handler;
    return handler;
}

// The parser recurses per level; a hostile file nested thousands deep must not exhaust the stack.
constexpr int kMaxNesting = 200;

bool nestedTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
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

}  // namespace

std::string JsonTool::fileLabel(const std::string& fileName) {
    if (auto file = eng::TextResources::fileFor(resourcePath(fileName))) return *file;
    return resourcePath(fileName);
}

JsonTool::LoadErrorHandler JsonTool::setLoadErrorHandler(LoadErrorHandler handler) {
    LoadErrorHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void JsonTool::reportLoadError(const DataError& error) {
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
    if (label) *label = fileLabel(fileName);
    std::string reason;
    std::optional<std::string> text = eng::TextResources::load(resourcePath(fileName), &reason);
    if (!text && error) error->message = reason.empty() ? "cannot read " + fileLabel(fileName) : reason;
    return text;
}

std::optional<nlohmann::json> JsonTool::parseJson(const std::string& text, const std::string& sourceLabel,
                                                  DataError* error) {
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
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (!what.empty() && what.front() == '[') {
            if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        }
        return fail("invalid JSON: " + what);
    }
}
