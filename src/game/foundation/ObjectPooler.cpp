/*
 * Keeps one queue of parked objects per tag in poolDic and reuses the oldest before copying a
 * template. GetObj finds the queue by kind through cached pointers, while PushObj finds it by the
 * object's name, so the two meet only while a copy keeps its pool's tag as its name.
 */
#include "game/foundation/ObjectPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

ObjectPooler* ObjectPooler::Instance = nullptr;

void ObjectPooler::Awake() {
    Instance = this;
    kindQueues_.clear();
}

void ObjectPooler::OnDestroy() {
    // A newer pooler may already have taken the slot, and its registration must stay.
    if (Instance == this) Instance = nullptr;
}

// Expects kind below poolList.size(), which GetObj checks first. Records that share a tag share a
// queue.
ParkedQueue& ObjectPooler::queueOf(size_t kind) {
    if (kindQueues_.size() != poolList.size()) {
        // Element references of an unordered_map survive rehashing, so these stay valid.
        kindQueues_.clear();
        for (const Pool& pool : poolList) kindQueues_.push_back(&poolDic[pool.tag]);
    }
    return *kindQueues_[kind];
}

eng::GameObject* ObjectPooler::GetObj(GAMEOBJ gameobj) {
    const int kind = static_cast<int>(gameobj);
    if (kind < 0 || size_t(kind) >= poolList.size()) {
        eng::Debug::LogError("ObjectPooler::GetObj: no pool record for kind " + std::to_string(kind) + " (poolList has " +
                             std::to_string(poolList.size()) + ")");
        return nullptr;
    }
    if (eng::GameObject* parked = queueOf(size_t(kind)).pop_front()) {
        parked->SetActive(true);
        parked->transform().SetParent(nullptr, true);
        return parked;
    }
    const Pool& pool = poolList[size_t(kind)];
    if (!pool.template_) {
        eng::Debug::LogError("ObjectPooler::GetObj: the pool record \"" + pool.tag + "\" has no template");
        return nullptr;
    }
    eng::GameObject* copy = world().Instantiate(pool.template_, nullptr);
    if (!copy) return nullptr;
    // PushObj files the object under this name.
    copy->setName(pool.tag);
    copy->SetActive(true);
    copy->transform().SetParent(nullptr, true);
    return copy;
}

void ObjectPooler::PushObj(eng::GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    // Without this test a second push would queue the object twice and hand it to two users.
    if (parent && obj->transform().parent() == parent && !obj->activeSelf()) return;  // already parked
    obj->transform().SetParent(parent, true);
    obj->SetActive(false);
    poolDic[obj->name()].push_back(obj);
}
