/*
 * Picks the floor that follows and starts a battle on a given one, leaving the choice in the
 * PassData object before the battle scene is loaded.
 */
#include "game/battle_ui/BattleReplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/PassData.h"
#include "game/menu/AAManager.h"

namespace BattleReplay {

int nextFloor(int floor) {
    const int floors = int(DataManager::Instance().levelsList.size());
    // With 10 floors, 8 gives 9, while 9 and any negative floor give -1.
    return floor >= 0 && floor + 1 < floors ? floor + 1 : -1;
}

void loadFloor(int floor) {
    if (eng::World::hasCurrent()) {
        eng::World& world = eng::World::current();
        eng::GameObject* carrier = world.Find(PassData::objectName);
        PassData* pass = carrier ? carrier->GetComponent<PassData>() : nullptr;
        // Without a carrier the battle would play the first floor.
        if (!pass) pass = world.CreateGameObject(PassData::objectName)->AddComponent<PassData>();
        // A carrier found in the world may still hold the previous battle's props.
        pass->passPropEntity.clear();
        pass->SelectLevel = floor;
    }
    AAManager::Instance().LoadScene("GameScene");
}

}  // namespace BattleReplay
