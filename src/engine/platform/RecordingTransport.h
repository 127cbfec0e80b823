#pragma once
#include <string>
#include <vector>

#include "engine/platform/HostTransport.h"

namespace eng {

struct SentHostMessage {
    std::string key;
    std::string args;
    bool operator==(const SentHostMessage&) const = default;
};

// Keeps every message sent, in order, for tests to inspect.
class RecordingTransport : public HostTransport {
public:
    void send(const std::string& key, const std::string& args) override;
    const std::vector<SentHostMessage>& sent() const { return sent_; }
    void clear() { sent_.clear(); }

    // Installs a fresh recorder as the current transport and returns it.
    static RecordingTransport& install();

private:
    std::vector<SentHostMessage> sent_;
};

}  // namespace eng
