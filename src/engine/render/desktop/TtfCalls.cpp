/*
 * Binds each listed SDL_ttf entry point by its TTF_ name; the && chain stops at the first bind
 * that returns false, leaving later pointers untouched.
 */
#include "engine/render/desktop/TtfCalls.h"

#include "engine/core/desktop/SharedLibrary.h"

namespace eng {

bool TtfCalls::bindAll(const SharedLibrary& library, TtfCalls& calls, std::string& whyNot) {
#define GONGDE_BIND_TTF_CALL(name) &&library.bind(calls.name, "TTF_" #name, whyNot)
    return true GONGDE_TTF_CALLS(GONGDE_BIND_TTF_CALL);
#undef GONGDE_BIND_TTF_CALL
}

const TtfCalls* TtfCalls::get(std::string& whyNot) { return loadCalls<TtfCalls>("libSDL2_ttf-2.0.so.0", whyNot); }

}  // namespace eng
