#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/ParkedQueue.h"

// Hands out the battle's short-lived objects (bullets, hit effects, orbs, the block-break
// effect) by kind and parks the returned ones under `parent`. An object's name is its pool key.
class ObjectPooler : public eng::Behaviour {
public:
    struct Pool {
        std::string tag;         // pool key and the name of every copy
        eng::Prefab template_;   // copied when nothing is parked ("template" is a keyword)
    };

    // The pooler of the current battle scene: set when it wakes, cleared when it goes.
    static ObjectPooler* Instance;

    eng::GameObject* parent = nullptr;
    // One record per GAMEOBJ value, in the enumeration's order.
    std::vector<Pool> poolList;
    std::unordered_map<std::string, ParkedQueue> poolDic;

    void Awake() override;
    void OnDestroy() override;

    // An active, top-level object of that kind, placed as it was last left (a fresh copy as
    // its template). nullptr, with an error logged, when poolList has no usable record for it.
    eng::GameObject* GetObj(GAMEOBJ gameobj);
    // Parks obj under its current name: moved under parent (world placement kept) and
    // deactivated. An object that is already parked is left alone.
    void PushObj(eng::GameObject* obj);

private:
    // The queue of poolList[i].tag, found once so GetObj hashes no strings.
    ParkedQueue& queueOf(size_t kind);
    std::vector<ParkedQueue*> kindQueues_;
};
