#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class World;
}

// The desktop's stand-in for what the phone's host opens over the game (the privacy policy,
// the user agreement, more games, the share sheet): a panel naming it and saying what the phone
// would show there, closed with its button. It takes every press while it is up.
class HostPageOverlay : public eng::Behaviour {
public:
    static constexpr const char* objectName = "HostPage";

    // The page a host request opens, by its key ("privacy", "agreement", "moregame", "share");
    // nullptr for a key that opens none.
    static HostPageOverlay* openFor(eng::World& world, const std::string& key);
    static HostPageOverlay* open(eng::World& world, const std::string& title, const std::string& line);
    // The page's title and line for a key; false for a key that opens no page.
    static bool pageFor(const std::string& key, std::string& title, std::string& line);

    void btnCloseClick();
};
