// The save file's outer layer: any line must either decode or be refused,
// and a line that decodes must survive a write-read round trip unchanged,
// before and after the load repair.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "state/SaveFile.h"
#include "state/SaveRepair.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string line(reinterpret_cast<const char*>(data), size);
  auto tree = SaveFile::Decode(line);
  if (!tree) return 0;
  auto again = SaveFile::Decode(SaveFile::Encode(*tree));
  if (!again || !(*again == *tree)) fuzz::Fail("a decoded save does not survive a write-read round trip");
  SaveRepair::Repair(*tree);
  auto repaired = SaveFile::Decode(SaveFile::Encode(*tree));
  if (!repaired || !(*repaired == *tree)) fuzz::Fail("a repaired save does not survive a write-read round trip");
  return 0;
}
