#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

// Pictures are drawn once and shared by every scene that shows them; without a renderer (a
// headless run, a test) each is painted when first looked at. A picture with words
// drawn before the fonts were up (a headless run, a test without fonts) lacks them; it is
// kept only until the fonts are up, and then drawn again with its words.
class PictureCache {
public:
    static std::shared_ptr<eng::Texture> get(const std::string& key, bool hasText,
                                             const std::function<std::shared_ptr<eng::Texture>()>& draw);
    // Forgets every kept picture (tests that switch the fonts on and off).
    static void clear();
};
