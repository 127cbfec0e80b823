#include "engine/audio/desktop/MixerCalls.h"

#include <atomic>

#include "engine/core/desktop/SharedLibrary.h"

namespace eng {

namespace {
// Set by the first get() that loaded the library; the clips' thread may ask for it.
std::atomic<const MixerCalls*> opened{nullptr};
}  // namespace

bool MixerCalls::bindAll(const SharedLibrary& library, MixerCalls& calls, std::string& whyNot) {
#define GONGDE_BIND_MIXER_CALL(name) &&library.bind(calls.name, "Mix_" #name, whyNot)
    return true GONGDE_MIXER_CALLS(GONGDE_BIND_MIXER_CALL);
#undef GONGDE_BIND_MIXER_CALL
}

const MixerCalls* MixerCalls::get(std::string& whyNot) {
    const MixerCalls* calls = loadCalls<MixerCalls>("libSDL2_mixer-2.0.so.0", whyNot);
    if (calls) opened = calls;
    return calls;
}

const MixerCalls* MixerCalls::loaded() { return opened; }

}  // namespace eng
