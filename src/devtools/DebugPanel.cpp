/*
 * Builds and shows an overlay of debug buttons, drop-downs and toggles. Build lays everything out
 * from top to bottom out of the sections, lists and callbacks in its content, then leaves the
 * panel inactive until Show. The layout helpers measure from the panel's top centre, and a running
 * y carries the height from one row to the next. The buttons are kept in a list so that
 * EntryButton can find them by name.
 */
#include "devtools/DebugPanel.h"

#include "audio/AudioEngine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "ui/popups/PopupStyle.h"

namespace {

constexpr float kPanelWidth = 1040.0f;
constexpr float kPanelHeight = 1800.0f;
constexpr int kColumns = 3;
// Leaves a gap of 326 - 308 = 18 between buttons. The outer columns end at 326 + 154 = 480, inside
// the panel's half width of 520.
constexpr float kColumnStep = 326.0f;
constexpr float kButtonWidth = 308.0f;
constexpr float kRowStep = DebugPanel::kButtonHeight + 12.0f;
constexpr float kHeaderHeight = 58.0f;
constexpr float kTextSize = 40.0f;
constexpr float kShowSeconds = 0.18f;

const eng::Color kHeaderColor = eng::Color::FromHex("#c9a25a");
const eng::Color kBoxColor = eng::Color::FromHex("#2a2030");
const eng::Color kTickColor = eng::Color::FromHex("#ffd25a");

// A point of the panel measured from its top centre (y down).
void PlaceTop(eng::Node& node, float x, float y, eng::Vec2 size) {
  node.Rect().anchorMin = node.Rect().anchorMax = {0.5f, 0.0f};
  node.Rect().pivot = {0.5f, 0.5f};
  node.Rect().anchoredPosition = {x, y};
  node.Rect().sizeDelta = size;
}

// Columns 0, 1 and 2 lie at -326, 0 and 326, so the middle one is centred on the panel.
float ColumnX(int column) { return (static_cast<float>(column) - 1.0f) * kColumnStep; }

eng::Label* Header(eng::Node& panel, const std::string& title, float y) {
  auto* label = panel.AddChild<eng::Label>(title + "Header");
  PlaceTop(*label, 0.0f, y, {kPanelWidth - 100.0f, kHeaderHeight});
  label->SetText(title);
  label->SetFontSize(kTextSize);
  label->SetColor(kHeaderColor);
  label->SetFontPath(popup_style::kTitleFont);
  label->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Middle);
  return label;
}

eng::Dropdown* MakeDropdown(eng::Node& panel, const std::string& name, float x, float y, float width,
                            std::vector<std::string> options) {
  auto* dropdown = panel.AddChild<eng::Dropdown>(name);
  PlaceTop(*dropdown, x, y, {width, DebugPanel::kButtonHeight});
  dropdown->SetTexture("Textures/UI/Button");
  dropdown->SetItemHeight(DebugPanel::kButtonHeight);
  dropdown->Caption()->SetFontSize(kTextSize);
  dropdown->Caption()->SetColor(popup_style::kBodyColor);
  dropdown->SetOptions(std::move(options));
  // An arrow at the right end tells a drop-down from a button.
  auto* arrow = dropdown->AddChild<eng::Label>("Arrow");
  arrow->Rect().anchorMin = arrow->Rect().anchorMax = {1.0f, 0.5f};
  arrow->Rect().pivot = {1.0f, 0.5f};
  arrow->Rect().anchoredPosition = {-24.0f, 0.0f};
  arrow->Rect().sizeDelta = {50.0f, 80.0f};
  arrow->SetText("\u2193");
  arrow->SetFontSize(kTextSize);
  arrow->SetColor(popup_style::kTitleColor);
  arrow->SetAlignment(eng::HorizontalAlign::Right, eng::VerticalAlign::Middle);
  dropdown->OnValueChanged.Subscribe([](int) { AudioEngine::Play(AudioEngine::Clips::Button); });
  return dropdown;
}

}  // namespace

DebugPanel::DebugPanel() : eng::Node("DebugPanel") { Rect().Stretch(); }

// Meant to run once: it adds children and buttons without removing earlier ones, so a second call
// would leave two sets in place.
void DebugPanel::Build(const Content& content) {
  // The backdrop keeps the board's cells from taking taps meant for the panel.
  auto* backdrop = AddChild<eng::Image>("DebugBackdrop");
  backdrop->Rect().Stretch();
  backdrop->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.6f});

  auto* panel = AddChild<eng::Image>("DebugFrame");
  panel->SetTexture("Textures/UI/Panel");
  panel->Rect().sizeDelta = {kPanelWidth, kPanelHeight};
  _frame = panel;

  popup_style::Text(*panel, "Title", 40.0f, 100.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Debug");
  auto* close = popup_style::CloseButton(*panel);
  close->SetName("ToggleDebugPanel");
  close->Rect().anchoredPosition = {-70.0f, 90.0f};
  if (content.close) close->OnClick.Subscribe(content.close);

  _diffLabel = popup_style::Text(*panel, "DiffLabel", 130.0f, 56.0f, kTextSize, kTickColor);
  _statusLabel = popup_style::Text(*panel, "StatusLabel", 186.0f, 56.0f, kTextSize, popup_style::kBodyColor);

  auto addButton = [this, panel](const Entry& entry, float x, float y) {
    auto* button = popup_style::TextButton(*panel, entry.name, entry.caption, {0.0f, 0.0f},
                                           {kButtonWidth, kButtonHeight});
    PlaceTop(*button, x, y, {kButtonWidth, kButtonHeight});
    if (eng::Label* caption = popup_style::Caption(*button)) {
      caption->SetFontSize(kTextSize);
      caption->SetAutoSize(true, 36.0f, kTextSize);
    }
    // The action is copied into the handler, so the button does not need the content after Build
    // returns. An entry without an action still clicks.
    button->OnClick.Subscribe([action = entry.action] {
      AudioEngine::Play(AudioEngine::Clips::Button);
      if (action) action();
    });
    _buttons.push_back(button);
  };

  // y is the centre of the row being placed, not its top.
  float y = 290.0f;
  for (const Section& section : content.sections) {
    Header(*panel, section.title, y);
    // Half the header, a gap of 12 and half a button lead from the header's centre to the centre
    // of the first row.
    y += kHeaderHeight * 0.5f + 12.0f + kButtonHeight * 0.5f;
    for (std::size_t i = 0; i < section.entries.size(); ++i) {
      const int column = static_cast<int>(i % kColumns);
      // Moves down before a new row and not after a full one, so a section of exactly three
      // entries leaves no blank row. With seven entries, the fourth and the seventh start new
      // rows.
      if (i > 0 && column == 0) y += kRowStep;
      addButton(section.entries[i], ColumnX(column), y);
    }
    y += kButtonHeight * 0.5f + 30.0f + kHeaderHeight * 0.5f;
  }

  // The floor: where to go, with which event, and the cells' names.
  Header(*panel, "Floor (depth 0: the next one)", y);
  y += kHeaderHeight * 0.5f + 12.0f + kButtonHeight * 0.5f;
  _depthDropdown = MakeDropdown(*panel, "DepthDropdown", ColumnX(0), y, kButtonWidth, content.depths);
  _depthDropdown->SetColumns(5, 200.0f);
  // Spans the second and third columns: centred at (0 + 326) / 2 = 163 and 308 + 326 = 634 wide,
  // it runs from -154 to 480, flush with the buttons' outer edges.
  _depthEventDropdown = MakeDropdown(*panel, "DepthEventDropdown", (ColumnX(1) + ColumnX(2)) * 0.5f, y,
                                     kButtonWidth + kColumnStep, content.depthEvents);
  _depthEventDropdown->SetColumns(2, 500.0f);
  y += kRowStep;
  _depthEventToggle = MakeToggle(*panel, "DepthEventToggle", "Force event", ColumnX(0), y);
  addButton(content.goDown, ColumnX(1), y);
  _tileNamesToggle = MakeToggle(*panel, "TileNamesToggle", "Cell names", ColumnX(2), y);
  if (content.tileNames) _tileNamesToggle->OnValueChanged.Subscribe(content.tileNames);

  SetActive(false);
}

eng::Toggle* DebugPanel::MakeToggle(eng::Node& parent, const std::string& name, const std::string& caption, float x,
                                    float y) {
  auto* toggle = parent.AddChild<eng::Toggle>(name);
  PlaceTop(*toggle, x, y, {kButtonWidth, kButtonHeight});
  toggle->SetTexture("Textures/UI/Button");
  auto* box = toggle->AddChild<eng::Image>("Box");
  box->SetColor(kBoxColor);
  // The box and its tick are left out of hit testing so that they do not take taps meant for the
  // toggle.
  box->SetRaycastTarget(false);
  box->Rect().anchorMin = box->Rect().anchorMax = {0.0f, 0.5f};
  box->Rect().pivot = {0.0f, 0.5f};
  box->Rect().anchoredPosition = {20.0f, 0.0f};
  box->Rect().sizeDelta = {60.0f, 60.0f};
  auto* tick = box->AddChild<eng::Image>("Checkmark");
  tick->SetColor(kTickColor);
  tick->SetRaycastTarget(false);
  tick->Rect().sizeDelta = {38.0f, 38.0f};
  toggle->SetGraphic(tick);
  auto* label = toggle->AddChild<eng::Label>("Caption");
  label->Rect().Stretch();
  label->Rect().anchoredPosition = {40.0f, 0.0f};
  // The caption is stretched over the toggle, so this makes it 96 narrower than its parent, and
  // the shift of 40 to the right makes room for the box.
  label->Rect().sizeDelta = {-96.0f, 0.0f};
  label->SetText(caption);
  label->SetFontSize(kTextSize);
  label->SetAutoSize(true, 36.0f, kTextSize);
  label->SetColor(popup_style::kBodyColor);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  // Set before the sound is subscribed, so building the panel does not click.
  toggle->SetIsOn(false, false);
  toggle->OnValueChanged.Subscribe([](bool) { AudioEngine::Play(AudioEngine::Clips::Button); });
  return toggle;
}

// Moves the panel in front of its siblings and restarts the opening animation. Running tweens are
// killed first, since an earlier one would go on changing the same scale and opacity.
void DebugPanel::Show() {
  SetActive(true);
  SetAsLastSibling();
  if (_frame == nullptr) return;
  eng::Tween::Kill(_frame);
  eng::Tween::Kill(this);
  _frame->Rect().localScale = {0.92f, 0.92f};
  SetOpacity(0.0f);
  eng::Tween::Scale(_frame, 1.0f, kShowSeconds).Ease(eng::Ease::OutBack).Realtime();
  eng::Tween::Fade(this, 1.0f, kShowSeconds).Realtime();
}

// Closes at once, without an animation. The fade may be cut off halfway, so the opacity is put
// back to full; the scale needs no reset because Show sets its own start value.
void DebugPanel::Hide() {
  if (_frame != nullptr) eng::Tween::Kill(_frame);
  eng::Tween::Kill(this);
  SetOpacity(1.0f);
  SetActive(false);
}

void DebugPanel::SetStatus(const std::string& text) {
  // The label exists only after Build, so a status set earlier is dropped.
  if (_statusLabel != nullptr) _statusLabel->SetText(text);
}

bool DebugPanel::IsShown() const { return ActiveSelf(); }

// Finds the section entries and the go-down button, which addButton records; the close button and
// the toggles are not in the list. The first match wins if names repeat.
eng::Button* DebugPanel::EntryButton(const std::string& name) const {
  for (eng::Button* button : _buttons) {
    if (button->Name() == name) return button;
  }
  return nullptr;
}
