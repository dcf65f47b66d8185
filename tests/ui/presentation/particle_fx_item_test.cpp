/*
 * Checks that ParticleFXItem treats its main particle system and its child effects as one: play,
 * stop and recolour reach all of them. MakeEffect sets up bursts of known size, and the tests
 * advance the manual clock and count the living particles.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "ui/ParticleFXItem.h"

using eng::Color;

namespace {

ParticleFXItem* MakeEffect(eng::Node& parent) {
    auto* fx = parent.AddChild<ParticleFXItem>("Effect");
    auto& main = fx->Particle()->Settings();
    main.burst = 5;
    main.emissionRate = 0.0f;
    // Equal limits give every particle the same life of 0.5 s. With no steady emission, the counts
    // then depend on the bursts alone: 5 for the main effect and 3 for each child.
    main.lifetimeMin = main.lifetimeMax = 0.5f;
    for (const char* name : {"Sparks", "Smoke"}) {
        auto& s = fx->AddChildEffect(name)->Settings();
        s.burst = 3;
        s.emissionRate = 0.0f;
        s.lifetimeMin = s.lifetimeMax = 0.5f;
    }
    return fx;
}

TEST_F(PresentationTest, EffectNeverStartsByItself) {
    auto* fx = MakeEffect(Root());
    Advance(0.5f);
    EXPECT_FALSE(fx->Particle()->IsPlaying());
    for (auto* child : fx->ChildEffects()) EXPECT_EQ(child->AliveCount(), 0);
}

TEST_F(PresentationTest, PlayRunsTheWholeEffectAndPlayingAgainRestartsIt) {
    auto* fx = MakeEffect(Root());
    fx->Play();
    Advance(0.05f);
    EXPECT_EQ(fx->Particle()->AliveCount(), 5);
    for (auto* child : fx->ChildEffects()) EXPECT_EQ(child->AliveCount(), 3);

    fx->Play();  // a restart: a fresh burst on top of the live particles
    Advance(0.05f);
    EXPECT_TRUE(fx->Particle()->IsPlaying());
    // The first five particles are only about 0.1 s old and live for 0.5 s, so they are still
    // there beside the five new ones.
    EXPECT_EQ(fx->Particle()->AliveCount(), 10);
}

TEST_F(PresentationTest, StopPlayingStopsTheChildrenToo) {
    auto* fx = MakeEffect(Root());
    auto& main = fx->Particle()->Settings();
    // Looping with steady emission would never run out by itself, so an empty effect afterwards
    // can only be due to StopPlaying.
    main.looping = true;
    main.emissionRate = 50.0f;
    fx->Play();
    Advance(0.2f);
    fx->StopPlaying();
    Advance(0.6f);  // longer than any particle lives
    EXPECT_FALSE(fx->Particle()->IsPlaying(true));
    EXPECT_EQ(fx->Particle()->AliveCount(), 0);
    for (auto* child : fx->ChildEffects()) EXPECT_FALSE(child->IsPlaying());
}

TEST_F(PresentationTest, ChangeColorRecoloursTheMainEffectAndEveryChild) {
    auto* fx = MakeEffect(Root());
    const Color poison = Color::FromHex("#7fe04a");
    fx->ChangeColor(poison);
    EXPECT_EQ(fx->Particle()->StartColor(), poison);
    for (auto* child : fx->ChildEffects()) EXPECT_EQ(child->StartColor(), poison);
}

}  // namespace
