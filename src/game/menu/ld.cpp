#include "game/menu/ld.h"

#include "game/menu/AAManager.h"

ld::ld() { registerMethod("EnterGame", [this] { EnterGame(); }); }

void ld::Awake() { Invoke("EnterGame", delaySeconds); }

void ld::EnterGame() { AAManager::Instance().LoadScene("main"); }
