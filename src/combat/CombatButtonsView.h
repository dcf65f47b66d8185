#pragma once
// The bottom of the combat screen: scrolls, shield (with its cooldown), attack,
// potion and tonic with their counts, and the pass button.

#include <string>

namespace eng {
class Button;
class Image;
class Label;
class Node;
}  // namespace eng

class CombatButtonsView {
 public:
  // Builds the region into the dialog's panel.
  void Build(eng::Node& panel);
  void Refresh(int potions, int tonics);
  void SetDefenseCooldownUI(int amount);
  void SetCooldownText(const std::string& text);
  // The attack row (scrolls, shield, attack, potion) tweened to this scale.
  void ResizeBattleButtons(float scale, float seconds);

  eng::Button* AttackButton() const { return _attackButton; }
  eng::Button* DefenseButton() const { return _defenseButton; }
  eng::Button* PotionsButton() const { return _potionsButton; }
  eng::Button* TonicsButton() const { return _tonicsButton; }
  eng::Button* ScrollsButton() const { return _scrollsButton; }
  eng::Button* PassTurnButton() const { return _passTurnButton; }
  eng::Image* DefenseImage() const { return _defenseImage; }
  eng::Label* DefenseCooldownLabel() const { return _defenseCooldownLabel; }
  eng::Label* PotionsCountLabel() const { return _potionsCountLabel; }
  eng::Label* TonicsCountLabel() const { return _tonicsCountLabel; }

 private:
  eng::Button* _attackButton = nullptr;
  eng::Button* _defenseButton = nullptr;
  eng::Button* _potionsButton = nullptr;
  eng::Button* _tonicsButton = nullptr;
  eng::Button* _scrollsButton = nullptr;
  eng::Button* _passTurnButton = nullptr;
  eng::Image* _defenseImage = nullptr;
  eng::Label* _defenseCooldownLabel = nullptr;
  // A dark copy under the cooldown text.
  eng::Label* _defenseCooldownShadow = nullptr;
  eng::Label* _potionsCountLabel = nullptr;
  eng::Label* _tonicsCountLabel = nullptr;
};
