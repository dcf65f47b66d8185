#pragma once

#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/ParticleSystem.h"

// A restartable effect: one main particle system with further layers under it that share
// its colour. It never starts by itself; whoever owns it calls Play().
//
//   auto* fx = tile->AddChild<ParticleFXItem>("SkillMarker");
//   fx->Particle()->Settings().burst = 20;
//   fx->AddChildEffect("Sparks")->Settings().burst = 8;
//   fx->ChangeColor(GameColors::Instance()->PoisonSkillColor());
//   fx->Play();
class ParticleFXItem : public eng::Node {
public:
    explicit ParticleFXItem(std::string name = "ParticleFXItem");

    // Plays the effect from the start, children included; a running effect is stopped first.
    void Play();
    // Stops emitting, children included; live particles fade out on their own.
    void StopPlaying();
    // The start colour of the main effect and of every child effect becomes `color`.
    void ChangeColor(eng::Color color);

    eng::ParticleSystem* Particle() const { return _particle; }
    const std::vector<eng::ParticleSystem*>& ChildEffects() const { return _children; }
    // A further layer under the main effect, coloured with it and not starting by itself.
    eng::ParticleSystem* AddChildEffect(std::string name);

protected:
    void Awake() override;

private:
    eng::ParticleSystem* _particle = nullptr;
    std::vector<eng::ParticleSystem*> _children;
};
