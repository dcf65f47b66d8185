#pragma once
// What a bounty on the hunter's board asks of the board (TownHunter implements
// it), so a bounty does not include the hunter.

class BountyItem;
class TownServices;

class BountyBoard {
 public:
  virtual ~BountyBoard() = default;
  // The hunter's building level, which sets the bounties' targets.
  virtual int BoardLevel() const = 0;
  virtual void SetupFooter(BountyItem* bountyItem) = 0;
  virtual void RefreshBoard() = 0;
  // The town the board stands in; nullptr outside one.
  virtual TownServices* BoardTown() const = 0;
};
