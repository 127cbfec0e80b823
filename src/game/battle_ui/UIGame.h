#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/foundation/LevelEntity.h"
#include "game/foundation/TitleEntity.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Texture;
}  // namespace eng

// The battle overlay: the player's title badge with its experience bar, the rival line, the
// boss warning, introduction and health panel, tip pop-ups, and the way into the prop choice,
// defeat and victory panels (storing the run's title and merit before the last two).
class UIGame : public eng::Behaviour {
public:
    // The scene's HUD, looked up by type on first use; nullptr when the scene has none.
    static UIGame* instance();

    // --- scene references ---
    eng::GameObject* PanelRank = nullptr;   // texts "txtRankName", "txtRankZhanLi"
    eng::Image* buffLight = nullptr;
    eng::GameObject* tipBoss = nullptr;     // local x -1080 off screen, 0 shown
    eng::Image* tipBossBg = nullptr;
    std::vector<std::shared_ptr<eng::Texture>> titleList;  // one picture per title 0..7
    eng::Image* titleBg = nullptr;          // child image "title"
    eng::GameObject* PanelPropList = nullptr;
    eng::GameObject* titleExp = nullptr;    // child image "barProgress"
    std::vector<eng::Color> sTitleColorList;
    eng::GameObject* panelGameOver = nullptr;
    eng::GameObject* panelWin = nullptr;
    eng::GameObject* propTip = nullptr;     // text "txtTips"
    eng::Prefab adTips;
    std::vector<std::shared_ptr<eng::Texture>> listBossTitle;  // 0 ordinary boss, 1 the floor's last
    eng::Text* txtDy = nullptr;
    eng::Text* txtMerit = nullptr;          // the run's merit beside the experience bar

    // --- found at start ---
    eng::GameObject* BossHp = nullptr;
    eng::GameObject* BossTitle = nullptr;
    eng::Image* titleExpProgress = nullptr;

    float titleExpTotal = 0;
    int titleLevel = 0;
    float curExp = 0;
    TitleEntity titleEntity;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void addTitleExp(int expValue);
    void changeTitle();
    void levelUpEffect();
    void setRankInfo();
    void propTipsEffect(const std::string& str);
    void showBossTip();
    void hideBossTip();
    void showBossTitle(const LevelEntity& levelEntity);
    void showBossHp(const LevelEntity& levelEntity, int health);
    void showGameUI();
    void hideBossHp();
    void changeBossProgress();
    void hideGameUI();
    void showPanelPropList();
    void showGameOver();
    void showWin();
    void showNoAd();
    // Best title and merit to storage, before the defeat or victory panel opens.
    void storeResults();

private:
    static UIGame* _instance;
    void setTitleRow(int level);
    void showMerit();
    // The badge, the bar and the merit figure come and go together, so the HUD is never half gone.
    void showTitleRow(bool on);
    // The introduction gives way to the health panel, which names the boss again.
    void dismissBossTitle();
    eng::Text* textIn(eng::GameObject* parent, const char* name) const;

    std::string rivalName_;
};
