#include "game/scenes/MainSceneBackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/menu/MenuKit.h"

void MainSceneBackKey::Update() {
    if (world().input().backPressed()) back();
}

void MainSceneBackKey::back() {
    for (const Exit& exit : exits) {
        if (!exit.panel || !exit.panel->activeInHierarchy()) continue;
        for (const std::string& name : exit.buttons) {
            eng::GameObject* o = MenuKit::descendant(exit.panel, name);
            if (!o || !o->activeInHierarchy()) continue;
            if (auto* button = o->GetComponent<eng::Button>(); button && button->click()) return;
        }
        // An open panel with no way out just now (a chest mid-opening, a lot mid-draw) keeps the key.
        return;
    }
    if (menu && menu->activeInHierarchy() && quitConfirm) quitConfirm->SetActive(true);
}
