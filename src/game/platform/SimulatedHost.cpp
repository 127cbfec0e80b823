#include "game/platform/SimulatedHost.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/platform/AdvertOverlay.h"
#include "game/platform/HostPageOverlay.h"

bool SimulatedHost::isAdvertKey(const std::string& key) { return key.rfind("ad_", 0) == 0; }

bool SimulatedHost::isDisplayNotice(const std::string& key) {
    return key.rfind("show_", 0) == 0 || key.rfind("hide_", 0) == 0;
}

void SimulatedHost::send(const std::string& key, const std::string& args) {
    const std::string shown = args.empty() ? key : key + " (" + args + ")";
    if (!isAdvertKey(key)) {
        // A page the phone would open is worth a line and a stand-in page, so that its button
        // is seen to work; the notices every screen sends would only fill the terminal.
        if (!isDisplayNotice(key)) eng::Debug::Log("host: " + shown);
        if (eng::World::hasCurrent()) HostPageOverlay::openFor(eng::World::current(), key);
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
