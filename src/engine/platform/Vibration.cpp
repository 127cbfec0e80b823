/*
 * Logs each request of more than zero milliseconds, then passes it to buzz; other durations leave
 * no trace.
 */
#include "engine/platform/Vibration.h"

namespace eng {

namespace {
std::vector<int>& requests() {
    static std::vector<int> asked;
    return asked;
}
}  // namespace

void Vibration::vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    requests().push_back(milliseconds);
    buzz(milliseconds);
}

const std::vector<int>& Vibration::requested() { return requests(); }

void Vibration::clearRequested() { requests().clear(); }

}  // namespace eng
