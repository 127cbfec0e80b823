/*
 * The route is picked anew on each call, by whether AndroidSdk::Instance is set then.
 */
#include "game/menu/HostMessage.h"

#include "engine/platform/HostTransport.h"
#include "game/platform/AndroidSdk.h"

void sendHostMsg(const std::string& key) {
    if (AndroidSdk::Instance)
        AndroidSdk::Instance->sendMsg(key);
    else
        eng::HostTransport::current().send(key, "");
}
