/*
 * Carries a game dialog from opening to a single end. A game calls BuildFrame in its constructor,
 * Awake connects the buttons made there, Open leads to Init, and the start press leads to
 * OnPlayButtonPressed. The flags _started, _ended and _closing only go from false to true, so one
 * dialog plays one game. GameEndEvent and direct calls meet in EndGame, which hands the result to
 * OnGameEnd.
 */
#include "minigames/MinigamePopup.h"

#include "audio/AudioEngine.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "ui/popups/PopupStyle.h"

namespace {
constexpr const char* kTickingRoutine = "TikTok";
}  // namespace

MinigamePopup::MinigamePopup(std::string name) : BasePopup(std::move(name)) {}

MinigamePopup::~MinigamePopup() = default;

void MinigamePopup::BuildFrame(eng::Node& panel, const std::string& title, float panelHeight) {
  popup_style::Text(panel, "Title", 50.0f, 110.0f, popup_style::kTitleSize, popup_style::kTitleColor)->SetText(title);
  startGameButton = popup_style::TextButton(panel, "StartGameButton", "Start", {0.0f, panelHeight * 0.5f - 150.0f},
                                            {460.0f, 160.0f});
  closeButton = popup_style::CloseButton(panel);
  X_Button = closeButton;

  // The end buttons: one large button that leaves the dialog like the close button does.
  endButtonsContainer = panel.AddChild<eng::Node>("EndButtons");
  endButtonsContainer->Rect().Stretch();
  // Sits exactly where the start button was, 730 below the centre on a panel 1760 high; Awake
  // finds it by its name.
  popup_style::TextButton(*endButtonsContainer, "ContinueButton", "Continue", {0.0f, panelHeight * 0.5f - 150.0f},
                          {460.0f, 160.0f});
}

void MinigamePopup::Awake() {
  BasePopup::Awake();
  if (startGameButton != nullptr) {
    _startConnection = eng::Subscription::To(startGameButton->OnClick, [this] { PressStart(); });
  }
  if (endButtonsContainer != nullptr) {
    if (auto* next = dynamic_cast<eng::Button*>(endButtonsContainer->Find("ContinueButton"))) {
      _continueConnection = eng::Subscription::To(next->OnClick, [this] { CloseAndDestroy(); });
    }
  }
  _endConnection = eng::Subscription::To(GameEndEvent, [this](bool won) { EndGame(won); });
}

void MinigamePopup::Start() {
  BasePopup::Start();
  eng::Log::Info("Start Minigame");
}

void MinigamePopup::OnDestroy() {
  StopTicking();
  _startConnection.Reset();
  _continueConnection.Reset();
  _endConnection.Reset();
  BasePopup::OnDestroy();
}

void MinigamePopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  // Init is virtual, so this runs the game's own setup.
  Init();
}

void MinigamePopup::Init() {
  BasePopup::Init();
  ++timesPlayed;
  if (endButtonsContainer != nullptr) endButtonsContainer->SetActive(false);
  eng::Log::Info("Play count " + std::to_string(timesPlayed));
}

void MinigamePopup::PressStart() {
  if (_started || _ended || _closing) return;
  _started = true;
  // The start button's place is taken by the game (and later by the end buttons).
  if (startGameButton != nullptr) startGameButton->SetActive(false);
  OnPlayButtonPressed();
}

void MinigamePopup::EndGame(bool won) {
  if (_ended || _closing) return;
  // Set before the hook runs, so an end raised from inside it is dropped.
  _ended = true;
  OnGameEnd(won);
}

void MinigamePopup::OnGameEnd(bool) {
  AudioEngine::Play(AudioEngine::Clips::EndGame);
  if (closeButton != nullptr) {
    closeButton->Rect().localScale = {0.0f, 0.0f};
    eng::Tween::Scale(closeButton, 1.0f, kCloseGrowSeconds).Realtime(true);
  }
  if (endButtonsContainer != nullptr) endButtonsContainer->SetActive(true);
}

void MinigamePopup::CloseAndDestroy() {
  if (_closing) return;
  // From here EndGame refuses to act. The routines stop next, and StopTicking, whose flag is not
  // touched by that, silences the sound source.
  _closing = true;
  StopAllRoutines();
  StopTicking();
  BasePopup::CloseAndDestroy();
}

void MinigamePopup::StartTicking() {
  AudioEngine* engine = AudioEngine::Instance();
  if (engine == nullptr || _ticking) return;
  _ticking = true;
  StartRoutine(kTickingRoutine, engine->TikTokSoundLoop());
}

// Starting from 20, the ticking begins as the label turns to 5. The check follows the subtraction,
// so a start at 3 ticks from 2, and a start at 0 returns at once. Label and `seconds` are
// references and must outlive the routine.
eng::Routine MinigamePopup::CountDown(eng::Label& label, int& seconds) {
  label.SetText(std::to_string(seconds));
  bool ticking = false;
  while (seconds > 0) {
    co_await eng::Wait(1.0f);
    --seconds;
    label.SetText(std::to_string(seconds));
    if (!ticking && seconds <= kTickingFromSeconds) {
      ticking = true;
      StartTicking();
    }
  }
}

void MinigamePopup::StopTicking() {
  if (!_ticking) return;
  _ticking = false;
  StopRoutine(kTickingRoutine);
  // The source belongs to the audio engine, so it is stopped separately from the routine.
  AudioEngine* engine = AudioEngine::Instance();
  if (engine != nullptr && engine->loopSourcefx) engine->loopSourcefx->Stop();
}
