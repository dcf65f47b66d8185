/*
 * Plays a batch of simulated careers and turns them into one report and an exit code. Run refuses
 * to start on incomplete designer tables, then lets Simulate play the careers, prints the report
 * and writes the CSV if a file is named. Simulate plays them one after another in this process or,
 * with more than one job, forks a child per career; the child leaves its result in a file that the
 * parent reads back through CareerFile.
 */
#include "devtools/sim/BalanceRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <ostream>

#include "data/RecordsHelper.h"
#include "devtools/sim/CareerFile.h"
#include "devtools/sim/CareerSimulator.h"
#include "engine/core/App.h"
#include "devtools/sim/SimulationReport.h"

namespace {

// The carriage return redraws the bar over itself, and the line ends once the last career is done.
// With 7 of 20 done, 7 * 30 / 20 fills 10 of the 30 places; a total of 0 shows a full bar instead
// of dividing by zero.
void DrawProgress(std::ostream& out, int done, int total) {
  constexpr int kWidth = 30;
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  out << "\r[" << std::string(static_cast<std::size_t>(filled), '#') << std::string(static_cast<std::size_t>(kWidth - filled), ' ')
      << "] " << done << "/" << total << " careers" << std::flush;
  if (done == total) out << "\n";
}

}  // namespace

// Each career in a child process of its own, up to `settings.jobs` at a time.
// Every child starts from the same state of this process, so a career's figures
// depend on the seed and its index only (not on the careers before it).
SimulationReport BalanceRun::SimulateInParallel(const SimSettings& settings, const std::function<void()>& registerGame,
                                                std::ostream* progress) {
  // Named before any fork, so parent and children agree on it; the process id keeps two runs at
  // the same time apart.
  const auto folder = std::filesystem::temp_directory_path() / ("grimhollow-sim-jobs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto fileOf = [&](int index) { return folder / ("career-" + std::to_string(index) + ".txt"); };
  // Sized in advance: careers finish in any order and each goes into the slot of its index.
  std::vector<CareerSimulator::Career> careers(static_cast<std::size_t>(settings.careers));
  std::vector<std::string> failures;
  int invariantFailures = 0;
  std::map<pid_t, int> running;
  int next = 0, done = 0;
  if (progress != nullptr) DrawProgress(*progress, 0, settings.careers);
  while (done < settings.careers) {
    while (static_cast<int>(running.size()) < settings.jobs && next < settings.careers) {
      const pid_t child = ::fork();
      if (child < 0) throw std::runtime_error("cannot start a process for a career");
      if (child == 0) {
        // The child does not come back from this branch: an exception becomes status 1, and _exit
        // skips the exit handlers and stream buffers inherited from the parent.
        int status = 1;
        try {
          CareerFile::Entry entry;
          {
            CareerSimulator simulator(settings, registerGame);
            entry.career = simulator.PlayCareer(next);
            entry.failures = simulator.Invariants().FirstFailures();
          }
          std::ofstream out(fileOf(next));
          CareerFile::Write(out, entry);
          // Closed before the test, so that a failed last flush also counts as a failed career.
          out.close();
          status = out ? 0 : 1;
        } catch (...) {
          status = 1;
        }
        ::_exit(status);
      }
      running[child] = next++;
    }
    int status = 0;
    const pid_t finished = ::waitpid(-1, &status, 0);
    if (finished < 0) throw std::runtime_error("lost track of the career processes");
    const auto it = running.find(finished);
    if (it == running.end()) continue;
    const int index = it->second;
    running.erase(it);
    std::ifstream in(fileOf(index));
    // The file of a child that was killed by a signal or ended with another status is not read at
    // all.
    auto entry = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? CareerFile::Read(in) : std::nullopt;
    if (!entry) {
      // The others are told to stop and waited for before the folder goes, since they may still be
      // writing into it.
      for (const auto& [pid, unused] : running) ::kill(pid, SIGTERM);
      for (const auto& [pid, unused] : running) ::waitpid(pid, nullptr, 0);
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
      throw std::runtime_error("career " + std::to_string(index) + " stopped before its end");
    }
    // The count is the full sum, while the texts kept for the report stop at kKept.
    invariantFailures += entry->career.invariantFailures;
    for (const auto& line : entry->failures) {
      if (failures.size() < PlayInvariants::kKept) failures.push_back(line);
    }
    careers[static_cast<std::size_t>(index)] = std::move(entry->career);
    ++done;
    if (progress != nullptr) DrawProgress(*progress, done, settings.careers);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return SimulationReport(settings, std::move(careers), invariantFailures, std::move(failures));
}

SimulationReport BalanceRun::Simulate(const SimSettings& settings, const std::function<void()>& registerGame,
                                      std::ostream* progress) {
  if (settings.jobs > 1) return SimulateInParallel(settings, registerGame, progress);
  // One simulator serves all careers here, so its checks add up over the run and are read once at
  // the end.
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
  // The bar goes to the error stream, which keeps it out of a redirected report.
  const SimulationReport report = Simulate(settings, registerGame, settings.progress ? &err : nullptr);
  report.Print(out);
  if (!settings.csvFile.empty()) {
    std::ofstream csv(settings.csvFile, std::ios::trunc);
    if (csv) report.WriteCsv(csv);
    // The report is already printed by now, so an unwritable CSV costs the exit code but not the
    // figures.
    if (!csv) {
      err << "grimhollow: cannot write " << settings.csvFile << "\n";
      return 1;
    }
  }
  return 0;
}
