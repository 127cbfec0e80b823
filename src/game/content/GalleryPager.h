#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/content/ContentEntry.h"

namespace eng {
class GameObject;
class Text;
}

// The content gallery's pages: one page per catalogue group, models on turntables in a grid
// with their names, pictures laid out on the canvas. show() replaces the page on screen.
class GalleryPager : public eng::Behaviour {
public:
    struct Page {
        std::string title;
        std::vector<ContentEntry> entries;
    };

    std::vector<Page> pages;
    eng::GameObject* camera = nullptr;
    eng::GameObject* canvas = nullptr;  // pictures go under it
    eng::Text* txtPage = nullptr;

    void show(int page);
    void next();
    void previous();
    int current() const { return current_; }
    // Models of the page on screen (their holders), for tests.
    const std::vector<eng::GameObject*>& shown() const { return shown_; }

    void Start() override;

private:
    void buildModels(const Page& page);
    void buildPictures(const Page& page);

    int current_ = -1;
    eng::GameObject* root3d_ = nullptr;
    eng::GameObject* root2d_ = nullptr;
    std::vector<eng::GameObject*> shown_;
};
