#include <SDL.h>

#include "app/WindowSizeCheck.h"

std::optional<WindowSizeCheck::Size> WindowSizeCheck::usableScreen() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::nullopt;
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 || area.w <= 0 || area.h <= 0) return std::nullopt;
    return Size{area.w, area.h};
}
