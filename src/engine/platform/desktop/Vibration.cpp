#include "engine/platform/Vibration.h"

namespace eng {

// No motor on a desktop: the request is kept (Vibration::requested) and nothing else happens.
void Vibration::buzz(int) {}

}  // namespace eng
