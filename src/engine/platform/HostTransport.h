#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

// Messages between the game and the app that hosts it on a phone. Outbound: a key and an
// argument text. Inbound: one text, always handed to the receiver on the main thread.
class HostTransport {
public:
    virtual ~HostTransport() = default;
    virtual void send(const std::string& key, const std::string& args) = 0;

    // The transport senders use; a LoggingTransport until another is installed. Main thread.
    static HostTransport& current();
    // nullptr puts the LoggingTransport back.
    static void setCurrent(std::unique_ptr<HostTransport> transport);

    // Who gets inbound messages; an empty function drops them. Main thread.
    static void setReceiver(std::function<void(const std::string&)> receiver);
    // Called by the host from any thread; the receiver installed at the next
    // MainThreadQueue::drain gets the message there.
    static void deliver(std::string message);
};

}  // namespace eng
