/*
 * Plays desktop sound through SDL_mixer; a null result leaves the reason in whyNot.
 */
#include "engine/audio/DeviceBackend.h"

#include "engine/audio/desktop/MixerAudioBackend.h"

namespace eng {

std::unique_ptr<AudioBackend> openDeviceBackend(std::string& whyNot) { return MixerAudioBackend::open(whyNot); }

}  // namespace eng
