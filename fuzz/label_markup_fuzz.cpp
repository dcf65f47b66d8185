// The labels' colour and size mark-up (designer texts) and the log's strip
// of it: any text parses, and stripping never grows the text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/ui/Markup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)eng::Markup::Parse(text);
  if (eng::Markup::PlainText(text).size() > text.size()) fuzz::Fail("the plain text is longer than the mark-up");
  if (eng::Log::PlainText(text).size() > text.size()) fuzz::Fail("the log's plain text is longer than the text");
  (void)eng::Log::TerminalText(text);
  return 0;
}
