#include "game/platform/SimulatedHost.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/AdvertOverlay.h"

bool SimulatedHost::isAdvertKey(const std::string& key) { return key.rfind("ad_", 0) == 0; }

void SimulatedHost::send(const std::string& key, const std::string& args) {
    const std::string shown = args.empty() ? key : key + " (" + args + ")";
    if (!isAdvertKey(key)) {
        eng::Debug::Log("host: " + shown);
        return;
    }
    switch (answer_) {
        case HostAnswer::overlay:
            if (eng::World::hasCurrent()) {
                eng::Debug::Log("host: " + shown + ", showing the stand-in advert");
                AdvertOverlay::open(eng::World::current(), key);
            } else {
                eng::Debug::Log("host: " + shown + ", no game to show an advert in");
            }
            break;
        case HostAnswer::success:
            eng::Debug::Log("host: " + shown + ", granted at once");
            deliver(key);
            break;
        case HostAnswer::never:
            eng::Debug::Log("host: " + shown + ", never answered");
            break;
    }
}
