#pragma once
#include "engine/platform/HostTransport.h"

namespace eng {

// The desktop stand-in for the phone's host: writes each message to the debug log.
class LoggingTransport : public HostTransport {
public:
    void send(const std::string& key, const std::string& args) override;
};

}  // namespace eng
