/*
 * Shows an enemy's statistics as a panel over the fight. The constructor builds the fixed layout
 * once, with empty labels and images whose pointers are kept; Setup then fills them from the
 * popup's tile, its data record, its stats and its skill. Show and Hide only switch the node on
 * and off, so Setup has to run before Show for the numbers to be current. The values are copied
 * into texts at that moment and do not follow later changes in the fight.
 */
#include "combat/EnemyInfoPanel.h"

#include "combat/EnemyPopup.h"
#include "combat/CombatView.h"
#include "combat/EnemySkills.h"
#include "data/EnemyDataRecord.h"
#include "data/EnemySkillsDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/EnemyStats.h"
#include "dungeon/EnemyTile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/PopupStyle.h"

namespace {
// Index of the talent that lowers the chance of losing shield; Setup passes its state to
// ShieldBreakText.
constexpr int kTalentSturdyShield = 8;
// The positions in Build are in this panel's space, measured from its top-left corner, so a new
// size means moving the rows as well.
constexpr float kPanelWidth = 900.0f;
constexpr float kPanelHeight = 1340.0f;

const char* const kTitleFont = "fonts/Title.ttf";
const char* const kBodyFont = "fonts/Body.ttf";
const eng::Color kGold = eng::Color::FromHex("#f0b63c");
const eng::Color kParchment = eng::Color::FromHex("#efe0b8");
const eng::Color kDimParchment = eng::Color::FromHex("#b9a98a");

// `center` is the picture's centre as long as a node's pivot is its middle, since the pivot is
// left alone here. A null texture is for images that Setup fills later.
eng::Image* Picture(eng::Node& parent, const std::string& name, const char* texture, eng::Vec2 center, float size) {
  auto* image = parent.AddChild<eng::Image>(name);
  image->Rect().anchorMin = image->Rect().anchorMax = {0.0f, 0.0f};
  image->Rect().anchoredPosition = center;
  image->Rect().sizeDelta = {size, size};
  if (texture != nullptr) image->SetTexture(texture);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

// Auto size keeps a long text inside `size` by shrinking it to 60% of the font size at the least:
// 50 may go down to 30.
eng::Label* Line(eng::Node& parent, const std::string& name, eng::Vec2 center, eng::Vec2 size, float fontSize,
                 eng::Color color, eng::HorizontalAlign align = eng::HorizontalAlign::Center,
                 const char* font = kBodyFont) {
  auto* label = parent.AddChild<eng::Label>(name);
  label->Rect().anchorMin = label->Rect().anchorMax = {0.0f, 0.0f};
  label->Rect().anchoredPosition = center;
  label->Rect().sizeDelta = size;
  label->SetFontPath(font);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(align, eng::VerticalAlign::Middle);
  label->SetAutoSize(true, fontSize * 0.6f, fontSize);
  return label;
}
}  // namespace

// Builds everything at once, so the label and image getters are valid as soon as the panel exists.
EnemyInfoPanel::EnemyInfoPanel() : eng::Node("EnemyInfoPanel") {
  Rect().Stretch();
  Build();
}

// Uses the same chance calculation as the enemy's hit in EnemyPopup, so the text and the fight
// agree. For 30, 2 and halved the chance is 30 - 15, giving "15% to break 2 Shield on Attack".
std::string EnemyInfoPanel::ShieldBreakText(int chanceToDamageDefense, int damageToDefense, bool halved) {
  const int chance = EnemyPopup::ShieldWearChance(chanceToDamageDefense, halved);
  return std::to_string(chance) + "% to break " + std::to_string(damageToDefense) + " Shield on Attack";
}

// Creates the children from back to front: shade, panel, then the press area. It must run only
// once, since a second run would add a second set and leave the pointers on the new one.
void EnemyInfoPanel::Build() {
  auto* shade = AddChild<eng::Image>("Shade");
  shade->Rect().Stretch();
  shade->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.55f});
  // Shade and panel both let presses through, which leaves them to the hide button added at the
  // end.
  shade->SetRaycastTarget(false);

  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  panel->SetRaycastTarget(false);
  const float mid = kPanelWidth * 0.5f;

  _enemyImage = Picture(*panel, "EnemyImage", nullptr, {mid, 200.0f}, 270.0f);
  // Undoes the setting made in Picture: the enemy's texture fills the whole 270 square whatever
  // its proportions.
  _enemyImage->SetPreserveAspect(false);
  _nameLabel = Line(*panel, "NameLabel", {mid, 385.0f}, {760.0f, 80.0f}, 58.0f, kGold, eng::HorizontalAlign::Center,
                    kTitleFont);
  _typeLabel = Line(*panel, "TypeLabel", {mid, 445.0f}, {600.0f, 50.0f}, 38.0f, kDimParchment);

  // Icons and texts of the three rows share these columns, with rows 95 apart. A text 640 wide
  // centred on 520 starts at 200, just right of an 84 wide icon centred on 140, which ends at 182.
  constexpr float iconX = 140.0f;
  constexpr float textX = 520.0f;
  const eng::Vec2 textSize{640.0f, 70.0f};
  Picture(*panel, "LifeIcon", "Textures/UI/Heart", {iconX, 540.0f}, 84.0f);
  _lifeLabel = Line(*panel, "LifeLabel", {textX, 540.0f}, textSize, 46.0f, kParchment, eng::HorizontalAlign::Left,
                    kTitleFont);
  _attackImage = Picture(*panel, "AttackImage", nullptr, {iconX, 635.0f}, 84.0f);
  _attackLabel = Line(*panel, "AttackLabel", {textX, 635.0f}, textSize, 42.0f, kParchment, eng::HorizontalAlign::Left);
  Picture(*panel, "DefenseIcon", "Textures/UI/ShieldIcon", {iconX, 730.0f}, 84.0f);
  _defenseLabel = Line(*panel, "DefenseLabel", {textX, 730.0f}, textSize, 46.0f, kParchment,
                       eng::HorizontalAlign::Left, kTitleFont);
  _shieldBreakChancesLabel = Line(*panel, "ShieldBreakChancesLabel", {mid, 820.0f}, {800.0f, 56.0f}, 38.0f, kParchment);
  _critChancesLabel = Line(*panel, "CritChancesLabel", {mid, 878.0f}, {800.0f, 56.0f}, 38.0f, kParchment);

  // The skill's parts hang on one node so that Setup can hide them together. Centred on 1070 and
  // 300 high, it spans 920 to 1220, between the critical hit line and the hint.
  _skillContainer = panel->AddChild<eng::Node>("SkillContainer");
  _skillContainer->Rect().anchorMin = _skillContainer->Rect().anchorMax = {0.0f, 0.0f};
  _skillContainer->Rect().anchoredPosition = {mid, 1070.0f};
  _skillContainer->Rect().sizeDelta = {820.0f, 300.0f};
  auto* divider = _skillContainer->AddChild<eng::Image>("Divider");
  divider->Rect().anchorMin = divider->Rect().anchorMax = {0.0f, 0.0f};
  // Height 0 in the container's space, so the line lies along its top edge and disappears with it.
  divider->Rect().anchoredPosition = {410.0f, 0.0f};
  divider->Rect().sizeDelta = {760.0f, 4.0f};
  divider->SetColor(kGold.WithAlpha(0.6f));
  divider->SetRaycastTarget(false);
  _skillImage = Picture(*_skillContainer, "SkillImage", nullptr, {90.0f, 90.0f}, 120.0f);
  _skillNameLabel = Line(*_skillContainer, "SkillNameLabel", {480.0f, 62.0f}, {640.0f, 64.0f}, 48.0f, kGold,
                         eng::HorizontalAlign::Left, kTitleFont);
  _skillStackLabel = Line(*_skillContainer, "SkillStackLabel", {480.0f, 120.0f}, {640.0f, 48.0f}, 36.0f,
                          kDimParchment, eng::HorizontalAlign::Left);
  _skillDescriptionLabel = Line(*_skillContainer, "SkillDescriptionLabel", {410.0f, 225.0f}, {780.0f, 130.0f}, 36.0f,
                                kParchment);
  // The description is the one text here that may run over several lines.
  _skillDescriptionLabel->SetWrap(true);

  // The hint's text is fixed, so no pointer to it is kept.
  Line(*panel, "Hint", {mid, 1262.0f}, {700.0f, 46.0f}, 36.0f, kDimParchment)->SetText("Tap anywhere to close");

  // Added after the panel, and with nothing below it taking presses, so a press on the panel
  // closes it too. It is fully transparent and does not shrink when pressed, so it stays unseen.
  _hideArea = AddChild<eng::Button>("HideArea");
  _hideArea->Rect().Stretch();
  _hideArea->Rect().sizeDelta = {400.0f, 400.0f};
  _hideArea->SetColor(eng::Color::Clear());
  _hideArea->SetPressScale(1.0f);
  _hideArea->OnClick.Subscribe([this] { Hide(); });
}

// Moves itself behind its siblings in the child order, so that parts added to the same parent
// since then do not cover it.
void EnemyInfoPanel::Show() {
  SetActive(true);
  SetAsLastSibling();
}

void EnemyInfoPanel::Hide() { SetActive(false); }

// Call it before each Show. A null popup or a popup without a tile clears the stored tile and
// leaves the texts as they were.
void EnemyInfoPanel::Setup(EnemyPopup* enemyPopup) {
  _enemyTile = enemyPopup != nullptr ? enemyPopup->GetEnemyTile() : nullptr;
  if (_enemyTile == nullptr) return;
  const EnemyDataRecord* data = _enemyTile->EnemyData();
  const EnemyStats* stats = _enemyTile->Stats();

  _enemyImage->SetTexture(_enemyTile->TileTexture());
  _nameLabel->SetText(data != nullptr ? data->NameEn() : std::string());
  _typeLabel->SetText(std::string(EnumName(_enemyTile->Type())));
  _lifeLabel->SetText(std::to_string(_enemyTile->EnemyLife()));
  // Missing stats read as "0 - 0 Attack Damage".
  const int minAttack = stats != nullptr ? stats->EnemyMinAttack() : 0;
  const int maxAttack = stats != nullptr ? stats->EnemyMaxAttack() : 0;
  _attackLabel->SetText(std::to_string(minAttack) + " - " + std::to_string(maxAttack) + " Attack Damage");
  _defenseLabel->SetText(std::to_string(_enemyTile->EnemyDefense()));
  if (data != nullptr) {
    _shieldBreakChancesLabel->SetText(ShieldBreakText(data->ChanceToDamageDefense(), data->DamageToDefense(),
                                                      dungeon_links::TalentActive(kTalentSturdyShield)));
    _critChancesLabel->SetText(std::to_string(data->ChanceToCrit()) + "% Critical Hit (Damage x 2)");
  }
  // `enemyPopup` cannot be null here, because a tile was obtained from it above. The view may be
  // missing, and the attack image then stays as it is.
  if (CombatView* view = enemyPopup->View()) _attackImage->SetTexture(view->GetEnemyTypeTexture(_enemyTile->Type()));

  const EnemySkillsDataRecord* skill = _enemyTile->SkillData();
  // An enemy without a skill hides the whole block, so the early return leaves no earlier skill's
  // text on show.
  _skillContainer->SetActive(skill != nullptr);
  if (skill == nullptr) return;
  _skillNameLabel->SetText(skill->NameEn());
  _skillDescriptionLabel->SetText(skill->Description());
  if (EnemySkills* skills = enemyPopup->GetEnemySkills()) _skillImage->SetTexture(skills->GetEnemySkillTexture(skill->Identifier()));
  int stacks = 0;
  // The first positive value in this order wins: shield, health, sword, potion. Values 0, 3, 2, 0
  // give "3 stacks per skill attack"; with none above zero the label says the skill does not
  // stack.
  for (int value : {skill->StackShieldDamage(), skill->StackHealthDamage(), skill->StackSwordDamage(),
                    skill->StackPotionDamage()}) {
    if (value > 0) {
      stacks = value;
      break;
    }
  }
  _skillStackLabel->SetText(stacks > 0 ? std::to_string(stacks) + " stacks per skill attack" : "Does not stack");
}
