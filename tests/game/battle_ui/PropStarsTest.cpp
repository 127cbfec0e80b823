// A prop's grade in stars on the battle's prop choice: the five-pointed star of the menu's
// cards, and a row centred on its card whatever the count.
#include <cmath>
#include <set>

#include "PanelFixture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/battle_ui/PanelPropThree.h"

namespace {

class PropStars : public PanelScene {
protected:
    // Shows the prop choice and runs two frames before the caller looks at its cards. It can be
    // called again once the list has been hidden, as the centring test does for each new offer.
    PanelPropThree& open() {
        hud().showPanelPropList();
        step(2);
        return *hud().PanelPropList->GetComponent<PanelPropThree>();
    }
    // Takes u and v as fractions of the picture, v counted from the top row, and gives the alpha
    // of that pixel as 0 to 1. Both must stay below 1, since 1 would index past the last column or
    // row.
    static float alphaAt(const eng::Texture& t, float u, float v) {
        const int x = int(u * float(t.width())), y = int(v * float(t.height()));
        return float(t.pixels()[size_t((y * t.width() + x) * 4 + 3)]) / 255.0f;
    }
};

TEST_F(PropStars, TheChoiceShowsFivePointedStarsNotDiscs) {
    start();
    open();
    eng::GameObject* star = hud().PanelPropList->Find("props/prop0/plStars/star0");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetComponent<eng::Image>()->type, eng::ImageType::Simple) << "whole, not cut into a panel's slices";
    const auto& picture = star->GetComponent<eng::Image>()->sprite;
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(alphaAt(*picture, 0.5f, 0.5f), 0.5f) << "the middle is filled";
    EXPECT_GT(alphaAt(*picture, 0.5f, 0.06f), 0.5f) << "the top tip is filled";
    // Between the two upper tips, near the rim: clear on a star, filled on a disc.
    const float a = -1.5707963f + 3.14159265f / 5.0f, r = 0.85f * 0.5f;
    // The angle is -90 + 36 = -54 degrees and r is 0.425, so the sample lies near u 0.75, v 0.16.
    EXPECT_LT(alphaAt(*picture, 0.5f + r * std::cos(a), 0.5f + r * std::sin(a)), 0.5f);
}

TEST_F(PropStars, EveryCardsStarsAreCentredOnTheCard) {
    start();
    std::set<int> counts;
    // Offers vary, so up to 30 are opened, stopping early once three different star counts have
    // turned up.
    for (int offer = 0; offer < 30 && counts.size() < 3; ++offer) {
        open();
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* card = hud().PanelPropList->Find("props/prop" + std::to_string(i));
            ASSERT_NE(card, nullptr);
            float left = 1e9f, right = -1e9f;
            int shown = 0;
            for (eng::GameObject* s : card->Find("plStars")->transform().children()) {
                // Hidden stars must not widen the measured row, or a short row would seem off
                // centre.
                if (!s->activeSelf()) continue;
                const eng::Rect r = s->GetComponent<eng::UIRect>()->worldRect();
                left = std::min(left, r.x);
                right = std::max(right, r.xMax());
                ++shown;
            }
            ASSERT_GT(shown, 0);
            counts.insert(shown);
            const float middle = card->GetComponent<eng::UIRect>()->worldRect().center().x;
            EXPECT_NEAR(0.5f * (left + right), middle, 0.5f) << shown << " stars";
        }
        hud().PanelPropList->SetActive(false);
        step();
    }
    EXPECT_GE(counts.size(), 2u) << "offers of more than one grade were seen";
}

}  // namespace
