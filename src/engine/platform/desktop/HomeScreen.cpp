/*
 * Calls a non-empty callback with Added before addShortcut returns.
 */
#include "engine/platform/HomeScreen.h"

namespace eng {

void HomeScreen::addShortcut(std::function<void(Outcome)> done) {
    if (done) done(Outcome::Added);
}

}  // namespace eng
