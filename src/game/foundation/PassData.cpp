/*
 * Exempts its object from scene unloading as it wakes.
 */
#include "game/foundation/PassData.h"

#include "engine/core/GameObject.h"

void PassData::Awake() { gameObject()->DontDestroyOnLoad(); }
