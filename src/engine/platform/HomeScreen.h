#pragma once
#include <functional>

namespace eng {

// A shortcut to the game on the device's home screen. The desktop has none to make and reports
// it made at once; the page asks the browser to install it.
class HomeScreen {
public:
    enum class Outcome {
        Added,        // made now, or the game already runs from one
        Declined,     // the player said no to the browser's offer
        Unavailable,  // the browser offers no way from the page; the page says how to do it by hand
    };

    // Asks for the shortcut; done runs on the main thread, once, in a later drain of the
    // MainThreadQueue or at once.
    static void addShortcut(std::function<void(Outcome)> done);
};

}  // namespace eng
