#include "game/menu/ld.h"

#include "engine/core/World.h"
#include "game/menu/AAManager.h"
#include "game/menu/LoadingScene.h"

ld::ld() { registerMethod("EnterGame", [this] { EnterGame(); }); }

void ld::Awake() { Invoke("EnterGame", delaySeconds); }

void ld::EnterGame() {
    // The menu needs what the loading screen loads: past the four seconds it waits for it.
    if (const LoadingScene* loading = world().FindObjectOfType<LoadingScene>(); loading && !loading->loaded()) {
        Invoke("EnterGame", 0);
        return;
    }
    AAManager::Instance().LoadScene("main");
}
