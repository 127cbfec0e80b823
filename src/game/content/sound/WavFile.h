#pragma once
#include <string>

namespace eng {
class AudioClip;
}

// Writes a clip as a 16-bit PCM WAV file, to listen to a synthesised sound or check it with
// other tools. False, with one error naming the file, when it cannot be written.
bool writeWav(const eng::AudioClip& clip, const std::string& path);
