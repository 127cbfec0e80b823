/*
 * Computes the pose of each rig part from its role, the state name and the place in the clip, with
 * sine waves instead of stored keyframes. attach sets up the Animator and its driver; the driver
 * calls pose, which fills the rig's local poses, and then applies them to the mesh if there is a
 * renderer. pose keeps nothing between calls, so the same inputs give the same result.
 */
#include "game/content/CreatureMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/World.h"

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A short rise and fall over the part of the loop between a and b: the roar of "main".
float bump(float phase, float a, float b) {
    // Half a sine wave, so it starts and ends at 0 without a jump. With a 0.45 and b 0.85 it peaks
    // at 1 at phase 0.65 and is about 0.71 at 0.55.
    if (phase < a || phase > b) return 0;
    return std::sin((phase - a) / (b - a) * std::numbers::pi_v<float>);
}

}  // namespace

void CreatureMotion::pose(const RigModel& model, const std::string& state, float phase, float done,
                          std::vector<PartPose>& out) {
    // Resets all parts first, because the cases below write only the values they move; otherwise
    // the last state's pose would linger.
    out.assign(model.parts.size(), PartPose{});
    const bool idle = state == "idle", run = state == "run", fight = state == "fight", die = state == "die",
               main = state == "main";
    // The waves below use whole multiples of w, so the end of a loop meets its start. A factor
    // such as 1.5 would make the motion jump at each repeat.
    const float w = kTau * phase;
    const float roar = main ? bump(phase, 0.45f, 0.85f) : 0.0f;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const RigPart& part = model.parts[i];
        PartPose& p = out[i];
        const float k = part.amount;
        // Shifts a part within the loop: a phase of 0.25 is a quarter turn.
        const float lag = kTau * part.phase;
        // Puts left and right limbs half a cycle apart. Only the leg and arm cases read it.
        const float side = (part.role == PartRole::LegLeft || part.role == PartRole::ArmLeft) ? 0.0f
                                                                                                : std::numbers::pi_v<float>;
        if (die) {
            // Dying follows done, not phase, and the clamp holds the last pose once the clip is
            // over. Halfway, the root body has tipped by 16 and sunk by 0.125. Roles not named
            // here stay at rest.
            const float n = std::clamp(done, 0.0f, 1.0f);
            if (part.role == PartRole::Body && part.parent < 0) {
                p.euler.x = 32.0f * n;
                p.offset.y = -0.25f * n;
            } else if (part.role == PartRole::Head) {
                p.euler.x = 20.0f * n;
            } else if (part.role == PartRole::WingLeft || part.role == PartRole::WingRight) {
                p.euler.z = (part.role == PartRole::WingLeft ? 1.0f : -1.0f) * -40.0f * n * k;
            }
            continue;
        }
        switch (part.role) {
            case PartRole::Body:
                if (part.parent >= 0) {  // a second trunk piece, the chest over the hips
                    p.euler.x = (run ? -6.0f : fight ? -8.0f : 0.0f) + 3.0f * std::sin(w + lag) * k;
                    break;
                }
                if (idle || main) {
                    p.offset.y = 0.025f * std::sin(w) * k;
                    p.euler.z = 1.5f * std::sin(w) * k;
                    p.euler.x = -10.0f * roar;
                } else if (run) {
                    // The absolute value gives two hops per loop, one for each stride.
                    p.offset.y = 0.07f * std::abs(std::sin(w)) * k;
                    p.euler.x = -7.0f;
                    p.euler.z = 3.0f * std::sin(w) * k;
                } else if (fight) {
                    p.offset.y = 0.04f * std::sin(2 * w) * k;
                    p.euler.x = -9.0f + 5.0f * std::sin(w) * k;
                    p.scale = 1.0f + 0.025f * std::sin(2 * w);
                }
                break;
            case PartRole::Head:
                if (idle) {
                    p.euler.x = 4.0f * std::sin(w + 1.0f) * k;
                    p.euler.y = 7.0f * std::sin(w) * k;
                } else if (main) {
                    // Looking about fades out as the roar grows, so at its peak the head only tips
                    // back.
                    p.euler.y = 14.0f * std::sin(w) * k * (1 - roar);
                    p.euler.x = -22.0f * roar;
                } else if (run) {
                    p.euler.x = 6.0f * std::sin(2 * w) * k;
                } else if (fight) {
                    p.euler.x = -16.0f + 8.0f * std::sin(2 * w) * k;
                    p.euler.y = 6.0f * std::sin(w) * k;
                }
                break;
            case PartRole::Jaw: {
                // The share of the full 24 that the jaw opens, before the part's amount: idle
                // holds it at 3.6, run at 7.2, and main keeps it shut outside the roar.
                const float open = fight ? 0.5f + 0.5f * std::sin(2 * w) : main ? roar : idle ? 0.15f : 0.3f;
                p.euler.x = 24.0f * open * k;
                break;
            }
            case PartRole::Tail: {
                const float reach = run ? 26.0f : fight ? 30.0f : 16.0f;
                // The lag is subtracted, so segments with a larger phase follow later and the
                // swing ripples along the tail.
                p.euler.y = reach * std::sin(w - lag) * k;
                p.euler.x = 4.0f * std::sin(2 * w - lag) * k;
                break;
            }
            case PartRole::WingLeft:
            case PartRole::WingRight: {
                const float beats = fight ? 3.0f : 2.0f;
                // Swings between -10 and 46, so the wings spend more time on one side of their
                // rest position; the sign below mirrors the left wing.
                const float flap = 18.0f + 28.0f * std::sin(beats * w + lag);
                p.euler.z = (part.role == PartRole::WingLeft ? -1.0f : 1.0f) * flap * k;
                break;
            }
            case PartRole::LegLeft:
            case PartRole::LegRight:
                if (run) p.euler.x = 28.0f * std::sin(w + side) * k;
                else if (fight) p.euler.x = 8.0f * std::sin(2 * w + side) * k;
                break;
            case PartRole::ArmLeft:
            case PartRole::ArmRight:
                // Run has the opposite sign to the legs, so each arm swings against the leg on its
                // own side. In a fight both stay raised, between -77 and -33 at amount 1.
                if (run) p.euler.x = -26.0f * std::sin(w + side) * k;
                else if (fight) p.euler.x = (-55.0f + 22.0f * std::sin(2 * w + side)) * k;
                else if (main) p.euler.x = -50.0f * roar * k + 5.0f * std::sin(w + side);
                else p.euler.x = 5.0f * std::sin(w + side) * k;
                break;
            case PartRole::Ear:
                p.euler.z = 7.0f * std::sin(2 * w + lag) * k;
                break;
            case PartRole::Hover:
                p.offset.y = 0.07f * std::sin(w + lag) * k;
                break;
            case PartRole::Petal:
                p.euler.x = (fight ? 16.0f : 9.0f) * std::sin(w + lag) * k;
                break;
            case PartRole::Fin:
                p.euler.y = 20.0f * std::sin(2 * w + lag) * k;
                break;
            case PartRole::Sway:
                p.euler.z = 6.0f * std::sin(w + lag) * k;
                break;
            case PartRole::Fixed:
                break;
        }
    }
}

eng::Animator* CreatureMotion::attach(eng::GameObject* root, std::shared_ptr<RigPose> rig, float speedScale) {
    auto* anim = root->AddComponent<eng::Animator>();
    // speedScale multiplies the clip lengths, so 2 makes the creature slower, not faster. The
    // death clip keeps its fixed length.
    anim->addState({"idle", 2.0f * speedScale, true, ""});
    anim->addState({"run", 0.6f * speedScale, true, ""});
    anim->addState({"fight", 1.0f * speedScale, true, ""});
    anim->addState({"die", 1.2f, false, ""});
    anim->addState({"main", 3.2f * speedScale, true, ""});
    // Only fight and die are reached through "change"; run and main have to be started by name.
    anim->addTransition({"", "fight", "change", 1});
    anim->addTransition({"", "die", "change", 2});
    anim->Play("idle");
    // The driver holds its own shared_ptr, so the rig lives at least as long as the driver does.
    anim->driver = [rig](eng::Animator& a, float) {
        pose(rig->model(), a.currentState(), a.phase(), a.normalizedTime(), rig->local);
        // Moving the vertices is for the eye only: without a renderer nobody sees them.
        if (a.world().renderer()) rig->apply();
    };
    return anim;
}
