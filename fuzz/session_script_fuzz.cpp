// Session scripts: any text is read or refused with a line number, and a
// script that reads keeps the parser's bounds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/SessionScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = SessionScript::Parse(text, &error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) fuzz::Fail("a refused script names no line");
    return 0;
  }
  for (const auto& c : script->Commands()) {
    if (c.op == SessionScript::Op::Wait && !(c.seconds >= 0.0 && c.seconds <= SessionScript::kMaxWaitSeconds)) {
      fuzz::Fail("a wait out of bounds was accepted");
    }
    if (c.op == SessionScript::Op::TapAt && !(std::isfinite(c.x) && std::isfinite(c.y))) {
      fuzz::Fail("a tap at no point was accepted");
    }
  }
  return 0;
}
