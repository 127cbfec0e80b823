#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

// What a WAV file holds, as the clips hold it: 16-bit samples, channels interleaved.
struct WavSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
};

// Decodes PCM WAV (8-bit unsigned or 16-bit signed, mono or stereo) in plain C++, for builds
// without SDL's decoder. nullopt, with the reason in whyNot, for anything else or a damaged file.
std::optional<WavSound> readWav(std::span<const unsigned char> bytes, std::string& whyNot);
// readWav on a file's whole contents.
std::optional<WavSound> readWavFile(const std::string& path, std::string& whyNot);

}  // namespace eng
