/*
 * Holds the process's one outbound transport and one inbound receiver in function-local statics,
 * made on first use. Inbound text goes through MainThreadQueue, and the receiver is looked up only
 * when the queued task runs.
 */
#include "engine/platform/HostTransport.h"

#include "engine/platform/LoggingTransport.h"
#include "engine/platform/MainThreadQueue.h"

namespace eng {

namespace {
std::unique_ptr<HostTransport>& installed() {
    static std::unique_ptr<HostTransport> transport = std::make_unique<LoggingTransport>();
    return transport;
}

std::function<void(const std::string&)>& receiver() {
    static std::function<void(const std::string&)> r;
    return r;
}
}  // namespace

HostTransport& HostTransport::current() { return *installed(); }

// Destroys the transport it replaces, so a reference from current() must not be kept across this
// call.
void HostTransport::setCurrent(std::unique_ptr<HostTransport> transport) {
    installed() = transport ? std::move(transport) : std::make_unique<LoggingTransport>();
}

void HostTransport::setReceiver(std::function<void(const std::string&)> r) { receiver() = std::move(r); }

void HostTransport::deliver(std::string message) {
    MainThreadQueue::post([message = std::move(message)] {
        // Copied so that a receiver replacing itself while it runs stays alive to the end.
        auto r = receiver();
        if (r) r(message);
    });
}

}  // namespace eng
