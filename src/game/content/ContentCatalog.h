#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/content/BlockModel.h"
#include "game/content/ContentEntry.h"

// Everything the game's scenes show, by the fields they fill. A scene takes its lists from
// here instead of drawing its own shapes, e.g. in the battle scene:
//
//   spawner->propModelList = ContentCatalog::propModelList();
//   spawner->enemyModelList = ContentCatalog::enemyModelList();
//   controller->playerList = ContentCatalog::playerList();
//
// Templates that need the battle's own components (the block, the bullets, the orb, the
// gourd) are the looks only; the scene adds its components to the root they return (see
// BlockModel, BattleEffects, GourdModel). entries() lists every item once, named after the
// field and index it is made for; the "content" gallery scene and the tests walk it.
class ContentCatalog {
public:
    // --- battle: the spawner (EnemyManager) ---
    static std::vector<eng::Color> propColorList();     // label colours by level 0..4
    static BlockModel sProp();                          // the block's look and its two rock materials
    static std::vector<eng::Prefab> propModelList();    // 0..4 books, 5..9 swords
    static std::vector<eng::Prefab> propEffectList();   // glows by level 0..4
    static std::vector<eng::Prefab> enemyModelList();   // the 15 monsters, then the 6 last bosses
    static std::vector<eng::Prefab> enemyEffectList();  // boss auras by bossLevel 0..5
    static eng::Prefab showBossEffect();                // the portal
    static std::shared_ptr<eng::Material> deadMaterial();
    static eng::Prefab HuluObject();                    // the gourd's look (add HuluController)
    static eng::Prefab bossDieEffect();                 // Enemy.dieEffect

    // --- battle: the hero (GameController.playerList, PlayerCol.playerEffects) ---
    static std::vector<eng::Prefab> playerList();       // by title 0..7
    static std::vector<eng::Prefab> playerEffects();    // pick-ups by level 0..4

    // --- battle: the pool (ObjectPooler.poolList, in GAMEOBJ order) ---
    static eng::Prefab bullet(int kind);                // look of "bullet" + kind (add collider, bullet)
    static eng::Prefab hit(int kind);                   // "hit" + kind, complete
    static eng::Prefab exp();                           // the orb's look (add ExpController)
    static eng::Prefab dieEffect();                     // the block's break, complete

    // --- interface pictures ---
    static std::vector<std::shared_ptr<eng::Texture>> titleList();        // badges by title 0..7
    static std::vector<eng::Color> sTitleColorList();                     // title colours 0..7
    static std::vector<std::shared_ptr<eng::Texture>> listBossTitle();    // 0 ordinary, 1 last boss
    static std::vector<std::shared_ptr<eng::Texture>> weaponIconList();   // by level 0..4
    static std::vector<std::shared_ptr<eng::Texture>> bookIconList();     // by level 0..4
    static std::vector<eng::Color> titleColorList();                      // prop name colours 0..4
    static std::vector<std::shared_ptr<eng::Texture>> btnOpenBoxSprite(); // 0 free, 1 advert
    static std::vector<std::shared_ptr<eng::Texture>> xfList();           // 0 won floor, 1 not yet
    static std::vector<std::shared_ptr<eng::Texture>> sxQianList();       // lot grades by divineWorth
    static std::vector<std::shared_ptr<eng::Texture>> textureList();      // stick words by divineId
    static std::vector<std::shared_ptr<eng::Texture>> recordStateImage(); // 0 idle, 1 recording, 2 recorded

    // --- menu models ---
    static eng::Prefab chest();                          // with the "BoxOpen" Animator (animtor)
    static eng::Prefab chouqian();                       // the lot tube group
    static std::vector<eng::Prefab> levelsEnemyList();   // level-select bosses by floor 0..9

    // Every item, in gallery order.
    static std::vector<ContentEntry> entries();
    // The gallery pages, in order.
    static std::vector<std::string> groups();
};
