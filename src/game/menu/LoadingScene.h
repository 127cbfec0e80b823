#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The loading screen of the start scene: a progress label and bar, a tip that changes every
// two seconds, and a start button that stays hidden unless loading reports an outcome. The bar
// follows the load steps, one a frame; without steps it is not shown at all.
class LoadingScene : public eng::Behaviour {
public:
    static const std::array<const char*, 7> tipsList;
    static constexpr float tipSeconds = 2.0f;
    static constexpr const char* kLoadedText = "加载完成";

    // What the game loads before its menu, set by the scene: each step one piece of work.
    std::vector<std::function<void()>> loadSteps;

    eng::Text* updateText = nullptr;      // "txtProgress" under "bgProgress"
    eng::Image* barProgress = nullptr;    // "barProgress" under "bgProgress"
    eng::GameObject* bgProgress = nullptr;
    eng::Text* txtTips = nullptr;         // "txtTips" under "bgProgress"
    eng::GameObject* btnStartGame = nullptr;
    bool ifCheckUpdateSuccess = false;

    void Awake() override;
    void Start() override;

    // Loading outcomes; the game itself has no loading step that reports them.
    void ShowLoadingInfo(const std::string& strMessage, float percent);
    void downloadFail();
    void finishDownload();
    void btnStartGameClick();
    // Every load step has run.
    bool loaded() const { return loadedSteps_ >= loadSteps.size(); }

private:
    eng::Routine load();
    size_t loadedSteps_ = 0;
    void EnterGame();
    void setStartCaption(const std::string& caption);
    eng::Routine updateTips();
};
