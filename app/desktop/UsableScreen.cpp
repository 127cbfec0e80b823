#include <SDL.h>

#include "app/WindowSizeCheck.h"
#include "engine/core/desktop/SdlCalls.h"

std::optional<WindowSizeCheck::Size> WindowSizeCheck::usableScreen() {
    // Only asked once a window's video runs; a run that never loaded SDL has no screen to ask.
    std::string noSdl;
    const eng::SdlCalls* sdl = eng::SdlCalls::get(noSdl);
    if (!sdl || !sdl->WasInit(SDL_INIT_VIDEO)) return std::nullopt;
    SDL_Rect area{};
    if (sdl->GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return std::nullopt;
    return Size{area.w, area.h};
}
