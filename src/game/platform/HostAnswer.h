#pragma once
#include <optional>
#include <string_view>

// How the desktop's stand-in host answers an advert request.
enum class HostAnswer {
    overlay,  // shows a stand-in advert; answers when it has run its course, not when closed early
    success,  // answers at once
    never,    // never answers
};

// "overlay", "success" or "never"; nothing for any other text.
std::optional<HostAnswer> parseHostAnswer(std::string_view text);
