/*
 * Reports no screen, so the page never gets the larger-than-screen warning.
 */
#include "app/WindowSizeCheck.h"

std::optional<WindowSizeCheck::Size> WindowSizeCheck::usableScreen() { return std::nullopt; }
