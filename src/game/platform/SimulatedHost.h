#pragma once
#include <string>

#include "engine/platform/HostTransport.h"
#include "game/platform/HostAnswer.h"

// The desktop's stand-in for the phone's host app. An advert request (a key that begins with
// "ad_") is answered with the same key, as the host does when the advert was watched: after a
// stand-in advert in the game, at once, or never, as chosen. A request for a page (privacy,
// agreement, more games) is logged and shown as a stand-in page; the host's display notices
// (show_result, show_adicon...) pass without a word.
// Answers travel the way the host's do: delivered to the bridge on the main thread.
class SimulatedHost : public eng::HostTransport {
public:
    explicit SimulatedHost(HostAnswer answer = HostAnswer::overlay) : answer_(answer) {}

    void send(const std::string& key, const std::string& args) override;
    HostAnswer answer() const { return answer_; }

    static bool isAdvertKey(const std::string& key);
    // "show_..." and "hide_...": what the phone's host shows around the game, nothing to answer.
    static bool isDisplayNotice(const std::string& key);

private:
    HostAnswer answer_;
};
