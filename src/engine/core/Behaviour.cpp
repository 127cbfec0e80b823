#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled && owner_) owner_->world().startsPossible_ = true;
    if (!awoken_ || !owner_) return;
    if (enabled && owner_->activeInHierarchy() && !enabledCalled_ && !isDestroyed()) {
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Behaviour::Update() {
    // A class without an Update of its own (most widgets): the pass need not ask it again.
    if (world_) world_->dropUpdater(*this);
}

void Behaviour::registerMethod(std::string name, std::function<void()> method) {
    for (auto& [n, m] : methods_) {
        if (n == name) {
            m = std::move(method);
            return;
        }
    }
    methods_.emplace_back(std::move(name), std::move(method));
}

bool Behaviour::callMethod(std::string_view methodName) {
    for (auto& [n, m] : methods_) {
        if (n == methodName) {
            auto fn = m;  // the method may re-register itself
            fn();
            return true;
        }
    }
    return false;
}

}  // namespace eng
