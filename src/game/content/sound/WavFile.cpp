/*
 * Writes a 44-byte RIFF header and then the clip's samples, putting out each number byte by byte,
 * low byte first, so the file is little-endian on any machine.
 */
#include "game/content/sound/WavFile.h"

#include <cstdint>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

void put16(std::ostream& f, uint16_t v) { f.put(char(v & 0xff)).put(char(v >> 8)); }
void put32(std::ostream& f, uint32_t v) {
    put16(f, uint16_t(v & 0xffff));
    put16(f, uint16_t(v >> 16));
}

}  // namespace

bool writeWav(const eng::AudioClip& clip, const std::string& path) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        eng::Debug::LogError("Sound file '" + path + "': cannot be opened for writing");
        return false;
    }
    const uint32_t channels = uint32_t(clip.channels());
    const uint32_t rate = uint32_t(clip.sampleRate());
    const uint32_t bytes = uint32_t(clip.samples().size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 1000 samples give 36 + 2000 = 2036.
    put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, uint16_t(channels));
    put32(f, rate);
    put32(f, rate * channels * 2);
    put16(f, uint16_t(channels * 2));
    put16(f, 16);
    f.write("data", 4);
    put32(f, bytes);
    for (int16_t s : clip.samples()) put16(f, uint16_t(s));
    // Pushes buffered bytes out first, so that a late write error shows in the stream's state
    // before it is tested.
    f.flush();
    if (!f) {
        eng::Debug::LogError("Sound file '" + path + "': writing failed");
        return false;
    }
    return true;
}
