#pragma once
// What the scroll cells ask of the scrolls' service (ScrollsManager implements
// it), which lives above the floor: reached through dungeon_links::Scrolls().

#include "data/Identifiers.h"

class ScrollDataRecord;

class DungeonScrollsLink {
 public:
  virtual ~DungeonScrollsLink() = default;
  virtual const ScrollDataRecord* PickRandomScrollData() = 0;
  virtual void ChangeScrollCount(ScrollDataIdentifier scrollType, int amount) = 0;
};
