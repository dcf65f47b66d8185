/*
 * Writes a career as lines that start with a word for their kind, and rebuilds it from them. Both
 * sides go through the numbers in the same order with no names beside them, so a field added or
 * moved in Write has to change in Read as well. Lines of an unknown kind are passed over, and a
 * text that stops before its end line is refused.
 */
#include "devtools/sim/CareerFile.h"

#include <istream>
#include <ostream>
#include <sstream>

void CareerFile::Write(std::ostream& out, const Entry& entry) {
  const auto& c = entry.career;
  out << "career " << c.maxedAt << " " << c.lastUpgradeAt << " " << c.campaignEnd << " " << c.invariantFailures << "\n";
  out << "boss";
  for (const auto& row : c.bossFirstFall) {
    for (int v : row) out << " " << v;
  }
  out << "\nlevels";
  for (const auto& row : c.levelReached) {
    for (int v : row) out << " " << v;
  }
  out << "\n";
  for (const auto& line : entry.failures) out << "failure " << line << "\n";
  for (const auto& d : c.descents) {
    const auto& p = d.play;
    // The stall text comes last because it may hold spaces; the enums travel as plain numbers.
    out << "descent " << d.number << " " << static_cast<int>(p.dungeon) << " " << p.difficulty << " " << p.startDepth
        << " " << p.endDepth << " " << static_cast<int>(p.end) << " " << p.coinsBefore << " " << p.coinsAfter << " "
        << p.fights << " " << p.quests << " " << p.secondChances << " " << p.fled << " " << p.gameSeconds << " "
        << d.town.bountyCoins << " " << d.town.spent << " " << d.town.levelsRaised << " " << d.town.upgrades << " "
        << d.town.shieldPoints << " " << p.stall << "\n";
  }
  out << "end\n";
}

std::optional<CareerFile::Entry> CareerFile::Read(std::istream& in) {
  Entry entry;
  auto& c = entry.career;
  std::string line;
  bool head = false;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string kind;
    row >> kind;
    if (kind == "career") {
      head = static_cast<bool>(row >> c.maxedAt >> c.lastUpgradeAt >> c.campaignEnd >> c.invariantFailures);
    } else if (kind == "boss") {
      for (auto& r : c.bossFirstFall) {
        for (int& v : r) row >> v;
      }
      // One test is enough for the whole table: after a failed read the stream stays failed.
      if (!row) return std::nullopt;
    } else if (kind == "levels") {
      for (auto& r : c.levelReached) {
        for (int& v : r) row >> v;
      }
      if (!row) return std::nullopt;
    } else if (kind == "failure") {
      // Skips the 8 characters of the word and its space, so "failure a b" gives "a b"; an empty
      // text is kept as an empty entry.
      entry.failures.push_back(line.size() > 8 ? line.substr(8) : std::string());
    } else if (kind == "descent") {
      CareerSimulator::Descent d;
      auto& p = d.play;
      int dungeon = 0, end = 0;
      if (!(row >> d.number >> dungeon >> p.difficulty >> p.startDepth >> p.endDepth >> end >> p.coinsBefore >>
            p.coinsAfter >> p.fights >> p.quests >> p.secondChances >> p.fled >> p.gameSeconds >> d.town.bountyCoins >>
            d.town.spent >> d.town.levelsRaised >> d.town.upgrades >> d.town.shieldPoints)) {
        return std::nullopt;
      }
      p.dungeon = static_cast<Dungeons::DungeonType>(dungeon);
      p.end = static_cast<DescentPlayer::End>(end);
      // Takes the rest of the line, spaces included. With an empty stall there is nothing to read,
      // and the descent still counts because the row is not tested again.
      std::getline(row >> std::ws, p.stall);
      c.descents.push_back(std::move(d));
    } else if (kind == "end") {
      // An end line without a readable career line before it gives no entry.
      return head ? std::optional<Entry>(std::move(entry)) : std::nullopt;
    }
  }
  return std::nullopt;
}
