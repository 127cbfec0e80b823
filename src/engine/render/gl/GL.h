#pragma once
// The desktop loads OpenGL 3.3 core through libepoxy; the page and phones get GLES 3 (WebGL 2
// in the page). The backend's shaders and calls keep to what both accept, so only the headers
// and the shaders' first line differ.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng {

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
inline constexpr const char* kShaderVersionLine = "#version 300 es\n";
#else
inline constexpr const char* kShaderVersionLine = "#version 330 core\n";
#endif

}  // namespace eng
