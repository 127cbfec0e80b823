/*
 * Runs the gourd's appearance as a chain of timed calls. Start finds the glowing child and calls
 * setPosition, which also begins the flight, and each stage then schedules the next by its
 * registered name. The stages last 2, 3 and 2 seconds, so the object is destroyed about 7 seconds
 * after take-off.
 */
#include "game/battle/HuluController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

void HuluController::Awake() {
    registerMethod("changeMaterial", [this] { changeMaterial(); });
    registerMethod("flyOut", [this] { flyOut(); });
    registerMethod("destoryObj", [this] { destoryObj(); });
}

void HuluController::Start() {
    huluObj = gameObject()->Find("propHulu");
    // The gourd always shows at z 10, whatever the boss's z handed to setPosition before.
    setPosition(10);
}

void HuluController::setPosition(float posZ) {
    transform().setPosition(eng::Vec3(12, 0, posZ));
    flyIn();
}

void HuluController::flyIn() {
    eng::DOMoveX(transform(), 0, 2);
    Invoke("changeMaterial", 2);
}

void HuluController::changeMaterial() {
    if (huluObj) {
        if (auto* renderer = huluObj->GetComponentInChildren<eng::MeshRenderer>(true))
            if (std::shared_ptr<eng::Material> m = renderer->sharedMaterial()) {
                m->SetFloat("_RimPower", 0.2f);
                // Both lambdas hold the material's shared_ptr by value, which keeps it alive as
                // long as they exist. The rim power swings between 0.2 and 0.8.
                eng::DOFloat(
                    huluObj, [m] { return m->GetFloat("_RimPower"); }, [m](float v) { m->SetFloat("_RimPower", v); },
                    0.8f, 0.5f)
                    .SetLoops(-1, eng::LoopType::Yoyo);
            }
        eng::DOMoveY(huluObj->transform(), 14, 1).SetLoops(-1, eng::LoopType::Yoyo);
    }
    // This stands outside the null check, so a gourd without its child still leaves and is
    // destroyed.
    Invoke("flyOut", 3);
}

void HuluController::flyOut() {
    eng::DOMoveX(transform(), 12, 2);
    Invoke("destoryObj", 2);
}

void HuluController::destoryObj() { eng::Destroy(gameObject()); }
