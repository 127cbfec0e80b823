#pragma once
#include "engine/core/Behaviour.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

// The demo's greeting: btnHello writes "你好，功德" into txtHello and counts the clicks in
// the saved value "demoClicks", which txtClicks shows; a message from the host shows in
// txtHost. Scripts drive it to check the button, text, store and host paths of a whole run.
class DemoPanel : public eng::Behaviour {
public:
    static constexpr const char* kGreeting = "你好，功德";
    static constexpr const char* kClicksKey = "demoClicks";

    eng::Button* btnHello = nullptr;
    eng::Text* txtHello = nullptr;
    eng::Text* txtClicks = nullptr;
    eng::Text* txtHost = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void btnHelloClick();

private:
    void showClicks(int clicks);
    int listener_ = 0;
};
