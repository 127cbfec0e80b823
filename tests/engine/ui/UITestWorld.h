#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRect.h"

// A world with one canvas on a 1080x1920 screen, and pointer helpers that go through the
// frame loop exactly as the platform's input does.
class UITestWorld : public ::testing::Test {
protected:
    eng::World world;
    eng::Canvas* canvas = nullptr;

    void SetUp() override {
        world.input().setScreenSize({1080, 1920});
        canvas = world.CreateGameObject("Canvas")->AddComponent<eng::Canvas>();
    }

    // A rect whose design bounds are (x, y, w, h), top-left origin, y down.
    eng::GameObject* box(const char* name, eng::GameObject* parent, float x, float y, float w, float h) {
        eng::GameObject* o = world.CreateGameObject(name, parent ? parent : canvas->gameObject());
        auto* r = o->AddComponent<eng::UIRect>();
        r->setAnchor({0, 1});
        r->pivot = {0, 1};
        r->setSize(w, h);
        o->transform().setLocalPosition({x, -y, 0});
        return o;
    }

    eng::Button* button(const char* name, eng::GameObject* parent, float x, float y, float w, float h,
                        int* clicks = nullptr) {
        eng::GameObject* o = box(name, parent, x, y, w, h);
        o->AddComponent<eng::Image>();
        auto* b = o->AddComponent<eng::Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void frame() { world.step(1.0f / 60.0f); }
    void down(eng::Vec2 p) {
        world.input().queue(eng::Input::EventKind::Down, p);
        frame();
    }
    void moveTo(eng::Vec2 p) {
        world.input().queue(eng::Input::EventKind::Move, p);
        frame();
    }
    void up(eng::Vec2 p) {
        world.input().queue(eng::Input::EventKind::Up, p);
        frame();
    }
    void tap(eng::Vec2 p) {
        down(p);
        up(p);
    }
};
