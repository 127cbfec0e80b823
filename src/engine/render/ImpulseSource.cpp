/*
 * Passes one impulse, its force scaled by amplitude, to the listeners found in the source's own
 * world.
 */
#include "engine/render/ImpulseSource.h"

#include "engine/core/World.h"
#include "engine/render/ImpulseListener.h"

namespace eng {

void ImpulseSource::GenerateImpulse(float force) {
    for (ImpulseListener* l : world().FindObjectsOfType<ImpulseListener>())
        l->receive(force * amplitude, duration, frequency, axes);
}

}  // namespace eng
