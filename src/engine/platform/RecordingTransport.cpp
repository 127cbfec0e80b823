/*
 * Appends sent messages to a vector; HostTransport owns the installed recorder, so install's
 * reference dies when another transport replaces it.
 */
#include "engine/platform/RecordingTransport.h"

#include <memory>

namespace eng {

void RecordingTransport::send(const std::string& key, const std::string& args) { sent_.push_back({key, args}); }

RecordingTransport& RecordingTransport::install() {
    auto recorder = std::make_unique<RecordingTransport>();
    RecordingTransport& ref = *recorder;
    HostTransport::setCurrent(std::move(recorder));
    return ref;
}

}  // namespace eng
