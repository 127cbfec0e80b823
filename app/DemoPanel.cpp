/*
 * Keeps a click count in the shared store and shows it beside the latest host message. The button
 * listener and the host receiver live from OnEnable to OnDisable.
 */
#include "app/DemoPanel.h"

#include "engine/platform/HostTransport.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void DemoPanel::OnEnable() {
    if (btnHello) listener_ = btnHello->onClick.AddListener([this] { btnHelloClick(); });
    showClicks(eng::KeyValueStore::shared().GetInt(kClicksKey));
    eng::HostTransport::setReceiver([this](const std::string& message) {
        if (txtHost) txtHost->setText("主机：" + message);
    });
}

void DemoPanel::OnDisable() {
    if (btnHello) btnHello->onClick.RemoveListener(listener_);
    listener_ = 0;
    // The receiver captured this panel, so it is cleared to keep later messages away from it.
    eng::HostTransport::setReceiver({});
}

void DemoPanel::btnHelloClick() {
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    const int clicks = store.GetInt(kClicksKey) + 1;
    // Stored before any label changes, so a click counts even without labels.
    store.SetInt(kClicksKey, clicks);
    if (txtHello) txtHello->setText(kGreeting);
    showClicks(clicks);
}

void DemoPanel::showClicks(int clicks) {
    if (txtClicks) txtClicks->setText("已点击 " + std::to_string(clicks) + " 次");
}
