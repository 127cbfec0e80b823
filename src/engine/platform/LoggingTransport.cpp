/*
 * Writes each outbound message as one log line, with non-empty arguments in parentheses.
 */
#include "engine/platform/LoggingTransport.h"

#include "engine/core/Log.h"

namespace eng {

void LoggingTransport::send(const std::string& key, const std::string& args) {
    Debug::Log("host message: " + key + (args.empty() ? std::string() : " (" + args + ")"));
}

}  // namespace eng
