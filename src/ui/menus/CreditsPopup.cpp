/*
 * Shows the game's own credits followed by the text of a credits file, reflowed for a scrolling
 * label. Open joins the two parts and hands them to SetContent, which measures the text, sizes the
 * scroll area and returns to the top. FormatCredits turns the plain-text layout of underlined
 * headings, indented entries and hand-wrapped lines into label mark-up. The arrow buttons are
 * refreshed after each move and on every frame.
 */
#include "ui/menus/CreditsPopup.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "audio/AudioEngine.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {

constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1700.0f;
constexpr float kViewTop = 200.0f;
constexpr float kViewHeight = 1230.0f;
constexpr float kTextSize = 38.0f;
// An arrow moves most of a view's height, so a line stays in sight across the move.
constexpr float kPageStep = kViewHeight * 0.8f;
constexpr const char* kHeading = "<color=#ffd15a><size=125%>";
constexpr const char* kHeadingEnd = "</size></color>";
constexpr const char* kSubheading = "<color=#e8b86a>";
constexpr const char* kSubheadingEnd = "</color>";

// Counts leading spaces only; a tab ends the count.
std::size_t Indent(const std::string& line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

// Strips leading spaces and trailing white space, and squeezes inner runs of spaces to one: "
// Name    Licence " becomes "Name Licence". The indent is lost here, so callers that need it
// measure the raw line.
std::string Trim(const std::string& line) {
  std::size_t begin = Indent(line);
  std::size_t end = line.size();
  while (end > begin && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  // Runs of spaces lined columns up in the file; the label wraps the text anew.
  std::string out;
  for (std::size_t i = begin; i < end; ++i) {
    if (line[i] == ' ' && !out.empty() && out.back() == ' ') continue;
    out += line[i];
  }
  return out;
}

// Expects trimmed text. Three characters is the minimum, so a lone "-" or "--" stays ordinary
// text.
bool IsUnderline(const std::string& trimmed) {
  if (trimmed.size() < 3) return false;
  for (char c : trimmed) {
    if (c != '=' && c != '-') return false;
  }
  return true;
}

// Label mark-up reads "\n" typed as two characters as a break; the file's
// text must show as it stands.
std::string Literal(std::string text) {
  // Puts a space between the backslash and the n, which breaks up the pair. The search resumes two
  // characters on, past the backslash and the new space, so it does not meet the same spot again.
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2)) {
    text.replace(at, 2, "\\ n");
  }
  return text;
}

}  // namespace

CreditsPopup::CreditsPopup() : BasePopup("CreditsPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  popup_style::Text(*panel, "Title", 60.0f, 120.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Credits");

  _view = panel->AddChild<eng::ScrollView>("CreditsView");
  // Hung from the panel's top edge and stretched across it: the view covers 200 to 1430 of the
  // panel's 1700 units in height, and 1000 - 110 = 890 in width.
  _view->Rect().anchorMin = {0.0f, 0.0f};
  _view->Rect().anchorMax = {1.0f, 0.0f};
  _view->Rect().pivot = {0.5f, 0.0f};
  _view->Rect().anchoredPosition = {0.0f, kViewTop};
  _view->Rect().sizeDelta = {-110.0f, kViewHeight};

  _text = _view->Content()->AddChild<eng::Label>("CreditsText");
  _text->Rect().Stretch();
  _text->SetFontSize(kTextSize);
  _text->SetColor(popup_style::kBodyColor);
  _text->SetWrap(true);
  _text->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Top);

  // Measured from the panel's centre: 1700 / 2 - 135 = 715 units below it, which is under the
  // view.
  const float buttonsY = kPanelHeight / 2.0f - 135.0f;
  _scrollUpButton = popup_style::TextButton(*panel, "ScrollUpButton", "Up", {-170.0f, buttonsY}, {300.0f, 140.0f});
  _scrollDownButton =
      popup_style::TextButton(*panel, "ScrollDownButton", "Down", {170.0f, buttonsY}, {300.0f, 140.0f});
  _scrollUpButton->OnClick.Subscribe([this] { OnScrollUpButtonPressed(); });
  _scrollDownButton->OnClick.Subscribe([this] { OnScrollDownButtonPressed(); });

  X_Button = popup_style::CloseButton(*panel);
}

CreditsPopup::~CreditsPopup() = default;

void CreditsPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::CreditsPopup, [] { return std::make_unique<CreditsPopup>(); });
}

void CreditsPopup::Open(const std::any& extraData) {
  AudioEngine::Play(AudioEngine::Clips::Button);
  BasePopup::Open(extraData);
  std::string text = GameCredits();
  if (auto file = eng::AssetStore::ReadText(kCreditsFile)) {
    text += "\n\n" + FormatCredits(*file);
  } else {
    // The game's own lines still show; the missing file is in the log.
    eng::Log::Error("Credits: the assets' CREDITS file is missing");
  }
  // Reached with or without the file, so the popup is not left empty.
  SetContent(text);
}

void CreditsPopup::SetContent(const std::string& text) {
  _text->SetText(text);
  // The label wraps at the view's width, so its height has to be measured at that same width. The
  // 100000 is a height limit far beyond any expected text, and the extra 40 units leave room under
  // the last line.
  const float width = _view->Size().x;
  _view->SetContentHeight(_text->LayoutFor({width, 100000.0f}).height + 40.0f);
  // Scrolls only after the new height is set, and the arrows follow last because they depend on
  // both.
  _view->ScrollTo(0.0f);
  RefreshArrows();
}

void CreditsPopup::Update(float /*dt*/) {
  RefreshArrows();  // drags move the view between frames
}

// An arrow with nowhere left to go is disabled and dimmed to 40% opacity.
void CreditsPopup::RefreshArrows() {
  _scrollUpButton->SetInteractable(!_view->AtTop());
  _scrollDownButton->SetInteractable(!_view->AtBottom());
  _scrollUpButton->SetOpacity(_view->AtTop() ? 0.4f : 1.0f);
  _scrollDownButton->SetOpacity(_view->AtBottom() ? 0.4f : 1.0f);
}

void CreditsPopup::OnScrollUpButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  // One press moves 1230 * 0.8 = 984 units, so 246 units of the old view stay visible. Negative is
  // towards the top.
  _view->ScrollBy(-kPageStep);
  RefreshArrows();
}

void CreditsPopup::OnScrollDownButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  _view->ScrollBy(kPageStep);
  RefreshArrows();
}

std::string CreditsPopup::GameCredits() {
  std::string text;
  text += kHeading;
  text += "Grimhollow";
  text += kHeadingEnd;
  text += "\nA dungeon crawler made by the Grimhollow team: game design, code, pictures, sounds and music.";
  text += "\nPictures, sounds and music are built by the game's own tools from the free sources below.";
  text += "\n\nThank you for playing, and for every review.";
  return text;
}

// Walks the lines once, looking one line ahead to recognise headings and entry titles. Three
// variables carry the state: whether a paragraph is open, the indent of the line that began the
// current entry, and whether the last line may be continued.
std::string CreditsPopup::FormatCredits(std::string_view fileText) {
  std::vector<std::string> lines;
  {
    std::istringstream in{std::string(fileText)};
    for (std::string line; std::getline(in, line);) {
      // getline leaves the carriage return of a Windows line ending in place.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  std::string out;
  std::size_t entryIndent = 0;
  bool inParagraph = false;
  bool lastJoinable = false;
  // Breaks go before a line, not after it, so the output neither starts nor ends with one from
  // here.
  auto newLine = [&out] {
    if (!out.empty()) out += '\n';
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string trimmed = Trim(lines[i]);
    const bool underlined = i + 1 < lines.size() && IsUnderline(Trim(lines[i + 1]));
    if (trimmed.empty()) {
      // Closes the paragraph with one break; the next line's own break then makes a single blank
      // line. Further blank lines find no open paragraph and add nothing.
      if (inParagraph) out += '\n';
      inParagraph = false;
      continue;
    }
    // Underlines are dropped: the line above has already become a heading by looking ahead.
    if (IsUnderline(trimmed)) continue;
    const std::size_t indent = Indent(lines[i]);
    const std::string text = Literal(trimmed);
    if (underlined) {
      // A heading that directly follows a paragraph still gets a blank line before it.
      if (inParagraph) out += '\n';
      newLine();
      out += kHeading + text + kHeadingEnd;
      inParagraph = false;
      lastJoinable = false;
      continue;
    }
    // An unindented line with a deeper, non-blank line below it is taken as the title of an entry.
    const bool nextIndented = i + 1 < lines.size() && !Trim(lines[i + 1]).empty() && Indent(lines[i + 1]) > indent;
    const unsigned char first = static_cast<unsigned char>(trimmed[0]);
    // Undoes hand wrapping. A deeper line continues the entry; one at the same indent does so only
    // if it starts with a lower-case letter or "(". After "  Drawn by hand" at indent 2, "    and
    // scanned" joins it, while "  Second set" starts a new line.
    const bool continues =
        inParagraph && lastJoinable &&
        (indent > entryIndent || (indent == entryIndent && (std::islower(first) != 0 || first == '(')));
    if (continues) {
      out += ' ' + text;
    } else {
      newLine();
      if (indent == 0 && nextIndented) {
        out += kSubheading + text + kSubheadingEnd;
      } else {
        out += text;
      }
      // Set only by a line that starts anew, so every continuation is compared with the entry's
      // first line and not with the one just joined.
      entryIndent = indent;
    }
    inParagraph = true;
    // A command line with its comment, or a finished sentence, takes nothing after it.
    const char last = trimmed.back();
    // An entry title takes no continuation either, so the deeper line below it starts its own line
    // and sets the new entry indent.
    lastJoinable = trimmed.find(" #") == std::string::npos && last != '.' && !(indent == 0 && nextIndented);
  }
  return out;
}
