/*
 * Turns a clip name and a phase into a pose for a rig, and hooks that to an animator. attach
 * registers four looping states and a driver; whenever the driver runs, it reads the animator's
 * state and phase, has pose fill rig->local with one entry per part, turns the loose flappers, and
 * last applies the rig. pose keeps nothing between calls, so the same state and phase give the
 * same result.
 */
#include "game/content/HeroMotion.h"

#include <cmath>
#include <numbers>

#include "engine/core/World.h"

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A strike: quick out over the first third of the loop, slower back.
float strike(float phase) {
    // Rises from 0 to 1 by phase 0.3 and is back at 0 at phase 1, so a looped clip has no jump at
    // its seam: 0.15 gives 0.75, 0.3 gives 1, 0.65 gives 0.75 again.
    if (phase < 0.3f) {
        const float t = phase / 0.3f;
        return 1 - (1 - t) * (1 - t);
    }
    const float t = (phase - 0.3f) / 0.7f;
    return 1 - t * t;
}
}  // namespace

void HeroMotion::pose(const RigModel& model, const std::string& state, float phase, std::vector<PartPose>& out) {
    // Starting from default poses, the cases below set just the channels they move, and nothing is
    // left over from the previous clip.
    out.assign(model.parts.size(), PartPose{});
    const float w = kTau * phase;
    const bool run = state == "run", a0 = state == "attack0", a1 = state == "attack1";
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const RigPart& part = model.parts[i];
        PartPose& p = out[i];
        const float k = part.amount, lag = kTau * part.phase;
        switch (part.role) {
            case PartRole::Body:
                // Only a body part without a parent moves here; a nested one keeps its default
                // pose.
                if (part.parent >= 0) break;
                if (run) {
                    p.offset.y = 0.05f * std::abs(std::sin(w));
                    p.euler.x = 8;
                } else if (a0) {
                    p.euler.y = -10.0f * strike(phase);
                    p.euler.x = 4.0f * strike(phase);
                } else if (a1) {
                    p.euler.y = 8.0f * std::sin(w);
                    p.offset.y = 0.015f * std::sin(2 * w);
                } else {
                    p.offset.y = 0.02f * std::sin(w);
                }
                break;
            case PartRole::Head:
                p.euler.x = a0 || a1 ? -4.0f : 3.0f * std::sin(w + 1.0f);
                p.euler.y = a0 ? 8.0f * strike(phase) : 0.0f;
                break;
            case PartRole::ArmRight:
                if (run) p.euler.x = 30.0f * std::sin(w);
                else if (a0) p.euler.x = -20.0f - 72.0f * strike(phase);
                else if (a1) p.euler.x = -25.0f - 65.0f * strike(phase);
                else p.euler.x = -8.0f + 4.0f * std::sin(w);
                break;
            // In attack1 this arm runs half a loop apart from the right one: at phase 0.8 the fmod
            // wraps 1.3 to 0.3, the peak of the strike, and the arm reaches -90 degrees.
            case PartRole::ArmLeft:
                if (run) p.euler.x = -30.0f * std::sin(w);
                else if (a0) {
                    p.euler.x = -35.0f;  // two fingers held before the chest
                    p.euler.z = -25.0f;
                } else if (a1) p.euler.x = -25.0f - 65.0f * strike(std::fmod(phase + 0.5f, 1.0f));
                else p.euler.x = -6.0f + 4.0f * std::sin(w + 1.0f);
                break;
            case PartRole::LegLeft:
            case PartRole::LegRight:
                if (run) p.euler.x = 26.0f * std::sin(w + (part.role == PartRole::LegLeft ? 0.0f : 3.14159f));
                break;
            case PartRole::Tail:
                // Capes and ribbons stream back and flutter.
                p.euler.x = -(run ? 18.0f : a0 || a1 ? 10.0f : 4.0f) * k - 5.0f * std::sin(2 * w - lag) * k;
                p.euler.z = 4.0f * std::sin(w - lag) * k;
                break;
            case PartRole::Sway:
                p.euler.z = 6.0f * std::sin(w + lag) * k;
                break;
            case PartRole::Hover:
                p.offset.y = 0.05f * std::sin(w + lag) * k;
                break;
            default:
                break;
        }
    }
}

eng::Animator* HeroMotion::attach(eng::GameObject* root, std::shared_ptr<RigPose> rig, std::vector<Flapper> flappers) {
    auto* anim = root->AddComponent<eng::Animator>();
    anim->addState({"idle", 2.4f, true, ""});
    anim->addState({"run", 0.7f, true, ""});
    anim->addState({"attack0", 1.0f, true, ""});
    anim->addState({"attack1", 0.8f, true, ""});
    anim->Play("idle");
    anim->driver = [rig, flappers](eng::Animator& a, float) {
        pose(rig->model(), a.currentState(), a.phase(), rig->local);
        // The beat follows the state's time with a period of 1.6, not the phase, so the differing
        // clip lengths don't set its rhythm. Multiplying by side below mirrors the two wings.
        const float beat = std::sin(kTau * a.stateTime() / 1.6f);
        for (const Flapper& f : flappers)
            if (f.transform) f.transform->setLocalEulerAngles(f.rest + eng::Vec3(0, f.side * 10.0f * beat, f.side * 6.0f * beat));
        if (a.world().renderer()) rig->apply();
    };
    return anim;
}
