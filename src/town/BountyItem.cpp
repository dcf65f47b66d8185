/*
 * Shows one bounty as a button and answers a press with a payout or a message saying why there is
 * none. The constructor builds the parts once; Setup fills them from the save data and stores the
 * state that a later press acts on. Target, reward and locks are not stored: each query builds a
 * new BountyProgress from the enemy record, the saved bounty and the board's level. After a payout
 * the board is refreshed and the item sets itself up again.
 */
#include "town/BountyItem.h"

#include <string>

#include "data/EnemyDataRecord.h"
#include "data/EnumNames.h"
#include "data/ModelManager.h"
#include "dungeon/DungeonLinks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "state/Persistent.h"
#include "town/BountyBoard.h"
#include "town/TownServices.h"
#include "town/TownStyle.h"
#include "ui/popups/Message.h"

namespace {
const eng::Color kDark{0.02f, 0.02f, 0.03f, 1.0f};
const eng::Color kReady = eng::Color::FromHex("#e8b730");
const eng::Color kFrameColor{0.62f, 0.55f, 0.42f, 1.0f};
const eng::Color kUnknownTint{0.28f, 0.26f, 0.32f, 1.0f};
constexpr const char* kTemplatePicture = "Textures/UI/Skull";
}  // namespace

BountyItem::BountyItem(BountyBoard* hunter, EnemyDataIdentifier id)
    : eng::Button("Bounty_" + std::string(EnumName(id))), _bountyId(id), _hunter(hunter) {
  using namespace town_style;
  Rect().anchorMin = Rect().anchorMax = {0.5f, 0.0f};
  Rect().sizeDelta = {kSize, kSize};
  // The button's own image is clear; the background and frame children give it its look.
  SetColor(eng::Color::Clear());

  _bg = AddChild<eng::Image>("Bg");
  _bg->Rect().Stretch();
  _bg->SetColor(kDark);
  // The background and the frame take no raycasts, so they do not catch the pointer in place of
  // the button.
  _bg->SetRaycastTarget(false);
  _rotatingBG = ImageAt(*this, "RotatingBG", "Textures/UI/Particles/Spark", {0.0f, kSize * 0.5f}, {170.0f, 170.0f});
  _rotatingBG->SetColor(eng::Color::FromHex("#8a3c0c"));
  auto* frame = _frame = AddChild<eng::Image>("Frame");
  frame->Rect().Stretch();
  frame->SetTexture("Textures/UI/TileFrame");
  frame->SetColor(kFrameColor);
  frame->SetRaycastTarget(false);
  _bountyImage = ImageAt(*this, "BountyImage", kTemplatePicture, {0.0f, kSize * 0.5f}, {100.0f, 100.0f});
  _bountyImage->SetColor(kUnknownTint);

  _bountyCountBg = ImageAt(*this, "BountyCountBg", "", {kSize * 0.5f - 26.0f, 26.0f}, {64.0f, 52.0f});
  _bountyCountBg->SetColor(eng::Color{0.1f, 0.07f, 0.12f, 0.9f});
  _bountyCountLabel = TextAt(*_bountyCountBg, "BountyCountLabel", {0.0f, 26.0f}, {64.0f, 52.0f}, 36.0f, kBody);

  _collect = ImageAt(*this, "Collect", "", {0.0f, kSize - 38.0f}, {kSize - 6.0f, 72.0f});
  _collect->SetColor(eng::Color{0.05f, 0.03f, 0.0f, 0.8f});
  _collectCoinsCountLabel = TextAt(*_collect, "CollectCoinsCountLabel", {0.0f, 36.0f}, {kSize - 10.0f, 72.0f}, 36.0f, kGold);
  _collectCoinsCountLabel->SetLineSpacing(0.85f);

  _lock = ImageAt(*this, "Lock", "Textures/UI/Lock", {0.0f, kSize * 0.5f + 20.0f}, {84.0f, 84.0f});

  _collectParticle = AddChild<eng::ParticleSystem>("CollectParticle");
  _collectParticle->SetTexture("Textures/UI/Particles/Spark");
  _collectParticle->Rect().anchorMin = _collectParticle->Rect().anchorMax = {0.5f, 0.5f};
  auto& fx = _collectParticle->Settings();
  fx.duration = 0.4f;
  fx.burst = 30;
  // No steady emission: the particles come as one burst of 30 when a collection calls Play.
  fx.emissionRate = 0.0f;
  fx.lifetimeMin = 0.5f;
  fx.lifetimeMax = 0.9f;
  fx.speedMin = 160.0f;
  fx.speedMax = 380.0f;
  fx.sizeMin = 16.0f;
  fx.sizeMax = 34.0f;
  fx.startColor = kGold;
  fx.gravity = {0.0f, 300.0f};

  // Subscribed here and not in Setup, which runs again after each collection and would add another
  // handler every time.
  OnClick.Subscribe([this] { OnCollectBountyButtonPressed(); });
}

BountyItem::~BountyItem() = default;

const EnemyDataRecord* BountyItem::Enemy() const { return GetRecord(_bountyId); }

// Searches the saved bounties by the enemy's enum name on each call. The pointer leads into the
// live save data, so it is fetched anew where needed and not kept in a field. It is nullptr when
// there is no Persistent or no entry with that key.
const BountyData* BountyItem::Data() const {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return nullptr;
  const std::string_view key = EnumName(_bountyId);
  for (const BountyData& bounty : persistent->Data().D_Bounties) {
    if (bounty.D_Key == key) return &bounty;
  }
  return nullptr;
}

// Empty only when the enemy has no record. A missing saved bounty is passed on as nullptr, and
// without a board the level counts as 1.
std::optional<BountyProgress> BountyItem::Progress() const {
  const EnemyDataRecord* enemy = Enemy();
  if (enemy == nullptr) return std::nullopt;
  return BountyProgress(*enemy, Data(), _hunter != nullptr ? _hunter->BoardLevel() : 1);
}

int BountyItem::CurrentTarget() const {
  const auto progress = Progress();
  return progress ? progress->CurrentTarget() : BountyProgress::kTargetAfterLast;
}

int BountyItem::CoinsReward() const {
  const auto progress = Progress();
  return progress ? progress->CoinsReward() : 0;
}

// With no enemy record both lock queries answer true and the reward is 0, so an unknown bounty
// never looks collectable.
bool BountyItem::LockedByBountyCount() const {
  const auto progress = Progress();
  return !progress || progress->LockedByBountyCount();
}

bool BountyItem::LockedByLevel() const {
  const auto progress = Progress();
  return !progress || progress->LockedByLevel();
}

// Everything optional is hidden and the colours are reset first, so an item set up again shows
// nothing left over from its last state.
void BountyItem::Setup(EnemyDataIdentifier id) {
  _bountyId = id;
  _bountyCountBg->SetActive(false);
  _collect->SetActive(false);
  _lock->SetActive(false);
  _bg->SetColor(kDark);
  _frame->SetColor(kFrameColor);
  const BountyData* data = Data();
  if (data == nullptr || Enemy() == nullptr) {
    _bountyState = EBountyState::NotEnoughBounties;
    _bountyImage->SetTexture(kTemplatePicture);
    _bountyImage->SetColor(kUnknownTint);
    _rotatingBG->SetActive(false);
    return;
  }
  _bountyCountBg->SetActive(true);
  _bountyCountLabel->SetText(std::to_string(data->D_BountyCount));
  _bountyImage->SetTexture(dungeon_links::GetTexture(std::string(EnumName(id)), "Enemies"));
  _bountyImage->SetColor(eng::Color::White());

  // The enemy record was checked above, and its absence is the only case where Progress is empty,
  // so the result can be used directly.
  _bountyState = Progress()->State();

  if (_bountyState == EBountyState::NotEnoughBounties) {
    // The spin ends with the ready state; the next ready state finds no active tween and starts a
    // new one.
    _tween.Kill();
    _rotatingBG->SetActive(false);
    return;
  }
  // Both remaining states get the ready colours and the spin; only the lock or the coin banner
  // tells them apart.
  _bg->SetColor(kReady);
  _frame->SetColor(kReady);
  _lock->SetActive(_bountyState == EBountyState::CanCollectButLockedByLevel);
  _collect->SetActive(_bountyState == EBountyState::CanCollect);
  if (_bountyState == EBountyState::CanCollect) _collectCoinsCountLabel->SetText(std::to_string(CoinsReward()) + " coins");
  _rotatingBG->SetActive(true);
  // A spin already running is kept, because a second one would add its steps to the same image and
  // turn it faster.
  if (!_tween.IsActive()) {
    // Endless steps of 3 degrees, each adding to the last: 30 degrees a second.
    _tween = eng::Tween::Rotate(_rotatingBG, kSpinStepDegrees, kSpinStepSeconds)
                 .Relative(true)
                 .Ease(eng::Ease::Linear)
                 .Loops(-1, eng::LoopType::Incremental)
                 .Realtime(true);
  }
}

void BountyItem::OnCollectBountyButtonPressed() {
  // The footer follows every press, even one that collects nothing.
  if (_hunter != nullptr) _hunter->SetupFooter(this);
  if (Data() == nullptr) return;
  // This is the state from the last Setup, so a press acts on what the item is showing.
  if (_bountyState == EBountyState::CanCollect) {
    Collect();
    // Setup runs after the payout so that the count, state and reward shown come from the changed
    // save data.
    Setup(_bountyId);
    _collectParticle->Play();
    return;
  }
  Message message;
  message.Title = kCannotCollectTitle;
  message.Body = _bountyState == EBountyState::NotEnoughBounties ? kNotEnoughText : kLockedByLevelText;
  if (_hunter != nullptr && _hunter->BoardTown() != nullptr) _hunter->BoardTown()->ShowMessage(message);
}

void BountyItem::Collect() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  // Worked out before the collected count goes up, since the reward is computed from the saved
  // bounty and not stored.
  const int reward = CoinsReward();
  dungeon_links::Saving("Bounty collection", [&] {
    persistent->ChangeCoinsAmount(reward, false);
    persistent->IncreaseCollectedBountyCount(_bountyId);
  });
  // The board is told last, when the coins and the count have both changed.
  if (_hunter != nullptr) _hunter->RefreshBoard();
}
