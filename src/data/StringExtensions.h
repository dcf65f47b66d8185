#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Utilities {

class StringExtensions {
 public:
  // Items joined with "," and nothing else: no spaces, no quoting. No list gives "".
  static std::string ToCSV(const std::vector<std::string>* list);
  static std::string ToCSV(const std::vector<std::string>& list);
  // Split at every ","; empty items are kept. No text or "" gives an empty list.
  static std::vector<std::string> ToListFromCSV(const std::string* text);
  static std::vector<std::string> ToListFromCSV(std::string_view text);
};

}  // namespace Utilities
