#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

// Pictures are drawn once and shared by every scene that shows them. A picture with a
// caption is kept only once the fonts are up: one drawn before (a headless run, a test
// without fonts) lacks its text, so it is drawn again next time instead of being kept.
class PictureCache {
public:
    static std::shared_ptr<eng::Texture> get(const std::string& key, bool hasText,
                                             const std::function<std::shared_ptr<eng::Texture>()>& draw);
    // Forgets every kept picture (tests that switch the fonts on and off).
    static void clear();
};
