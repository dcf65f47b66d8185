/*
 * Builds and drives what is drawn over a board cell: particle effects, lock icon, countdown, name,
 * item limit notice and floating text. Awake prepares seven emitters and the lock, and the other
 * parts are made when first asked for. An emitter waits in _waiting, owned here, until Effect
 * moves it into the node tree; _effects points at it in both states, and _placed tells whether it
 * is a child. Place keeps the children in Part order however late they arrive. To reuse a cell,
 * TakeBackShownParts comes first and Renew after it.
 */
#include "dungeon/TileElements.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/TextureStore.h"
#include "ui/FloatingFeedback.h"
#include "ui/FloatingLabel.h"

namespace {
constexpr float kCell = 180.0f;
const eng::Color kTreasureAura{1.0f, 0.92f, 0.2f, 1.0f};
const eng::Color kEnemiesAura{1.0f, 0.15f, 0.1f, 1.0f};

constexpr const char* kCountdownPlateTexture = "Textures/UI/Particles/Glow";

struct EffectLook {
  const char* name;
  const char* texture;
};
// In the order of the cell's children (and of their particle seeds).
constexpr EffectLook kEffectLooks[] = {
    {"Aura", "Textures/UI/Particles/Glow"},          {"FogDissipation", "Textures/UI/Particles/Smoke"},
    {"TreasurePickup", "Textures/UI/Particles/Spark"}, {"Explosion", "Textures/UI/Particles/Glow"},
    {"Ice", "Textures/UI/Particles/Spark"},          {"Vampirism", "Textures/UI/Particles/Glow"},
    {"ToxicGas", "Textures/UI/Particles/Smoke"},
};

// Sets up one puff of count particles with no steady emission. Fields it does not write, such as
// looping, keep their Params defaults, so p should be freshly reset.
void Burst(eng::ParticleSystem::Params& p, eng::Color color, int count, float speedMin, float speedMax,
           float sizeMin, float sizeMax, eng::Vec2 gravity) {
  p.duration = 0.1f;
  p.emissionRate = 0.0f;
  p.burst = count;
  p.lifetimeMin = 0.4f;
  p.lifetimeMax = 0.8f;
  p.speedMin = speedMin;
  p.speedMax = speedMax;
  p.sizeMin = sizeMin;
  p.sizeMax = sizeMax;
  p.startColor = color;
  p.gravity = gravity;
}

// Emitters that never joined a board, kept for the next floor's cells: forty
// cells make seven each on every floor, and most are never shown. One taken
// back gets a fresh seed from the sequence (as a new one would) and settings
// written from the defaults, so it cannot be told from a new one. Never freed:
// a cell torn down during exit may still hand its emitters back.
std::vector<std::unique_ptr<eng::ParticleSystem>>& SpareEffects(int part) {
  static auto* spares = new std::array<std::vector<std::unique_ptr<eng::ParticleSystem>>, std::size(kEffectLooks)>;
  return (*spares)[static_cast<std::size_t>(part)];
}
// The limit is per kind. Forty cells that showed no explosion hand back 40 emitters; if another
// forty came back before any were reused, 24 more would fit and 16 would be freed.
constexpr std::size_t kMaxSpareEffects = 64;

std::unique_ptr<eng::ParticleSystem> NewEffect(int part) {
  auto& spares = SpareEffects(part);
  if (spares.empty()) return std::make_unique<eng::ParticleSystem>(kEffectLooks[part].name);
  std::unique_ptr<eng::ParticleSystem> effect = std::move(spares.back());
  spares.pop_back();
  effect->Settings() = eng::ParticleSystem::Params{};
  effect->Reseed();
  return effect;
}
}  // namespace

TileElements::TileElements() : eng::Node("TileElements") {}

std::vector<std::shared_ptr<eng::Texture>> TileElements::LoadPictures() {
  std::vector<std::shared_ptr<eng::Texture>> pictures;
  for (const EffectLook& look : kEffectLooks) pictures.push_back(eng::TextureStore::Instance().Load(look.texture));
  pictures.push_back(eng::TextureStore::Instance().Load(kCountdownPlateTexture));
  return pictures;
}

// Only emitters still waiting are put back; one that was shown belongs to the node tree as a child
// and goes with it. Past the limit, the rest are freed with _waiting.
TileElements::~TileElements() {
  for (int i = 0; i < kEffectCount; ++i) {
    std::unique_ptr<eng::ParticleSystem>& waiting = _waiting[static_cast<std::size_t>(i)];
    if (waiting == nullptr) continue;
    auto& spares = SpareEffects(i);
    if (spares.size() < kMaxSpareEffects) spares.push_back(std::move(waiting));
  }
}

void TileElements::Awake() {
  Rect().Stretch();

  // All seven are made up front, even those that may never show, so each cell takes its seeds from
  // the sequence in the same order whatever is played later.
  for (int i = 0; i < kEffectCount; ++i) {
    std::unique_ptr<eng::ParticleSystem> effect = NewEffect(i);
    effect->Rect().sizeDelta = {kCell, kCell};
    _effects[static_cast<std::size_t>(i)] = effect.get();
    _waiting[static_cast<std::size_t>(i)] = std::move(effect);
  }
  // Runs after the loop because it reads the _effects entries without a null check.
  ConfigureEffects();

  _lockIcon = AddChild<eng::Image>("Lock");
  Place(kLock, _lockIcon);
  _lockIcon->SetTexture(kLockTexture);
  _lockIcon->SetRaycastTarget(false);
  _lockIcon->SetPreserveAspect(true);
  // Both anchors sit on one corner; with an offset of 34 and a centred size of 46, the icon covers
  // 11 to 57 units in from each edge there.
  _lockIcon->Rect().anchorMin = _lockIcon->Rect().anchorMax = {1.0f, 0.0f};
  _lockIcon->Rect().pivot = {0.5f, 0.5f};
  // Small and in the corner: thirty of them must not cover the board.
  _lockIcon->Rect().anchoredPosition = {-34.0f, 34.0f};
  _lockIcon->Rect().sizeDelta = {46.0f, 46.0f};
  _lockIcon->SetOpacity(kFaintLockOpacity);
}

// Strips a used cell back to its lock so it can be renewed. Emitters return to _waiting, while
// labels, plates and feedback are destroyed when owned goes out of scope. Only a true result
// leaves the cell ready for Renew, as a failed reclaim stops the loop before the pointers below
// are cleared.
bool TileElements::TakeBackShownParts() {
  eng::SceneManager& scenes = eng::SceneManager::Instance();
  for (int part = 0; part < kPartCount; ++part) {
    eng::Node* node = _placed[static_cast<std::size_t>(part)];
    if (node == nullptr || part == kLock) continue;
    std::unique_ptr<eng::Node> owned = scenes.Reclaim(*node);
    if (owned == nullptr) return false;
    _placed[static_cast<std::size_t>(part)] = nullptr;
    if (part < kEffectCount) {
      // Still the same emitter: it waits again, owned here.
      auto* effect = static_cast<eng::ParticleSystem*>(owned.release());
      _waiting[static_cast<std::size_t>(part)].reset(effect);
      _shown[static_cast<std::size_t>(part)] = true;
      effect->Stop(false, true);
      effect->SetTexture(std::shared_ptr<eng::Texture>());
      if (eng::Tween::CountOf(effect) > 0) eng::Tween::Kill(effect);
    }
  }
  // These nodes are gone now; null makes the Make methods build new ones on the next request.
  _nameLabel = nullptr;
  _countdownLabel = nullptr;
  _countdownPlate = nullptr;
  _maxItems = nullptr;
  _feedback = nullptr;
  return true;
}

// Expects the shown parts to have been taken back. Each emitter gets a new seed, shown or not, in
// the order Awake uses, so a renewed cell draws as many seeds as a new one.
void TileElements::Renew(const std::shared_ptr<eng::Texture>& lock) {
  _lockEmphasis = false;
  if (_lockIcon != nullptr) _lockIcon->SetTexture(lock);
  bool anyShown = false;
  for (int i = 0; i < kEffectCount; ++i) {
    eng::ParticleSystem* effect = _effects[static_cast<std::size_t>(i)];
    if (effect == nullptr) continue;
    // What NewEffect does to a spare emitter; one never shown still has Awake's settings.
    if (_shown[static_cast<std::size_t>(i)]) {
      _shown[static_cast<std::size_t>(i)] = false;
      anyShown = true;
      // ConfigureEffects writes just some fields, so values changed during play could survive
      // without this reset.
      effect->Settings() = eng::ParticleSystem::Params{};
      effect->Rect() = eng::RectTransform{};
      effect->Rect().sizeDelta = {kCell, kCell};
      effect->SetOpacity(1.0f);
      effect->SetActive(true);
    }
    effect->Reseed();
  }
  if (anyShown) ConfigureEffects();
}

void TileElements::ConfigureEffects() {
  {
    auto& p = _effects[kAura]->Settings();
    p.looping = true;
    p.duration = 1.0f;
    // Ten a second living 0.7 to 1.2 seconds keeps roughly 7 to 12 particles alive.
    p.emissionRate = 10.0f;
    p.lifetimeMin = 0.7f;
    p.lifetimeMax = 1.2f;
    p.speedMin = 10.0f;
    p.speedMax = 40.0f;
    p.sizeMin = 36.0f;
    p.sizeMax = 64.0f;
    p.endSizeFactor = 0.6f;
    p.shapeRadius = 70.0f;
    p.startColor = kTreasureAura;
  }
  {
    auto& p = _effects[kFog]->Settings();
    p.duration = 0.1f;
    p.emissionRate = 0.0f;
    p.burst = 8;
    p.lifetimeMin = 0.5f;
    p.lifetimeMax = 0.8f;
    p.speedMin = 60.0f;
    p.speedMax = 170.0f;
    p.sizeMin = 70.0f;
    p.sizeMax = 110.0f;
    p.endSizeFactor = 1.6f;
    p.shapeRadius = 40.0f;
    p.startColor = eng::Color{0.78f, 0.72f, 0.9f, 0.75f};
  }
  Burst(_effects[kPickup]->Settings(), eng::Color{1.0f, 0.85f, 0.35f, 1.0f}, 22, 150.0f, 320.0f, 24.0f, 44.0f,
        {0.0f, 300.0f});
  Burst(_effects[kExplosion]->Settings(), eng::Color{1.0f, 0.45f, 0.1f, 1.0f}, 40, 200.0f, 520.0f, 50.0f, 100.0f,
        {0.0f, 0.0f});
  Burst(_effects[kIce]->Settings(), eng::Color{0.55f, 0.88f, 1.0f, 1.0f}, 24, 80.0f, 200.0f, 24.0f, 48.0f,
        {0.0f, 120.0f});
  Burst(_effects[kVampirism]->Settings(), eng::Color{0.85f, 0.05f, 0.15f, 1.0f}, 24, 40.0f, 120.0f, 30.0f, 60.0f,
        {0.0f, -260.0f});
  {
    auto& p = _effects[kGas]->Settings();
    p.looping = true;
    p.duration = 1.0f;
    // Five a second living 1.2 to 1.8 seconds gives about 6 to 9 at a time.
    p.emissionRate = 5.0f;
    p.lifetimeMin = 1.2f;
    p.lifetimeMax = 1.8f;
    p.speedMin = 10.0f;
    p.speedMax = 40.0f;
    p.sizeMin = 60.0f;
    p.sizeMax = 100.0f;
    p.endSizeFactor = 1.4f;
    p.shapeRadius = 50.0f;
    p.startColor = eng::Color{0.6f, 0.92f, 0.25f, 0.55f};
    p.spinMin = -40.0f;
    p.spinMax = 40.0f;
  }
}

// Moves a newly added child in front of the first placed part with a higher number; with none, it
// stays last. If the lock is alone at index 0, the aura takes index 0 and the lock moves to 1.
void TileElements::Place(Part part, eng::Node* node) {
  _placed[part] = node;
  for (int later = part + 1; later < kPartCount; ++later) {
    if (eng::Node* next = _placed[static_cast<std::size_t>(later)]) {
      node->SetSiblingIndex(next->SiblingIndex());
      return;
    }
  }
}

// Returns the emitter, making it a child on first use. The order matters: it must have a parent
// before Place can set its index. Its texture is set here, so emitters never shown need none.
eng::ParticleSystem* TileElements::Effect(Part part) {
  eng::ParticleSystem* effect = _effects[part];
  if (effect == nullptr || _placed[part] != nullptr) return effect;
  AddChild(std::unique_ptr<eng::Node>(std::move(_waiting[part])));
  Place(part, effect);
  effect->SetTexture(kEffectLooks[part].texture);
  return effect;
}

void TileElements::MakeCountdown() {
  // The label is made last, so a non-null label means the plate exists too; ShowCountdown relies
  // on that. Before Awake nothing is made and callers get null.
  if (_countdownLabel != nullptr || !IsAwake()) return;
  // A dark halo under the number keeps it readable on any picture.
  _countdownPlate = AddChild<eng::Image>("CountdownPlate");
  Place(kCountdownPlate, _countdownPlate);
  _countdownPlate->SetTexture(kCountdownPlateTexture);
  _countdownPlate->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.95f});
  _countdownPlate->SetRaycastTarget(false);
  _countdownPlate->Rect().sizeDelta = {170.0f, 170.0f};
  _countdownPlate->SetActive(false);

  _countdownLabel = AddChild<eng::Label>("Countdown");
  Place(kCountdown, _countdownLabel);
  _countdownLabel->Rect().Stretch();
  _countdownLabel->SetFontSize(96.0f);
  _countdownLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  _countdownLabel->SetActive(false);
}

void TileElements::MakeMaxItems() {
  if (_maxItems != nullptr || !IsAwake()) return;
  auto* plate = AddChild<eng::Image>("MaxItems");
  Place(kMaxItems, plate);
  _maxItems = plate;
  plate->SetColor(eng::Color{0.05f, 0.02f, 0.04f, 0.82f});
  plate->SetRaycastTarget(false);
  // Anchored across the whole top edge, so a width delta of 0 means full cell width and 58 is the
  // height.
  plate->Rect().anchorMin = {0.0f, 1.0f};
  plate->Rect().anchorMax = {1.0f, 1.0f};
  plate->Rect().pivot = {0.5f, 1.0f};
  plate->Rect().sizeDelta = {0.0f, 58.0f};
  auto* maxLabel = plate->AddChild<eng::Label>("MaxItemsLabel");
  maxLabel->Rect().Stretch();
  maxLabel->SetText("MAX");
  maxLabel->SetFontSize(42.0f);
  maxLabel->SetColor(eng::Color::FromHex("#ff6a4a"));
  maxLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  _maxItems->SetActive(false);
}

void TileElements::MakeFeedback() {
  if (_feedback != nullptr || !IsAwake()) return;
  _feedback = AddChild<FloatingFeedback>("FloatingFeedback", 2);
  Place(kFeedback, _feedback);
  _feedback->SetTuning(0.15f, 0.9f, 0.9f, 0.07f);
  for (FloatingLabel* floating : _feedback->Labels()) {
    if (eng::Label* label = floating->Label()) {
      label->SetFontSize(68.0f);
      label->SetColor(eng::Color::FromHex("#ffd25a"));
    }
  }
}

void TileElements::MakeNameLabel() {
  if (_nameLabel != nullptr || !IsAwake()) return;
  _nameLabel = AddChild<eng::Label>("NameLabel");
  Place(kName, _nameLabel);
  _nameLabel->Rect().anchorMin = {0.0f, 0.0f};
  _nameLabel->Rect().anchorMax = {1.0f, 0.0f};
  _nameLabel->Rect().pivot = {0.5f, 0.0f};
  // The width is relative to the stretched anchors: a 180 wide cell gives 168, which leaves 6
  // units on each side.
  _nameLabel->Rect().sizeDelta = {-12.0f, 40.0f};
  _nameLabel->SetFontSize(36.0f);
  _nameLabel->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Top);
  _nameLabel->SetActive(false);
}

// Asking for the label creates it, hidden, if it is not there yet, so this is not a plain getter;
// the accessors down to Feedback likewise make or place their part.
eng::Label* TileElements::NameLabel() {
  MakeNameLabel();
  return _nameLabel;
}

eng::Label* TileElements::CountdownLabel() {
  MakeCountdown();
  return _countdownLabel;
}

eng::Node* TileElements::MaxItemsMessage() {
  MakeMaxItems();
  return _maxItems;
}

eng::ParticleSystem* TileElements::AuraEffect() { return Effect(kAura); }
eng::ParticleSystem* TileElements::ToxicGasEffect() { return Effect(kGas); }

FloatingFeedback* TileElements::Feedback() {
  MakeFeedback();
  return _feedback;
}

// Reads the emitter whether it is waiting or shown, so asking for the colour does not add a child
// to the cell.
eng::Color TileElements::AuraColor() const {
  return _effects[kAura] != nullptr ? _effects[kAura]->StartColor() : kTreasureAura;
}

// Treasure and enemy auras share one emitter, so the colour is set before each play and the last
// call wins.
void TileElements::PlayTreasureAura() {
  eng::ParticleSystem* aura = Effect(kAura);
  if (aura == nullptr) return;
  aura->SetStartColor(kTreasureAura);
  aura->Play();
}

void TileElements::PlayEnemiesAura() {
  eng::ParticleSystem* aura = Effect(kAura);
  if (aura == nullptr) return;
  aura->SetStartColor(kEnemiesAura);
  aura->Play();
}

// An aura that never played has nothing to stop.
void TileElements::StopAura() {
  // Goes by _placed rather than Effect, which would add an aura child to each cell told of an
  // opening dialog.
  if (_placed[kAura] != nullptr) _effects[kAura]->Stop(true, true);
}

bool TileElements::IsAuraPlaying() const { return _placed[kAura] != nullptr && _effects[kAura]->IsPlaying(); }

void TileElements::SetMaxItemsLabelVisibility(bool visible) {
  // A message never shown needs no making to stay hidden.
  if (!visible && _maxItems == nullptr) return;
  MakeMaxItems();
  if (_maxItems != nullptr) _maxItems->SetActive(visible);
}

bool TileElements::IsMaxItemsLabelVisible() const { return _maxItems != nullptr && _maxItems->ActiveSelf(); }

void TileElements::AnimateLockIcon(bool locked, float seconds) {
  if (_lockIcon == nullptr) return;
  // An earlier tween still running would fight over the scale.
  eng::Tween::Kill(_lockIcon);
  // Needed because HideLockIcon deactivates the node; unlocking merely shrinks it to 0 and leaves
  // it active.
  if (locked) _lockIcon->SetActive(true);
  eng::Tween::Scale(_lockIcon, locked ? 1.0f : 0.0f, seconds).Ease(locked ? eng::Ease::OutBack : eng::Ease::InQuad);
}

void TileElements::HideLockIcon() {
  if (_lockIcon == nullptr) return;
  eng::Tween::Kill(_lockIcon);
  _lockIcon->SetActive(false);
}

void TileElements::SetLockEmphasis(bool clear) {
  if (_lockIcon == nullptr || clear == _lockEmphasis) return;
  _lockEmphasis = clear;
  _lockIcon->SetOpacity(clear ? kClearLockOpacity : kFaintLockOpacity);
}

void TileElements::ShowCountdown(int value, eng::Color color) {
  MakeCountdown();
  if (_countdownLabel == nullptr) return;
  _countdownLabel->SetActive(true);
  _countdownPlate->SetActive(true);
  _countdownLabel->SetColor(color);
  _countdownLabel->SetText(std::to_string(value));
}

void TileElements::HideCountdown() {
  if (_countdownLabel != nullptr) _countdownLabel->SetActive(false);
  if (_countdownPlate != nullptr) _countdownPlate->SetActive(false);
}

void TileElements::ShowName(const std::string& name) {
  MakeNameLabel();
  if (_nameLabel == nullptr) return;
  _nameLabel->SetText(name);
  _nameLabel->SetActive(true);
}

void TileElements::Play(Part part) {
  if (eng::ParticleSystem* effect = Effect(part)) effect->Play();
}

void TileElements::PlayFogDissipation() { Play(kFog); }
void TileElements::PlayTreasurePickup() { Play(kPickup); }
void TileElements::PlayExplosion() { Play(kExplosion); }
void TileElements::PlayIce() { Play(kIce); }
void TileElements::PlayVampirism() { Play(kVampirism); }
void TileElements::PlayToxicGas() { Play(kGas); }

void TileElements::StopToxicGas() {
  // Asks _placed first for the same reason as StopAura: stopping must not place the emitter.
  if (_placed[kGas] != nullptr) _effects[kGas]->Stop(true, true);
}

bool TileElements::IsToxicGasPlaying() const { return _placed[kGas] != nullptr && _effects[kGas]->IsPlaying(); }

void TileElements::ShowFloatingText(const std::string& text) {
  MakeFeedback();
  if (_feedback == nullptr) return;
  _feedback->SetTextAndFloatUp(CanvasCenter(), text);
}
