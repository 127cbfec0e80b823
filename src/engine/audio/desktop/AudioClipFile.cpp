/*
 * Loads a sound file into a clip on the desktop. The extension picks the decoder: SDL itself for
 * .wav, the mixer for other formats. Both paths bring their bytes to 16-bit samples through
 * toS16(), free the decoder's buffer and build the clip; failures go through fail(), which logs
 * the path with the reason and returns nullptr.
 */
#include "engine/core/desktop/SdlCalls.h"
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "engine/audio/desktop/MixerCalls.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

std::shared_ptr<AudioClip> fail(const std::string& path, const std::string& why) {
    Debug::LogError("Sound file '" + path + "': " + why);
    return nullptr;
}

// Converts audio in any SDL format to interleaved 16-bit samples at the same rate and channels.
bool toS16(const Uint8* data, size_t bytes, SDL_AudioFormat format, int channels, int rate,
           std::vector<int16_t>& out, std::string& why) {
    SDL_AudioCVT cvt;
    // Rate and channels are the same on both sides, so only the sample format changes.
    const int need = eng::sdl().BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_S16SYS, Uint8(channels), rate);
    if (need < 0) {
        why = eng::sdl().GetError();
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate result: 1000
    // bytes with a len_mult of 2 take 2000.
    std::vector<Uint8> buf(bytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(buf.data(), data, bytes);
    size_t outBytes = bytes;
    // 0 means that the format already fits, and the bytes are copied as they are.
    if (need == 1) {
        cvt.buf = buf.data();
        cvt.len = int(bytes);
        if (eng::sdl().ConvertAudio(&cvt) != 0) {
            why = eng::sdl().GetError();
            return false;
        }
        // The converted size can differ from the input's: 8-bit samples double in size.
        outBytes = size_t(cvt.len_cvt);
    }
    out.resize(outBytes / sizeof(int16_t));
    std::memcpy(out.data(), buf.data(), out.size() * sizeof(int16_t));
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::load(const std::string& path, std::string name) {
    namespace fs = std::filesystem;
    if (name.empty()) name = fs::path(path).stem().string();
    std::error_code ec;
    // With the error code this does not throw. A folder is refused here too.
    if (!fs::is_regular_file(path, ec)) return fail(path, "no such file");
    std::string ext = fs::path(path).extension().string();
    // Makes .WAV and .wav alike. The unsigned char matters: std::tolower is undefined for negative
    // values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });

    std::vector<int16_t> pcm;
    std::string why;
    if (ext == ".wav") {
        SDL_AudioSpec wav;
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        std::string noSdl;
        const SdlCalls* sdl = SdlCalls::get(noSdl);
        if (!sdl) return fail(path, noSdl);
        // The 1 has SDL close the file stream itself, also when loading fails.
        if (!sdl->LoadWAV_RW(sdl->RWFromFile(path.c_str(), "rb"), 1, &wav, &data, &bytes))
            return fail(path, sdl->GetError());
        const bool ok = toS16(data, bytes, wav.format, wav.channels, wav.freq, pcm, why);
        // Freed before the result is looked at, so a failed conversion releases it too; pcm and
        // why hold copies.
        sdl->FreeWAV(data);
        if (!ok) return fail(path, why);
        return std::make_shared<AudioClip>(std::move(name), wav.freq, wav.channels, std::move(pcm));
    }
    // Other formats decode through the mixer, which needs the device open.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    const MixerCalls* mix = MixerCalls::loaded();
    // Gives the opened device's rate, format and channels. The mixer converts what it loads to
    // these, so the clip takes them and not the file's own.
    if (!mix || !mix->QuerySpec(&rate, &format, &channels))
        return fail(path, "this format needs the sound device, which is not open");
    Mix_Chunk* chunk = mix->LoadWAV(path.c_str());
    if (!chunk) return fail(path, eng::sdl().GetError());
    const bool ok = toS16(chunk->abuf, chunk->alen, format, channels, rate, pcm, why);
    mix->FreeChunk(chunk);
    if (!ok) return fail(path, why);
    return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(pcm));
}

}  // namespace eng
