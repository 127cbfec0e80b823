#pragma once
#include <SDL_mixer.h>

#include <string>

namespace eng {

class SharedLibrary;

// The entry points of SDL_mixer that the sound backend and the clip loader call, each Mix_ +
// its name here, bound when the first sound device opens (SharedLibrary): a run that never
// opens one (headless) never loads the mixer.
#define GONGDE_MIXER_CALLS(X)                                                                        \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(HookMusic) X(AllocateChannels)        \
    X(QuickLoad_RAW) X(LoadWAV) X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Volume) X(Playing)     \
    X(Pause) X(Resume) X(Paused)

struct MixerCalls {
#define GONGDE_MIXER_CALL(name) decltype(&Mix_##name) name = nullptr;
    GONGDE_MIXER_CALLS(GONGDE_MIXER_CALL)
#undef GONGDE_MIXER_CALL

    // The calls, the library loaded on the first ask; nullptr, with the reason in whyNot, when it
    // cannot be.
    static const MixerCalls* get(std::string& whyNot);
    // The calls once a get() has loaded the library; nullptr before.
    static const MixerCalls* loaded();
    static bool bindAll(const SharedLibrary& library, MixerCalls& calls, std::string& whyNot);
};

}  // namespace eng
