#include "game/platform/AndroidSdk.h"

#include "engine/platform/HostTransport.h"
#include "game/foundation/EventCenter.h"

AndroidSdk* AndroidSdk::Instance = nullptr;
MainMenuReplies* AndroidSdk::mainMenu = nullptr;

void AndroidSdk::Awake() {
    Instance = this;
    // Replies go to whichever bridge is current when they arrive, as the host addresses the
    // bridge's object rather than a particular component.
    eng::HostTransport::setReceiver([](const std::string& message) {
        if (Instance) Instance->ReceiveAndroidMsg(message);
    });
}

void AndroidSdk::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AndroidSdk::sendMsg(const std::string& key) { SendMsgToAndroid(key, ""); }

void AndroidSdk::SendMsgToAndroid(const std::string& key, const std::string& args) {
    eng::HostTransport::current().send(key, args);
}

void AndroidSdk::ReceiveAndroidMsg(const std::string& args) {
    // Exact, whole-string comparisons: a reply that differs in case or by a space is no grant.
    if (args == args_ad_divine) {
        EventCenter::Instance().EventTrigger("divineSuccess", std::string());
    } else if (args == args_ad_change) {
        if (mainMenu) mainMenu->changeSuccess();
    } else if (args == args_ad_anther) {
        if (mainMenu) mainMenu->antherSuccess();
    } else if (args == args_ad_getall) {
        EventCenter::Instance().EventTrigger("getAllSuccess", std::string());
    } else if (args == args_ad_revive) {
        EventCenter::Instance().EventTrigger("reviveSuccess", std::string());
    } else if (args == args_app_background) {
        EventCenter::Instance().EventTrigger("appBackground", std::string());
    }
}
