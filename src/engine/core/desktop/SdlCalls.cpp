#include "engine/core/desktop/SdlCalls.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace eng {

namespace {

struct Loaded {
    SdlCalls calls;
    bool ok = false;
    std::string whyNot;
};

// Each call as the process finds it by name, after SDL is loaded into the global scope: SDL's
// own, or one that the program itself defines in its place (the start benchmark's probe on the
// buffer swap). SDL_mixer and SDL_ttf, loaded later, find this same SDL.
Loaded load() {
    Loaded l;
    const char* const file = "libSDL2-2.0.so.0";
    if (!dlopen(file, RTLD_NOW | RTLD_GLOBAL)) {
        const char* why = dlerror();
        l.whyNot = why ? why : std::string(file) + " cannot be loaded";
        return l;
    }
    const auto bind = [&l, file](auto& fn, const char* name) {
        if (!l.whyNot.empty()) return;
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(RTLD_DEFAULT, name));
        if (!fn) l.whyNot = std::string(file) + " has no " + name;
    };
#define GONGDE_BIND_SDL_CALL(name) bind(l.calls.name, "SDL_" #name);
    GONGDE_SDL_CALLS(GONGDE_BIND_SDL_CALL)
#undef GONGDE_BIND_SDL_CALL
    l.ok = l.whyNot.empty();
    return l;
}

}  // namespace

const SdlCalls* SdlCalls::get(std::string& whyNot) {
    static const Loaded loaded = load();
    if (!loaded.ok) whyNot = loaded.whyNot;
    return loaded.ok ? &loaded.calls : nullptr;
}

const SdlCalls& sdl() {
    std::string whyNot;
    const SdlCalls* calls = SdlCalls::get(whyNot);
    if (!calls) {
        std::fprintf(stderr, "SDL is needed and cannot be loaded: %s\n", whyNot.c_str());
        std::exit(1);
    }
    return *calls;
}

}  // namespace eng
