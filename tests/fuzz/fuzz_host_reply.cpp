// Any text from the phone's host app, through the transport as it arrives and straight into
// the bridge: exactly one of the five advert grants, each once, for its exact key, and nothing
// at all for any other text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/platform/HostTransport.h"
#include "engine/platform/MainThreadQueue.h"
#include "game/foundation/EventCenter.h"
#include "game/platform/AndroidSdk.h"

namespace {

struct Grants : MainMenuReplies {
    int divine = 0, change = 0, anther = 0, getAll = 0, revive = 0;
    void changeSuccess() override { ++change; }
    void antherSuccess() override { ++anther; }
    int total() const { return divine + change + anther + getAll + revive; }
};

Grants grants;
eng::World* world = nullptr;
AndroidSdk* bridge = nullptr;

void listen(const char* name, int Grants::*counter) {
    EventCenter::Instance().AddEventListener(
        name, EventListener(&grants, name, [counter](const EventInfo&) { ++(grants.*counter); }));
}

// Compares the grants made since `before` with what the reply asks for.
void expectGrant(const Grants& before, const std::string& reply) {
    const char* keys[] = {AndroidSdk::args_ad_divine, AndroidSdk::args_ad_change, AndroidSdk::args_ad_anther,
                          AndroidSdk::args_ad_getall, AndroidSdk::args_ad_revive};
    int Grants::*counters[] = {&Grants::divine, &Grants::change, &Grants::anther, &Grants::getAll, &Grants::revive};
    for (size_t i = 0; i < 5; ++i) {
        const int expected = before.*counters[i] + (reply == keys[i] ? 1 : 0);
        fuzz::require(grants.*counters[i] == expected, "reply \"" + reply + "\" granted " + keys[i] + " " +
                                                           std::to_string(grants.*counters[i] - before.*counters[i]) +
                                                           " times");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::scratchStore();
    world = new eng::World();
    bridge = world->CreateGameObject("AndroidSdk")->AddComponent<AndroidSdk>();
    AndroidSdk::mainMenu = &grants;
    listen("divineSuccess", &Grants::divine);
    listen("getAllSuccess", &Grants::getAll);
    listen("reviveSuccess", &Grants::revive);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    Grants before = grants;
    eng::HostTransport::deliver(reply);
    eng::MainThreadQueue::drain();
    expectGrant(before, reply);

    before = grants;
    bridge->ReceiveAndroidMsg(reply);
    expectGrant(before, reply);
    return 0;
}
