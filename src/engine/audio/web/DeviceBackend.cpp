/*
 * Plays browser sound through OpenAL; a null result leaves the reason in whyNot.
 */
#include "engine/audio/DeviceBackend.h"

#include "engine/audio/web/OpenALAudioBackend.h"

namespace eng {

std::unique_ptr<AudioBackend> openDeviceBackend(std::string& whyNot) { return OpenALAudioBackend::open(whyNot); }

}  // namespace eng
