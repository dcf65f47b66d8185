/*
 * Boils finished careers down to a readable report, a list of pass or fail targets and a CSV
 * table. The constructor takes the careers over and evaluates the targets at once, so Print and
 * WriteCsv only read what is stored. Most figures go through SpreadOf, which gives a median and
 * quartiles. A milestone number of 0 means the career never got there; such careers are left out
 * of the milestone medians, so a median may rest on only part of the careers, and several lines
 * and targets therefore show or test how many it covers.
 */
#include "devtools/sim/SimulationReport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>

#include "data/EnumNames.h"
#include "data/TownBuildingType.h"

namespace {

// snprintf cuts the text at the buffer's size, so a very large number would be shortened and not
// overrun it.
std::string Fixed(double value, int decimals = 1) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Rounded for reading only: 749 of 1000 shows as 75 % although it is below three quarters. The
// targets therefore compare the whole numbers themselves.
std::string Percent(int part, int whole) { return whole > 0 ? Fixed(100.0 * part / whole, 0) + " %" : "-"; }

// The name is handed on as a C string, so its characters must end in a null and outlive the call.
const char* DungeonName(int d) { return EnumName(static_cast<Dungeons::DungeonType>(d)).data(); }

}  // namespace

SimulationReport::SimulationReport(const SimSettings& settings, std::vector<CareerSimulator::Career> careers,
                                   int invariantFailures, std::vector<std::string> firstFailures)
    : _settings(settings),
      _careers(std::move(careers)),
      _invariantFailures(invariantFailures),
      _firstFailures(std::move(firstFailures)) {
  // Must come after the members are set, since it reads the careers and the settings.
  Evaluate();
}

int SimulationReport::TotalDescents() const {
  int n = 0;
  for (const auto& career : _careers) n += static_cast<int>(career.descents.size());
  return n;
}

// Takes its own copy because it sorts. Positions between two values are interpolated: for 2, 4,
// 10, 20 the lower quartile sits at position 0.75 and gives 3.5, the median at 1.5 gives 7, and
// the upper quartile at 2.25 gives 12.5. An empty list returns with count 0, which callers can
// test before using the median.
SimulationReport::Spread SimulationReport::SpreadOf(std::vector<double> values) {
  Spread spread;
  spread.count = static_cast<int>(values.size());
  if (values.empty()) return spread;
  std::sort(values.begin(), values.end());
  auto at = [&](double q) {
    const double pos = q * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(pos);
    // With a single value, lo + 1 would lie past the end; the clamp makes both ends that value.
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
  };
  spread.low = at(0.25);
  spread.median = at(0.5);
  spread.high = at(0.75);
  return spread;
}

// Dungeons count from 0 but difficulty is used as the index unshifted, so slot 1 is difficulty 1.
// The result covers only the careers in which this boss fell; its count says how many.
SimulationReport::Spread SimulationReport::BossFall(int dungeon, int difficulty) const {
  std::vector<double> values;
  for (const auto& career : _careers) {
    const int at = career.bossFirstFall[static_cast<std::size_t>(dungeon)][static_cast<std::size_t>(difficulty)];
    if (at > 0) values.push_back(at);
  }
  return SpreadOf(values);
}

// Starts from an empty list, so another run replaces the targets and doesn't double them. They are
// printed in the order they are added here.
void SimulationReport::Evaluate() {
  _targets.clear();
  const int careers = static_cast<int>(_careers.size());
  // First descents of new players: the haunted house at difficulty 1.
  int cleared = 0, diedFourToNine = 0, firsts = 0;
  for (const auto& career : _careers) {
    if (career.descents.empty()) continue;
    const auto& first = career.descents.front().play;
    ++firsts;
    // Ending at depth 4 means depths 1 to 3 are behind the player; a killed boss counts whatever
    // the end depth.
    if (first.endDepth >= 4 || first.end == DescentPlayer::End::BossKilled) ++cleared;
    // Only deaths count here: walking out at depth 6 clears the first target but not this one.
    if (first.end == DescentPlayer::End::Died && first.endDepth >= 4 && first.endDepth <= 9) ++diedFourToNine;
  }
  // Multiplying out keeps the 75 % limit exact: 3 of 4 gives 12 >= 12 and passes, 2 of 3 gives 8
  // >= 9 and fails. With no first descents the target fails.
  _targets.push_back({"a new player clears depths 1-3 of the haunted house on most first descents (>= 75 %)",
                      Percent(cleared, firsts), firsts > 0 && cleared * 4 >= firsts * 3});
  _targets.push_back({"a new player usually dies between depths 4 and 9 on the first descent (>= 50 %)",
                      Percent(diedFourToNine, firsts), firsts > 0 && diedFourToNine * 2 >= firsts});

  // The boss must have fallen in more than half of the careers, 11 of 20 but not 10, or the median
  // would speak for the quicker ones alone.
  const Spread firstBoss = BossFall(0, 1);
  _targets.push_back({"the first boss falls after roughly 4 to 8 descents (median)",
                      firstBoss.count > 0 ? Fixed(firstBoss.median, 1) + " descents (" + std::to_string(firstBoss.count) +
                                                "/" + std::to_string(careers) + " careers)"
                                          : "never",
                      firstBoss.count * 2 > careers && firstBoss.median >= 4 && firstBoss.median <= 8});

  // Each later dungeon needs upgrades bought with the earlier ones' coins.
  int withUpgrades = 0, pairs = 0;
  for (const auto& career : _careers) {
    for (int d = 1; d < CareerSimulator::kDungeons; ++d) {
      const int before = career.bossFirstFall[static_cast<std::size_t>(d - 1)][1];
      const int at = career.bossFirstFall[static_cast<std::size_t>(d)][1];
      // A pair needs both kills; a career that stopped short counts neither for nor against the
      // target.
      if (before == 0 || at == 0) continue;
      ++pairs;
      bool bought = false;
      for (const auto& descent : career.descents) {
        // The window takes in the earlier kill's descent and leaves out the later one's: with
        // kills at descents 6 and 11, upgrades recorded for 6 to 10 count. If the later dungeon's
        // boss fell first, the window is empty and the pair counts as having no upgrades.
        if (descent.number >= before && descent.number < at && descent.town.upgrades > 0) bought = true;
      }
      withUpgrades += bought ? 1 : 0;
    }
  }
  _targets.push_back({"each later dungeon's boss falls only after upgrades bought since the previous boss (>= 90 %)",
                      Percent(withUpgrades, pairs) + " of " + std::to_string(pairs) + " boss pairs",
                      pairs > 0 && withUpgrades * 10 >= pairs * 9});

  int maxed = 0;
  for (const auto& career : _careers) maxed += career.maxedAt > 0 ? 1 : 0;
  _targets.push_back({"every building level and upgrade is reachable (most careers max everything)",
                      Percent(maxed, careers), careers > 0 && maxed * 2 > careers});

  // The stretch between one dungeon's first boss kill and the next.
  std::vector<double> falls;
  // -1 marks a boss that fell in half of the careers or fewer, too few for the median to be used.
  for (int d = 0; d < CareerSimulator::kDungeons; ++d) falls.push_back(BossFall(d, 1).count * 2 > careers ? BossFall(d, 1).median : -1);
  std::string stretches;
  bool stretchOk = falls[0] > 0;
  // The first boss's own median serves as the first stretch. Medians of 6, 14 and 30 give
  // stretches of 8 (x1.33) and 16 (x2.00), and the second breaks the 1.5 limit.
  double previous = falls[0];
  for (int d = 1; d < CareerSimulator::kDungeons; ++d) {
    // A stretch needs a median at both ends, so the first gap fails the target and ends the list.
    if (falls[static_cast<std::size_t>(d)] < 0 || falls[static_cast<std::size_t>(d - 1)] < 0) {
      stretches += std::string(stretches.empty() ? "" : ", ") + DungeonName(d) + " never";
      stretchOk = false;
      break;
    }
    const double stretch = falls[static_cast<std::size_t>(d)] - falls[static_cast<std::size_t>(d - 1)];
    const double growth = previous > 0 ? stretch / previous : 0.0;
    stretches += std::string(stretches.empty() ? "" : ", ") + Fixed(stretch, 1) + " (x" + Fixed(growth, 2) + ")";
    if (growth > 1.5) stretchOk = false;
    // The medians can come from different careers, so a stretch may be zero or negative. Holding
    // it at 1 or more keeps the next growth from dividing by such a value.
    previous = std::max(1.0, stretch);
  }
  _targets.push_back({"the stretch between successive first boss kills grows by at most 1.5x", stretches, stretchOk});

  // Coins keep a use: the last upgrade no earlier than two thirds of the campaign.
  std::vector<double> shares;
  for (const auto& career : _careers) {
    // Only completed campaigns have an end to measure against: a last upgrade at descent 80 of 100
    // gives 0.8.
    if (career.campaignEnd > 0) shares.push_back(static_cast<double>(career.lastUpgradeAt) / career.campaignEnd);
  }
  const Spread share = SpreadOf(shares);
  _targets.push_back({"the last upgrade is bought no earlier than 2/3 of the way to the campaign's end (median)",
                      share.count > 0 ? Fixed(share.median, 2) + " of the campaign (" + std::to_string(share.count) + "/" +
                                            std::to_string(careers) + " careers complete)"
                                      : "no career completed the campaign within " + std::to_string(_settings.descents) +
                                            " descents",
                      share.count * 2 > careers && share.median >= 2.0 / 3.0});
}

void SimulationReport::Print(std::ostream& out) const {
  const int careers = static_cast<int>(_careers.size());
  out << "Grimhollow balance simulation: " << careers << " careers, seed " << _settings.seed << ", up to "
      << _settings.descents << " descents each, quest skill " << Fixed(_settings.questSkill, 2) << "\n";
  out << "descents played: " << TotalDescents() << "\n\n";

  out << "== First descent of a new player (the haunted house, difficulty 1) ==\n";
  // Sorted maps put the depths in rising order and the endings by name, and a missing entry starts
  // at 0 when it is first counted.
  std::map<int, std::map<std::string, int>> ends;
  std::vector<double> firstCoins;
  for (const auto& career : _careers) {
    if (career.descents.empty()) continue;
    const auto& first = career.descents.front().play;
    ++ends[first.endDepth][DescentPlayer::EndName(first.end)];
    // This is the change over the descent, so it is negative when the player came home with less.
    firstCoins.push_back(first.coinsAfter - first.coinsBefore);
  }
  for (const auto& [depth, kinds] : ends) {
    out << "  depth " << depth << ":";
    for (const auto& [kind, n] : kinds) out << " " << kind << " " << n;
    out << "\n";
  }
  const Spread coins = SpreadOf(firstCoins);
  out << "  coins brought home (after any death penalty): median " << Fixed(coins.median, 0) << ", quartiles "
      << Fixed(coins.low, 0) << "-" << Fixed(coins.high, 0) << "\n";
  std::vector<double> early;
  for (const auto& career : _careers) {
    // Descents of all careers go into one list: 20 careers give up to 60 values, and a career with
    // fewer than three adds what it has.
    for (std::size_t i = 0; i < career.descents.size() && i < 3; ++i) early.push_back(career.descents[i].play.endDepth);
  }
  out << "  first three descents: median end depth " << Fixed(SpreadOf(early).median, 0) << "\n\n";

  out << "== Descents until each boss first falls (median, quartiles; careers that got there) ==\n";
  for (int d = 0; d < CareerSimulator::kDungeons; ++d) {
    out << "  " << DungeonName(d) << ":";
    for (int diff = 1; diff <= 5; ++diff) {
      const Spread s = BossFall(d, diff);
      out << "  d" << diff << " ";
      // Without any kills the spread holds no measured median, so a dash stands in for it.
      if (s.count == 0) {
        out << "-";
      } else {
        out << Fixed(s.median, 0) << " (" << Fixed(s.low, 0) << "-" << Fixed(s.high, 0) << ")";
        // The share appears only when some careers are missing: "12 (9-15) 14/20" is a median over
        // 14 careers.
        if (s.count < careers) out << " " << s.count << "/" << careers;
      }
    }
    out << "\n";
  }
  out << "\n== Coins per descent (net, before the town) ==\n";
  for (int d = 0; d < CareerSimulator::kDungeons; ++d) {
    std::vector<double> values;
    for (const auto& career : _careers) {
      for (const auto& descent : career.descents) {
        if (static_cast<int>(descent.play.dungeon) == d) values.push_back(descent.play.coinsAfter - descent.play.coinsBefore);
      }
    }
    // A dungeon that no career entered gets no line at all.
    if (values.empty()) continue;
    const Spread s = SpreadOf(values);
    out << "  " << DungeonName(d) << ": median " << Fixed(s.median, 0) << ", quartiles " << Fixed(s.low, 0) << "-"
        << Fixed(s.high, 0) << " over " << s.count << " descents\n";
  }
  std::map<std::string, int> outcomes;
  for (const auto& career : _careers) {
    for (const auto& descent : career.descents) ++outcomes[DescentPlayer::EndName(descent.play.end)];
  }
  out << "  outcomes:";
  // Each share is rounded on its own, so the row need not add up to 100 %.
  for (const auto& [kind, n] : outcomes) out << " " << kind << " " << Percent(n, TotalDescents());
  out << "\n\n== Descent after which each building reached each level (median) ==\n";
  for (int b = 0; b < CareerSimulator::kBuildings; ++b) {
    out << "  " << EnumName(static_cast<TownBuildingType>(b)) << ":";
    // Level 1 is the lowest a building can have, so the first level to reach is 2. The level is
    // used as the index directly.
    for (int level = 2; level <= 5; ++level) {
      std::vector<double> values;
      for (const auto& career : _careers) {
        const int at = career.levelReached[static_cast<std::size_t>(b)][static_cast<std::size_t>(level)];
        if (at > 0) values.push_back(at);
      }
      const Spread s = SpreadOf(values);
      out << "  L" << level << " " << (s.count == 0 ? std::string("-") : Fixed(s.median, 0));
      if (s.count > 0 && s.count < careers) out << " (" << s.count << "/" << careers << ")";
    }
    out << "\n";
  }
  // Each list takes the careers that reached its own milestone, so the three medians may describe
  // different careers. The last upgrade is counted here for unfinished campaigns too, unlike in
  // the target above.
  std::vector<double> maxed, last, end;
  for (const auto& career : _careers) {
    if (career.maxedAt > 0) maxed.push_back(career.maxedAt);
    if (career.lastUpgradeAt > 0) last.push_back(career.lastUpgradeAt);
    if (career.campaignEnd > 0) end.push_back(career.campaignEnd);
  }
  out << "  everything bought (buildings 5, sword, serum, shield at their limits): median descent "
      << (maxed.empty() ? std::string("-") : Fixed(SpreadOf(maxed).median, 0)) << " (" << maxed.size() << "/" << careers
      << ")\n";
  out << "  last upgrade bought: median descent " << (last.empty() ? std::string("-") : Fixed(SpreadOf(last).median, 0))
      << "\n";
  out << "  campaign complete (every boss beaten at difficulty 5): median descent "
      << (end.empty() ? std::string("-") : Fixed(SpreadOf(end).median, 0)) << " (" << end.size() << "/" << careers << ")\n\n";

  out << "== Rules checked while playing ==\n";
  // This number can be larger than the list below it, which holds only the first failures.
  out << "  board and save invariants broken: " << _invariantFailures << "\n";
  for (const auto& line : _firstFailures) out << "    " << line << "\n";
  int stalls = 0, fled = 0;
  std::vector<std::string> why;
  // The index names the career in the stall lines; it counts from 0, as the CSV's career column
  // does, so a line can be looked up there.
  for (std::size_t c = 0; c < _careers.size(); ++c) {
    for (const auto& descent : _careers[c].descents) {
      // Added before the stall test, so that fights left in descents that ended normally are
      // counted too.
      fled += descent.play.fled;
      if (descent.play.end != DescentPlayer::End::Stuck) continue;
      ++stalls;
      // Only the first ten reasons are kept for print; the stall count covers all of them.
      if (why.size() < 10) {
        why.push_back("career " + std::to_string(c) + " descent " + std::to_string(descent.number) + " " +
                      DungeonName(static_cast<int>(descent.play.dungeon)) + ": " + descent.play.stall);
      }
    }
  }
  out << "  fights the player walked away from (going nowhere after 120 turns): " << fled << "\n";
  out << "  descents that stalled (the player model found no way on): " << stalls << "\n";
  for (const auto& line : why) out << "    " << line << "\n";
  out << "\n== Targets ==\n";
  int passed = 0;
  for (const auto& target : _targets) {
    out << "  " << (target.pass ? "PASS" : "FAIL") << "  " << target.name << ": " << target.measured << "\n";
    passed += target.pass ? 1 : 0;
  }
  out << "  " << passed << " of " << _targets.size() << " targets pass\n";
}

void SimulationReport::WriteCsv(std::ostream& out) const {
  // The names here and the values below must stay in the same order, 19 of each. Nothing is
  // quoted, so a text value with a comma would shift the columns after it; the free text of a
  // stall is not written.
  out << "career,descent,dungeon,difficulty,start_depth,end_depth,end,coins_before,coins_after,bounty_coins,spent,"
         "upgrades,shield_points,levels_raised,fights,fled,quests,second_chances,game_seconds\n";
  for (std::size_t c = 0; c < _careers.size(); ++c) {
    for (const auto& descent : _careers[c].descents) {
      const auto& p = descent.play;
      out << c << "," << descent.number << "," << EnumName(p.dungeon) << "," << p.difficulty << "," << p.startDepth << ","
          << p.endDepth << "," << DescentPlayer::EndName(p.end) << "," << p.coinsBefore << "," << p.coinsAfter << ","
          << descent.town.bountyCoins << "," << descent.town.spent << "," << descent.town.upgrades << "," << descent.town.shieldPoints << ","
          << descent.town.levelsRaised << "," << p.fights << "," << p.fled << "," << p.quests << "," << p.secondChances << ","
          << Fixed(p.gameSeconds, 1) << "\n";
    }
  }
}
