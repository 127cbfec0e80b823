#pragma once
#include <SDL_ttf.h>

#include <string>

namespace eng {

class SharedLibrary;

// The entry points of SDL_ttf that the text rasteriser calls, each TTF_ + its name here, bound
// when the rasteriser first starts (SharedLibrary): a run that never draws a letter (headless)
// never loads the font library.
#define GONGDE_TTF_CALLS(X)                                                                          \
    X(Init) X(WasInit) X(Quit) X(OpenFontIndexRW) X(CloseFont) X(SetFontSize) X(SetFontOutline) X(SetFontHinting)    \
    X(FontFaceFamilyName) X(GlyphIsProvided32) X(SizeUTF8) X(FontLineSkip) X(FontAscent)            \
    X(RenderUTF8_Blended)

struct TtfCalls {
#define GONGDE_TTF_CALL(name) decltype(&TTF_##name) name = nullptr;
    GONGDE_TTF_CALLS(GONGDE_TTF_CALL)
#undef GONGDE_TTF_CALL

    // The calls, the library loaded on the first ask; nullptr, with the reason in whyNot, when it
    // cannot be.
    static const TtfCalls* get(std::string& whyNot);
    static bool bindAll(const SharedLibrary& library, TtfCalls& calls, std::string& whyNot);
};

}  // namespace eng
