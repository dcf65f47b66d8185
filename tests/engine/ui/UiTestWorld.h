#pragma once

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"

namespace eng::testing {

// A fresh scene on an off-screen platform (which also installs the PNG decoder and
// the font loader).
class UiTest : public ::testing::Test {
public:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        World::Reset();
        Input::Reset();
    }

    Node& Root() { return SceneManager::Instance().Root(); }

    // A child whose rectangle is `r` in canvas units (parent covering the canvas).
    template <class T = Node>
    static T* Put(Node& parent, const std::string& name, Rect r) {
        T* n = parent.AddChild<T>(name);
        RectTransform& rt = n->Rect();
        rt.anchorMin = rt.anchorMax = Vec2{0.0f, 0.0f};
        rt.pivot = Vec2{0.0f, 0.0f};
        rt.anchoredPosition = Vec2{r.x, r.y};
        rt.sizeDelta = Vec2{r.width, r.height};
        return n;
    }

    HeadlessPlatform platform_;
};

}  // namespace eng::testing
