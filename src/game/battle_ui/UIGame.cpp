/*
 * Keeps the battle's HUD in step with merit and bosses. Merit enters through addTitleExp, which
 * fills the title bar, raises the title with its damage bonus and player model, and moves the
 * rival's score up once it is reached. Around a boss, the warning, title banner and health bar
 * replace the usual rows; showGameUI then either opens the victory or brings the rows back and
 * schedules the prop offer. Results are stored before an end panel opens.
 */
#include "game/battle_ui/UIGame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle_ui/UIBlood.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/CustomFun.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PlayerStorage.h"
#include "game/menu/PlatformSwitch.h"

UIGame* UIGame::_instance = nullptr;

namespace {
void show(eng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Switches the widget's whole object, children included, not just the component.
void show(eng::Behaviour* widget, bool on) {
    if (widget) widget->gameObject()->SetActive(on);
}
eng::Image* imageIn(eng::GameObject* parent, const char* name) {
    eng::GameObject* o = parent ? parent->Find(name) : nullptr;
    return o ? o->GetComponent<eng::Image>() : nullptr;
}
}  // namespace

// Looked up on first use and then kept, so callers need not wait for the HUD to wake. A failed
// search is not remembered: the next call tries again, and callers must be ready for null.
UIGame* UIGame::instance() {
    if (!_instance && eng::World::hasCurrent()) _instance = eng::World::current().FindObjectOfType<UIGame>();
    return _instance;
}

void UIGame::Awake() {
    // Invoke in hideBossHp finds the method by this name, so the two strings must stay the same.
    registerMethod("showPanelPropList", [this] { showPanelPropList(); });
}

void UIGame::OnDestroy() {
    // Lets the next battle's first call look up its own HUD.
    if (_instance == this) _instance = nullptr;
}

eng::Text* UIGame::textIn(eng::GameObject* parent, const char* name) const {
    eng::GameObject* o = parent ? parent->Find(name) : nullptr;
    return o ? o->GetComponent<eng::Text>() : nullptr;
}

// The level is an index into the title table. Outside it, the previous row and its total stay in
// force.
void UIGame::setTitleRow(int level) {
    const auto& titles = DataManager::Instance().titleList;
    if (level < 0 || level >= int(titles.size())) return;
    titleEntity = titles[size_t(level)];
    titleExpTotal = float(titleEntity.titleExp);
}

void UIGame::Start() {
    PlatformSwitch::Instance().init();
    setTitleRow(titleLevel);
    BossHp = gameObject()->Find("BossHp");
    BossTitle = gameObject()->Find("BossTitle");
    titleExpProgress = imageIn(titleExp, "barProgress");
    if (titleExpProgress) titleExpProgress->setFillAmount(0);
    show(BossHp, false);
    show(BossTitle, false);
    show(tipBossBg, false);
    show(buffLight, false);
    show(propTip, false);
    show(PanelPropList, false);
    showMerit();
    setRankInfo();
}

void UIGame::showMerit() {
    if (txtMerit) txtMerit->setText(std::to_string(GameController::instance()->mTitleExp));
}

void UIGame::showTitleRow(bool on) {
    show(titleBg, on);
    // From the last title on the bar stays away for the rest of the battle.
    show(titleExp, on && titleEntity.titleId != 7);
    show(txtMerit, on);
}

// The fades started by showBossTitle run for up to 9 seconds and end by hiding the banner. They
// are stopped on the banner and on both parts, since each fades separately; otherwise they would
// run on under the health bar.
void UIGame::dismissBossTitle() {
    if (!BossTitle) return;
    for (const char* part : {"txtBossName", "imageBossTitle"})
        if (eng::GameObject* o = BossTitle->Find(part)) eng::KillTweens(o);
    eng::KillTweens(BossTitle);
    show(BossTitle, false);
}

// Two sums grow here: curExp counts towards the next title and is reduced at each rise, while
// mTitleExp is the battle's whole merit. With 95 of 100 collected, 10 more raise the title and
// leave 5 on the bar. One call raises the title by one step at most.
void UIGame::addTitleExp(int expValue) {
    GameController* gc = GameController::instance();
    curExp += float(expValue);
    gc->mTitleExp += expValue;
    if (titleExpTotal > 0 && curExp >= titleExpTotal) {
        // Must come before setTitleRow, which replaces titleExpTotal with the new row's total.
        curExp -= titleExpTotal;
        titleLevel = std::min(titleLevel + 1, 7);
        setTitleRow(titleLevel);
        if (titleExpProgress && titleLevel < int(sTitleColorList.size()))
            titleExpProgress->color = sTitleColorList[size_t(titleLevel)];
        // Reads the row just set, so the bonus added is that of the new title.
        gc->bulletDamage += float(titleEntity.titleAddition);
        changeTitle();
        if (PlayerCol* player = PlayerCol::instance) player->changePlayerModel(titleLevel);
    }
    if (titleExpProgress && titleExpTotal > 0) titleExpProgress->setFillAmount(curExp / titleExpTotal);
    showMerit();
    if (gc->mTitleExp >= gc->rankTitleExp) setRankInfo();
}

void UIGame::changeTitle() {
    levelUpEffect();
    if (titleBg) {
        eng::Transform& badge = titleBg->transform();
        // The badge shrinks for half a second, changes colour and picture while it has no size,
        // then grows back, so the swap is not seen. The level is read when the callback runs, so a
        // rise during the shrinking shows the latest title.
        eng::DOScale(badge, 0, 0.5f).OnComplete([this, &badge] {
            if (titleLevel < int(sTitleColorList.size())) titleBg->color = sTitleColorList[size_t(titleLevel)];
            if (eng::Image* picture = imageIn(titleBg->gameObject(), "title"))
                if (titleLevel < int(titleList.size())) picture->sprite = titleList[size_t(titleLevel)];
            eng::DOScale(badge, 1, 0.5f);
        });
    }
    if (titleEntity.titleId == 7) show(titleExp, false);
}

void UIGame::levelUpEffect() {
    if (!buffLight) return;
    show(buffLight, true);
    eng::Transform& glow = buffLight->transform();
    // The glow starts from no size and full transparency each time, because the last run left it
    // large and visible.
    glow.setLocalScale(eng::Vec3(0));
    buffLight->color = eng::Color(0.85f, 0.85f, 0.1f, 0);
    eng::DOFade(*buffLight, 0.7f, 0.5f);
    eng::DOScale(glow, 3, 0.5f).OnComplete([this] { show(buffLight, false); });
}

// The new rival builds on the old score: one at 20 moves to somewhere between 25 and 30. The score
// in the controller rises even when there is no rank panel to show it.
void UIGame::setRankInfo() {
    GameController* gc = GameController::instance();
    gc->rankTitleExp += eng::Random::Range(5, 10);
    if (eng::Text* name = textIn(PanelRank, "txtRankName")) {
        // A new rival comes every few orbs: the name is drawn into storage kept for it.
        GameConst::getRandomNickName(rivalName_);
        name->setText(rivalName_);
    }
    if (eng::Text* score = textIn(PanelRank, "txtRankZhanLi")) score->setText(std::to_string(gc->rankTitleExp));
}

void UIGame::propTipsEffect(const std::string& str) {
    GameController* gc = GameController::instance();
    // Stands before the return below, so the rival is kept up to date even without a tip widget.
    if (gc->mTitleExp >= gc->rankTitleExp) setRankInfo();
    if (!propTip) return;
    // A tip still on screen gives way to the new one instead of hiding it half-way.
    eng::KillTweens(propTip);
    show(propTip, true);
    if (eng::Text* text = textIn(propTip, "txtTips")) text->setText(str);
    eng::Transform& pop = propTip->transform();
    pop.setLocalScale(eng::Vec3(0));
    // The tip grows for 0.3 seconds, stays for 1 and shrinks for 0.1, about 1.4 seconds in all,
    // before it is hidden.
    eng::DOScale(pop, 1, 0.3f).OnComplete([this, &pop] {
        eng::DOScale(pop, 0, 0.1f).SetDelay(1).OnComplete([this] { show(propTip, false); });
    });
}

void UIGame::showBossTip() {
    hideGameUI();
    if (tipBossBg) {
        show(tipBossBg, true);
        // Full red: the tint's red channel is far above 1 and draws as 1.
        tipBossBg->color = eng::Color(255, 0, 0, 0);
        eng::DOFade(*tipBossBg, 0.5f, 1).SetLoops(1, eng::LoopType::Yoyo);
    }
    if (tipBoss) eng::DOLocalMoveX(tipBoss->transform(), 0, 0.5f);
    AudioManager::PlayAudioEffectD(GameConst::AU_BOSS_COMING_TIP);
}

void UIGame::hideBossTip() {
    show(tipBossBg, false);
    // One design width to the left, which takes the banner off the screen; showBossTip slides it
    // back to 0. The red tint goes at once, without waiting for the slide.
    if (tipBoss) eng::DOLocalMoveX(tipBoss->transform(), -1080, 0.5f);
}

void UIGame::showBossTitle(const LevelEntity& levelEntity) {
    hideBossTip();
    if (BossTitle) {
        show(BossTitle, true);
        eng::Text* name = textIn(BossTitle, "txtBossName");
        eng::Image* banner = imageIn(BossTitle, "imageBossTitle");
        eng::Image* background = BossTitle->GetComponent<eng::Image>();
        if (name) name->setText(levelEntity.bossName);
        const EnemyManager* spawner = EnemyManager::instance;
        // Picture 1 is for the floor's last boss; picture 0 serves the others and the case without
        // a spawner.
        const size_t pick = spawner && spawner->ifLastBoss ? 1 : 0;
        if (banner && pick < listBossTitle.size()) banner->sprite = listBossTitle[pick];

        std::vector<eng::Graphic*> faded;
        if (name) faded.push_back(name);
        if (banner) faded.push_back(banner);
        if (background) faded.push_back(background);
        eng::GameObject* panel = BossTitle;
        for (size_t i = 0; i < faded.size(); ++i) {
            // Made invisible first, so that a banner used before fades in from nothing.
            faded[i]->color = eng::Color(1, 1, 1, 0);
            eng::DOFade(*faded[i], 1, 3);
            // The fade in ends at 3 seconds and this one starts at 6, so the two never work on the
            // same alpha together. The banner is gone at 9.
            eng::Tween out = eng::DOFade(*faded[i], 0, 3).SetDelay(6);
            // All the parts finish together, so one callback on the last of them is enough to hide
            // the panel.
            if (i + 1 == faded.size()) out.OnComplete([panel] { panel->SetActive(false); });
        }
        // With nothing to fade there is no callback, and the banner would stay up.
        if (faded.empty()) show(BossTitle, false);
    }
    AudioManager::PlayAudioEffectC(GameConst::AU_BOSS_ROAR0);
}

void UIGame::showBossHp(const LevelEntity& levelEntity, int health) {
    if (!BossHp) return;
    // The banner may still be fading when the fight starts, so it is cleared away before the bar
    // takes its place.
    dismissBossTitle();
    if (eng::Text* name = textIn(BossHp, "txtBossName")) name->setText(levelEntity.bossName);
    // Shown first: the bar resets itself when it is enabled.
    show(BossHp, true);
    if (UIBlood* bar = UIBlood::instance) bar->setBossHp(float(health));
}

// After the last boss the victory opens directly: no prop offer is scheduled and the rows stay
// hidden. The boss count that changeBossProgress would store is then stored by
// PanelWin::showResult.
void UIGame::showGameUI() {
    const EnemyManager* spawner = EnemyManager::instance;
    if (spawner && spawner->ifLastBoss) {
        showWin();
        return;
    }
    hideBossHp();
    changeBossProgress();
    showTitleRow(true);
    show(PanelRank, true);
}

void UIGame::hideBossHp() {
    show(BossHp, false);
    // The offer follows one second after the bar has gone.
    Invoke("showPanelPropList", 1);
}

void UIGame::changeBossProgress() {
    const GameController* gc = GameController::instance();
    const EnemyManager* spawner = EnemyManager::instance;
    if (!spawner) return;
    if (txtDy)
        txtDy->setText("击败妖魔 ( " + std::to_string(gc->enemyId) + "/" + std::to_string(spawner->levelBossCount) +
                       " )");
    // Stored after each boss and even without the text widget, so a run given up later keeps its
    // count.
    PlayerStorage::Instance().setBossCount(spawner->selectLevel, gc->enemyId);
}

void UIGame::hideGameUI() {
    showTitleRow(false);
    show(PanelRank, false);
}

// PAUSE holds until PanelPropThree::close sets BEGIN again.
void UIGame::showPanelPropList() {
    GameController::instance()->gameState = GAMESTATE::PAUSE;
    show(PanelPropList, true);
}

// Also called by PanelPause when the player leaves the battle, so giving up stores the same values
// as a defeat.
void UIGame::storeResults() {
    PlayerStorage& storage = PlayerStorage::Instance();
    storage.setTitle(titleLevel);
    storage.setGongDe(GameController::instance()->mTitleExp);
}

void UIGame::showGameOver() {
    storeResults();
    show(panelGameOver, true);
}

void UIGame::showWin() {
    // Has to precede showing the panel: PanelWin reads the stored title as soon as it is enabled.
    storeResults();
    // After the floor's last boss nothing hides its emptied bar, and the victory opens over it;
    // the boss count would peek out above the card.
    show(BossHp, false);
    show(txtDy, false);
    show(panelWin, true);
}

void UIGame::showNoAd() { CustomFun::Instance().showAdTips(gameObject(), adTips, "暂无可用广告"); }
