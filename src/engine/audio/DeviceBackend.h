#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

// The build's own sound output, defined once per build (desktop/ and web/), so that AudioDevice
// chooses between device and silence without knowing which library plays. nullptr, with the
// reason in whyNot, when no device opens.
std::unique_ptr<AudioBackend> openDeviceBackend(std::string& whyNot);

}  // namespace eng
