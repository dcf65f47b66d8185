/*
 * Builds the report screen and refills its list. Awake creates the widgets, Start fills the depth
 * drop-down and makes the first report, and from then on a change in a drop-down runs
 * CalculateEnemyScalability. That reads the three selected texts, destroys the old lines and
 * clones the hidden template line once per row from EnemyReport. The template shares the container
 * with the lines and is told apart by its name alone, so clearing and listing both skip that name.
 */
#include "devtools/EnemyReportFactory.h"

#include <charconv>

#include "audio/AudioEngine.h"
#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "devtools/EnemyReport.h"
#include "devtools/GrimhollowDebugger.h"
#include "dungeon/EnemyStatsSO.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/VerticalLayout.h"
#include "state/Persistent.h"
#include "ui/popups/PopupStyle.h"

namespace {

constexpr float kTextSize = 40.0f;
constexpr float kLineHeight = 124.0f;
constexpr float kControlHeight = 124.0f;

const eng::Color kBackground = eng::Color::FromHex("#120c16");
const eng::Color kCaptionColor = eng::Color::FromHex("#c9a25a");

// A point of the canvas measured from its top centre (y down).
void PlaceTop(eng::Node& node, float x, float y, eng::Vec2 size) {
  // Both anchors sit on one point, so sizeDelta is the full size, and the middle pivot makes x and
  // y the centre: the title at y 120 with height 130 runs from 55 to 185.
  node.Rect().anchorMin = node.Rect().anchorMax = {0.5f, 0.0f};
  node.Rect().pivot = {0.5f, 0.5f};
  node.Rect().anchoredPosition = {x, y};
  node.Rect().sizeDelta = size;
}

eng::Label* MakeText(eng::Node& parent, const std::string& name, const std::string& text, float x, float y,
                     eng::Vec2 size, float fontSize, eng::Color color) {
  auto* label = parent.AddChild<eng::Label>(name);
  PlaceTop(*label, x, y, size);
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  return label;
}

eng::Dropdown* MakeDropdown(eng::Node& parent, const std::string& name, const std::string& caption, float x,
                            float width) {
  MakeText(parent, name + "Caption", caption, x, 250.0f, {width, 60.0f}, kTextSize, kCaptionColor);
  auto* dropdown = parent.AddChild<eng::Dropdown>(name);
  PlaceTop(*dropdown, x, 330.0f, {width, kControlHeight});
  dropdown->SetTexture("Textures/UI/Button");
  dropdown->SetItemHeight(kControlHeight);
  dropdown->Caption()->SetFontSize(kTextSize);
  dropdown->Caption()->SetColor(popup_style::kBodyColor);
  // An arrow at the right end tells a drop-down from a button.
  auto* arrow = dropdown->AddChild<eng::Label>("Arrow");
  // Anchored to the right edge, so the arrow keeps its inset of 24 whatever the drop-down's width.
  arrow->Rect().anchorMin = arrow->Rect().anchorMax = {1.0f, 0.5f};
  arrow->Rect().pivot = {1.0f, 0.5f};
  arrow->Rect().anchoredPosition = {-24.0f, 0.0f};
  arrow->Rect().sizeDelta = {50.0f, 80.0f};
  arrow->SetText("\u2193");
  arrow->SetFontSize(kTextSize);
  arrow->SetColor(popup_style::kTitleColor);
  arrow->SetAlignment(eng::HorizontalAlign::Right, eng::VerticalAlign::Middle);
  return dropdown;
}

// Takes the text only if all of it is a number: "12" gives 12, while "12a" stops before the end
// and gives the fallback, as does an empty text.
int ReadInt(const std::string& text, int fallback) {
  int value = fallback;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && ptr == text.data() + text.size() ? value : fallback;
}

}  // namespace

EnemyReportFactory::EnemyReportFactory() : eng::Node("EnemyReportFactory") { Rect().Stretch(); }

void EnemyReportFactory::Awake() {
  auto* background = AddChild<eng::Image>("Background");
  background->Rect().Stretch();
  background->SetColor(kBackground);

  auto* title = MakeText(*this, "Title", "Enemy scaling", 0.0f, 120.0f, {1000.0f, 130.0f}, popup_style::kTitleSize,
                         popup_style::kTitleColor);
  title->SetFontPath(popup_style::kTitleFont);

  // The dungeons in identifier order, so an entry's index is its record's.
  std::vector<std::string> dungeons;
  for (const DungeonDataRecord* dungeon : RecordsHelper::GetAllDungeons()) {
    if (dungeon != nullptr) dungeons.emplace_back(EnumName(dungeon->Identifier()));
  }
  // The three boxes share a row without touching: x runs from -485 to -25, from 20 to 240 and from
  // 260 to 480. A wider box has to take its room from a neighbour.
  dungeonDD = MakeDropdown(*this, "DungeonDD", "Dungeon", -255.0f, 460.0f);
  dungeonDD->SetOptions(std::move(dungeons));
  depthDD = MakeDropdown(*this, "DepthDD", "Depth", 130.0f, 220.0f);
  depthDD->SetColumns(7, 150.0f);
  difficultyDD = MakeDropdown(*this, "DifficultyDD", "Difficulty", 370.0f, 220.0f);
  std::vector<std::string> difficulties;
  // Uses the report's own limits, both included, so the entries are "1" to "5" and match what the
  // command line accepts.
  for (int d = EnemyReport::kMinDifficulty; d <= EnemyReport::kMaxDifficulty; ++d) {
    difficulties.push_back(std::to_string(d));
  }
  difficultyDD->SetOptions(std::move(difficulties));
  // One handler serves all three, because a report depends on all of them; it ignores the index
  // passed in and reads every selection again.
  for (eng::Dropdown* dropdown : {dungeonDD, depthDD, difficultyDD}) {
    dropdown->OnValueChanged.Subscribe([this](int) {
      AudioEngine::Play(AudioEngine::Clips::Button);
      CalculateEnemyScalability();
    });
  }

  // What each coloured pair of numbers is: minimum < maximum.
  auto* legend = MakeText(*this, "Legend",
                          "<color=#FF3333>Life</color>   <color=#3386FF>Attack</color>   "
                          "<color=#32A129>Defence</color>   <color=#B2BD3C>Coins</color>   (min < max)",
                          0.0f, 460.0f, {1000.0f, 60.0f}, kTextSize, popup_style::kBodyColor);
  legend->SetAutoSize(true, 36.0f, kTextSize);

  reportsContainer = AddChild<eng::VerticalLayout>("ReportsContainer");
  // Centred at 1090 with a height of 1120, the list covers 530 to 1650, between the legend, which
  // ends at 490, and the count label, which starts at 1660.
  PlaceTop(*reportsContainer, 0.0f, 1090.0f, {1020.0f, 1120.0f});
  reportsContainer->SetSpacing(8.0f);
  reportsContainer->SetControlChildSize(true, false);

  // The template carries the look of every report line. It stays inactive and is never filled
  // itself; CloneLine copies its settings.
  lineToClone = reportsContainer->AddChild<eng::Label>(kLineToCloneName);
  lineToClone->Rect().sizeDelta = {1020.0f, kLineHeight};
  lineToClone->SetFontSize(kTextSize);
  lineToClone->SetColor(popup_style::kBodyColor);
  lineToClone->SetWrap(true);
  lineToClone->SetAutoSize(true, 36.0f, kTextSize);
  lineToClone->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Middle);
  lineToClone->SetActive(false);

  _countLabel = MakeText(*this, "EnemyCount", "", 0.0f, 1690.0f, {1000.0f, 60.0f}, kTextSize, kCaptionColor);

  auto* start = popup_style::TextButton(*this, "StartGame", "Start game", {0.0f, 0.0f}, {480.0f, 150.0f});
  // Replaces the placing made by TextButton, so the button is measured from the top centre like
  // the rest of the screen.
  PlaceTop(*start, 0.0f, 1810.0f, {480.0f, 150.0f});
  start->OnClick.Subscribe([this] {
    AudioEngine::Play(AudioEngine::Clips::Button);
    StartGame();
  });
}

void EnemyReportFactory::Start() {
  std::vector<std::string> depths;
  // The entries run from "1" to "49" and go in before the first report, which reads the selected
  // depth.
  for (int depth = 1; depth <= kDepths; ++depth) depths.push_back(std::to_string(depth));
  depthDD->SetOptions(std::move(depths));
  CalculateEnemyScalability();
}

// Copies the template setting by setting, so a new setting given to the template in Awake reaches
// the lines only if it is copied here too. The text is left to the caller.
eng::Label* EnemyReportFactory::CloneLine() {
  auto* line = reportsContainer->AddChild<eng::Label>("EnemyReportLine");
  line->Rect() = lineToClone->Rect();
  line->SetFontSize(lineToClone->FontSize());
  line->SetColor(lineToClone->GetColor());
  line->SetWrap(lineToClone->Wrap());
  line->SetAutoSize(lineToClone->AutoSize(), lineToClone->Style().minSize, lineToClone->Style().maxSize);
  line->SetAlignment(lineToClone->GetHorizontalAlign(), lineToClone->GetVerticalAlign());
  return line;
}

void EnemyReportFactory::CalculateEnemyScalability() {
  // A destroyed line can stay among the children for a while, which is why Lines also tests
  // IsDestroyed. The old lines go before the calculation, so a failed one leaves no stale rows
  // under its message.
  for (const auto& child : reportsContainer->Children()) {
    if (child->Name() != kLineToCloneName) child->Destroy();
  }
  const std::string dungeonId = dungeonDD->SelectedText();
  // Reads the text and not the index: the list starts at "1", so the entry at index 0 is depth 1.
  const int depth = ReadInt(depthDD->SelectedText(), 1);
  const int difficulty = ReadInt(difficultyDD->SelectedText(), 1);
  GrimhollowDebugger::Log("Calculating Enemy Scalability for " + dungeonId + ", depth " + std::to_string(depth) +
                          ", difficulty " + std::to_string(difficulty) + " ...");

  // A table given through SetEnemyStatsSO wins over the shared one. It is only borrowed, so it
  // must live as long as this node may recalculate.
  const EnemyStatsSO& statsSO = _enemyStatsSO != nullptr ? *_enemyStatsSO : EnemyStatsSO::Shared();
  std::string why;
  const auto rows = EnemyReport::Calculate(statsSO, dungeonId, depth, difficulty, &why);
  if (!rows) {
    // A table without dungeons leaves the list empty; say why instead of nothing.
    eng::Log::Error("Enemy report: " + why);
    _countLabel->SetText(why);
    return;
  }
  GrimhollowDebugger::Log("Enemy found: " + std::to_string(rows->size()) + " ...");
  for (const EnemyReport::Row& row : *rows) {
    eng::Label* line = CloneLine();
    line->SetActive(true);
    line->SetText(EnemyReport::ColouredLine(row));
  }
  const std::size_t n = rows->size();
  // Three wordings: "No enemy roams here", "1 enemy" and, from two on, "2 enemies".
  _countLabel->SetText(n == 0 ? "No enemy roams here" : std::to_string(n) + (n == 1 ? " enemy" : " enemies"));
}

std::vector<eng::Label*> EnemyReportFactory::Lines() const {
  std::vector<eng::Label*> lines;
  for (const auto& child : reportsContainer->Children()) {
    if (child->Name() == kLineToCloneName || child->IsDestroyed()) continue;
    if (auto* label = dynamic_cast<eng::Label*>(child.get())) lines.push_back(label);
  }
  return lines;
}

void EnemyReportFactory::StartGame() {
  // The scene is loaded by the enum value's name, so the title scene must be registered under
  // exactly that name.
  eng::SceneManager::Instance().Load(EnumName(Persistent::Scenes::MainMenuDungeon));
}

void BuildEnemyReportScene(eng::Node& root) { root.AddChild<EnemyReportFactory>(); }

// Has to run before the scene is loaded by its name.
void RegisterEnemyReportScene() {
  eng::SceneManager::Instance().Register(EnemyReportFactory::kSceneName, BuildEnemyReportScene);
}
