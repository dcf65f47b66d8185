/*
 * Drives a main particle system and the layers parented under it as one effect. Awake must have
 * run before the other methods, since they use the main system it creates.
 */
#include "ui/ParticleFXItem.h"

ParticleFXItem::ParticleFXItem(std::string name) : Node(std::move(name)) {}

void ParticleFXItem::Awake() {
    _particle = AddChild<eng::ParticleSystem>("Particle");
    _particle->Rect().Stretch();
    _particle->Settings().playOnAwake = false;
    _particle->Stop(true, true);
}

eng::ParticleSystem* ParticleFXItem::AddChildEffect(std::string name) {
    auto* child = _particle->AddChild<eng::ParticleSystem>(std::move(name));
    child->Rect().Stretch();
    child->Settings().playOnAwake = false;
    // Takes the main colour as it is now; later changes reach this layer through ChangeColor and
    // _children.
    child->Settings().startColor = _particle->StartColor();
    child->Stop(false, true);
    _children.push_back(child);
    return child;
}

void ParticleFXItem::Play() {
    // Stopping first makes a repeated call restart the effect.
    if (_particle->IsPlaying()) _particle->Stop(true);
    _particle->Play(true);
}

void ParticleFXItem::StopPlaying() { _particle->Stop(true); }

void ParticleFXItem::ChangeColor(eng::Color color) {
    _particle->SetStartColor(color, false);
    for (eng::ParticleSystem* child : _children) child->SetStartColor(color, false);
}
