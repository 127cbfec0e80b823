#pragma once
// A simple player for whole-run tests: it aims at the nearest block ahead, slips aside from
// a block it cannot break in time and moves no faster than a finger would; it takes the first
// card whenever the prop choice opens and watches the revive advert whenever it dies.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/battle_ui/PanelPropThree.h"
#include "game/foundation/EventCenter.h"
#include "game/foundation/GameConst.h"

struct BattleBot {
    float maxSpeed = 9;  // units per second
    int deaths = 0;
    int choices = 0;
    eng::GameObject* focus = nullptr;

    // One frame of play: steers the character and answers the panels.
    void act(float dt) {
        GameController* gc = GameController::instance();
        PlayerCol* player = PlayerCol::instance;
        EnemyManager* spawner = EnemyManager::instance;
        if (!gc || !player || !spawner) return;
        if (gc->gameState == GAMESTATE::PAUSE) {
            // Takes the first card of the offer, as a finger on it would.
            for (PanelPropThree* panel : eng::World::current().FindObjectsOfType<PanelPropThree>())
                if (!panel->propListThree.empty()) {
                    panel->selectOneProp(0);
                    ++choices;
                }
            return;
        }
        if (gc->gameState == GAMESTATE::DEAD) {
            // The host's answer to a watched revive advert.
            ++deaths;
            EventCenter::Instance().EventTrigger("reviveSuccess", std::string());
            return;
        }
        if (gc->gameState != GAMESTATE::BEGIN) return;

        const float px = player->transform().position().x;
        const float dps = std::ceil(gc->bulletDamage) * float(player->ejectorList.size()) / gc->firingRate;
        struct Block { eng::GameObject* o; float x, z; int health; };
        std::vector<Block> ahead;
        for (eng::GameObject* child : spawner->transform().children()) {
            if (child->isDestroyed()) continue;
            const eng::Vec3 p = child->transform().position();
            if (Prop* prop = child->GetComponent<Prop>(); prop && p.z > 1.0f) ahead.push_back({child, p.x, p.z, prop->health});
        }
        // Seconds of fire a block can still take before it reaches the player, if aimed at now.
        auto window = [&](const Block& b) {
            const float align = std::fabs(b.x - px) / maxSpeed;
            return (std::min(b.z, gc->bulletRange) - 1.7f) / 3.0f - std::max(0.0f, b.z - gc->bulletRange) * 0.0f - align;
        };
        auto feasible = [&](const Block& b) { return float(b.health) <= dps * window(b) * 0.9f; };
        const Block* aim = nullptr;
        for (const Block& b : ahead)
            if (b.o == focus && feasible(b)) aim = &b;
        if (!aim)
            for (const Block& b : ahead)
                if (b.z < gc->bulletRange + 9 && feasible(b) && (!aim || b.z < aim->z)) aim = &b;
        focus = aim ? aim->o : nullptr;
        float target = aim ? aim->x : px;
        if (gc->bossState == BOSSSTATE::RUN && !aim) target = 0;
        // Keep clear of what will not break in time.
        auto blocked = [&](float x) {
            for (const Block& b : ahead)
                if (&b != aim && b.z < 7.5f && std::fabs(b.x - x) < 1.8f) return true;
            return false;
        };
        if (blocked(target)) {
            float best = target, bestCost = 1e9f;
            for (float x = player->min_x; x <= player->max_x + 1e-3f; x += 0.25f) {
                if (blocked(x)) continue;
                const float cost = std::fabs(x - target);
                if (cost < bestCost) bestCost = cost, best = x;
            }
            target = best;
        }
        const float stepMax = maxSpeed * dt;
        eng::Vec3 pos = player->transform().position();
        pos.x = std::clamp(px + std::clamp(target - px, -stepMax, stepMax), player->min_x, player->max_x);
        player->transform().setPosition(pos);
    }
};
