#pragma once
// The enemy scaling report scene ("EnemyReport"): three drop-downs (dungeon,
// depth, difficulty) and one coloured line per enemy that can appear there,
// rebuilt from scratch on every change; its start-game entry opens the title.

#include <string>

#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/VerticalLayout.h"

namespace eng {
class Dropdown;
class Label;
}  // namespace eng
class EnemyStatsSO;

class EnemyReportFactory : public eng::Node {
 public:
  static constexpr const char* kSceneName = "EnemyReport";
  static constexpr const char* kLineToCloneName = "EnemyReportLineToClone";
  static constexpr int kDepths = 49;

  EnemyReportFactory();

  // Lists the chosen dungeon's enemies at the chosen depth and difficulty.
  void CalculateEnemyScalability();
  // The title scene: the game proper.
  void StartGame();

  eng::Dropdown* DungeonDD() const { return dungeonDD; }
  eng::Dropdown* DepthDD() const { return depthDD; }
  eng::Dropdown* DifficultyDD() const { return difficultyDD; }
  eng::Node* ReportsContainer() const { return reportsContainer; }
  // The report's lines as shown (the template and lines on their way out excluded).
  std::vector<eng::Label*> Lines() const;
  // Another modifier table than the shipped one (tests).
  void SetEnemyStatsSO(const EnemyStatsSO* statsSO) { _enemyStatsSO = statsSO; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  eng::Label* CloneLine();

  eng::Dropdown* dungeonDD = nullptr;
  eng::Dropdown* depthDD = nullptr;
  eng::Dropdown* difficultyDD = nullptr;
  eng::VerticalLayout* reportsContainer = nullptr;
  eng::Label* lineToClone = nullptr;
  eng::Label* _countLabel = nullptr;
  const EnemyStatsSO* _enemyStatsSO = nullptr;
};

// Registers the report scene's builder under EnemyReportFactory::kSceneName.
void RegisterEnemyReportScene();
void BuildEnemyReportScene(eng::Node& root);
