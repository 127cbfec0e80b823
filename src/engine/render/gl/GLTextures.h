#pragma once
#include <epoxy/gl.h>

#include "engine/render/Texture.h"

namespace eng {

// The GL texture of a CPU Texture, uploaded on first use and again whenever it changed; the
// id lives in the Texture and is freed with it. Needs a current GL context.
class GLTextures {
public:
    static GLuint get(const Texture& texture);
    // A 1x1 white texture, for surfaces without a picture.
    static GLuint white();
    // Frees the ids this module made that still exist (before the context goes).
    static void shutdown();
};

}  // namespace eng
