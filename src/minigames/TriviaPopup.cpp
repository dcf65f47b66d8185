/*
 * Builds the quiz dialog in the constructor; Init then folds the panels away, draws prize and
 * question and connects the answers. The play button unfolds the options and starts the countdown
 * routine. From there two paths report a result through GameEndEvent: a tapped answer, which stops
 * the routine first, or the routine running to its end. OnGameEnd takes the result, locks the
 * buttons, unfolds the matching panel and gives the prize on a win.
 */
#include "minigames/TriviaPopup.h"

#include <memory>

#include "audio/AudioEngine.h"
#include "data/EnumNames.h"
#include "data/Identifiers.h"
#include "data/RecordsHelper.h"
#include "data/TreasureDataRecord.h"
#include "data/TriviaDataRecord.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonLinks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1760.0f;
constexpr float kPrizeImageSize = 200.0f;
constexpr eng::Vec2 kOptionSize{445.0f, 160.0f};
constexpr float kOptionsCentreY = 280.0f;  // from the panel's centre, y down
const eng::Color kGold{1.0f, 0.82f, 0.35f, 1.0f};
const eng::Color kWrongColor{1.0f, 0.45f, 0.35f, 1.0f};

// Anchors and pivot all sit in the middle, so position is the offset between the two centres and
// size is the plain size, whatever the parent measures.
void Centre(eng::Node& node, eng::Vec2 position, eng::Vec2 size) {
  node.Rect().anchorMin = node.Rect().anchorMax = {0.5f, 0.5f};
  node.Rect().pivot = {0.5f, 0.5f};
  node.Rect().anchoredPosition = position;
  node.Rect().sizeDelta = size;
}

eng::Image* PrizePicture(eng::Node& parent, const std::string& name, eng::Vec2 position) {
  auto* image = parent.AddChild<eng::Image>(name);
  Centre(*image, position, {kPrizeImageSize, kPrizeImageSize});
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

// Result panels share the centre and the height of the options container, so the one that unfolds
// takes the place of the answers.
eng::Image* ResultPanel(eng::Node& parent, const std::string& name) {
  auto* panel = parent.AddChild<eng::Image>(name);
  panel->SetTexture("Textures/UI/Panel");
  Centre(*panel, {0.0f, kOptionsCentreY}, {900.0f, 760.0f});
  return panel;
}
}  // namespace

TriviaPopup::TriviaPopup() : MinigamePopup("TriviaPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  BuildFrame(*panel, "Trivia", kPanelHeight);
  // With y running down, the panel's top edge lies at -880 from its centre, which puts the prize
  // picture's centre at -535.
  const float top = -kPanelHeight * 0.5f;

  _prizeCaption = popup_style::Text(*panel, "PrizeCaption", 165.0f, 70.0f, 44.0f, popup_style::kBodyColor);
  _prizeCaption->SetText(kPrizeCaption);
  _rewardImage = PrizePicture(*panel, "RewardImage", {0.0f, top + 345.0f});
  _rewardNameLabel = popup_style::Text(*panel, "RewardNameLabel", 455.0f, 80.0f, 54.0f, kGold);
  _timerLabel = popup_style::Text(*panel, "TimerLabel", 540.0f, 100.0f, 80.0f, kGold);
  _timerLabel->SetFontPath(popup_style::kTitleFont);

  _questionHint = popup_style::Text(*panel, "QuestionHint", 900.0f, 200.0f, popup_style::kBodySize,
                                    popup_style::kBodyColor);
  _questionHint->SetText(kQuestionHint);

  _optionsContainer = panel->AddChild<eng::Node>("OptionsContainer");
  Centre(*_optionsContainer, {0.0f, kOptionsCentreY}, {kPanelWidth - 60.0f, 760.0f});
  _questionLabel = popup_style::Text(*_optionsContainer, "QuestionLabel", 0.0f, 200.0f, 50.0f, popup_style::kBodyColor);
  _questionLabel->Rect().sizeDelta.x = -40.0f;
  for (int i = 0; i < kOptions; ++i) {
    // Even indices go left and odd ones right: 445 / 2 + 12 = 234.5 from the middle, which leaves
    // 24 units between the columns.
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kOptionSize.x * 0.5f + 12.0f);
    // Integer division gives three rows of two, with y at -80, 102 and 284. The last row ends at
    // 364, just inside the container's half height of 380.
    const float y = -380.0f + 300.0f + static_cast<float>(i / 2) * (kOptionSize.y + 22.0f);
    auto* button = popup_style::TextButton(*_optionsContainer, "Option" + std::to_string(i) + "Button", "",
                                           {x, y}, kOptionSize);
    eng::Label* caption = popup_style::Caption(*button);
    caption->SetWrap(true);
    caption->SetFontSize(40.0f);
    caption->SetAutoSize(true, 36.0f, 40.0f);
    _optionButtons[static_cast<std::size_t>(i)] = button;
    _optionLabels[static_cast<std::size_t>(i)] = caption;
  }

  auto* correct = ResultPanel(*panel, "CorrectContainer");
  _correctContainer = correct;
  auto* correctTitle = popup_style::Text(*correct, "CorrectTitle", 90.0f, 110.0f, 70.0f, kGold);
  correctTitle->SetFontPath(popup_style::kTitleFont);
  correctTitle->SetText(kCorrectTitle);
  _rewardCorrectImage = PrizePicture(*correct, "RewardCorrectImage", {0.0f, -20.0f});
  _rewardNameCorrectLabel = popup_style::Text(*correct, "RewardNameCorrectLabel", 520.0f, 90.0f, 54.0f, kGold);

  auto* wrong = ResultPanel(*panel, "WrongContainer");
  _wrongContainer = wrong;
  _wrongTitleLabel = popup_style::Text(*wrong, "WrongTitleLabel", 220.0f, 120.0f, 76.0f, kWrongColor);
  _wrongTitleLabel->SetFontPath(popup_style::kTitleFont);
  popup_style::Text(*wrong, "PrizeLost", 400.0f, 90.0f, popup_style::kBodySize, popup_style::kBodyColor)
      ->SetText(kPrizeLost);
}

TriviaPopup::~TriviaPopup() = default;

void TriviaPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::TriviaPopup, [] { return std::make_unique<TriviaPopup>(); });
}

// An index outside 0 to 5 gives null instead of reading past the array.
eng::Label* TriviaPopup::OptionLabel(int index) const {
  return index >= 0 && index < kOptions ? _optionLabels[static_cast<std::size_t>(index)] : nullptr;
}

eng::Button* TriviaPopup::OptionButton(int index) const {
  return index >= 0 && index < kOptions ? _optionButtons[static_cast<std::size_t>(index)] : nullptr;
}

void TriviaPopup::Init() {
  MinigamePopup::Init();
  // The containers stay active and are only scaled to zero, so a tween of the scale to 1 is all it
  // takes to open one.
  for (eng::Node* container : {_optionsContainer, _correctContainer, _wrongContainer}) {
    container->SetActive(true);
    container->Rect().localScale = {0.0f, 0.0f};
  }
  for (std::size_t i = 0; i < _optionButtons.size(); ++i) {
    // Captured by value, so each button's handler keeps its own index after the loop has moved on.
    const int option = static_cast<int>(i);
    _optionConnections[i] =
        eng::Subscription::To(_optionButtons[i]->OnClick, [this, option] { CheckIfOptionChosenIsCorrect(option); });
  }

  // The prize draw re-seeds the shared source the way every treasure pick of the floor does.
  _prize = TriviaPrize::Draw();
  ShowPrize();
  _timer = kTimerSeconds;

  const auto trivias = RecordsHelper::GetAllTrivias();
  const TriviaDataRecord* question = nullptr;
  if (!trivias.empty()) {
    // Both ends of Range are included, hence size - 1. This draw follows the prize draw on the
    // same shared source, so swapping the two would change which question a given seed leads to.
    question = trivias[static_cast<std::size_t>(eng::Random::Shared().Range(0, static_cast<int>(trivias.size()) - 1))];
  } else {
    eng::Log::Error("Trivia: the trivia table is empty");
  }
  // An empty table passes null here: the question is blanked, all six buttons are hidden and the
  // game can only be lost.
  SetQuestion(question);
  _timerLabel->SetText(std::to_string(_timer));
}

// Takes the multiplier and depth of the moment, as the draw does, so the coins and the line are
// worked out anew for the given kind and quantity.
void TriviaPopup::SetPrize(const TreasureDataRecord* prize, int quantity) {
  _prize = TriviaPrize::AtCurrentDepth(prize, quantity);
  ShowPrize();
}

void TriviaPopup::ShowPrize() {
  std::shared_ptr<eng::Texture> picture;
  if (_prize.Kind() != nullptr) {
    // The texture is looked up by the kind's enum name, so the picture's name has to agree with
    // it. Without a kind the pointer stays null and both pictures get none.
    picture = dungeon_links::GetTexture(std::string(EnumName(_prize.Kind()->Identifier())), "Treasures");
  }
  _rewardNameLabel->SetText(_prize.Line());
  _rewardNameCorrectLabel->SetText(_prize.Line());
  _rewardImage->SetTexture(picture);
  _rewardCorrectImage->SetTexture(picture);
}

void TriviaPopup::SetQuestion(const TriviaDataRecord* question) {
  _triviaData = question;
  ShowQuestion();
}

void TriviaPopup::ShowQuestion() {
  _questionLabel->SetText(_triviaData != nullptr ? _triviaData->TriviaQuestion() : "");
  const std::size_t count = _triviaData != nullptr ? _triviaData->Options().size() : 0;
  if (_triviaData != nullptr && count < static_cast<std::size_t>(kOptions)) {
    eng::Log::Warning("Trivia: a question with fewer than six answers: " + _triviaData->TriviaQuestion());
  }
  // Buttons without an answer are hidden: a question with four answers leaves indices 0 to 3.
  // Answers beyond the sixth are not shown.
  for (std::size_t i = 0; i < _optionLabels.size(); ++i) {
    _optionLabels[i]->SetText(i < count ? _triviaData->Options()[i] : "");
    _optionButtons[i]->SetActive(i < count);
  }
}

void TriviaPopup::OnPlayButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  eng::Tween::Scale(_optionsContainer, 1.0f, kPanelGrowSeconds).Realtime(true);
  _prizeCaption->SetActive(false);
  _questionHint->SetActive(false);
  _questionLabel->SetActive(true);
  // The name is the handle by which TimerRunning and the answer check find this routine, so the
  // string must be the same in all three places.
  StartRoutine("StartQuestTimer", StartQuestTimer());
}

bool TriviaPopup::TimerRunning() const { return IsRoutineRunning("StartQuestTimer"); }

eng::Routine TriviaPopup::StartQuestTimer() {
  co_await CountDown(*_timerLabel, _timer);
  // The loss is reported only after this extra second; a routine stopped before then reports
  // nothing.
  co_await eng::Wait(1.0f);
  // Set before the event goes out, so that OnGameEnd keeps the time-up title instead of writing
  // the one for a wrong answer.
  _timedOut = true;
  _wrongTitleLabel->SetText(kTimeIsUp);
  eng::Tween::Scale(_wrongContainer, 1.0f, kPanelGrowSeconds).Realtime(true);
  GameEndEvent.Invoke(false);
}

void TriviaPopup::CheckIfOptionChosenIsCorrect(int option) {
  // Taps count only between the start and the end of the game, so a tap after the result cannot
  // report a second one.
  if (!HasStarted() || HasEnded() || IsClosing() || option < 0 || option >= kOptions) return;
  // Stopped before the result is reported; left running, the countdown would later report a loss
  // on top of it.
  StopRoutine("StartQuestTimer");
  StopTicking();
  // Stays false without a question, or when the right index lies outside the question's answers,
  // so such a tap loses.
  bool right = false;
  if (_triviaData != nullptr) {
    const auto& options = _triviaData->Options();
    const int correct = _triviaData->CorrectOptionIndex();
    // Texts are compared: an answer that repeats the right one's text is right too.
    right = correct >= 0 && correct < static_cast<int>(options.size()) &&
            _optionLabels[static_cast<std::size_t>(option)]->Text() == options[static_cast<std::size_t>(correct)];
  }
  GameEndEvent.Invoke(right);
}

void TriviaPopup::OnGameEnd(bool won) {
  MinigamePopup::OnGameEnd(won);
  for (eng::Button* button : _optionButtons) button->SetInteractable(false);
  if (won) {
    eng::Tween::Scale(_correctContainer, 1.0f, kPanelGrowSeconds).Realtime(true);
    _prize.Give();
    // Comes after Give, so that the refresh works on the state with the prize already in it.
    if (DungeonHUD* hud = DungeonHUD::Instance()) hud->UpdateDungeonUI();
    AudioEngine::Play(AudioEngine::Clips::TriviaCorrect);
  } else {
    if (!_timedOut) _wrongTitleLabel->SetText(kIncorrect);
    eng::Tween::Scale(_wrongContainer, 1.0f, kPanelGrowSeconds).Realtime(true);
    AudioEngine::Play(AudioEngine::Clips::TriviaIncorrect);
  }
}
