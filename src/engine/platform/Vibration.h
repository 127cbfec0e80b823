#pragma once
#include <vector>

namespace eng {

// The phone's vibration motor. The page asks the browser (navigator.vibrate; a browser or a
// device without a motor lets it pass); the desktop has no motor and only keeps the requests,
// so that a run prints nothing and a test can see them.
class Vibration {
public:
    // A buzz of milliseconds; one asked while another runs replaces it.
    static void vibrate(int milliseconds);
    // Every buzz asked for in this process, oldest first.
    static const std::vector<int>& requested();
    static void clearRequested();

private:
    // The build's own motor.
    static void buzz(int milliseconds);
};

}  // namespace eng
