#pragma once
#include "engine/render/gl/GL.h"

#include <cstddef>
#include <cstdint>

#include "engine/render/Texture.h"

namespace eng {

// The GL texture of a CPU Texture, uploaded on first use and again whenever it changed; the
// id lives in the Texture and is freed with it. Needs a current GL context.
class GLTextures {
public:
    static GLuint get(const Texture& texture);
    // A 1x1 white texture, for surfaces without a picture.
    static GLuint white();
    // Uploads the smaller levels of the texture bound now, level 0 being this picture: each texel
    // the rounded mean of the 2 x 2 above it (the last row or column of an odd size counted
    // twice). Made here rather than by glGenerateMipmap: a software GL compiles shaders of its
    // own for that at the first picture, which held the window's first frame back.
    static void uploadSmallerLevels(const Texture& texture);

    // The window reports its context's life: ids cached on textures and meshes are valid only
    // in the context that made them (GpuCache::context), and the releaser that frees them
    // lives as long as the context.
    static void contextCreated();
    // Frees what this module made while the context is still current.
    static void contextDestroyed();
    // The bytes of CPU copies let go of since the last call: on the desktop a picture is held
    // by the driver alone once uploaded, and comes back from it when something reads it.
    static size_t takeDroppedBytes();
    // The live context's number (0: none).
    static std::uint32_t context();
    // Brings a cache made in an older context back to empty (its ids died with that context).
    static void forgetIfStale(GpuCache& cache);
};

}  // namespace eng
