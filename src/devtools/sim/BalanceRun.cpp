#include "devtools/sim/BalanceRun.h"

#include <fstream>
#include <ostream>

#include "data/RecordsHelper.h"
#include "devtools/sim/CareerSimulator.h"
#include "engine/core/App.h"
#include "devtools/sim/SimulationReport.h"

namespace {

void DrawProgress(std::ostream& out, int done, int total) {
  constexpr int kWidth = 30;
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  out << "\r[" << std::string(static_cast<std::size_t>(filled), '#') << std::string(static_cast<std::size_t>(kWidth - filled), ' ')
      << "] " << done << "/" << total << " careers" << std::flush;
  if (done == total) out << "\n";
}

}  // namespace

SimulationReport BalanceRun::Simulate(const SimSettings& settings, const std::function<void()>& registerGame,
                                      std::ostream* progress) {
  CareerSimulator simulator(settings, registerGame);
  std::vector<CareerSimulator::Career> careers;
  careers.reserve(static_cast<std::size_t>(settings.careers));
  if (progress != nullptr) DrawProgress(*progress, 0, settings.careers);
  for (int i = 0; i < settings.careers; ++i) {
    careers.push_back(simulator.PlayCareer(i));
    if (progress != nullptr) DrawProgress(*progress, i + 1, settings.careers);
  }
  return SimulationReport(settings, std::move(careers), simulator.Invariants().Failures(),
                          simulator.Invariants().FirstFailures());
}

int BalanceRun::Run(const SimSettings& settings, const std::function<void()>& registerGame, std::ostream& out,
                    std::ostream& err) {
  // Careers over missing tables would play empty floors and report nonsense.
  int missing = 0;
  for (const auto* r : RecordsHelper::GetAllDungeons()) missing += r == nullptr ? 1 : 0;
  for (const auto* r : RecordsHelper::GetAllEnemies()) missing += r == nullptr ? 1 : 0;
  for (const auto* r : RecordsHelper::GetAllTownItems()) missing += r == nullptr ? 1 : 0;
  if (missing > 0) {
    err << "grimhollow: simulate: the designer tables under " << eng::App::AssetsFolder() << "/data lack " << missing
        << " dungeon, enemy or shop rows (GH_SIM_DEBUG=1 shows why)\n";
    return 1;
  }
  const SimulationReport report = Simulate(settings, registerGame, settings.progress ? &err : nullptr);
  report.Print(out);
  if (!settings.csvFile.empty()) {
    std::ofstream csv(settings.csvFile, std::ios::trunc);
    if (csv) report.WriteCsv(csv);
    if (!csv) {
      err << "grimhollow: cannot write " << settings.csvFile << "\n";
      return 1;
    }
  }
  return 0;
}
