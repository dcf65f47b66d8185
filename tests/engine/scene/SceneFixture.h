#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

// Every test starts from an empty world on a manual clock with a fixed seed.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::Reset();
        eng::Random::Shared().Seed(1234);
    }
    void TearDown() override { eng::World::Reset(); }

    // Outlives the tree: TearDown's reset still runs OnDestroy of what is left.
    std::vector<std::string> journal;

    static eng::Node& Root() { return eng::SceneManager::Instance().Root(); }
    static void Ticks(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) eng::World::Tick(dt);
    }
};

// Writes every lifecycle call into a shared journal as "<name>.<call>".
class Recorder : public eng::Node {
public:
    Recorder(std::string name, std::vector<std::string>* journal) : Node(std::move(name)), journal_(journal) {}
    int updates = 0;

protected:
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        ++updates;
        Note("Update");
    }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { journal_->push_back(Name() + "." + what); }
    std::vector<std::string>* journal_;
};
