#pragma once
#include "engine/core/Behaviour.h"

// Removes its object a while after it starts: the one-off effects that are copied rather
// than pooled (pick-up sparkles, the boss's explosion) would otherwise pile up.
class DestroyAfter : public eng::Behaviour {
public:
    float lifetime = 2;

    void Update() override;

private:
    float age_ = 0;
};
