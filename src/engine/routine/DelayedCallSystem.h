#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace eng {

// Runs delayed calls of methods registered by name (Behaviour::Invoke) in the delayed-call
// phase. Installed on first use: DelayedCallSystem::of(world).
// A call made with delay d runs in the first frame after the one in which it was made whose
// game time, counted since then, reaches d; d <= 0 runs in the next frame. Calls that fall
// due in the same frame run in the order of their due times, then of scheduling. Calls keep
// counting while the owner is inactive; they are cancelled when the owner is destroyed and
// never run while its destruction is pending.
class DelayedCallSystem : public FrameSystem {
public:
    static DelayedCallSystem& of(World& world) {
        return world.systemOf<DelayedCallSystem>(FramePhase::DelayedCalls);
    }

    void schedule(Behaviour& owner, const std::string& methodName, float delaySeconds);
    void cancel(const Behaviour& owner, const std::string& methodName);
    void cancelAll(const Behaviour& owner);
    bool isPending(const Behaviour& owner, const std::string& methodName) const;
    size_t pendingCount() const;

    void step(World& world, float dt) override;
    void componentDestroyed(Behaviour& component) override;

private:
    struct Call {
        Behaviour* owner = nullptr;
        std::string name;
        float delay = 0;
        double waited = 0;
        long long frame = 0;  // frame in which it was made
        unsigned long long order = 0;  // scheduling order
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Call>> calls_;
    std::vector<std::shared_ptr<Call>> due_;  // one step's calls; kept to allocate nothing
    unsigned long long scheduled_ = 0;
};

}  // namespace eng
