#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// What the main menu does when the host grants one of its adverts. The main menu registers
// itself in AndroidSdk::mainMenu while it is live.
class MainMenuReplies {
public:
    virtual ~MainMenuReplies() = default;
    // "ad_change": the prop cards may be drawn again.
    virtual void changeSuccess() = 0;
    // "ad_anther": another chest may be opened.
    virtual void antherSuccess() = 0;
};

// The game's side of the phone's host app: short text messages out through the runtime's host
// transport, replies in on the main thread. A reply that is a granted advert becomes an event
// or a call on the main menu, the host's going to the background the event "appBackground";
// anything else is ignored.
class AndroidSdk : public eng::Behaviour {
public:
    // The bridge every sender uses; the most recently created one.
    static AndroidSdk* Instance;
    // The live main menu, or nullptr.
    static MainMenuReplies* mainMenu;

    static constexpr const char* androidPath = "com.pelmora.main.MainActivity";
    static constexpr const char* receiveMethodName = "ReceiveGameMsg";

    static constexpr const char* args_moregame = "moregame";
    static constexpr const char* args_privacy = "privacy";
    static constexpr const char* args_agreement = "agreement";
    static constexpr const char* args_show_prop = "show_prop";
    static constexpr const char* args_show_result = "show_result";
    static constexpr const char* args_show_adicon = "show_adicon";
    static constexpr const char* args_hide_adicon = "hide_adicon";
    static constexpr const char* args_ad_divine = "ad_divine";
    static constexpr const char* args_ad_change = "ad_change";
    static constexpr const char* args_ad_anther = "ad_anther";
    static constexpr const char* args_ad_getall = "ad_getall";
    static constexpr const char* args_ad_revive = "ad_revive";
    // Inbound only: the host app went to the background (the player switched apps, the screen
    // went off). The battle pauses; nothing comes back for the return, where the player goes on.
    static constexpr const char* args_app_background = "app_background";

    // Becomes the bridge and takes the host's replies.
    void Awake() override;
    void OnDestroy() override;

    // Sends key with an empty argument.
    void sendMsg(const std::string& key);
    // The host's reply: the key of an advert that was watched to the end.
    void ReceiveAndroidMsg(const std::string& args);

private:
    void SendMsgToAndroid(const std::string& key, const std::string& args);
};
