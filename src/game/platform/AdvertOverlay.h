#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
class World;
}  // namespace eng

// The desktop's stand-in for a rewarded advert: a full-screen panel over the game with a
// countdown and a close button. Watched to the end it grants the advert (the host's answer, the
// same key, goes to the bridge); closed early it grants nothing.
class AdvertOverlay : public eng::Behaviour {
public:
    static constexpr float kSeconds = 3;
    static constexpr const char* objectName = "AdvertOverlay";

    std::string key;
    float remaining = kSeconds;
    eng::Text* txtAdCountDown = nullptr;

    // Builds the overlay on top of everything in world, for the advert request key.
    static AdvertOverlay* open(eng::World& world, const std::string& key);

    void Update() override;
    // Closes the advert before its end: no reward.
    void btnCloseClick();

private:
    void showRemaining();
    bool done_ = false;
};
