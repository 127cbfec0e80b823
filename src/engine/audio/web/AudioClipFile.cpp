/*
 * Turns a WAV file into a clip, checking path and extension before reading any samples; each
 * failure is logged with its path and returns null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
std::shared_ptr<AudioClip> fail(const std::string& path, const std::string& why) {
    Debug::LogError("Sound file '" + path + "': " + why);
    return nullptr;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path, std::string name) {
    namespace fs = std::filesystem;
    // An unnamed clip takes the file's stem: sounds/hit.wav becomes hit.
    if (name.empty()) name = fs::path(path).stem().string();
    std::error_code ec;
    // With ec passed, a path that cannot be examined counts as missing instead of throwing.
    if (!fs::is_regular_file(path, ec)) return fail(path, "no such file");
    std::string ext = fs::path(path).extension().string();
    // Lower case lets .WAV pass too; unsigned char keeps tolower defined for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The browser build carries no decoder for compressed sound; the game's own clips are made in code.
    if (ext != ".wav") return fail(path, "only PCM WAV files can be read in the browser; convert it to WAV");
    std::string why;
    std::optional<WavSound> wav = readWavFile(path, why);
    if (!wav) return fail(path, why);
    return std::make_shared<AudioClip>(std::move(name), wav->sampleRate, wav->channels, std::move(wav->samples));
}

}  // namespace eng
