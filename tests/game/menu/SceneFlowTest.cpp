// The start scene and the screen set-up every scene runs.
#include "MenuFixture.h"
#include "game/menu/AAManager.h"
#include "game/menu/LoadingScene.h"
#include "game/menu/PlatformSwitch.h"

namespace menu_test {
namespace {

using SceneFlow = MenuScenes;

// Follows the loading screen into the menu, then checks how scene switches are timed and how the
// screen is set up for each platform. The loading screen runs one load step a frame and moves on
// by itself only when the steps are done and four seconds have passed. Tests that replace
// loadSteps do so between LoadSceneNow and the first frame, before the start-ups run. The
// PlatformSwitch tests use no fixture and so restore the shared platform setting themselves.
TEST_F(SceneFlow, TheLoadingScreenMovesToTheMenuAfterFourSeconds) {
    start("start");
    EXPECT_EQ(text("txtProgress"), "正在加载游戏");
    EXPECT_FLOAT_EQ(component<eng::Image>("barProgress")->fillAmount(), 0.0f);
    EXPECT_FALSE(active("btnStartGame"));
    EXPECT_EQ(text("txtTips"), "");
    run(2.05f);
    const std::string tip = text("txtTips");
    // Searching back from position 0 can match only at the very start, so this tests the prefix.
    ASSERT_EQ(tip.rfind("提示:", 0), 0u) << tip;
    const std::string body = tip.substr(std::string("提示:").size());
    EXPECT_NE(std::find_if(LoadingScene::tipsList.begin(), LoadingScene::tipsList.end(),
                           [&](const char* t) { return body == t; }),
              LoadingScene::tipsList.end());
    // 123 and 111 frames after the first make 235, about 3.92 seconds; the 12 after them pass the
    // four-second mark at 240.
    run(1.85f);
    EXPECT_EQ(world->activeSceneName(), "start");
    run(0.2f);
    EXPECT_EQ(world->activeSceneName(), "main");
    EXPECT_TRUE(active("MainUI"));
}

TEST_F(SceneFlow, TheLoadingBarFollowsWhatIsLoaded) {
    start("start");
    LoadingScene* loading = component<LoadingScene>("LoadingScene");
    const size_t steps = loading->loadSteps.size();
    ASSERT_GE(steps, 2u);
    EXPECT_FLOAT_EQ(component<eng::Image>("barProgress")->fillAmount(), 0.0f) << "nothing loaded yet";
    EXPECT_TRUE(active("barProgress"));
    step();
    EXPECT_FLOAT_EQ(component<eng::Image>("barProgress")->fillAmount(), 1.0f / float(steps)) << "a step a frame";
    EXPECT_EQ(text("txtProgress"), "正在加载游戏");
    EXPECT_FALSE(loading->loaded());
    // One step is already done, so this runs one frame more than the steps left.
    step(int(steps));
    EXPECT_TRUE(loading->loaded());
    EXPECT_FLOAT_EQ(component<eng::Image>("barProgress")->fillAmount(), 1.0f);
    EXPECT_EQ(text("txtProgress"), "加载完成");
    EXPECT_FALSE(DataManager::Instance().levelsList.empty()) << "the tables are among what it loads";
}

TEST_F(SceneFlow, WithNothingToLoadTheScreenShowsNoBar) {
    // start() would run the first frame too, and the steps have to be cleared before it.
    ASSERT_TRUE(world->LoadSceneNow("start"));
    component<LoadingScene>("LoadingScene")->loadSteps.clear();
    step();
    EXPECT_FALSE(active("barProgress"));
    EXPECT_FALSE(active("bgProgress/track"));
    EXPECT_EQ(text("txtProgress"), "正在加载游戏");
    run(4.1f);
    EXPECT_EQ(world->activeSceneName(), "main");
}

TEST_F(SceneFlow, ALoadLongerThanFourSecondsIsWaitedFor) {
    ASSERT_TRUE(world->LoadSceneNow("start"));
    LoadingScene* loading = component<LoadingScene>("LoadingScene");
    loading->loadSteps.assign(300, [] {});  // five seconds at a step a frame
    step();
    // 270 frames and the one above make 271 of the 300 needed. The 42 that follow bring it to 313.
    run(4.5f);
    EXPECT_EQ(world->activeSceneName(), "start");
    EXPECT_LT(component<eng::Image>("barProgress")->fillAmount(), 1.0f);
    run(0.7f);
    EXPECT_EQ(world->activeSceneName(), "main");
}

TEST_F(SceneFlow, TheStartButtonEntersOnlyAfterASuccessfulLoad) {
    start("start");
    LoadingScene* loading = component<LoadingScene>("LoadingScene");
    loading->downloadFail();
    EXPECT_EQ(text("txtProgress"), "加载游戏失败!");
    EXPECT_EQ(text("btnStartGame/Text"), "重试");
    // After a failure the same button means retry, so clicking it must not enter the menu.
    click("btnStartGame");
    step();
    EXPECT_EQ(world->activeSceneName(), "start");
    loading->finishDownload();
    EXPECT_EQ(text("btnStartGame/Text"), "开始游戏");
    click("btnStartGame");
    step();
    EXPECT_EQ(world->activeSceneName(), "main");
}

TEST_F(SceneFlow, TheSceneSwitchWaitsForTheEndOfTheFrame) {
    start("main");
    AAManager::Instance().LoadScene("GameScene");
    // The call only asks for the switch; objects of the old scene stay valid until the frame ends.
    EXPECT_EQ(world->activeSceneName(), "main");
    step();
    EXPECT_EQ(world->activeSceneName(), "GameScene");
    // Collects from here on, so that the last line is the one about the unknown scene.
    Problems problems;
    AAManager::Instance().LoadScene("nowhere");
    step();
    EXPECT_EQ(world->activeSceneName(), "GameScene");
    ASSERT_FALSE(problems.lines.empty());
    EXPECT_NE(problems.lines.back().find("\"nowhere\""), std::string::npos) << problems.lines.back();
}

TEST(PlatformSwitchTest, TheDesignIs1080WideAtTheScreensAspect) {
    struct Row {
        float w, h;
        int height;
    };
    // Height is 1080 * h / w with the fraction cut off: 1080 * 1080 / 1920 = 607.5 gives 607. A
    // screen of no size gets 1920 instead of a division by zero.
    const Row rows[] = {{1080, 2340, 2340}, {720, 1280, 1920}, {1170, 2532, 2337}, {1920, 1080, 607}, {0, 0, 1920}};
    for (const Row& r : rows) EXPECT_EQ(PlatformSwitch::designHeightFor(r.w, r.h), r.height) << r.w << "x" << r.h;
}

TEST(PlatformSwitchTest, TheFrameRateIsSetInTheEditorAndOnPhonesOnly) {
    eng::World world;
    world.input().setScreenSize({540, 1170});
    for (auto [kind, expected] : {std::pair{RuntimePlatformKind::WindowsEditor, 60},
                                  std::pair{RuntimePlatformKind::Android, 60}, std::pair{RuntimePlatformKind::Desktop, 30}}) {
        // Set back to 30 each round, so that a 60 left by the round before cannot pass as newly
        // set. Desktop must leave the 30 alone.
        world.time().targetFrameRate = 30;
        RuntimePlatform::set(kind);
        PlatformSwitch::Instance().init();
        EXPECT_EQ(world.time().targetFrameRate, expected);
        EXPECT_EQ(PlatformSwitch::Instance().screenHeight, 2340);
    }
    RuntimePlatform::set(RuntimePlatformKind::WindowsEditor);
}

}  // namespace
}  // namespace menu_test
