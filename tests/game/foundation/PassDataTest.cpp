/*
 * Checks two links between game logic and the scene: the PassData object that carries the chosen
 * level and props from the menu into the battle, and the toast that CustomFun builds from a
 * template. Both run in a small world of their own, with scenes and templates reduced to the
 * objects the checks need.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/foundation/CustomFun.h"
#include "game/foundation/PassData.h"
#include "game/foundation/ToastView.h"

namespace {

TEST(PassDataTest, TheHandOverObjectOutlivesTheMenu) {
    eng::World world;
    world.registerScene("main", [](eng::World& w) {
        // The carrier survives scene changes, so the menu must look for it before making one;
        // without this test each return to the menu would add another.
        if (w.Find(PassData::objectName)) return;
        eng::GameObject* carrier = w.CreateGameObject(PassData::objectName);
        carrier->AddComponent<PassData>();
    });
    world.registerScene("GameScene", [](eng::World& w) { w.CreateGameObject("GameController"); });

    ASSERT_TRUE(world.LoadSceneNow("main"));
    auto* pass = world.Find("PassData")->GetComponent<PassData>();
    EXPECT_EQ(pass->SelectLevel, 0);
    EXPECT_TRUE(pass->passPropEntity.empty());
    PropEntity prop;
    prop.propName = "降魔真经";
    pass->passPropEntity = {prop};
    pass->SelectLevel = 4;

    ASSERT_TRUE(world.LoadSceneNow("GameScene"));
    eng::GameObject* carried = world.Find("PassData");
    ASSERT_NE(carried, nullptr);
    // The same component must arrive, not a new one with copied values, so pointers taken in the
    // menu stay good.
    EXPECT_EQ(carried->GetComponent<PassData>(), pass);
    EXPECT_EQ(pass->SelectLevel, 4);
    ASSERT_EQ(pass->passPropEntity.size(), 1u);
    EXPECT_EQ(pass->passPropEntity[0].propName, "降魔真经");

    ASSERT_TRUE(world.LoadSceneNow("main"));
    int carriers = 0;
    for (eng::GameObject* root : world.rootObjects())
        if (root->name() == "PassData") ++carriers;
    // The third load runs the menu's builder again while the first carrier is still alive.
    EXPECT_EQ(carriers, 1);
}

// Keeps the texts passed to show, so the test can tell that the toast was started exactly once and
// with which words.
class RecordingToast : public eng::Behaviour, public ToastView {
public:
    std::vector<std::string> shown;
    void show(const std::string& strTips) override { shown.push_back(strTips); }
};

// The toast is placed 150 units below the parent's origin, its txtTips child gets the text, and
// its ToastView is told to show it. A second call adds another toast beside the first instead of
// reusing it, and an empty template gives null.
TEST(CustomFunToastTest, AToastIsACopyUnderTheParentShowingTheText) {
    eng::World world;
    eng::GameObject* screen = world.CreateGameObject("UIGame");
    const eng::Prefab toastTemplate = [](eng::World& w, eng::GameObject* parent) {
        eng::GameObject* toast = w.CreateGameObject("tips", parent);
        w.CreateGameObject("bg", toast);
        w.CreateGameObject("txtTips", toast)->AddComponent<eng::Text>();
        toast->AddComponent<RecordingToast>();
        return toast;
    };
    eng::GameObject* toast = CustomFun::Instance().showAdTips(screen, toastTemplate, "暂无可用广告");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->transform().parent(), screen);
    EXPECT_EQ(toast->transform().localPosition(), eng::Vec3(0, -150, 0));
    EXPECT_EQ(toast->Find("txtTips")->GetComponent<eng::Text>()->text(), "暂无可用广告");
    EXPECT_EQ(toast->GetComponent<RecordingToast>()->shown, (std::vector<std::string>{"暂无可用广告"}));

    eng::GameObject* second = CustomFun::Instance().showAdTips(screen, toastTemplate, "分享成功");
    EXPECT_NE(second, toast);
    EXPECT_EQ(screen->transform().childCount(), 2);
    EXPECT_EQ(CustomFun::Instance().showAdTips(screen, eng::Prefab{}, "x"), nullptr);
}

}  // namespace
