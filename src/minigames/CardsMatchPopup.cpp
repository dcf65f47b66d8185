/*
 * Builds a memory game dialog and drives it with routines: the constructor lays out the nodes,
 * Init hides the cards and the reward panel by scale, and the start press deals the deck and
 * begins the countdown. A card press asks _rules what it means; this class turns the cards and
 * times the comparison. The card buttons, the deck in _rules and _faceShown share one slot index.
 * The game ends through GameEndEvent when the time is up or through EndGame when the last pair is
 * found, and OnGameEnd then pays for the recorded pairs.
 */
#include "minigames/CardsMatchPopup.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "audio/AudioEngine.h"
#include "data/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "scrolls/ScrollsManager.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1760.0f;
constexpr eng::Vec2 kCardSize{205.0f, 262.0f};
constexpr float kCardGap = 20.0f;
// The cards' area, from the panel's centre (y down).
constexpr float kFieldCentreY = -60.0f;
constexpr int kSpiralRays = 12;
constexpr float kSpiralLength = 940.0f;
constexpr float kRewardMaxSize = 180.0f;
constexpr float kRewardRowWidth = 840.0f;
constexpr float kRewardSpacing = 8.0f;
constexpr const char* kCardBack = "Textures/UI/CardBack";
constexpr const char* kQuestTimerRoutine = "StartQuestTimer";
constexpr const char* kCompareRoutine = "CheckIfTheCardsMatch";
const eng::Color kSpiralColor{1.0f, 0.82f, 0.35f, 0.07f};
const eng::Color kTimerColor{1.0f, 0.82f, 0.35f, 1.0f};

void Centre(eng::Node& node, eng::Vec2 position, eng::Vec2 size) {
  node.Rect().anchorMin = node.Rect().anchorMax = {0.5f, 0.5f};
  node.Rect().pivot = {0.5f, 0.5f};
  node.Rect().anchoredPosition = position;
  node.Rect().sizeDelta = size;
}
}  // namespace

CardsMatchPopup::CardsMatchPopup(int slots, int gameGuesses)
    : MinigamePopup("CardsMatchPopup"), _rules(slots, gameGuesses) {
  // The rules round and limit the count, so the layout must follow their number: asked for 7
  // slots, they deal 6 cards, and a seventh button would have no card.
  slots = _rules.Slots();

  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  BuildFrame(*panel, "Cards Match", kPanelHeight);

  _timerLabel = popup_style::Text(*panel, "TimerLabel", 160.0f, 100.0f, 80.0f, kTimerColor);
  _timerLabel->SetFontPath(popup_style::kTitleFont);

  _gameField = panel->AddChild<eng::Node>("GameField");
  // Rounds up so a part-filled last row still gets its height: 16 slots give 19 / 4 = 4 rows, 6
  // slots give 9 / 4 = 2.
  const int rows = (slots + kColumns - 1) / kColumns;
  const eng::Vec2 fieldSize{kColumns * kCardSize.x + (kColumns - 1) * kCardGap,
                            rows * kCardSize.y + (rows - 1) * kCardGap};
  Centre(*_gameField, {0.0f, kFieldCentreY}, fieldSize);

  // The turning rays behind the cards.
  _spiralImage = _gameField->AddChild<eng::Node>("SpiralImage");
  Centre(*_spiralImage, {0.0f, 0.0f}, {kSpiralLength, kSpiralLength});
  for (int i = 0; i < kSpiralRays; ++i) {
    auto* ray = _spiralImage->AddChild<eng::Image>("Ray");
    Centre(*ray, {0.0f, 0.0f}, {70.0f, kSpiralLength});
    // A ray runs through the centre to both sides, so half a circle is enough: 12 rays lie 15
    // degrees apart and look like 24 spokes.
    ray->Rect().rotation = 180.0f * static_cast<float>(i) / kSpiralRays;
    ray->SetColor(kSpiralColor);
    ray->SetRaycastTarget(false);
  }

  _rulesLabel = popup_style::Text(*panel, "RulesLabel", 640.0f, 300.0f, 52.0f, popup_style::kBodyColor);
  _rulesLabel->SetText(kRulesText);

  _gameContainer = _gameField->AddChild<eng::Node>("GameContainer");
  _gameContainer->Rect().Stretch();
  for (int i = 0; i < slots; ++i) {
    // The name is the slot number, and PickupAPuzzle reads it back; renaming a button would break
    // its presses.
    auto* card = _gameContainer->AddChild<eng::Button>(std::to_string(i));
    const int column = i % kColumns;
    const int row = i / kColumns;
    // Offsets run from the middle of the grid: with a step of 225, columns 0 to 3 stand at -337.5,
    // -112.5, 112.5 and 337.5.
    const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * (kCardSize.x + kCardGap);
    const float y = (static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * (kCardSize.y + kCardGap);
    Centre(*card, {x, y}, kCardSize);
    card->SetTexture(kCardBack);
    card->SetPreserveAspect(true);
    _cardButtonsList.push_back(card);
  }
  _faceShown.assign(static_cast<std::size_t>(slots), false);

  // The reward panel covers the cards at the end.
  auto* result = panel->AddChild<eng::Image>("ResultContainer");
  result->SetTexture("Textures/UI/Panel");
  Centre(*result, {0.0f, kFieldCentreY}, {fieldSize.x + 40.0f, fieldSize.y + 40.0f});
  _resultContainer = result;
  _resultTitle = popup_style::Text(*result, "ResultTitle", fieldSize.y * 0.5f - 220.0f, 110.0f, 64.0f,
                                   popup_style::kTitleColor);
  _resultTitle->SetFontPath(popup_style::kTitleFont);
  auto* row = result->AddChild<eng::HorizontalLayout>("RewardRow");
  Centre(*row, {0.0f, 60.0f}, {840.0f, kRewardMaxSize + 20.0f});
  row->SetSpacing(kRewardSpacing);
  row->SetChildAlignment(eng::ChildAlignment::MiddleCenter);
  _rewardHorLayout = row;
  _rewardToClone = row->AddChild<eng::Image>("RewardToClone");
  _rewardToClone->Rect().sizeDelta = {kRewardMaxSize, kRewardMaxSize};
  _rewardToClone->SetTexture("Textures/Treasures/Scroll");
  _rewardToClone->SetPreserveAspect(true);
}

CardsMatchPopup::~CardsMatchPopup() = default;

void CardsMatchPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::CardsMatchPopup, [] { return std::make_unique<CardsMatchPopup>(); });
}

std::string CardsMatchPopup::FaceTexture(ScrollDataIdentifier face) {
  return "Textures/Scrolls/" + std::string(EnumName(face));
}

void CardsMatchPopup::Init() {
  MinigamePopup::Init();
  _gameContainer->SetActive(true);
  _gameContainer->Rect().localScale = {0.0f, 0.0f};
  _resultContainer->SetActive(true);
  _resultContainer->Rect().localScale = {0.0f, 0.0f};
  _timerLabel->SetText(std::to_string(_timer));
}

// PressStart calls this once per dialog. Presses are connected only here, so the cards do not
// answer before the start.
void CardsMatchPopup::OnPlayButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  _rulesLabel->SetActive(false);
  _cardConnections.clear();
  for (eng::Button* card : _cardButtonsList) {
    card->SetTexture(kCardBack);
    _cardConnections.push_back(eng::Subscription::To(card->OnClick, [this, card] { PickupAPuzzle(card); }));
  }
  _rules.AddGameCards();
  eng::Tween::Scale(_gameContainer, 1.0f, kPanelGrowSeconds);
  for (eng::Button* card : _cardButtonsList) card->Rect().localScale = {1.0f, 1.0f};
  StartRoutine(kQuestTimerRoutine, StartQuestTimer());
}

bool CardsMatchPopup::ShowsFace(int slot) const {
  return slot >= 0 && slot < static_cast<int>(_faceShown.size()) && _faceShown[static_cast<std::size_t>(slot)];
}

bool CardsMatchPopup::TimerRunning() const { return IsRoutineRunning(kQuestTimerRoutine); }

// A press counts only while the game runs. The rules then decide whether it is the first card, the
// second or no move at all.
void CardsMatchPopup::PickupAPuzzle(eng::Button* slotButton) {
  if (slotButton == nullptr || !HasStarted() || HasEnded() || IsClosing()) return;
  int slot = -1;
  const std::string& name = slotButton->Name();
  const auto parsed = std::from_chars(name.data(), name.data() + name.size(), slot);
  if (parsed.ec != std::errc()) return;
  switch (_rules.Pick(slot)) {
    case CardsMatchRules::PickResult::First:
      AudioEngine::Play(AudioEngine::Clips::Button);
      // The first card stays unpressable until the comparison. The second needs no such lock,
      // because Pick ignores presses while two cards are turned.
      slotButton->SetInteractable(false);
      TurnCard(slot);
      StartRoutine(ShowFaceLater(slot));
      break;
    case CardsMatchRules::PickResult::Second:
      AudioEngine::Play(AudioEngine::Clips::Button);
      TurnCard(slot);
      StartRoutine(kCompareRoutine, SecondCardAndCompare(slot));
      break;
    case CardsMatchRules::PickResult::Ignored:
      // Two cards turned already: the press waits for nothing.
      break;
  }
}

// Squeezes the card to zero width in kTurnSeconds; ShowFaceLater waits as long and does the other
// half. A running tween is killed first so two tweens do not pull at one scale.
void CardsMatchPopup::TurnCard(int slot) {
  eng::Button* card = _cardButtonsList[static_cast<std::size_t>(slot)];
  eng::Tween::Kill(card);
  eng::Tween::Scale(card, eng::Vec2{0.0f, 1.0f}, kTurnSeconds);
}

// Swaps the picture at the moment the card has no width, which makes the change look like a turn.
// Squeeze and widening take 0.3 s each.
eng::Routine CardsMatchPopup::ShowFaceLater(int slot) {
  co_await eng::Wait(kTurnSeconds);
  eng::Button* card = _cardButtonsList[static_cast<std::size_t>(slot)];
  card->SetTexture(FaceTexture(GameCards()[static_cast<std::size_t>(slot)]));
  _faceShown[static_cast<std::size_t>(slot)] = true;
  eng::Tween::Scale(card, eng::Vec2{1.0f, 1.0f}, kTurnSeconds);
}

eng::Routine CardsMatchPopup::SecondCardAndCompare(int slot) {
  co_await ShowFaceLater(slot);
  _rules.CountGuess();
  co_await CheckIfTheCardsMatch();
}

eng::Routine CardsMatchPopup::CheckIfTheCardsMatch() {
  // Both slots are copied now because the rules' check sets its indices back to -1.
  const int firstSlot = _rules.FirstGuessIndex();
  const int secondSlot = _rules.SecondGuessIndex();
  // The first wait covers the second card's widening, the next leaves it in view. With the squeeze
  // before them, the verdict falls 0.3 + 0.3 + 0.2 = 0.8 s after the second press.
  co_await eng::Wait(kCompareSeconds);
  co_await eng::Wait(kResultSeconds);
  eng::Button* first = _cardButtonsList[static_cast<std::size_t>(firstSlot)];
  eng::Button* second = _cardButtonsList[static_cast<std::size_t>(secondSlot)];
  if (_rules.CheckIfTheCardsMatch()) {
    for (eng::Button* card : {first, second}) {
      card->SetInteractable(false);
      eng::Tween::Fade(card, 0.0f, kPairFadeSeconds);
    }
    CheckIfTheGameIsFinished();
  } else {
    ShowBack(firstSlot);
    ShowBack(secondSlot);
    // The time may have run out during the waits; OnGameEnd has then locked the cards, and this
    // one must stay locked.
    first->SetInteractable(!HasEnded());
  }
}

void CardsMatchPopup::ShowBack(int slot) {
  eng::Button* card = _cardButtonsList[static_cast<std::size_t>(slot)];
  eng::Tween::Kill(card);
  card->Rect().localScale = {1.0f, 1.0f};
  card->SetTexture(kCardBack);
  _faceShown[static_cast<std::size_t>(slot)] = false;
}

void CardsMatchPopup::CheckIfTheGameIsFinished() {
  // The count comes first in the condition, so a pair is counted even when the game has already
  // ended.
  if (!_rules.CountCorrectGuess() || HasEnded()) return;
  eng::Log::Info("Game Finished");
  eng::Log::Info("It took you " + std::to_string(_rules.CountGuesses()) + " many guesses to finish the game");
  // The ticking is a routine of its own, so stopping the countdown does not silence it. Without
  // the first stop the label would go on counting behind the finished game.
  StopRoutine(kQuestTimerRoutine);
  StopTicking();
  EndGame(true);
}

eng::Routine CardsMatchPopup::StartQuestTimer() {
  // CountDown lowers its argument, so it gets a copy and _timer keeps the full length. The copy
  // lives in this routine's frame, which outlasts the awaited countdown.
  int shown = _timer;
  co_await CountDown(*_timerLabel, shown);
  co_await eng::Wait(kEndDelaySeconds);
  // Read after the extra half second, so a pair confirmed in that time still wins.
  const bool anyPair = !_rules.MatchIds().empty();
  if (!anyPair && _noMoreTryLeft) co_return;
  GameEndEvent.Invoke(anyPair);
}

void CardsMatchPopup::OnGameEnd(bool won) {
  MinigamePopup::OnGameEnd(won);
  // The reward panel covers the cards; no later press changes anything.
  for (eng::Button* card : _cardButtonsList) card->SetInteractable(false);
  _resultTitle->SetText(won ? kRewardsTitle : kNoPairText);
  eng::Tween::Scale(_resultContainer, 1.0f, kRewardGrowSeconds).Realtime(true);
  if (won) {
    // One row holds every scroll found: up to four at full size, then smaller.
    const float count = static_cast<float>(_rules.MatchIds().size());
    // Four rewards would allow (840 - 24) / 4 = 204 and are held to 180; five get 161.6 and eight
    // get 98. The size must be set before ShowReward copies it.
    const float side = std::min(kRewardMaxSize, (kRewardRowWidth - kRewardSpacing * (count - 1.0f)) / count);
    _rewardToClone->Rect().sizeDelta = {side, side};
    ScrollsManager* scrolls = ScrollsManager::Instance();
    if (scrolls == nullptr) eng::Log::Error("Cards match: no scrolls service, the scrolls found are lost");
    for (const std::string& id : _rules.MatchIds()) {
      const auto kind = EnumFromName<ScrollDataIdentifier>(id);
      if (scrolls != nullptr && kind) scrolls->ChangeScrollCount(*kind, 1);
      ShowReward(id);
    }
  }
  // Hidden after the copies are made, and on a loss too, which leaves the row empty.
  _rewardToClone->SetActive(false);
}

void CardsMatchPopup::ShowReward(const std::string& scrollId) {
  auto* copy = _rewardHorLayout->AddChild<eng::Image>("Reward");
  copy->Rect().sizeDelta = _rewardToClone->Rect().sizeDelta;
  copy->SetPreserveAspect(true);
  copy->SetTexture(_rewardToClone->GetTexture());
  const auto kind = EnumFromName<ScrollDataIdentifier>(scrollId);
  if (kind && std::find(kFaces.begin(), kFaces.end(), *kind) != kFaces.end()) copy->SetTexture(FaceTexture(*kind));
}

void CardsMatchPopup::Update(float dt) {
  // Scaled by dt to be independent of the frame rate: at -7.5 degrees a second a full turn takes
  // 48 s.
  _spiralImage->Rect().rotation += _spiralImageRotationSpeed * dt;
}
