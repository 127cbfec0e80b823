#pragma once
#include <SDL.h>

#include <string>

namespace eng {

// The entry points of SDL that the desktop build calls, each SDL_ + its name here, bound when a
// window, a sound device or a sound file first needs SDL. A headless run never loads it: Debian's
// SDL brings some fifty libraries (X11, Wayland, PulseAudio, ALSA, the codecs) that would cost
// every process start about 11 ms of CPU to map and bind.
#define GONGDE_SDL_CALLS(X)                                                                            \
    X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(GetError) X(SetHint) X(GetHint) X(Delay) X(GetTicks) \
    X(PollEvent) X(CreateWindow) X(DestroyWindow) X(GetWindowSize) X(GetCurrentVideoDriver)          \
    X(GetDisplayUsableBounds) X(GL_SetAttribute) X(GL_CreateContext) X(GL_DeleteContext)             \
    X(GL_MakeCurrent) X(GL_SetSwapInterval) X(GL_SwapWindow) X(GL_GetDrawableSize)                   \
    X(BuildAudioCVT) X(ConvertAudio) X(GetAudioDeviceStatus) X(LockAudioDevice) X(UnlockAudioDevice) \
    X(LoadWAV_RW) X(RWFromFile) X(FreeWAV) X(RWFromConstMem) X(ConvertSurfaceFormat) X(FreeSurface)

struct SdlCalls {
#define GONGDE_SDL_CALL(name) decltype(&SDL_##name) name = nullptr;
    GONGDE_SDL_CALLS(GONGDE_SDL_CALL)
#undef GONGDE_SDL_CALL

    // The calls, SDL loaded on the first ask; nullptr, with the reason in whyNot, when it cannot
    // be (asked again, it says the same).
    static const SdlCalls* get(std::string& whyNot);
};

// The calls for code that runs only once SDL has been loaded (a window open, a device open, a
// surface made): loads it if it has not been, and ends the process with the reason if it
// cannot be, as a missing library at the process's start would have.
const SdlCalls& sdl();

}  // namespace eng
