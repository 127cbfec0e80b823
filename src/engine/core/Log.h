#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// The debug log. Lines go to stderr unless a sink is installed (tests capture them).
namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

using Sink = std::function<void(LogLevel, std::string_view)>;
// Replaces the output; an empty sink restores stderr. Returns the previous sink.
Sink setSink(Sink sink);
// Information lines are dropped when quiet (headless runs keep their stdout for results).
void setQuiet(bool quiet);
}  // namespace Debug

}  // namespace eng
