// Linked into gongde_probe, the game's own main() with its symbols exported: the game binds
// SDL's calls by name when it loads SDL, so it finds this SDL_GL_SwapWindow before SDL's, and
// every presented frame passes through here. With GONGDE_PROBE_FD set, it writes one line to that file
// descriptor at the first presented frame of the start scene and at the first of "main":
//     frame <scene> <CLOCK_MONOTONIC nanoseconds>
// and with GONGDE_PROBE_EXIT=<scene> the process ends at once after that scene's first frame
// (GONGDE_PROBE_EXIT=first: after the very first frame, whatever the scene),
// so that a timing run does not wait for the game to be closed. Without the variables the
// program is the game.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/World.h"

namespace {

struct Probe {
    int fd = -1;
    std::string exitAfter;
    std::string lastScene;
    bool firstFrameSeen = false;

    Probe() {
        if (const char* f = std::getenv("GONGDE_PROBE_FD")) fd = std::atoi(f);
        if (const char* e = std::getenv("GONGDE_PROBE_EXIT")) exitAfter = e;
    }

    void presented() {
        if (fd < 0 || !eng::World::hasCurrent()) return;
        const std::string& scene = eng::World::current().activeSceneName();
        if (firstFrameSeen && scene == lastScene) return;
        const bool veryFirst = !firstFrameSeen;
        firstFrameSeen = true;
        lastScene = scene;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[256];
        const int n = std::snprintf(line, sizeof line, "frame %s %lld\n", scene.c_str(),
                                    (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        if (n > 0 && write(fd, line, size_t(n)) < 0) fd = -1;
        if (scene == exitAfter || (veryFirst && exitAfter == "first")) _exit(0);
    }
};

Probe& probe() {
    static Probe p;
    return p;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    // SDL's own, the next of that name after this program.
    static const auto real = reinterpret_cast<void (*)(SDL_Window*)>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) real(window);
    probe().presented();
}
