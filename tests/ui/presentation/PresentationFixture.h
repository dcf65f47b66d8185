#pragma once

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

// An empty world on a manual clock with a fixed seed.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Reset();
        eng::Random::Shared().Seed(20261223);
    }
    void TearDown() override { eng::World::Reset(); }

    static eng::Node& Root() { return eng::SceneManager::Instance().Root(); }
    // Advances game time in frames of 1/100 s (so 0.3 s timings land on frame edges).
    static void Advance(float seconds) { eng::World::Advance(seconds, 0.01f); }
};
