#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/content/ContentCatalog.h"
#include "game/content/ContentGallery.h"
#include "game/content/GalleryPager.h"

// The gallery runs headless too: one page per group, every item of a page shown, pages turn
// both ways and wrap around.
TEST(Gallery, ShowsEveryItemPageByPage) {
    eng::World w;
    w.registerScene(ContentGallery::kName, &ContentGallery::build);
    ASSERT_TRUE(w.LoadSceneNow(ContentGallery::kName));
    w.step(1.0f / 60);
    auto* pager = w.FindObjectOfType<GalleryPager>();
    ASSERT_NE(pager, nullptr);
    ASSERT_EQ(pager->pages.size(), ContentCatalog::groups().size());
    size_t total = 0;
    for (size_t i = 0; i < pager->pages.size(); ++i) {
        EXPECT_EQ(pager->current(), int(i));
        EXPECT_EQ(pager->shown().size(), pager->pages[i].entries.size()) << pager->pages[i].title;
        total += pager->shown().size();
        pager->next();
        w.step(1.0f / 60);
    }
    EXPECT_EQ(total, ContentCatalog::entries().size());
    EXPECT_EQ(pager->current(), 0) << "past the last page comes the first";
    pager->previous();
    EXPECT_EQ(pager->current(), int(pager->pages.size()) - 1);
}
