/*
 * Matches whole words exactly and case-sensitively: "Success" or "success " gives nullopt.
 */
#include "game/platform/HostAnswer.h"

std::optional<HostAnswer> parseHostAnswer(std::string_view text) {
    if (text == "overlay") return HostAnswer::overlay;
    if (text == "success") return HostAnswer::success;
    if (text == "never") return HostAnswer::never;
    return std::nullopt;
}
