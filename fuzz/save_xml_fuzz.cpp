// The XML inside the save: any text must either read as a tree or be
// refused; a tree that reads must come back equal through the writer, and
// the repair must leave it within the bounds the rules rely on.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "state/Encryptor.h"
#include "state/SaveRepair.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  auto tree = Encryptor::Deserialize<GameData>(xml);
  if (!tree) return 0;
  auto again = Encryptor::Deserialize<GameData>(Encryptor::Serialize(*tree));
  if (!again || !(*again == *tree)) fuzz::Fail("a read tree does not survive a write-read round trip");
  SaveRepair::Repair(*tree);
  const PlayerData& p = tree->D_Player;
  if (p.D_PlayerCoins < 0 || p.D_PlayerDefense < 0 || p.D_PlayerBaseLife < 1 ||
      p.D_PlayerBaseLife > SaveRepair::MaxPlayerStat || p.D_PlayerAttack > SaveRepair::MaxPlayerStat) {
    fuzz::Fail("the repair left a player value out of bounds");
  }
  for (const BountyData& b : tree->D_Bounties) {
    if (b.D_BountyCount < 0 || b.D_CollectedCount < 0 || b.D_CollectedCount > 5) fuzz::Fail("a bounty out of bounds");
  }
  const TownData& t = tree->D_Town;
  const int tiers[] = {t.D_TalentLevelOne, t.D_TalentLevelTwo, t.D_TalentLevelThree, t.D_TalentLevelFour,
                       t.D_TalentLevelFive};
  for (int tier = 0; tier < 5; ++tier) {
    if (tiers[tier] != -1 && tiers[tier] / 3 != tier) fuzz::Fail("a talent outside its own tier's slot");
  }
  return 0;
}
